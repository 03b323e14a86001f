#pragma once

#include "CertificateTrust.h"
#include "MailClient.h"
#include "MailSettings.h"

#include <QString>

#include <functional>
#include <memory>

struct OutgoingMail;

// Sends one message through an SMTP account with libcurl: SMTPS, or STARTTLS required
// before the log-on, or (where the user chose it) no encryption.
//
// TLS: the server's certificate is checked against the system's authorities (or the file
// named by SSL_CERT_FILE, as for IMAP) and the server's name before the password leaves. A
// certificate that fails is still accepted when its SHA-256 fingerprint is the one accepted
// for this host and port: a first connection, which sends nothing, reads the certificate, and the
// real one then holds the server to that certificate's key. Otherwise the sending fails
// with CertificateUntrusted and seenFingerprint() gives the one met, for the user to
// confirm in the mail settings.
//
// A sending may run on a worker thread: it ends at the account's deadline, and cancel(),
// called from another thread, ends it at once (Cancelled).
class SmtpSender
{
public:
    SmtpSender(const SmtpAccount &account, const QString &password);
    ~SmtpSender();
    SmtpSender(const SmtpSender &) = delete;
    SmtpSender &operator=(const SmtpSender &) = delete;

    // Told, on the sending's thread, how many bytes of the message went out of how many.
    using Progress = std::function<void(qint64 sent, qint64 total)>;
    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // Thread-safe: the sending under way stops at once, and every later one fails.
    void cancel();

    MailStatus send(const OutgoingMail &mail);
    // Connects and logs on without sending anything: the mail settings' "Tester".
    MailStatus test();

    // The fingerprint of the certificate the server showed last (hexadecimal, lower case);
    // empty when the certificate was valid or there was none.
    QString seenFingerprint() const { return m_seenFingerprint; }
    // Why that certificate failed, in words ("certificat auto-signé").
    PhraseText seenProblem() const { return m_seenProblem; }

    // One connection to the server and what it left; known to the .cpp only.
    struct Attempt;
    // What lets another thread stop the transfer; known to the .cpp only.
    struct Stop;

private:
    MailStatus run(const QByteArray *message, const QString &recipient);
    MailStatus perform(Attempt &attempt);
    MailStatus probeCertificate(QByteArray &publicKeyPin, CertificateTrust::Verdict &verdict);
    MailStatus failure(int curlCode, const Attempt &attempt) const;

    SmtpAccount m_account;
    QString m_password;
    QString m_seenFingerprint;
    PhraseText m_seenProblem;
    Progress m_progress;
    std::unique_ptr<Stop> m_stop;
};
