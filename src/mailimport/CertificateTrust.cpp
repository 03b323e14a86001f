/*
 * Turns an OpenSSL verify error code into a French reason. It also reduces a fingerprint to
 * lower-case letters and digits, so that two fingerprints can be compared.
 */
#include "CertificateTrust.h"

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

using namespace Qt::StringLiterals;

QString CertificateTrust::problem(int verifyError)
{
    switch (verifyError) {
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        return u"certificat auto-sign\u00E9"_s;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        return u"autorit\u00E9 de certification inconnue"_s;
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return u"certificat expir\u00E9"_s;
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return u"certificat pas encore valide"_s;
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return u"le certificat est celui d'un autre serveur"_s;
    default:
        // Any other code falls back to OpenSSL's own text for it.
        return QString::fromUtf8(X509_verify_cert_error_string(verifyError));
    }
}

QString CertificateTrust::normalisedFingerprint(const QString &text)
{
    QString hex;
    for (const QChar c : text) {
        // Every letter is kept, not only a to f: "AB:cd 12" gives "abcd12".
        if (c.isLetterOrNumber())
            hex += c.toLower();
    }
    return hex;
}
