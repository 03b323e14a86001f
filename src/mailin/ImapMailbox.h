#pragma once

#include "CertificateTrust.h"
#include "MailClient.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

struct mailimap;

// Where and how to log on to an IMAP account.
struct ImapAccount
{
    enum class Security
    {
        Tls,      // IMAPS: TLS from the first byte (port 993)
        StartTls, // plain connection switched to TLS before the log-on (port 143)
        None,     // no encryption at all: only where the user chose it
    };

    QString host;
    quint16 port = 993;
    Security security = Security::Tls;
    QString user;
    QString password;
    QString mailbox = u"INBOX"_s;
    // The certificate that the user accepted for this server although no authority vouches
    // for it. Empty: only valid certificates.
    AcceptedCertificate acceptedCertificate;
    int timeoutSeconds = 30; // the longest wait for any answer of the server
    // The longest the whole log-on (connection, TLS, greeting, password) may take: a server
    // that answers a byte at a time never reaches the wait above.
    int logOnSeconds = 60;
};

// An IMAP inbox through libetpan. The mailbox is opened read-only (EXAMINE) and bodies are
// fetched with BODY.PEEK[], so reading never changes a flag. The fetch asks for the UID and
// size of every message in one command; bodies then come in batches of up to 200 messages
// (and a few megabytes) by UID FETCH of ranges, when the reader reaches them. A message
// bigger than MaxMessageBytes is never downloaded: reading it gives TooLarge. A batch asks
// each body only up to the largest size the server announced in it (RFC822.SIZE), one byte
// more, so that a body larger than announced is cut off (TooLarge) and a batch's memory stays
// bounded. A message that a batch asked for and did not get is gone from the server: it is
// never asked again.
//
// The log-on has an overall deadline (logOnSeconds), and cancel() cuts the connection at any
// time, the connection and the TLS greeting included.
//
// TLS: the server's certificate is checked with OpenSSL against the system's authorities
// and the host name, and must be a TLS server's (extended key usage serverAuth), before the
// password leaves. A server's certificate that fails is still accepted when its SHA-256
// fingerprint is the one accepted for this host and port; otherwise signOn() fails with
// CertificateUntrusted, and seenFingerprint() and seenProblem() give the one met and why it
// failed, for the user to confirm.
class ImapMailbox : public MailClient
{
public:
    static constexpr int BatchMessages = 200;

    explicit ImapMailbox(const ImapAccount &account);
    ~ImapMailbox() override;
    ImapMailbox(const ImapMailbox &) = delete;
    ImapMailbox &operator=(const ImapMailbox &) = delete;

    MailStatus signOn() override;
    MailStatus fetch() override;
    qsizetype messageCount() const override;
    MailStatus rawMessage(qsizetype index, QByteArray &bytes) override;
    // "MAILBOX#UID" with the server's UID of the message.
    QString messageName(qsizetype index) const override;
    void signOff() override;
    void cancel() override;

    // The fingerprint of the last certificate the server showed (hexadecimal, lower case).
    // Empty when the certificate is no server's: there is nothing to accept.
    QString seenFingerprint() const { return m_seenFingerprint; }
    // Why that certificate failed, in words ("certificat auto-signé").
    PhraseText seenProblem() const { return m_seenProblem; }
    // IMAP commands sent since this client was made, counted as they go out.
    int commandCount() const { return m_commands.load(); }

private:
    struct Message
    {
        quint32 uid;
        quint32 size;
    };

    struct Interrupt;

    MailStatus connectAndCheck();
    // A connected socket to the server, waiting no longer than the log-on's deadline; the
    // wait ends at once on cancel().
    MailStatus openSocket(int &fd);
    // The status of an operation that failed because the connection was cut on purpose, if so.
    std::optional<MailStatus> interruption() const;
    void freeSession();
    MailStatus checkCertificate();
    MailStatus fetchBatch(qsizetype first);
    // A status for libetpan's error code, with what the server said when it said something.
    MailStatus failure(int error, const PhraseText &doing);
    static void logger(mailimap *session, int type, const char *data, size_t size, void *context);

    ImapAccount m_account;
    mailimap *m_imap = nullptr;
    bool m_broken = false; // the connection is gone: every later call fails at once
    MailStatus m_brokenStatus;
    std::vector<Message> m_messages;
    QHash<quint32, QByteArray> m_batch; // the bodies of the last batch, by UID
    QSet<quint32> m_cut;                // bodies of the last batch larger than announced
    QSet<quint32> m_gone;               // messages the server no longer has
    std::unique_ptr<Interrupt> m_interrupt;
    QString m_seenFingerprint;
    PhraseText m_seenProblem;
    std::atomic<int> m_commands{0};
    int m_lastTag = -1; // the tag of the command counted last
};
