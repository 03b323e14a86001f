#include "ImapMailbox.h"

#include "CertificateTrust.h"
#include "MailLimits.h"

#include <QCryptographicHash>

#include <libetpan/libetpan.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using Code = MailStatus::Code;

// A batch's bodies together stay under this, besides the count of BatchMessages.
constexpr qint64 MaxBatchBytes = 8 * 1024 * 1024;

// Writing to a connection the server has cut raises SIGPIPE, which would end the program;
// the write's error is what tells the reader. Done once, and only where nobody chose a
// handler of their own.
void ignoreBrokenPipes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current
        {
        };
        if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            std::signal(SIGPIPE, SIG_IGN);
    });
}

bool isAddress(const QByteArray &host)
{
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.constData(), buffer) == 1 ||
           inet_pton(AF_INET6, host.constData(), buffer) == 1;
}

// Names the server in the TLS greeting (SNI), so that a server holding several names
// shows the certificate of the one asked for.
void nameTheServer(mailstream_ssl_context *context, void *host)
{
    mailstream_ssl_set_server_name(context, static_cast<char *>(host));
}

QString serverName(const ImapAccount &account)
{
    return u"%1:%2"_s.arg(account.host).arg(account.port);
}

struct SetDeleter
{
    void operator()(mailimap_set *set) const { mailimap_set_free(set); }
};
struct FetchTypeDeleter
{
    void operator()(mailimap_fetch_type *type) const { mailimap_fetch_type_free(type); }
};
struct FetchListDeleter
{
    void operator()(clist *list) const { mailimap_fetch_list_free(list); }
};
using SetPtr = std::unique_ptr<mailimap_set, SetDeleter>;
using FetchTypePtr = std::unique_ptr<mailimap_fetch_type, FetchTypeDeleter>;
using FetchListPtr = std::unique_ptr<clist, FetchListDeleter>;

// The static items of one FETCH answer that the reader uses.
struct FetchedItem
{
    quint32 uid = 0;
    quint32 size = 0;
    const char *body = nullptr;
    size_t bodyLength = 0;
};

FetchedItem itemOf(const mailimap_msg_att *message)
{
    FetchedItem item;
    for (clistiter *at = clist_begin(message->att_list); at; at = clist_next(at)) {
        const auto *part = static_cast<const mailimap_msg_att_item *>(clist_content(at));
        if (part->att_type != MAILIMAP_MSG_ATT_ITEM_STATIC)
            continue;
        const mailimap_msg_att_static *value = part->att_data.att_static;
        switch (value->att_type) {
        case MAILIMAP_MSG_ATT_UID:
            item.uid = value->att_data.att_uid;
            break;
        case MAILIMAP_MSG_ATT_RFC822_SIZE:
            item.size = value->att_data.att_rfc822_size;
            break;
        case MAILIMAP_MSG_ATT_BODY_SECTION:
            item.body = value->att_data.att_body_section->sec_body_part;
            item.bodyLength = value->att_data.att_body_section->sec_length;
            break;
        default:
            break;
        }
    }
    return item;
}

} // namespace

// What lets another thread, or the log-on's deadline, end a wait on the server at once: the
// socket is shut down (every read or write on it returns), and an event wakes the wait for
// the connection, which has no socket to shut down yet.
struct ImapMailbox::Interrupt
{
    std::mutex mutex;
    std::condition_variable changed;
    int fd = -1; // the connection's socket, from its opening to its closing
    int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    bool loggingOn = false;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> deadlinePassed{false};

    ~Interrupt()
    {
        if (wake >= 0)
            ::close(wake);
    }
    // Under the lock.
    void cut()
    {
        if (fd >= 0)
            ::shutdown(fd, SHUT_RDWR);
        const uint64_t one = 1;
        if (wake >= 0) [[maybe_unused]]
            const ssize_t written = ::write(wake, &one, sizeof one);
    }
    void setSocket(int socket)
    {
        const std::lock_guard lock(mutex);
        fd = socket;
    }
};

ImapMailbox::ImapMailbox(const ImapAccount &account)
    : m_account(account), m_interrupt(std::make_unique<Interrupt>())
{
}

ImapMailbox::~ImapMailbox()
{
    signOff();
}

void ImapMailbox::cancel()
{
    const std::lock_guard lock(m_interrupt->mutex);
    m_interrupt->cancelled = true;
    m_interrupt->cut();
    m_interrupt->changed.notify_all();
}

std::optional<MailStatus> ImapMailbox::interruption() const
{
    if (m_interrupt->cancelled)
        return MailStatus::failure(Code::Cancelled, PhraseText::message(Messages::ReadingStopped));
    if (m_interrupt->deadlinePassed)
        return MailStatus::failure(
            Code::Timeout, PhraseText::message(Messages::ImapLogOnTimeout,
                                               {serverName(m_account), m_account.logOnSeconds}));
    return std::nullopt;
}

void ImapMailbox::freeSession()
{
    if (!m_imap)
        return;
    // The socket is closed here: nobody may shut it down any more. libetpan would say LOGOUT
    // on a stream still open when the session is freed, to a server that failed or was cut.
    m_interrupt->setSocket(-1);
    if (m_imap->imap_stream) {
        mailstream_close(m_imap->imap_stream);
        m_imap->imap_stream = nullptr;
    }
    mailimap_free(m_imap);
    m_imap = nullptr;
}

MailStatus ImapMailbox::openSocket(int &fd)
{
    fd = -1;
    const QString server = serverName(m_account);
    const QByteArray host = m_account.host.trimmed().toUtf8();
    const QByteArray port = QByteArray::number(m_account.port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0 || !found)
        return interruption().value_or(MailStatus::failure(
            Code::ConnectionFailed, PhraseText::message(Messages::ImapUnreachable, {server})));
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(qMax(1, m_account.timeoutSeconds));
    MailStatus status = MailStatus::failure(
        Code::ConnectionFailed, PhraseText::message(Messages::ImapUnreachable, {server}));
    for (addrinfo *at = found; at && fd < 0; at = at->ai_next) {
        const int socket = ::socket(at->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (socket < 0)
            continue;
        bool connected = ::connect(socket, at->ai_addr, at->ai_addrlen) == 0;
        if (!connected && errno == EINPROGRESS) {
            pollfd waits[2] = {{socket, POLLOUT, 0}, {m_interrupt->wake, POLLIN, 0}};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            const int ready = ::poll(waits, 2, int(qMax<qint64>(0, left.count())));
            int error = 0;
            socklen_t length = sizeof error;
            connected = ready > 0 && (waits[0].revents & (POLLOUT | POLLERR | POLLHUP)) &&
                        !(waits[1].revents & POLLIN) &&
                        ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                        error == 0;
            if (ready == 0)
                status = MailStatus::failure(Code::Timeout,
                                             PhraseText::message(Messages::ImapNoAnswer, {server}));
        }
        if (!connected) {
            ::close(socket);
            if (const std::optional<MailStatus> stopped = interruption()) {
                status = *stopped;
                break;
            }
            continue;
        }
        // libetpan waits on a blocking socket with its own timeout.
        ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) & ~O_NONBLOCK);
        fd = socket;
    }
    ::freeaddrinfo(found);
    if (fd < 0)
        return status;
    m_interrupt->setSocket(fd);
    // A cancel or the deadline that came before the socket was known.
    if (const std::optional<MailStatus> stopped = interruption()) {
        m_interrupt->setSocket(-1);
        ::close(fd);
        fd = -1;
        return *stopped;
    }
    return MailStatus::success();
}

void ImapMailbox::logger(mailimap *session, int type, const char *data, size_t size, void *context)
{
    // Each command goes out in a piece that starts with its tag, the session's command
    // number; a password's piece is marked private and only its tag is looked at. A command
    // that sends a literal goes in several pieces with one tag: it is counted once.
    if ((type != MAILSTREAM_LOG_TYPE_DATA_SENT && type != MAILSTREAM_LOG_TYPE_DATA_SENT_PRIVATE) ||
        !data)
        return;
    auto *self = static_cast<ImapMailbox *>(context);
    const int tag = session->imap_tag;
    if (tag == self->m_lastTag)
        return;
    const QByteArray prefix = QByteArray::number(tag) + ' ';
    if (QByteArrayView(data, qsizetype(size)).startsWith(prefix)) {
        self->m_lastTag = tag;
        ++self->m_commands;
    }
}

MailStatus ImapMailbox::failure(int error, const PhraseText &doing)
{
    if (const std::optional<MailStatus> stopped = interruption()) {
        m_broken = true;
        m_brokenStatus = *stopped;
        return *stopped;
    }
    QString said;
    if (m_imap && m_imap->imap_response)
        said = QString::fromUtf8(m_imap->imap_response).trimmed();
    const QString server = serverName(m_account);
    MailStatus status;
    switch (error) {
    case MAILIMAP_ERROR_CONNECTION_REFUSED:
        status = MailStatus::failure(Code::ConnectionFailed,
                                     PhraseText::message(Messages::ImapUnreachable, {server}));
        break;
    case MAILIMAP_ERROR_LOGIN:
        status = MailStatus::failure(Code::AuthenticationFailed,
                                     PhraseText::message(Messages::ImapLoginRefused, {server}));
        break;
    case MAILIMAP_ERROR_SSL:
        status = MailStatus::failure(Code::ConnectionFailed,
                                     PhraseText::message(Messages::ImapTlsFailed, {server}));
        break;
    case MAILIMAP_ERROR_STARTTLS:
        status = MailStatus::failure(Code::ServerError,
                                     PhraseText::message(Messages::ImapNoStartTls, {server}));
        break;
    case MAILIMAP_ERROR_STREAM:
    case MAILIMAP_ERROR_PARSE:
        // libetpan gives the same error for a cut connection and for a silent server.
        status =
            MailStatus::failure(Code::ConnectionFailed,
                                PhraseText::message(Messages::ImapConnectionCut, {server, doing}));
        break;
    default:
        status = MailStatus::failure(
            Code::ServerError, PhraseText::message(Messages::ImapCommandRefused, {server, doing}));
        break;
    }
    if (!said.isEmpty() && error != MAILIMAP_ERROR_STREAM &&
        error != MAILIMAP_ERROR_CONNECTION_REFUSED)
        status.message = PhraseText::message(Messages::ServerReply, {status.message, said});
    if (error == MAILIMAP_ERROR_STREAM || error == MAILIMAP_ERROR_PARSE) {
        m_broken = true;
        m_brokenStatus = status;
    }
    return status;
}

MailStatus ImapMailbox::signOn()
{
    signOff();
    ignoreBrokenPipes();
    m_seenFingerprint.clear();
    m_seenProblem = {};
    if (const std::optional<MailStatus> stopped = interruption())
        return *stopped;
    if (m_account.host.trimmed().isEmpty())
        return MailStatus::failure(Code::NotFound, PhraseText::message(Messages::ImapNoServer));

    m_imap = mailimap_new(0, nullptr);
    if (!m_imap)
        return MailStatus::failure(Code::ServerError,
                                   PhraseText::message(Messages::MailOutOfMemory));
    mailimap_set_timeout(m_imap, time_t(qMax(1, m_account.timeoutSeconds)));
    mailimap_set_logger(m_imap, &ImapMailbox::logger, this);

    // The deadline of the whole log-on: when it passes, the connection is cut.
    Interrupt &interrupt = *m_interrupt;
    interrupt.loggingOn = true;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(qMax(1, m_account.logOnSeconds));
    std::thread watchdog([&interrupt, deadline] {
        std::unique_lock lock(interrupt.mutex);
        if (!interrupt.changed.wait_until(lock, deadline, [&interrupt] {
                return !interrupt.loggingOn || interrupt.cancelled;
            })) {
            interrupt.deadlinePassed = true;
            interrupt.cut();
        }
    });

    MailStatus status = connectAndCheck();
    if (status) {
        const QByteArray user = m_account.user.toUtf8();
        const QByteArray password = m_account.password.toUtf8();
        if (const int error = mailimap_login(m_imap, user.constData(), password.constData());
            error != MAILIMAP_NO_ERROR)
            status = failure(error, PhraseText::message(Messages::ImapDoingLogin));
    }
    {
        const std::lock_guard lock(interrupt.mutex);
        interrupt.loggingOn = false;
        interrupt.changed.notify_all();
    }
    watchdog.join();
    // The deadline may have passed just as the log-on ended.
    if (status)
        if (const std::optional<MailStatus> stopped = interruption())
            status = *stopped;
    if (!status) {
        // Nothing more is said to a server that failed: it may be the wrong one.
        freeSession();
        m_broken = false;
    }
    return status;
}

MailStatus ImapMailbox::connectAndCheck()
{
    QByteArray host = m_account.host.trimmed().toUtf8();
    // An address is never sent as a server name.
    void (*const sni)(mailstream_ssl_context *, void *) = isAddress(host) ? nullptr : nameTheServer;
    const bool tls = m_account.security == ImapAccount::Security::Tls;
    int fd = -1;
    if (const MailStatus opened = openSocket(fd); !opened)
        return opened;
    const time_t timeout = time_t(qMax(1, m_account.timeoutSeconds));
    mailstream *stream =
        tls ? mailstream_ssl_open_with_callback_timeout(fd, timeout, sni, host.data())
            : mailstream_socket_open_timeout(fd, timeout);
    if (!stream) {
        m_interrupt->setSocket(-1);
        ::close(fd);
        return failure(tls ? MAILIMAP_ERROR_SSL : MAILIMAP_ERROR_MEMORY,
                       PhraseText::message(Messages::ImapDoingConnect));
    }
    // The session owns the stream from here, failed or not.
    int error = mailimap_connect(m_imap, stream);
    if (error != MAILIMAP_NO_ERROR_AUTHENTICATED && error != MAILIMAP_NO_ERROR_NON_AUTHENTICATED) {
        if (const std::optional<MailStatus> stopped = interruption())
            return *stopped;
        // A server that accepts the connection and then says nothing ends here.
        if (error == MAILIMAP_ERROR_STREAM)
            return MailStatus::failure(Code::Timeout, PhraseText::message(Messages::ImapNoAnswer,
                                                                          {serverName(m_account)}));
        return failure(error, PhraseText::message(Messages::ImapDoingConnect));
    }
    if (m_account.security == ImapAccount::Security::StartTls) {
        error = mailimap_socket_starttls_with_callback(m_imap, sni, host.data());
        if (error != MAILIMAP_NO_ERROR)
            return failure(error == MAILIMAP_ERROR_STREAM ? MAILIMAP_ERROR_SSL
                                                          : MAILIMAP_ERROR_STARTTLS,
                           u"STARTTLS"_s);
    }
    if (m_account.security == ImapAccount::Security::None)
        return MailStatus::success();
    return checkCertificate();
}

// The chain the server sent: its own certificate first, then the intermediate ones.
MailStatus ImapMailbox::checkCertificate()
{
    const QString server = serverName(m_account);
    carray *chain = mailstream_get_certificate_chain(m_imap->imap_stream);
    if (!chain || carray_count(chain) == 0) {
        if (chain)
            mailstream_certificate_chain_free(chain);
        return MailStatus::failure(Code::CertificateUntrusted,
                                   PhraseText::message(Messages::ImapNoCertificate, {server}));
    }
    QList<QByteArray> certificates;
    for (unsigned i = 0; i < carray_count(chain); ++i) {
        const auto *der = static_cast<const MMAPString *>(carray_get(chain, i));
        certificates << QByteArray(der->str, qsizetype(der->len));
    }
    mailstream_certificate_chain_free(chain);
    m_seenFingerprint = QString::fromLatin1(
        QCryptographicHash::hash(certificates.front(), QCryptographicHash::Sha256).toHex());

    const CertificateTrust::Verdict verdict =
        CertificateTrust::verify(certificates, m_account.host.trimmed());
    m_seenProblem = verdict.why;
    if (verdict.valid)
        return MailStatus::success();
    if (verdict.notForAServer) {
        // Not a server's certificate: there is nothing for the user to accept.
        m_seenFingerprint.clear();
        return MailStatus::failure(
            Code::CertificateUntrusted,
            PhraseText::message(Messages::ImapCertificateRefused, {server, verdict.why}));
    }
    if (m_account.acceptedCertificate.admits(m_account.host, m_account.port, m_seenFingerprint))
        return MailStatus::success();
    return MailStatus::failure(Code::CertificateUntrusted,
                               PhraseText::message(Messages::ImapCertificateUnknown,
                                                   {server, verdict.why, m_seenFingerprint}));
}

MailStatus ImapMailbox::fetch()
{
    m_messages.clear();
    m_batch.clear();
    m_cut.clear();
    m_gone.clear();
    if (m_broken)
        return m_brokenStatus;
    if (!m_imap)
        return MailStatus::failure(Code::NotSignedOn,
                                   PhraseText::message(Messages::ImapNotConnected));
    const QByteArray mailbox = m_account.mailbox.toUtf8();
    if (const int error = mailimap_examine(m_imap, mailbox.constData()); error != MAILIMAP_NO_ERROR)
        return failure(error, PhraseText::message(Messages::ImapDoingOpen, {m_account.mailbox}));
    if (!m_imap->imap_selection_info || m_imap->imap_selection_info->sel_exists == 0)
        return MailStatus::success();

    // Every message's UID and size in one command.
    SetPtr all(mailimap_set_new_interval(1, 0));
    FetchTypePtr type(mailimap_fetch_type_new_fetch_att_list_empty());
    mailimap_fetch_type_new_fetch_att_list_add(type.get(), mailimap_fetch_att_new_uid());
    mailimap_fetch_type_new_fetch_att_list_add(type.get(), mailimap_fetch_att_new_rfc822_size());
    clist *result = nullptr;
    if (const int error = mailimap_uid_fetch(m_imap, all.get(), type.get(), &result);
        error != MAILIMAP_NO_ERROR)
        return failure(error, PhraseText::message(Messages::ImapDoingList));
    FetchListPtr list(result);
    for (clistiter *at = clist_begin(list.get()); at; at = clist_next(at)) {
        const FetchedItem item = itemOf(static_cast<const mailimap_msg_att *>(clist_content(at)));
        if (item.uid != 0)
            m_messages.push_back({item.uid, item.size});
    }
    // UIDs grow with arrival: their order is the inbox's.
    std::sort(m_messages.begin(), m_messages.end(),
              [](const Message &a, const Message &b) { return a.uid < b.uid; });
    return MailStatus::success();
}

qsizetype ImapMailbox::messageCount() const
{
    return qsizetype(m_messages.size());
}

// The bodies of messages first, first + 1, ... in one UID FETCH whose set names runs of
// consecutive UIDs as ranges; up to BatchMessages of them, and as many as keep the batch under
// MaxBatchBytes even if every body came as long as the limit asked. The messages too big to
// read and those gone from the server are left out.
MailStatus ImapMailbox::fetchBatch(qsizetype first)
{
    m_batch.clear();
    m_cut.clear();
    SetPtr set(mailimap_set_new_empty());
    QSet<quint32> asked;
    // Each body is asked up to the largest announced size of the batch and one byte more: a
    // body that comes longer than its own announced size was larger than the server said.
    qint64 limit = 0;
    quint32 runFirst = 0;
    quint32 runLast = 0;
    for (qsizetype i = first; i < messageCount() && asked.size() < BatchMessages; ++i) {
        const Message &message = m_messages[size_t(i)];
        if (message.size > MaxMessageBytes || m_gone.contains(message.uid))
            continue;
        const qint64 wanted = qMax(limit, qint64(message.size) + 1);
        if (!asked.isEmpty() && (asked.size() + 1) * wanted > MaxBatchBytes)
            break;
        limit = wanted;
        if (!asked.isEmpty() && message.uid == runLast + 1) {
            runLast = message.uid;
        } else {
            if (!asked.isEmpty())
                mailimap_set_add_interval(set.get(), runFirst, runLast);
            runFirst = runLast = message.uid;
        }
        asked.insert(message.uid);
    }
    if (asked.isEmpty())
        return MailStatus::success();
    mailimap_set_add_interval(set.get(), runFirst, runLast);

    FetchTypePtr type(mailimap_fetch_type_new_fetch_att_list_empty());
    mailimap_fetch_type_new_fetch_att_list_add(type.get(), mailimap_fetch_att_new_uid());
    mailimap_fetch_type_new_fetch_att_list_add(
        type.get(), mailimap_fetch_att_new_body_peek_section_partial(mailimap_section_new(nullptr),
                                                                     0, uint32_t(limit)));
    clist *result = nullptr;
    if (const int error = mailimap_uid_fetch(m_imap, set.get(), type.get(), &result);
        error != MAILIMAP_NO_ERROR)
        return failure(error, PhraseText::message(Messages::ImapDoingRead));
    FetchListPtr list(result);
    QHash<quint32, quint32> announced;
    for (qsizetype i = first; i < messageCount(); ++i) {
        const Message &message = m_messages[size_t(i)];
        if (asked.contains(message.uid))
            announced.insert(message.uid, message.size);
        if (announced.size() == asked.size())
            break;
    }
    for (clistiter *at = clist_begin(list.get()); at; at = clist_next(at)) {
        const FetchedItem item = itemOf(static_cast<const mailimap_msg_att *>(clist_content(at)));
        if (item.uid == 0 || !item.body || !asked.contains(item.uid))
            continue;
        if (item.bodyLength > announced.value(item.uid))
            m_cut.insert(item.uid);
        else
            m_batch.insert(item.uid, QByteArray(item.body, qsizetype(item.bodyLength)));
    }
    // Asked and not given: expunged by another program since the list was read.
    for (const quint32 uid : std::as_const(asked)) {
        if (!m_batch.contains(uid) && !m_cut.contains(uid))
            m_gone.insert(uid);
    }
    return MailStatus::success();
}

MailStatus ImapMailbox::rawMessage(qsizetype index, QByteArray &bytes)
{
    bytes.clear();
    if (m_broken)
        return m_brokenStatus;
    if (!m_imap || index < 0 || index >= messageCount())
        return MailStatus::failure(Code::NotSignedOn,
                                   PhraseText::message(Messages::MessageNotInMailbox, {index + 1}));
    const Message &message = m_messages[size_t(index)];
    if (message.size > MaxMessageBytes)
        return MailStatus::failure(
            Code::TooLarge,
            PhraseText::message(Messages::MessageTooLarge,
                                {messageName(index), message.size / (1024 * 1024)}));
    if (!m_gone.contains(message.uid) && !m_batch.contains(message.uid) &&
        !m_cut.contains(message.uid)) {
        if (const MailStatus fetched = fetchBatch(index); !fetched)
            return fetched;
    }
    if (m_cut.contains(message.uid))
        return MailStatus::failure(Code::TooLarge,
                                   PhraseText::message(Messages::MessageLongerThanAnnounced,
                                                       {messageName(index), message.size}));
    const auto found = m_batch.constFind(message.uid);
    if (found == m_batch.constEnd())
        return MailStatus::failure(
            Code::BadMessage,
            PhraseText::message(Messages::MessageGoneFromServer, {messageName(index)}));
    bytes = *found;
    return MailStatus::success();
}

QString ImapMailbox::messageName(qsizetype index) const
{
    const quint32 uid = index >= 0 && index < messageCount() ? m_messages[size_t(index)].uid : 0;
    return u"%1#%2"_s.arg(m_account.mailbox).arg(uid);
}

void ImapMailbox::signOff()
{
    if (m_imap && !m_broken && !m_interrupt->cancelled)
        mailimap_logout(m_imap);
    freeSession();
    m_broken = false;
    m_brokenStatus = {};
    m_messages.clear();
    m_batch.clear();
    m_cut.clear();
    m_gone.clear();
}
