#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "PhraseText.h"

// What the IMAP and SMTP clients share when a server's certificate is checked.
namespace CertificateTrust {

// Why OpenSSL refused a certificate (its verify error code), in the seller's words for the
// usual cases.
PhraseText problem(int verifyError);

// A fingerprint as typed or stored, reduced to lower-case hexadecimal digits, so that
// colons, blanks and case do not matter when two are compared.
QString normalisedFingerprint(const QString &text);

// How a server is named beside the fingerprint accepted for it: "host:port", the host in
// lower case ("[address]:port" for an IPv6 address).
QString serverKey(const QString &host, quint16 port);

// The certificate chain (DER, the server's own first) checked against the system's
// authorities (or SSL_CERT_FILE) and the host, as a TLS client checks a server's.
struct Verdict
{
    bool valid = false;
    // Every reason met, in words, joined by commas ("certificat auto-signé, certificat
    // expiré"); empty when valid.
    PhraseText why;
    // The certificate says it is not for a TLS server (its extended key usage lacks
    // serverAuth): no accepted fingerprint makes it one.
    bool notForAServer = false;
};
Verdict verify(const QList<QByteArray> &chain, const QString &host);

} // namespace CertificateTrust

// A certificate that the user accepted although no authority vouches for it: its SHA-256
// fingerprint and the one server (host and port) it was accepted for. It admits that server
// only: the same certificate met at another name or port is asked about again.
struct AcceptedCertificate
{
    QString server;      // CertificateTrust::serverKey of the server
    QString fingerprint; // hexadecimal; colons and case do not matter

    static AcceptedCertificate forServer(const QString &host, quint16 port,
                                         const QString &fingerprint);
    bool admits(const QString &host, quint16 port, const QString &seenFingerprint) const;
    bool isEmpty() const { return fingerprint.isEmpty(); }

    // Kept in the settings as "host:port fingerprint". A value without the server (a
    // fingerprint kept by an earlier version) reads as nothing accepted: nobody knows which
    // server it was accepted for, so the user is asked again at the next connection.
    QString toSetting() const;
    static AcceptedCertificate fromSetting(const QString &text);
};
