#pragma once

// Signs test messages as the shop's mail server does: an RSA key made with openssl for the
// run, python3-dkim (Debian's /usr/bin/python3, where the package installs it) for the
// signatures, and the key file that libopendkim reads instead of DNS.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstring>

using namespace Qt::StringLiterals;

// What a signature covers and who makes it.
struct DkimSignature
{
    QString domain = u"boutique.example"_s;
    QString selector = u"kadrun"_s;
    QStringList headers = {u"from"_s, u"subject"_s, u"to"_s, u"date"_s, u"message-id"_s};
    bool bodyLength = false; // an l= tag
};

class DkimSigner
{
public:
    using Signature = DkimSignature;

    // Makes the key in folder; fails the program when openssl or python3-dkim is missing.
    explicit DkimSigner(const QString &folder) : m_folder(folder)
    {
        QDir().mkpath(folder);
        run(u"openssl"_s, {u"genrsa"_s, u"-out"_s, keyPath(), u"2048"_s});
        QFile script(scriptPath());
        if (!script.open(QIODevice::WriteOnly) ||
            script.write(Script) != qsizetype(std::strlen(Script)))
            qFatal("cannot write %s", qPrintable(script.fileName()));
    }

    // The key file, holding the key under every selector and domain published.
    QString keyFile() const { return m_folder + u"/keys.txt"_s; }

    // Publishes the public key as selector._domainkey.domain in the key file.
    void publish(const QString &domain, const QString &selector = u"kadrun"_s)
    {
        run(u"/usr/bin/python3"_s,
            {scriptPath(), u"publish"_s, keyPath(), selector, domain, keyFile()});
    }

    // Signs the files in place (bare LF line ends stay LF).
    void signFiles(const QStringList &files, const Signature &signature = {})
    {
        QStringList arguments = {scriptPath(),
                                 u"sign"_s,
                                 keyPath(),
                                 signature.selector,
                                 signature.domain,
                                 signature.headers.join(u','),
                                 signature.bodyLength ? u"l"_s : u"-"_s};
        run(u"/usr/bin/python3"_s, arguments + files);
    }

    QByteArray sign(const QByteArray &message, const Signature &signature = {})
    {
        const QString path = m_folder + u"/message.eml"_s;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(message) != message.size())
            qFatal("cannot write %s", qPrintable(path));
        file.close();
        signFiles({path}, signature);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        return file.readAll();
    }

private:
    QString keyPath() const { return m_folder + u"/private.pem"_s; }
    QString scriptPath() const { return m_folder + u"/dkim-sign.py"_s; }

    static void run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            qFatal("%s failed: %s", qPrintable(program),
                   process.readAllStandardError().constData());
    }

    static constexpr const char *Script = R"(import base64, inspect, subprocess, sys, textwrap
import dkim

# dkimpy refuses a signature that leaves From unsigned, as a forger's would: the same signing
# without that one check.
_source = inspect.getsource(dkim.DKIM.sign).replace(
    'raise ParameterError("The From header field MUST be signed")', 'pass')
_names = {}
exec(textwrap.dedent(_source), dkim.__dict__, _names)
dkim.DKIM.sign_any_headers = _names['sign']

def publish(key, selector, domain, keyfile):
    der = subprocess.run(['openssl', 'rsa', '-in', key, '-pubout', '-outform', 'DER'],
                         capture_output=True, check=True).stdout
    with open(keyfile, 'a') as out:
        out.write('%s._domainkey.%s v=DKIM1; k=rsa; p=%s\n'
                  % (selector, domain, base64.b64encode(der).decode()))

def sign(key, selector, domain, headers, length, files):
    private = open(key, 'rb').read()
    include = [h.encode() for h in headers.split(',') if h]
    for name in files:
        data = open(name, 'rb').read()
        bare = b'\r\n' not in data
        message = data.replace(b'\n', b'\r\n') if bare else data
        signature = dkim.DKIM(message).sign_any_headers(
            selector.encode(), domain.encode(), private, include_headers=include,
            length=(length == 'l'))
        signed = signature + message
        if bare:
            signed = signed.replace(b'\r\n', b'\n')
        open(name, 'wb').write(signed)

if sys.argv[1] == 'publish':
    publish(*sys.argv[2:6])
else:
    sign(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5], sys.argv[6], sys.argv[7:])
)";

    QString m_folder;
};

// A notification as the shop's server sends it: the body of a fixture under mail headers.
inline QByteArray notificationMessage(const QByteArray &body,
                                      const QByteArray &from = "ventes@boutique.example",
                                      const QByteArray &subject = "Vente Ruroded!")
{
    return "From: Boutique <" + from + ">\r\nTo: vendeur@exemple.fr\r\nSubject: " + subject +
           "\r\nDate: Fri, 15 Mar 2024 10:30:00 +0100\r\nMessage-ID: <2024031512345@boutique."
           "example>\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
           "Content-Transfer-Encoding: 8bit\r\n\r\n" +
           body;
}
