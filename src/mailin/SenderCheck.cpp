#include "SenderCheck.h"

#include "MailDecoder.h"
#include "PhraseTable.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <arpa/nameser.h>
#include <netdb.h>
#include <netinet/in.h>
#include <resolv.h>

#include <cstring>

// The library's header is C: its _Bool is C++'s bool, with the same layout.
#define _Bool bool
#include <opendkim/dkim.h>
#undef _Bool

using namespace Qt::StringLiterals;

namespace {

enum class KeyLookup
{
    Found,
    NotPublished, // NXDOMAIN, no TXT record, or no such line in the key file
    Failed,       // a server failure, no answer in time, an answer that cannot be read
};

// One TXT record of a DNS name through glibc's resolver, which reads /etc/resolv.conf.
// Split character-strings are joined, as a long key is published.
KeyLookup lookUpTxt(const QByteArray &name, unsigned timeoutSeconds, QByteArray &record)
{
    struct __res_state state;
    std::memset(&state, 0, sizeof state);
    if (res_ninit(&state) != 0)
        return KeyLookup::Failed;
    state.retrans = int(timeoutSeconds);
    state.retry = 1;
    unsigned char answer[16384];
    const int length =
        res_nquery(&state, name.constData(), ns_c_in, ns_t_txt, answer, sizeof answer);
    const int error = state.res_h_errno;
    res_nclose(&state);
    if (length < 0)
        return error == HOST_NOT_FOUND || error == NO_DATA ? KeyLookup::NotPublished
                                                           : KeyLookup::Failed;
    ns_msg message;
    if (length > int(sizeof answer) || ns_initparse(answer, length, &message) < 0)
        return KeyLookup::Failed;
    for (int i = 0; i < ns_msg_count(message, ns_s_an); ++i) {
        ns_rr rr;
        if (ns_parserr(&message, ns_s_an, i, &rr) < 0)
            return KeyLookup::Failed;
        if (ns_rr_type(rr) != ns_t_txt)
            continue;
        const unsigned char *at = ns_rr_rdata(rr);
        const unsigned char *end = at + ns_rr_rdlen(rr);
        QByteArray text;
        while (at < end) {
            const int size = *at++;
            if (size > end - at)
                return KeyLookup::Failed;
            text.append(reinterpret_cast<const char *>(at), size);
            at += size;
        }
        record = text;
        return KeyLookup::Found;
    }
    return KeyLookup::NotPublished;
}

} // namespace

// The key file's records, or the keys DNS gave so far: the shop signs every notification
// with the same few keys, so one query each per run, not one per message. A failed lookup
// is not kept: the next message asks again.
struct DkimVerifier::Keys
{
    bool fromFile = false;
    unsigned timeoutSeconds = 5;
    QMutex mutex;
    QHash<QByteArray, QByteArray> found;
    QHash<QByteArray, bool> unpublished;

    KeyLookup find(const QByteArray &name, QByteArray &record)
    {
        {
            const QMutexLocker lock(&mutex);
            if (auto it = found.constFind(name); it != found.cend()) {
                record = *it;
                return KeyLookup::Found;
            }
            if (fromFile || unpublished.contains(name))
                return KeyLookup::NotPublished;
        }
        const KeyLookup outcome = lookUpTxt(name, timeoutSeconds, record);
        const QMutexLocker lock(&mutex);
        if (outcome == KeyLookup::Found)
            found.insert(name, record);
        else if (outcome == KeyLookup::NotPublished)
            unpublished.insert(name, true);
        return outcome;
    }

    // "selector._domainkey.domain  record" lines; names without regard to case.
    void readFile(const QString &path)
    {
        fromFile = true;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return; // no key at all: nothing verifies
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            qsizetype blank = 0;
            while (blank < line.size() && line[blank] != ' ' && line[blank] != '\t')
                ++blank;
            if (line.startsWith('#') || blank == 0 || blank == line.size())
                continue;
            found.insert(line.first(blank).toLower(), line.mid(blank).trimmed());
        }
    }
};

struct DkimVerifier::Library
{
    DKIM_LIB *handle = nullptr;
    ~Library()
    {
        if (handle)
            dkim_close(handle);
    }
};

namespace {

struct Handle
{
    DKIM *dkim = nullptr;
    ~Handle()
    {
        if (dkim)
            dkim_free(dkim);
    }
};

// What one verification knows, for the library's callbacks.
struct Check
{
    const QByteArray &domain;
    DkimVerifier::Keys &keys;
    QHash<QByteArray, KeyLookup> lookups; // by key name, for the signatures' reasons
};

QByteArray text(const unsigned char *value)
{
    return value ? QByteArray(reinterpret_cast<const char *>(value)) : QByteArray();
}

// The shop's domain, or one of its subdomains.
bool ofDomain(const unsigned char *signer, const QByteArray &domain)
{
    const QByteArray d = text(signer).toLower();
    return !d.isEmpty() &&
           (d == domain || (d.endsWith(domain) && d.at(d.size() - domain.size() - 1) == '.'));
}

QByteArray keyName(DKIM_SIGINFO *signature)
{
    return (text(dkim_sig_getselector(signature)) + "._domainkey." +
            text(dkim_sig_getdomain(signature)))
        .toLower();
}

// Signatures of other domains are ignored before their keys are looked up.
DKIM_CBSTAT keepShopSignatures(DKIM *dkim, DKIM_SIGINFO **signatures, int count)
{
    const auto *check = static_cast<const Check *>(dkim_get_user_context(dkim));
    for (int i = 0; i < count; ++i) {
        if (!ofDomain(dkim_sig_getdomain(signatures[i]), check->domain))
            dkim_sig_ignore(signatures[i]);
    }
    return DKIM_CBSTAT_CONTINUE;
}

// The keys come from here, so that a key not published and a lookup that failed are told
// apart (the library reports both as a failed query).
DKIM_CBSTAT lookUpKey(DKIM *dkim, DKIM_SIGINFO *signature, unsigned char *buffer, size_t size)
{
    auto *check = static_cast<Check *>(dkim_get_user_context(dkim));
    const QByteArray name = keyName(signature);
    QByteArray record;
    KeyLookup outcome = check->keys.find(name, record);
    if (outcome == KeyLookup::Found && size_t(record.size()) >= size)
        outcome = KeyLookup::Failed;
    check->lookups.insert(name, outcome);
    if (outcome != KeyLookup::Found)
        return DKIM_CBSTAT_NOTFOUND;
    std::memcpy(buffer, record.constData(), size_t(record.size()));
    buffer[record.size()] = '\0';
    return DKIM_CBSTAT_CONTINUE;
}

// The message as libopendkim reads it: no mbox separator line, every line ended by CR LF.
QByteArray canonicalLines(const QByteArray &message)
{
    QByteArray bytes = message;
    if (bytes.startsWith("From ")) {
        const qsizetype end = bytes.indexOf('\n');
        bytes = end < 0 ? QByteArray() : bytes.mid(end + 1);
    }
    if (!bytes.contains('\n') || bytes.count("\r\n") == bytes.count('\n'))
        return bytes;
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 32);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            out += '\r';
        out += c;
    }
    return out;
}

// Why one signature of the shop does not verify the message; Signed when it does.
VerdictReason judge(DKIM *dkim, DKIM_SIGINFO *signature, const Check &check)
{
    // What the signature covers comes first: the library refuses one that leaves From out
    // before it looks for its key.
    unsigned char from[] = "from";
    unsigned char subject[] = "subject";
    if (dkim_sig_geterror(signature) == DKIM_SIGERROR_INVALID_H ||
        !dkim_sig_hdrsigned(signature, from) || !dkim_sig_hdrsigned(signature, subject))
        return VerdictReason::PartlySigned;
    // A signature the library could not read asks for no key.
    const auto lookup = check.lookups.constFind(keyName(signature));
    if (lookup == check.lookups.cend())
        return VerdictReason::SignatureBroken;
    if (*lookup == KeyLookup::NotPublished)
        return VerdictReason::KeyNotPublished;
    if (*lookup == KeyLookup::Failed)
        return VerdictReason::KeyLookupFailed;
    const bool passed = (dkim_sig_getflags(signature) & DKIM_SIGFLAG_PASSED) != 0 &&
                        dkim_sig_getbh(signature) == DKIM_SIGBH_MATCH;
    if (!passed)
        return VerdictReason::SignatureBroken;
    ssize_t bodyLength = 0;
    ssize_t signedLength = 0; // what the signature covers, unused: l= tells
    ssize_t limit = -1;
    if (dkim_sig_getcanonlen(dkim, signature, &bodyLength, &signedLength, &limit) != DKIM_STAT_OK)
        return VerdictReason::SignatureBroken;
    // l= shorter than the body: text could have been added after the signed part.
    if (limit >= 0 && limit < bodyLength)
        return VerdictReason::PartlySigned;
    return VerdictReason::Signed;
}

// Of several failed signatures, the reason told: a lookup that may succeed later first,
// so that a later run takes the message again.
int weight(VerdictReason reason)
{
    switch (reason) {
    case VerdictReason::KeyLookupFailed:
        return 4;
    case VerdictReason::SignatureBroken:
        return 3;
    case VerdictReason::PartlySigned:
        return 2;
    case VerdictReason::KeyNotPublished:
        return 1;
    default:
        return 0;
    }
}

} // namespace

namespace {

// Each reason's phrase (none for Signed and NoShopDomain, which the verdict's own phrase
// says) and its name in the tool's JSON lines.
struct ReasonNames
{
    VerdictReason reason;
    int message;
    const char16_t *code;
};
constexpr ReasonNames Reasons[] = {
    {VerdictReason::NoShopDomain, -1, u"no-shop-domain"},
    {VerdictReason::Signed, -1, u"signed"},
    {VerdictReason::NoHeaders, Messages::ReasonNoHeaders, u"no-headers"},
    {VerdictReason::SeveralFrom, Messages::ReasonSeveralFrom, u"several-from"},
    {VerdictReason::NoSignature, Messages::ReasonNoSignature, u"no-signature"},
    {VerdictReason::OtherDomain, Messages::ReasonOtherDomain, u"other-domain"},
    {VerdictReason::SignatureBroken, Messages::ReasonSignatureBroken, u"signature-broken"},
    {VerdictReason::PartlySigned, Messages::ReasonPartlySigned, u"partly-signed"},
    {VerdictReason::KeyNotPublished, Messages::ReasonKeyNotPublished, u"key-not-published"},
    {VerdictReason::KeyLookupFailed, Messages::ReasonKeyLookupFailed, u"key-lookup-failed"},
};

const ReasonNames &namesOf(VerdictReason reason)
{
    for (const ReasonNames &names : Reasons) {
        if (names.reason == reason)
            return names;
    }
    return Reasons[0];
}

} // namespace

int reasonMessage(VerdictReason reason)
{
    return namesOf(reason).message;
}

QString reasonCode(VerdictReason reason)
{
    return QString::fromUtf16(namesOf(reason).code);
}

DkimVerifier::DkimVerifier(Options options)
    : m_options(std::move(options)), m_domain(m_options.shopDomain.trimmed().toLower().toUtf8()),
      m_library(std::make_unique<Library>()), m_keys(std::make_unique<Keys>())
{
    // A domain written with a leading dot or a trailing one means the same domain.
    while (m_domain.startsWith('.'))
        m_domain.remove(0, 1);
    while (m_domain.endsWith('.'))
        m_domain.chop(1);
    if (m_domain.isEmpty())
        return;
    m_keys->timeoutSeconds = m_options.timeoutSeconds;
    if (!m_options.keyFile.isEmpty())
        m_keys->readFile(m_options.keyFile);
    m_library->handle = dkim_init(nullptr, nullptr);
    if (!m_library->handle)
        return;
    dkim_set_prescreen(m_library->handle, keepShopSignatures);
    dkim_set_key_lookup(m_library->handle, lookUpKey);
}

DkimVerifier::~DkimVerifier() = default;

SenderCheck DkimVerifier::verifyBareText() const
{
    if (m_domain.isEmpty())
        return {SenderVerdict::Unknown, VerdictReason::NoShopDomain};
    return {SenderVerdict::Unverified, VerdictReason::NoHeaders};
}

SenderCheck DkimVerifier::verify(const QByteArray &message) const
{
    using R = VerdictReason;
    const auto unverified = [](R reason) { return SenderCheck{SenderVerdict::Unverified, reason}; };
    if (m_domain.isEmpty())
        return {SenderVerdict::Unknown, R::NoShopDomain};
    const std::optional<FromHeaders> from = fromHeaders(message);
    if (!from)
        return unverified(R::NoHeaders);
    if (from->count > 1)
        return unverified(R::SeveralFrom);
    if (!m_library->handle)
        return unverified(R::KeyLookupFailed); // nothing can be checked: not verified

    QByteArray bytes = canonicalLines(message);
    DKIM_STAT status = DKIM_STAT_OK;
    Handle handle;
    handle.dkim = dkim_verify(m_library->handle, reinterpret_cast<const unsigned char *>("kadrun"),
                              nullptr, &status);
    if (!handle.dkim)
        return unverified(R::KeyLookupFailed);
    Check check{m_domain, *m_keys, {}};
    dkim_set_user_context(handle.dkim, &check);
    status = dkim_chunk(handle.dkim, reinterpret_cast<unsigned char *>(bytes.data()),
                        size_t(bytes.size()));
    if (status == DKIM_STAT_OK)
        status = dkim_chunk(handle.dkim, nullptr, 0);
    if (status == DKIM_STAT_OK)
        dkim_eom(handle.dkim, nullptr); // the verdict is read per signature below

    // Other domains' signatures are in the list too, ignored.
    DKIM_SIGINFO **signatures = nullptr;
    int count = 0;
    if (dkim_getsiglist(handle.dkim, &signatures, &count) != DKIM_STAT_OK || count == 0)
        return unverified(status == DKIM_STAT_NOSIG ? R::NoSignature : R::SignatureBroken);
    R reason = R::OtherDomain;
    for (int i = 0; i < count; ++i) {
        if (!ofDomain(dkim_sig_getdomain(signatures[i]), m_domain))
            continue;
        const R judged = judge(handle.dkim, signatures[i], check);
        if (judged == R::Signed)
            return {SenderVerdict::Verified, R::Signed};
        if (weight(judged) > weight(reason))
            reason = judged;
    }
    return unverified(reason);
}
