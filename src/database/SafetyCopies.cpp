#include "SafetyCopies.h"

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

// Date order: the stamp, then the number of a second copy in the same second.
std::pair<QString, int> orderOf(const QString &name)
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
    QStringList names;
    const QStringList files = QDir(m_folder).entryList(QDir::Files);
    for (const QString &name : files) {
        if (copyName().match(name).hasMatch())
            names << name;
    }
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return orderOf(a) < orderOf(b); });
    QStringList paths;
    for (const QString &name : names)
        paths << QDir(m_folder).filePath(name);
    return paths;
}

DbResult<QString> SafetyCopies::write(SalesDatabase &database, const QDateTime &when)
{
    using Result = DbResult<QString>;
    if (!QFileInfo::exists(database.filePath()))
        return Result::success({});
    if (!QDir().mkpath(m_folder))
        return Result::failure(DbStatus::failure(
            u"impossible de créer le dossier « %1 »."_s.arg(QDir::toNativeSeparators(m_folder))));
    const QString stamp = when.toString(u"yyyyMMdd-HHmmss"_s);
    QString path = QDir(m_folder).filePath(u"Vente-%1.ven"_s.arg(stamp));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(m_folder).filePath(u"Vente-%1-%2.ven"_s.arg(stamp).arg(n));

    DbStatus copied;
    if (database.OpenSalesDatabase()) {
        copied = database.backupTo(path);
    } else {
        // A base that does not open (damaged, another password) is copied as it lies:
        // it is closed, and the copy keeps what can still be saved from it.
        database.close();
        QFile::remove(path);
        if (!QFile::copy(database.filePath(), path))
            copied = DbStatus::failure(
                u"la copie vers « %1 » a échoué."_s.arg(QDir::toNativeSeparators(path)));
    }
    if (!copied)
        return Result::failure(copied);
    prune();
    return Result::success(path);
}

void SafetyCopies::prune() const
{
    const QStringList all = copies();
    for (qsizetype i = 0; i + Kept < all.size(); ++i)
        QFile::remove(all[i]);
}
