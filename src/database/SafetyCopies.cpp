#include "SafetyCopies.h"

#include "DatabaseCopies.h"
#include "SalesDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QRegularExpression &copyName()
{
    static const QRegularExpression pattern(u"^Vente-(\\d{8}-\\d{6})(?:-(\\d{1,4}))?\\.ven$"_s);
    return pattern;
}

// Name order inside one time of writing: the stamp, then the number of a second copy in
// the same second.
std::pair<QString, int> nameOrder(const QString &name)
{
    const QRegularExpressionMatch match = copyName().match(name);
    return {match.captured(1), match.captured(2).isEmpty() ? 1 : match.captured(2).toInt()};
}

} // namespace

SafetyCopies::SafetyCopies(const QString &applicationFolder)
    : m_folder(QDir(applicationFolder).filePath(QString::fromLatin1(FolderName)))
{
}

QStringList SafetyCopies::copies() const
{
    struct Copy
    {
        QString path;
        QDateTime written;
        std::pair<QString, int> order;
    };
    QList<Copy> found;
    const QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files);
    for (const QFileInfo &file : files) {
        if (copyName().match(file.fileName()).hasMatch())
            found.append(
                {file.absoluteFilePath(), file.lastModified(), nameOrder(file.fileName())});
    }
    // The time the file was written, not its name: a clock set back names a new copy
    // before older ones.
    std::sort(found.begin(), found.end(), [](const Copy &a, const Copy &b) {
        return a.written != b.written ? a.written < b.written : a.order < b.order;
    });
    QStringList paths;
    for (const Copy &copy : found)
        paths << copy.path;
    return paths;
}

void SafetyCopies::removeStaleTemporaries(const QString &folder)
{
    static const QRegularExpression temporary(u"^.+\\.ven\\.[A-Za-z0-9]{6}$"_s);
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : files) {
        if (temporary.match(name).hasMatch())
            QFile::remove(QDir(folder).filePath(name));
    }
}

DbResult<QString> SafetyCopies::write(SalesDatabase &database, const QDateTime &when,
                                      Progress *progress)
{
    using Result = DbResult<QString>;
    if (!QFileInfo::exists(database.filePath()))
        return Result::success({});
    if (!QDir().mkpath(m_folder))
        return Result::failure(
            DbStatus::failure(DbMessage::FolderNotMade, {DbText::path(m_folder)}));
    removeStaleTemporaries(m_folder);
    const QString stamp = when.toString(u"yyyyMMdd-HHmmss"_s);
    QString path = QDir(m_folder).filePath(u"Vente-%1.ven"_s.arg(stamp));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(m_folder).filePath(u"Vente-%1-%2.ven"_s.arg(stamp).arg(n));

    DbStatus copied;
    if (database.OpenSalesDatabase()) {
        // The copy must be there and open before the base is changed: the copy opens it
        // before it takes its name.
        copied = database.files().backupTo(path, progress);
    } else {
        // A base that does not open (damaged, another password) is copied as it lies:
        // it is closed, and the copy keeps what can still be saved from it.
        database.close();
        QFile::remove(path);
        if (!QFile::copy(database.filePath(), path) ||
            QFileInfo(path).size() != QFileInfo(database.filePath()).size())
            copied = DbStatus::failure(DbMessage::SafetyCopyFailed, {DbText::path(path)});
    }
    if (!copied)
        return Result::failure(copied);
    prune(path);
    return Result::success(path);
}

void SafetyCopies::prune(const QString &kept) const
{
    QStringList others = copies();
    others.removeAll(QFileInfo(kept).absoluteFilePath());
    for (qsizetype i = 0; i + Kept < others.size(); ++i)
        QFile::remove(others[i]);
}

QList<DbText> SafetyCopies::changePassword(const QString &oldPassword, const QString &newPassword,
                                           const std::function<void(int, int)> &progress)
{
    QList<DbText> failures;
    removeStaleTemporaries(m_folder);
    const QStringList all = copies();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString &path = all[i];
        const QDateTime written = QFileInfo(path).lastModified();
        // A copy under another password still (an older change, a base copied as it lay)
        // is left as it is; one already under the new password needs nothing.
        if (DatabaseCopies::checkSalesFile(path, newPassword, DatabaseCopies::Depth::Schema)) {
            // nothing to do
        } else if (const DbFileStatus opened = DatabaseCopies::checkSalesFile(
                       path, oldPassword, DatabaseCopies::Depth::Schema);
                   !opened) {
            failures << DbText(DbMessage::FileAndReason, {DbText::path(path), opened.message});
        } else if (const DbFileStatus copied =
                       DatabaseCopies::copyFile(path, oldPassword, path, newPassword);
                   !copied) {
            failures << DbText(DbMessage::FileAndReason, {DbText::path(path), copied.message});
        } else {
            // The copy keeps its place among the others.
            QFile file(path);
            if (file.open(QIODevice::ReadWrite))
                file.setFileTime(written, QFileDevice::FileModificationTime);
        }
        if (progress)
            progress(int(i + 1), int(all.size()));
    }
    return failures;
}
