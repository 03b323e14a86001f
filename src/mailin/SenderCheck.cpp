#include "SenderCheck.h"

#include "MailDecoder.h"

// The library's header is C: its _Bool is C++'s bool, with the same layout.
#define _Bool bool
#include <opendkim/dkim.h>
#undef _Bool

using namespace Qt::StringLiterals;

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

// The shop's domain, or one of its subdomains.
bool ofDomain(const unsigned char *signer, const QByteArray &domain)
{
    if (!signer)
        return false;
    const QByteArray d = QByteArray(reinterpret_cast<const char *>(signer)).toLower();
    return d == domain || (d.endsWith(domain) && d.at(d.size() - domain.size() - 1) == '.');
}

// Signatures of other domains are ignored before their keys are looked up.
DKIM_CBSTAT keepShopSignatures(DKIM *dkim, DKIM_SIGINFO **signatures, int count)
{
    const auto *domain = static_cast<const QByteArray *>(dkim_get_user_context(dkim));
    for (int i = 0; i < count; ++i) {
        if (!ofDomain(dkim_sig_getdomain(signatures[i]), *domain))
            dkim_sig_ignore(signatures[i]);
    }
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

} // namespace

DkimVerifier::DkimVerifier(Options options)
    : m_options(std::move(options)), m_domain(m_options.shopDomain.trimmed().toLower().toUtf8()),
      m_library(std::make_unique<Library>())
{
    // A domain written with a leading dot or a trailing one means the same domain.
    while (m_domain.startsWith('.'))
        m_domain.remove(0, 1);
    while (m_domain.endsWith('.'))
        m_domain.chop(1);
    if (m_domain.isEmpty())
        return;
    m_library->handle = dkim_init(nullptr, nullptr);
    if (!m_library->handle)
        return;
    unsigned int timeout = m_options.timeoutSeconds;
    dkim_options(m_library->handle, DKIM_OP_SETOPT, DKIM_OPTS_TIMEOUT, &timeout, sizeof timeout);
    if (m_options.keyFile.isEmpty()) {
        // The shop signs every notification with the same few keys: one DNS query each per
        // run, not one per message.
        if (dkim_libfeature(m_library->handle, DKIM_FEATURE_QUERY_CACHE)) {
            unsigned int flags = DKIM_LIBFLAGS_CACHE;
            dkim_options(m_library->handle, DKIM_OP_SETOPT, DKIM_OPTS_FLAGS, &flags, sizeof flags);
        }
    } else {
        dkim_query_t method = DKIM_QUERY_FILE;
        dkim_options(m_library->handle, DKIM_OP_SETOPT, DKIM_OPTS_QUERYMETHOD, &method,
                     sizeof method);
        QByteArray path = m_options.keyFile.toLocal8Bit();
        dkim_options(m_library->handle, DKIM_OP_SETOPT, DKIM_OPTS_QUERYINFO, path.data(),
                     size_t(path.size()));
    }
    dkim_set_prescreen(m_library->handle, keepShopSignatures);
}

DkimVerifier::~DkimVerifier() = default;

SenderVerdict DkimVerifier::verify(const QByteArray &message) const
{
    if (!m_library->handle || !looksLikeMailMessage(message))
        return SenderVerdict::Unknown;
    QByteArray bytes = canonicalLines(message);

    DKIM_STAT status = DKIM_STAT_OK;
    Handle handle;
    handle.dkim = dkim_verify(m_library->handle, reinterpret_cast<const unsigned char *>("kadrun"),
                              nullptr, &status);
    if (!handle.dkim)
        return SenderVerdict::Unknown;
    dkim_set_user_context(handle.dkim, const_cast<QByteArray *>(&m_domain));
    status = dkim_chunk(handle.dkim, reinterpret_cast<unsigned char *>(bytes.data()),
                        size_t(bytes.size()));
    if (status == DKIM_STAT_OK)
        status = dkim_chunk(handle.dkim, nullptr, 0);
    if (status == DKIM_STAT_NOSIG)
        return SenderVerdict::Unverified;
    if (status == DKIM_STAT_OK)
        dkim_eom(handle.dkim, nullptr); // the verdict is read per signature below

    DKIM_SIGINFO **signatures = nullptr;
    int count = 0;
    if (dkim_getsiglist(handle.dkim, &signatures, &count) != DKIM_STAT_OK)
        return SenderVerdict::Unverified;
    bool keyUnreachable = false;
    for (int i = 0; i < count; ++i) {
        DKIM_SIGINFO *signature = signatures[i];
        if (!ofDomain(dkim_sig_getdomain(signature), m_domain))
            continue;
        if (dkim_sig_geterror(signature) == DKIM_SIGERROR_KEYFAIL)
            keyUnreachable = true;
        const bool passed = (dkim_sig_getflags(signature) & DKIM_SIGFLAG_PASSED) != 0 &&
                            dkim_sig_getbh(signature) == DKIM_SIGBH_MATCH;
        if (!passed)
            continue;
        unsigned char from[] = "from";
        unsigned char subject[] = "subject";
        if (!dkim_sig_hdrsigned(signature, from) || !dkim_sig_hdrsigned(signature, subject))
            continue;
        ssize_t bodyLength = 0;
        ssize_t signedLength = 0; // what the signature covers, unused: l= tells
        ssize_t limit = -1;
        if (dkim_sig_getcanonlen(handle.dkim, signature, &bodyLength, &signedLength, &limit) !=
            DKIM_STAT_OK)
            continue;
        // l= shorter than the body: text could have been added after the signed part.
        if (limit >= 0 && limit < bodyLength)
            continue;
        return SenderVerdict::Verified;
    }
    return keyUnreachable ? SenderVerdict::Unknown : SenderVerdict::Unverified;
}
