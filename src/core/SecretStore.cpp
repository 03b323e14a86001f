#include "SecretStore.h"

#include <QEventLoop>
#include <QHash>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>
#include <mutex>

namespace {

// The secrets of this run when there is no keyring, shared by every store.
struct Memory
{
    std::mutex mutex;
    QHash<QString, QString> secrets;
    bool noKeyring = false;
};

Memory &memory()
{
    static Memory shared;
    return shared;
}

struct Answer
{
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Runs one keyring job to its end, or until timeoutMs have passed. The job reports through
// its signal, so a local event loop turns until it does; user input is held back meanwhile.
Answer runJob(std::unique_ptr<QKeychain::Job> job, int timeoutMs)
{
    Answer answer;
    job->setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(job.get(), &QKeychain::Job::finished, &loop, [&](QKeychain::Job *done) {
        answer.finished = true;
        answer.error = done->error();
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(done))
            answer.text = read->textData();
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!answer.finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!answer.finished) {
        // Still waiting for the keyring (an unlock prompt left open): the job frees
        // itself whenever it ends.
        job->setAutoDelete(true);
        job.release();
    }
    return answer;
}

} // namespace

SecretStore::SecretStore(const QString &service, int timeoutMs)
    : m_service(service), m_timeoutMs(timeoutMs)
{
}

bool SecretStore::keptInMemory()
{
    std::lock_guard lock(memory().mutex);
    return memory().noKeyring;
}

QString SecretStore::memoryKey(const QString &key) const
{
    return m_service + u'\n' + key;
}

std::optional<QString> SecretStore::read(const QString &key)
{
    if (!keptInMemory()) {
        QString secret;
        switch (readKeyring(key, secret)) {
        case Outcome::Done:
            return secret;
        case Outcome::NotFound:
            return std::nullopt;
        case Outcome::NoKeyring:
            break;
        }
    }
    std::lock_guard lock(memory().mutex);
    memory().noKeyring = true;
    const auto found = memory().secrets.constFind(memoryKey(key));
    if (found == memory().secrets.constEnd())
        return std::nullopt;
    return *found;
}

bool SecretStore::write(const QString &key, const QString &secret)
{
    if (!keptInMemory() && writeKeyring(key, secret) == Outcome::Done)
        return true;
    std::lock_guard lock(memory().mutex);
    memory().noKeyring = true;
    memory().secrets.insert(memoryKey(key), secret);
    return false;
}

void SecretStore::remove(const QString &key)
{
    if (!keptInMemory() && removeKeyring(key) == Outcome::NoKeyring) {
        std::lock_guard lock(memory().mutex);
        memory().noKeyring = true;
    }
    std::lock_guard lock(memory().mutex);
    memory().secrets.remove(memoryKey(key));
}

namespace {

// A refusal by the user to unlock the keyring counts as no keyring: the password is then
// kept for the run, rather than asked again at every use.
bool isMissingKeyring(const Answer &answer)
{
    return !answer.finished ||
           (answer.error != QKeychain::NoError && answer.error != QKeychain::EntryNotFound);
}

} // namespace

SecretStore::Outcome SecretStore::readKeyring(const QString &key, QString &secret)
{
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(m_service);
    job->setKey(key);
    const Answer answer = runJob(std::move(job), m_timeoutMs);
    if (isMissingKeyring(answer))
        return Outcome::NoKeyring;
    if (answer.error == QKeychain::EntryNotFound)
        return Outcome::NotFound;
    secret = answer.text;
    return Outcome::Done;
}

SecretStore::Outcome SecretStore::writeKeyring(const QString &key, const QString &secret)
{
    auto job = std::make_unique<QKeychain::WritePasswordJob>(m_service);
    job->setKey(key);
    job->setTextData(secret);
    return isMissingKeyring(runJob(std::move(job), m_timeoutMs)) ? Outcome::NoKeyring
                                                                 : Outcome::Done;
}

SecretStore::Outcome SecretStore::removeKeyring(const QString &key)
{
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(m_service);
    job->setKey(key);
    const Answer answer = runJob(std::move(job), m_timeoutMs);
    return isMissingKeyring(answer) ? Outcome::NoKeyring : Outcome::Done;
}
