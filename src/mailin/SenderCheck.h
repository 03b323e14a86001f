#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// Whether a notification comes from the shop: its DKIM signature checked against the shop's
// domain.
enum class SenderVerdict
{
    Unknown,    // not checked: no shop domain set, a text without headers, keys unreachable
    Verified,   // a valid signature of the shop's domain covers From, Subject and the body
    Unverified, // no signature, a broken one, or only other domains' signatures
};

// Who sent a notification and whether the shop signed it; travels with the mail's text.
struct NotificationSender
{
    QString from;      // the From address; empty when the text had no header
    QString messageId; // the Message-ID, without its angle brackets
    SenderVerdict verdict = SenderVerdict::Unknown;
};

// Checks the DKIM signatures of a message with libopendkim. A signature counts when its d=
// is the shop's domain or a subdomain of it, it verifies, it covers From and Subject, and
// no l= leaves part of the body unsigned. Other domains' signatures are not even looked up.
// Keys come from DNS, each query bounded by the timeout, or from a key file (lines
// "selector._domainkey.domain  v=DKIM1; k=rsa; p=..."), so that tests need no network.
// One verifier serves any number of threads at once.
class DkimVerifier
{
public:
    struct Options
    {
        QString shopDomain; // empty: every verdict is Unknown
        QString keyFile;    // empty: DNS
        unsigned timeoutSeconds = 5;
    };

    explicit DkimVerifier(Options options);
    ~DkimVerifier();
    DkimVerifier(const DkimVerifier &) = delete;
    DkimVerifier &operator=(const DkimVerifier &) = delete;

    // The verdict on one raw RFC 822 message (an mbox "From " line first is skipped; bare
    // LF line ends are taken as CR LF, as a mailbox file stores them).
    SenderVerdict verify(const QByteArray &message) const;

    const QString &shopDomain() const { return m_options.shopDomain; }

private:
    struct Library;
    Options m_options;
    QByteArray m_domain; // the shop's domain, lower case
    std::unique_ptr<Library> m_library;
};
