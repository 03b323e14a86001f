#pragma once

// The name server of a test run under with-private-dns.sh: a zone file that the server reads
// again at every query, so that a test publishes records while it runs.

#include <QFile>
#include <QString>

#include <cstdlib>

using namespace Qt::StringLiterals;

class PrivateDns
{
public:
    // The zone of the harness; the program stops when it was not started under it, since
    // nothing it checks through DNS would then mean anything.
    static QString zoneFile()
    {
        const QString zone = qEnvironmentVariable("KADRUN_TEST_DNS_ZONE");
        if (zone.isEmpty())
            qFatal("run this test under tests/support/with-private-dns.sh");
        return zone;
    }

    // Appends "NAME KIND [value]" lines: TXT "text", NXDOMAIN, SERVFAIL, SILENT, NODATA.
    static void add(const QString &lines)
    {
        QFile zone(zoneFile());
        if (!zone.open(QIODevice::Append) || zone.write(lines.toUtf8() + '\n') < 0)
            qFatal("cannot write the zone %s", qPrintable(zone.fileName()));
    }

    // Publishes every record of a key file ("selector._domainkey.domain  record" lines).
    static void publishKeyFile(const QString &keyFile)
    {
        QFile keys(keyFile);
        if (!keys.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(keyFile));
        QString zone;
        while (!keys.atEnd()) {
            const QString line = QString::fromUtf8(keys.readLine()).trimmed();
            const qsizetype blank = line.indexOf(u' ');
            if (blank > 0)
                zone +=
                    line.first(blank) + u" TXT \""_s + line.mid(blank + 1).trimmed() + u"\"\n"_s;
        }
        add(zone);
    }
};
