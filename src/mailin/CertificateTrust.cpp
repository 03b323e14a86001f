/*
 * Checks a server's certificate chain with OpenSSL and keeps the one certificate a user accepted
 * for a given server. verify decodes the DER chain and checks the first certificate against the
 * default authorities, using the rest as intermediates. It also checks the TLS-server purpose and
 * the host, gathering every error through a callback into one phrase that problem words. serverKey
 * and normalisedFingerprint give the forms that AcceptedCertificate stores and compares.
 * fromSetting reads back only a value whose server carries a port from 1 to 65535.
 */
#include "CertificateTrust.h"

#include "PhraseTable.h"

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

PhraseText CertificateTrust::problem(int verifyError)
{
    switch (verifyError) {
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        return PhraseText::message(Messages::CertificateSelfSigned);
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        return PhraseText::message(Messages::CertificateUnknownAuthority);
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return PhraseText::message(Messages::CertificateExpired);
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return PhraseText::message(Messages::CertificateNotYetValid);
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return PhraseText::message(Messages::CertificateOtherServer);
    // The key usage does not allow a TLS server; verify also flags this case apart.
    case X509_V_ERR_INVALID_PURPOSE:
        return PhraseText::message(Messages::CertificateNotTls);
    default:
        return QString::fromUtf8(X509_verify_cert_error_string(verifyError));
    }
}

QString CertificateTrust::normalisedFingerprint(const QString &text)
{
    QString hex;
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            hex += c.toLower();
    }
    return hex;
}

QString CertificateTrust::serverKey(const QString &host, quint16 port)
{
    const QString name = host.trimmed().toLower();
    // An IPv6 address is bracketed, so the port's colon stays the last one: (" FE80::1 ", 993)
    // gives "[fe80::1]:993", and ("Mail.Host", 143) gives "mail.host:143".
    return (name.contains(u':') ? u'[' + name + u']' : name) + u':' + QString::number(port);
}

namespace {

// Notes every error of the chain and goes on, so that all the reasons are told at once.
int collect(int ok, X509_STORE_CTX *context)
{
    // Returning 1 makes OpenSSL carry on after each error, so later errors are collected too. The
    // vector is the one verify sets as the context's app data.
    if (!ok) {
        auto *errors = static_cast<std::vector<int> *>(X509_STORE_CTX_get_app_data(context));
        errors->push_back(X509_STORE_CTX_get_error(context));
    }
    return 1;
}

} // namespace

CertificateTrust::Verdict CertificateTrust::verify(const QList<QByteArray> &chain,
                                                   const QString &host)
{
    Verdict verdict;
    std::vector<X509 *> certificates;
    for (const QByteArray &der : chain) {
        const auto *bytes = reinterpret_cast<const unsigned char *>(der.constData());
        // A certificate that does not decode is left out, so the chain that is checked may be
        // shorter than the one sent.
        if (X509 *certificate = d2i_X509(nullptr, &bytes, long(der.size())))
            certificates.push_back(certificate);
    }
    // Nothing decoded: valid stays false, and nothing has been allocated yet.
    if (certificates.empty()) {
        verdict.why = PhraseText::message(Messages::CertificateUnreadable);
        return verdict;
    }
    // The stack shares the certificates' pointers; they are freed once, in the loop at the end.
    STACK_OF(X509) *others = sk_X509_new_null();
    for (size_t i = 1; i < certificates.size(); ++i)
        sk_X509_push(others, certificates[i]);
    X509_STORE *store = X509_STORE_new();
    X509_STORE_set_default_paths(store);
    X509_STORE_CTX *context = X509_STORE_CTX_new();
    X509_STORE_CTX_init(context, store, certificates.front(), others);
    std::vector<int> errors;
    X509_STORE_CTX_set_app_data(context, &errors);
    X509_STORE_CTX_set_verify_cb(context, collect);
    X509_VERIFY_PARAM *parameters = X509_STORE_CTX_get0_param(context);
    // A TLS server's certificate: an extended key usage, when there is one, names serverAuth.
    X509_VERIFY_PARAM_set_purpose(parameters, X509_PURPOSE_SSL_SERVER);
    const QByteArray name = host.trimmed().toUtf8();
    // An address is matched against the certificate's addresses, a name against its names.
    if (X509_VERIFY_PARAM_set1_ip_asc(parameters, name.constData()) != 1)
        X509_VERIFY_PARAM_set1_host(parameters, name.constData(), size_t(name.size()));
    const bool checked = X509_verify_cert(context) == 1;
    // The callback may not have run for this failure, so the context's last error is used, giving
    // a refused chain a reason.
    if (!checked && errors.empty())
        errors.push_back(X509_STORE_CTX_get_error(context));
    std::vector<PhraseText> reasons;
    for (const int error : errors) {
        const PhraseText reason = problem(error);
        // Codes that share their words are told once: a self-signed leaf and a self-signed chain
        // give one reason.
        if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end())
            reasons.push_back(reason);
        if (error == X509_V_ERR_INVALID_PURPOSE)
            verdict.notForAServer = true;
    }
    // Validity rests on the reasons gathered, because the callback lets X509_verify_cert succeed
    // despite errors.
    verdict.valid = reasons.empty();
    verdict.why = {};
    // Reasons fold from the left: A, B, C become TwoReasons(TwoReasons(A, B), C).
    for (const PhraseText &reason : reasons)
        verdict.why = verdict.why.isEmpty()
                          ? reason
                          : PhraseText::message(Messages::TwoReasons, {verdict.why, reason});
    X509_STORE_CTX_free(context);
    X509_STORE_free(store);
    // Frees only the stack; the certificates it pointed to are freed one by one next.
    sk_X509_free(others);
    for (X509 *certificate : certificates)
        X509_free(certificate);
    return verdict;
}

AcceptedCertificate AcceptedCertificate::forServer(const QString &host, quint16 port,
                                                   const QString &fingerprint)
{
    // Both halves are normalised when made, in the form admits compares them in.
    return {CertificateTrust::serverKey(host, port),
            CertificateTrust::normalisedFingerprint(fingerprint)};
}

bool AcceptedCertificate::admits(const QString &host, quint16 port,
                                 const QString &seenFingerprint) const
{
    // An empty accepted fingerprint admits nothing, even when the seen fingerprint is empty too.
    const QString accepted = CertificateTrust::normalisedFingerprint(fingerprint);
    return !accepted.isEmpty() && server == CertificateTrust::serverKey(host, port) &&
           accepted == CertificateTrust::normalisedFingerprint(seenFingerprint);
}

QString AcceptedCertificate::toSetting() const
{
    return isEmpty() ? QString() : server + u' ' + fingerprint;
}

AcceptedCertificate AcceptedCertificate::fromSetting(const QString &text)
{
    const QString value = text.trimmed();
    // The last blank splits the server from the fingerprint; a blank at 0, or no blank, leaves no
    // server.
    const qsizetype blank = value.lastIndexOf(u' ');
    if (blank <= 0)
        return {};
    const QString server = value.left(blank).trimmed();
    // The last colon finds the port, so "[fe80::1]:993" gives 993.
    const qsizetype colon = server.lastIndexOf(u':');
    bool numbered = false;
    const uint port = colon > 0 ? server.mid(colon + 1).toUInt(&numbered) : 0;
    // A port that does not parse, is 0, or is above 65535 rejects the whole value: "mail:99999 ab"
    // reads as nothing accepted.
    if (!numbered || port == 0 || port > 65535)
        return {};
    // The server is lower-cased but not rebuilt through serverKey, so admits matches it only when
    // it was stored in that form.
    return {server.toLower(), CertificateTrust::normalisedFingerprint(value.mid(blank + 1))};
}
