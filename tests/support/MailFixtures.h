#pragma once

// The mail tests' fixtures: the shop's notifications kept in tests/data/mailimport, and
// Maildirs written on the spot.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

using namespace Qt::StringLiterals;

// The bytes of a fixture of tests/data/mailimport (KADRUN_TEST_DATA, set by CTest).
inline QByteArray mailFixture(const QString &name)
{
    QFile file(qEnvironmentVariable("KADRUN_TEST_DATA") + u"/mailimport/"_s + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

// A Maildir at path holding exactly these messages, delivered in this order into "new".
inline QString writeMaildir(const QString &path, const QList<QByteArray> &messages)
{
    QDir(path).removeRecursively();
    for (const char *sub : {"cur", "new", "tmp"})
        QDir().mkpath(path + u'/' + QLatin1String(sub));
    for (qsizetype i = 0; i < messages.size(); ++i) {
        QFile file(path + u"/new/%1.M%2.test"_s.arg(1700000000 + i).arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(messages[i]) != messages[i].size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
    }
    return path;
}
