#include "SingleInstance.h"
#include "PhraseTable.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {
QString defaultLockFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Kadrun"_s;
    return folder;
}

// The same folder reached by another spelling (a trailing slash, a symbolic link) gives
// the same key.
QString folderKey(const QString &applicationFolder)
{
    QFileInfo info(applicationFolder);
    QString path = info.canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(info.absoluteFilePath());
    return QString::fromLatin1(
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}
} // namespace

SingleInstance::SingleInstance(const QString &applicationFolder, const QString &lockFolder)
{
    const QString folder = lockFolder.isEmpty() ? defaultLockFolder() : lockFolder;
    m_path = folder + u"/kadrun-"_s + folderKey(applicationFolder) + u".lock"_s;
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryLock()
{
    if (isLocked())
        return true;
    m_error = {};
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    auto lock = std::make_unique<QLockFile>(m_path);
    // Only a dead owner makes a lock stale; the age of a lock says nothing, since the
    // program runs for days.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError)
        return false;
    m_error = PhraseText::message(Messages::LockFileNotCreated, {QDir::toNativeSeparators(m_path)});
    return true;
}

bool SingleInstance::isLocked() const
{
    return m_lock && m_lock->isLocked();
}
