/*
 * Sends a built message over SMTP with libcurl, or only connects and logs on for a test. run
 * drives up to three connections: a normal verified one; when that is refused with
 * CertificateUntrusted under encryption, an unchecked probe without log-on that collects the
 * server's certificates; and, when the account's accepted fingerprint admits the certificate met,
 * one held to that certificate's public key. perform sets up one easy handle per Attempt and
 * drives it through a multi handle published in the shared Stop, so cancel() on another thread can
 * wake the wait. The curl callbacks read and write only their Attempt, and failure turns a curl
 * code into a MailStatus.
 */
#include "SmtpSender.h"

#include "CertificateTrust.h"
#include "OutgoingMail.h"

#include <QCryptographicHash>

#include <curl/curl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <atomic>
#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

using Code = MailStatus::Code;

// Deleters for std::unique_ptr, so the easy handle and the recipient list are freed on every
// return path.
struct CurlDeleter
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

// curl_global_init runs once per process, before the first easy handle is made.
void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The DER bytes of a "Cert:" entry of curl's certificate information (PEM text).
QByteArray derOf(const char *entry)
{
    QByteArray base64;
    // entry + 5 skips "Cert:"; the PEM armour lines, which begin with "-----", are dropped and the
    // rest joined before decoding.
    for (const QByteArray &line : QByteArray(entry + 5).split('\n')) {
        if (!line.startsWith("-----"))
            base64 += line.trimmed();
    }
    return QByteArray::fromBase64(base64);
}

// The server's certificate (DER) as curl pins it: "sha256//" and the base64 SHA-256 of its
// public key. Empty when the certificate cannot be read.
QByteArray publicKeyPin(const QByteArray &der)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(der.constData());
    // d2i_X509 moves the pointer it is given, hence the separate bytes variable; unparsable bytes
    // give a null certificate and an empty pin.
    X509 *certificate = d2i_X509(nullptr, &bytes, long(der.size()));
    if (!certificate)
        return {};
    QByteArray pin;
    unsigned char *key = nullptr;
    // With key null, i2d allocates the DER of the SubjectPublicKeyInfo; its SHA-256 in base64 (32
    // bytes give 44 characters) after "sha256//" is the form CURLOPT_PINNEDPUBLICKEY compares.
    const int length = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(certificate), &key);
    if (length > 0)
        pin = "sha256//" +
              QCryptographicHash::hash(QByteArrayView(key, length), QCryptographicHash::Sha256)
                  .toBase64();
    OPENSSL_free(key);
    X509_free(certificate);
    return pin;
}

size_t readMessage(char *buffer, size_t size, size_t count, void *data);
int watch(CURL *, curl_infotype type, char *data, size_t size, void *attempt);
int reportProgress(void *attempt, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded);

} // namespace

// multi is written by perform and read by cancel(), always under mutex; cancelled is atomic so the
// transfer loop and the progress callback read it without the lock.
struct SmtpSender::Stop
{
    std::mutex mutex;
    CURLM *multi = nullptr; // the transfer under way
    std::atomic<bool> cancelled{false};
};

// One connection to the server, and what it left behind.
struct SmtpSender::Attempt
{
    // Verified checks the chain and the host name; Unchecked checks neither and collects the
    // certificates; Pinned skips both checks but requires the server's key to match pin.
    enum class Tls
    {
        Verified,
        Unchecked,
        Pinned
    };

    const QByteArray *message = nullptr; // nothing: connect and log on only
    QString recipient;
    Tls tls = Tls::Verified;
    QByteArray pin;
    bool logOn = true;

    // How many bytes of message readMessage has handed to curl so far.
    qsizetype sent = 0;
    // -1 until the first report, so the first progress call always reports.
    qint64 reported = -1;
    const SmtpSender::Progress *progress = nullptr;
    const std::atomic<bool> *cancelled = nullptr;
    QByteArray lastReply;           // the server's last answer line
    QList<QByteArray> certificates; // DER, the server's own first (Unchecked only)
    // Filled by curl through CURLOPT_ERRORBUFFER; failure() looks at how it begins.
    char error[CURL_ERROR_SIZE] = {};
};

namespace {

// Copies the next size * count bytes at most, from offset sent; once everything is sent it returns
// 0, which ends the upload. Installed only when message is set.
size_t readMessage(char *buffer, size_t size, size_t count, void *data)
{
    auto *attempt = static_cast<SmtpSender::Attempt *>(data);
    const qsizetype left = attempt->message->size() - attempt->sent;
    const qsizetype chunk = qMin(left, qsizetype(size * count));
    memcpy(buffer, attempt->message->constData() + attempt->sent, size_t(chunk));
    attempt->sent += chunk;
    return size_t(chunk);
}

// Keeps the server's last answer line, for the message of a failure. What goes out (the
// log-on among it) is never looked at.
int watch(CURL *, curl_infotype type, char *data, size_t size, void *context)
{
    // Only incoming lines, the server's replies, are kept; each non-empty one replaces the
    // previous, so the last remains.
    if (type != CURLINFO_HEADER_IN)
        return 0;
    const QByteArray line = QByteArray(data, qsizetype(size)).trimmed();
    if (!line.isEmpty())
        static_cast<SmtpSender::Attempt *>(context)->lastReply = line;
    return 0;
}

// Tells how far the message went, each 64 KB and at its end; ends the transfer when cancelled.
int reportProgress(void *data, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto *attempt = static_cast<SmtpSender::Attempt *>(data);
    // Checked before anything else, so cancelling also stops a test or a probe; a non-zero return
    // makes curl abort the transfer.
    if (attempt->cancelled && *attempt->cancelled)
        return 1;
    if (!attempt->message || !attempt->progress || !*attempt->progress)
        return 0;
    const qint64 total = attempt->message->size();
    const qint64 sent = qMin(qint64(uploaded), total);
    // For a 200 000-byte message: the first call reports, then each further 65 536 bytes at least,
    // then 200 000 at the end; the inequality stops the total from being reported again while curl
    // keeps calling.
    if (attempt->reported < 0 || sent == total || sent - attempt->reported >= 64 * 1024) {
        if (sent != attempt->reported)
            (*attempt->progress)(sent, total);
        attempt->reported = sent;
    }
    return 0;
}

} // namespace

SmtpSender::SmtpSender(const SmtpAccount &account, const QString &password)
    : m_account(account), m_password(password), m_stop(std::make_unique<Stop>())
{
}

SmtpSender::~SmtpSender() = default;

void SmtpSender::cancel()
{
    // Under the mutex, perform cannot clean up the multi handle between the check and the wake-up;
    // cancelled is never reset, so every later run fails at once.
    const std::lock_guard lock(m_stop->mutex);
    m_stop->cancelled = true;
    if (m_stop->multi)
        curl_multi_wakeup(m_stop->multi);
}

MailStatus SmtpSender::send(const OutgoingMail &mail)
{
    QByteArray message;
    // The message is built from the account's sender address; a build failure is returned as it
    // is.
    if (const MailStatus built = mail.buildMessage(m_account.fromAddress, message); !built)
        return built;
    return run(&message, mail.recipientAddress.trimmed());
}

MailStatus SmtpSender::test()
{
    return run(nullptr, QString());
}

MailStatus SmtpSender::run(const QByteArray *message, const QString &recipient)
{
    // The seen fingerprint and problem are reset so that afterwards they describe this run only.
    if (m_stop->cancelled)
        return MailStatus::failure(Code::Cancelled, QString());
    m_seenFingerprint.clear();
    m_seenProblem = {};
    if (m_account.host.trimmed().isEmpty())
        return MailStatus::failure(Code::NotFound, PhraseText::message(Messages::SmtpNoServer));
    Attempt first;
    first.message = message;
    first.recipient = recipient;
    MailStatus status = perform(first);
    // Only a certificate refusal under encryption goes on to the probe; success and every other
    // failure are returned as they are.
    if (status.code != Code::CertificateUntrusted ||
        m_account.security == SmtpAccount::Security::None)
        return status;

    // The certificate was refused before anything was said: read it without logging on.
    QByteArray pin;
    CertificateTrust::Verdict verdict;
    if (const MailStatus probed = probeCertificate(pin, verdict); !probed)
        return probed;
    // A certificate that CertificateTrust finds valid but curl refused gets the general "not
    // recognised" reason.
    const PhraseText why =
        verdict.valid ? PhraseText::message(Messages::CertificateNotRecognised) : verdict.why;
    m_seenProblem = why;
    // A certificate not meant for a server is refused whatever fingerprint was accepted; clearing
    // the fingerprint offers nothing to confirm.
    if (verdict.notForAServer) {
        m_seenFingerprint.clear();
        return MailStatus::failure(Code::CertificateUntrusted,
                                   PhraseText::message(Messages::SmtpCertificateRefused,
                                                       {m_account.host, m_account.port, why}));
    }
    // The fingerprint set by the probe must be the accepted one for this host and port, and the
    // key must have been read; otherwise the failure carries the fingerprint for the user to
    // confirm.
    if (!m_account.acceptedCertificate.admits(m_account.host, m_account.port, m_seenFingerprint) ||
        pin.isEmpty())
        return MailStatus::failure(
            Code::CertificateUntrusted,
            PhraseText::message(Messages::SmtpCertificateUnknown,
                                {m_account.host, m_account.port, why, m_seenFingerprint}));
    // A new connection, held to the probed key: a server showing another key now fails with a
    // pinned-key mismatch.
    Attempt pinned;
    pinned.message = message;
    pinned.recipient = recipient;
    pinned.tls = Attempt::Tls::Pinned;
    pinned.pin = pin;
    return perform(pinned);
}

MailStatus SmtpSender::probeCertificate(QByteArray &pin, CertificateTrust::Verdict &verdict)
{
    // With no message and no log-on the probe only connects, and no credentials are sent.
    Attempt probe;
    probe.tls = Attempt::Tls::Unchecked;
    probe.logOn = false;
    if (const MailStatus status = perform(probe); !status)
        return status;
    if (probe.certificates.isEmpty())
        return MailStatus::failure(
            Code::CertificateUntrusted,
            PhraseText::message(Messages::SmtpNoCertificate, {m_account.host, m_account.port}));
    // The fingerprint is the SHA-256 of the whole first certificate, 64 lower-case hex digits; the
    // pin covers its public key only.
    m_seenFingerprint = QString::fromLatin1(
        QCryptographicHash::hash(probe.certificates.front(), QCryptographicHash::Sha256).toHex());
    pin = publicKeyPin(probe.certificates.front());
    verdict = CertificateTrust::verify(probe.certificates, m_account.host.trimmed());
    return MailStatus::success();
}

MailStatus SmtpSender::perform(Attempt &attempt)
{
    initCurl();
    // A fresh easy handle per attempt, freed when perform returns.
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return MailStatus::failure(Code::ServerError,
                                   PhraseText::message(Messages::MailOutOfMemory));
    CURL *c = curl.get();

    const QString host = m_account.host.trimmed();
    const bool smtps = m_account.security == SmtpAccount::Security::Tls;
    const QString url =
        u"%1://%2:%3"_s
            .arg(smtps ? u"smtps"_s : u"smtp"_s, host.contains(u':') ? u'[' + host + u']' : host)
            .arg(m_account.port);
    const QByteArray urlBytes = url.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
    // NOSIGNAL keeps curl from using signals for its timeouts, which matters on a worker thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, attempt.error);
    // curl calls the debug callback only in verbose mode, so watch needs this.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, watch);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &attempt);

    // Each time is at least 1 s, and connecting may not outlast the deadline: timeout 30 and
    // deadline 20 give a 20 s connect timeout.
    const long timeout = qMax(1, m_account.timeoutSeconds);
    // The whole connection, however the server answers.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(qMax(1, m_account.deadlineSeconds)));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT,
                     qMin(timeout, long(qMax(1, m_account.deadlineSeconds))));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    // A big attachment may take long; a transfer that stalls may not.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, timeout);

    if (m_account.security == SmtpAccount::Security::StartTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    // Only a non-empty SSL_CERT_FILE replaces curl's default authorities.
    const QByteArray authorities = qgetenv("SSL_CERT_FILE");
    if (!authorities.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, authorities.constData());
    const bool checked = attempt.tls == Attempt::Tls::Verified;
    // VERIFYHOST 2 checks the name against the certificate; Unchecked and Pinned turn both checks
    // off, Pinned relying on the public key alone.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, checked ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, checked ? 2L : 0L);
    if (attempt.tls == Attempt::Tls::Pinned)
        curl_easy_setopt(c, CURLOPT_PINNEDPUBLICKEY, attempt.pin.constData());
    if (attempt.tls == Attempt::Tls::Unchecked)
        curl_easy_setopt(c, CURLOPT_CERTINFO, 1L);

    const QByteArray user = m_account.user.toUtf8();
    const QByteArray password = m_password.toUtf8();
    // Credentials go only when the attempt logs on and a user is set; an empty user means no
    // log-on.
    if (attempt.logOn && !user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }

    // MAIL FROM and RCPT TO take the addresses in angle brackets.
    const QByteArray from = '<' + m_account.fromAddress.trimmed().toUtf8() + '>';
    std::unique_ptr<curl_slist, ListDeleter> recipients;
    if (attempt.message) {
        const QByteArray to = '<' + attempt.recipient.toUtf8() + '>';
        recipients.reset(curl_slist_append(nullptr, to.constData()));
        curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
        curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, readMessage);
        curl_easy_setopt(c, CURLOPT_READDATA, &attempt);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(attempt.message->size()));
    } else {
        // Greeting, encryption and log-on happen while connecting; then nothing is sent.
        curl_easy_setopt(c, CURLOPT_CONNECT_ONLY, 1L);
    }

    // The callbacks see this sender's progress function and cancel flag through the attempt.
    attempt.progress = &m_progress;
    attempt.cancelled = &m_stop->cancelled;
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &attempt);

    // Driven here rather than by curl_easy_perform, so that cancel() wakes the wait at once.
    CURLM *multi = curl_multi_init();
    curl_multi_add_handle(multi, c);
    {
        const std::lock_guard lock(m_stop->mutex);
        // Published under the mutex so cancel() can wake curl_multi_poll.
        m_stop->multi = multi;
    }
    CURLcode result = CURLE_OK;
    // Runs until curl is done or cancel() is seen; the poll returns on activity, on a wake-up or
    // after 1000 ms.
    for (int running = 1; running && !m_stop->cancelled;) {
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            break;
        if (running)
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    int left = 0;
    // The result of the handle's CURLMSG_DONE message is kept; without one, result stays CURLE_OK.
    while (CURLMsg *done = curl_multi_info_read(multi, &left)) {
        if (done->msg == CURLMSG_DONE)
            result = done->data.result;
    }
    {
        const std::lock_guard lock(m_stop->mutex);
        // Cleared under the mutex before cleanup, so cancel() never wakes a freed multi handle.
        m_stop->multi = nullptr;
    }
    curl_multi_remove_handle(multi, c);
    curl_multi_cleanup(multi);
    // A cancellation wins over whatever result the transfer had.
    if (m_stop->cancelled)
        return MailStatus::failure(Code::Cancelled, QString());
    // Read before the easy handle is freed; each certificate's "Cert:" field holds its PEM text,
    // the server's own first.
    if (attempt.tls == Attempt::Tls::Unchecked) {
        curl_certinfo *info = nullptr;
        if (curl_easy_getinfo(c, CURLINFO_CERTINFO, &info) == CURLE_OK && info) {
            for (int i = 0; i < info->num_of_certs; ++i) {
                for (const curl_slist *field = info->certinfo[i]; field; field = field->next) {
                    if (qstrncmp(field->data, "Cert:", 5) == 0)
                        attempt.certificates << derOf(field->data);
                }
            }
        }
    }
    if (result == CURLE_OK)
        return MailStatus::success();
    return failure(result, attempt);
}

MailStatus SmtpSender::failure(int curlCode, const Attempt &attempt) const
{
    // For resolving, connecting and TLS failures the server's last reply is not appended; for the
    // other cases it is, when there is one.
    const QString server = u"%1:%2"_s.arg(m_account.host.trimmed()).arg(m_account.port);
    const QByteArray detail(attempt.error);
    MailStatus status;
    bool showReply = true;
    switch (curlCode) {
    case CURLE_COULDNT_RESOLVE_HOST:
        status = MailStatus::failure(Code::NotFound,
                                     PhraseText::message(Messages::SmtpNotFound, {server}));
        showReply = false;
        break;
    case CURLE_COULDNT_CONNECT:
        status = MailStatus::failure(Code::ConnectionFailed,
                                     PhraseText::message(Messages::SmtpUnreachable, {server}));
        showReply = false;
        break;
    case CURLE_OPERATION_TIMEDOUT:
        status = MailStatus::failure(
            Code::Timeout, PhraseText::message(Messages::SmtpTimeout,
                                               {server, qMax(1, m_account.deadlineSeconds)}));
        break;
    case CURLE_LOGIN_DENIED:
        status = MailStatus::failure(Code::AuthenticationFailed,
                                     PhraseText::message(Messages::SmtpLoginRefused, {server}));
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        status = MailStatus::failure(
            Code::CertificateUntrusted,
            PhraseText::message(Messages::SmtpCertificateNotRecognised, {server}));
        showReply = false;
        break;
    case CURLE_SSL_CONNECT_ERROR:
        status = MailStatus::failure(Code::ConnectionFailed,
                                     PhraseText::message(Messages::SmtpTlsFailed, {server}));
        showReply = false;
        break;
    case CURLE_USE_SSL_FAILED:
        status = MailStatus::failure(Code::ServerError,
                                     PhraseText::message(Messages::SmtpNoStartTls, {server}));
        break;
    default:
        // curl's error text says which command the server refused: "RCPT failed" for the
        // recipient, "MAIL failed" for the sender.
        if (detail.startsWith("RCPT failed")) {
            status = MailStatus::failure(
                Code::ServerError,
                PhraseText::message(Messages::SmtpRecipientRefused, {server, attempt.recipient}));
        } else if (detail.startsWith("MAIL failed")) {
            status = MailStatus::failure(
                Code::ServerError, PhraseText::message(Messages::SmtpSenderRefused,
                                                       {server, m_account.fromAddress.trimmed()}));
        } else if (curlCode == CURLE_SEND_ERROR || curlCode == CURLE_RECV_ERROR ||
                   curlCode == CURLE_GOT_NOTHING) {
            status = MailStatus::failure(
                Code::ConnectionFailed, PhraseText::message(Messages::SmtpConnectionCut, {server}));
        } else {
            status = MailStatus::failure(
                Code::ServerError,
                PhraseText::message(
                    Messages::SmtpMessageRefused,
                    {server, QString::fromUtf8(curl_easy_strerror(CURLcode(curlCode)))}));
        }
        break;
    }
    // The failure's message is followed by the server's last line, e.g. a 550 refusal with its
    // reason.
    if (showReply && !attempt.lastReply.isEmpty())
        status.message = PhraseText::message(
            Messages::ServerReply, {status.message, QString::fromUtf8(attempt.lastReply)});
    return status;
}
