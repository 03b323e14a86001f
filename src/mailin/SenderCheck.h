#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// Whether a notification comes from the shop: its DKIM signature checked against the shop's
// domain.
enum class SenderVerdict
{
    Unknown,    // not checked: no shop domain is set
    Verified,   // a valid signature of the shop's domain covers From, Subject and the body
    Unverified, // anything else, each with its reason
};

// Why a notification got its verdict.
enum class VerdictReason
{
    NoShopDomain,    // Unknown: nothing to check against
    Signed,          // Verified
    NoHeaders,       // a text without mail headers: nothing to check
    SeveralFrom,     // more than one From header: which one the seller would read is unclear
    NoSignature,     // no DKIM signature at all
    OtherDomain,     // signatures of other domains only
    SignatureBroken, // the body or a signed header changed, or a signature that cannot be read
    PartlySigned,    // From or Subject not signed, or body text after the signed length (l=)
    KeyNotPublished, // the shop publishes no key under the signature's selector
    KeyLookupFailed, // the key could not be fetched (a server failure, no answer): try later
};

// The reason's phrase (a message number), -1 for Signed and NoShopDomain, which the
// verdict's own phrase says.
int reasonMessage(VerdictReason reason);
// The reason as the tool's JSON lines name it ("no-signature", "key-lookup-failed", ...).
QString reasonCode(VerdictReason reason);

// The verdict on one message and why.
struct SenderCheck
{
    SenderVerdict verdict = SenderVerdict::Unknown;
    VerdictReason reason = VerdictReason::NoShopDomain;
};

// Who sent a notification and whether the shop signed it; travels with the mail's text.
struct NotificationSender
{
    QString from;      // the From address (the signed one); empty when the text had no header
    QString messageId; // the Message-ID, without its angle brackets
    SenderVerdict verdict = SenderVerdict::Unknown;
    VerdictReason reason = VerdictReason::NoShopDomain;

    void take(const SenderCheck &check)
    {
        verdict = check.verdict;
        reason = check.reason;
    }
};

// Checks the DKIM signatures of a message with libopendkim. With a shop domain set, a
// message is verified only when a signature whose d= is the shop's domain or a subdomain of
// it verifies, covers From and Subject, leaves no body text unsigned (l=), and the message
// has exactly one From header; anything else, a key that cannot be fetched included, is not
// verified. Other domains' signatures are not even looked up.
// Keys come from DNS (glibc's resolver, each query bounded by the timeout), or from a key
// file (lines "selector._domainkey.domain  v=DKIM1; k=rsa; p=..."), so that a machine
// without DNS can check too. One verifier serves any number of threads at once.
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
    // LF line ends are taken as CR LF, as a mailbox file stores them). A text without a
    // header block is not verified.
    SenderCheck verify(const QByteArray &message) const;
    // The verdict on a text taken without its headers (a text dropped on the window):
    // nothing to check, so not verified once a shop domain is set.
    SenderCheck verifyBareText() const;

    const QString &shopDomain() const { return m_options.shopDomain; }

    struct Keys; // the key file's records, and the keys fetched so far

private:
    struct Library;
    Options m_options;
    QByteArray m_domain; // the shop's domain, lower case
    std::unique_ptr<Library> m_library;
    std::unique_ptr<Keys> m_keys;
};
