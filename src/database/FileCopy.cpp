/*
 * Carries out the file steps of a whole-database copy. copyMainFile streams the engine's main file
 * into a target through the engine's own handle, sync forces a written target to the disk, and
 * renameOver moves the finished file over its destination. Each reports failure through its result
 * and a detail text.
 */
#include "FileCopy.h"

#include "Progress.h"

#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace FileCopy {

int copyMainFile(sqlite3 *db, QFileDevice &target, Progress *progress, double until,
                 QString &detail)
{
    // The engine's handle, not a descriptor of our own: closing another descriptor of the
    // same file would drop every lock the engine holds on it.
    sqlite3_file *file = nullptr;
    int code = sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file);
    // The control can succeed yet give no usable handle; that case counts as a file that cannot be
    // opened.
    if (code != SQLITE_OK || !file || !file->pMethods)
        return code != SQLITE_OK ? code : SQLITE_CANTOPEN;
    sqlite3_int64 size = 0;
    if ((code = file->pMethods->xFileSize(file, &size)) != SQLITE_OK)
        return code;

    // Read and written 1 MiB at a time, so a 2.5 MiB file takes three steps: 1, 1, then 0.5 MiB.
    // An empty file writes nothing and never divides by its zero size.
    constexpr qint64 Chunk = 1 << 20;
    QByteArray buffer(Chunk, Qt::Uninitialized);
    for (sqlite3_int64 offset = 0; offset < size; offset += Chunk) {
        if (progress && progress->cancelled())
            return Cancelled;
        const int amount = int(std::min<sqlite3_int64>(Chunk, size - offset));
        if ((code = file->pMethods->xRead(file, buffer.data(), amount, offset)) != SQLITE_OK)
            return code;
        if (target.write(buffer.constData(), amount) != amount) {
            detail = target.errorString();
            return SQLITE_IOERR;
        }
        // The fraction scales to until: with until 0.8, 1 MiB done of 4 MiB reports 0.2.
        if (progress)
            progress->setFraction(until * double(offset + amount) / double(size));
    }
    if (!target.flush()) {
        detail = target.errorString();
        return SQLITE_IOERR;
    }
    return SQLITE_OK;
}

bool sync(QFileDevice &file, QString &detail)
{
    // Qt's buffer is flushed first, so fsync sees every byte. The detail prefers Qt's own error
    // and falls back to errno.
    if (!file.flush() || ::fsync(file.handle()) != 0) {
        detail = file.error() != QFileDevice::NoError ? file.errorString()
                                                      : QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    return true;
}

bool renameOver(const QString &from, const QString &to, QString &detail)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(),
                            QFile::encodeName(to).toStdString(), error);
    if (error) {
        detail = QString::fromLocal8Bit(error.message().c_str());
        return false;
    }
    // The new name reaches the disk with the folder.
    const QByteArray folder = QFile::encodeName(QFileInfo(to).absolutePath());
    // A folder that cannot be opened or synced is ignored, because the rename has already
    // succeeded.
    if (const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

} // namespace FileCopy
