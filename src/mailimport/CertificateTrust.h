#pragma once

#include <QString>

// What the IMAP and SMTP clients share when a server's certificate is checked.
namespace CertificateTrust {

// Why OpenSSL refused a certificate (its verify error code), in the seller's words for the
// usual cases.
QString problem(int verifyError);

// A fingerprint as typed or stored, reduced to lower-case hexadecimal digits, so that
// colons, blanks and case do not matter when two are compared.
QString normalisedFingerprint(const QString &text);

} // namespace CertificateTrust
