/*
 * Builds the language menu and loads or switches the program's phrases. The menu items come from
 * the ".lng" files of the language folder, numbered in name order. At start, "defaut.lng" is read
 * into a scratch table that replaces the caller's only when it yields at least one phrase;
 * otherwise the built-in texts are used. A switch copies the chosen file over "defaut.lng" and
 * reloads the table from the copied bytes.
 */
#include "LanguageFiles.h"
#include "PhraseTable.h"

#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

const QString LanguageExtension = u".lng"_s;

QStringList languageFileNames(const QString &folder)
{
    QDir dir(folder);
    dir.setNameFilters({u"*.lng"_s}); // letter case aside
    dir.setFilter(QDir::Files | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

} // namespace

LanguageFiles::LanguageFiles(const QString &appFolder) : m_appFolder(appFolder) {}

QString LanguageFiles::defaultFilePath() const
{
    return QDir(m_appFolder).filePath(DefaultFileName);
}

QString LanguageFiles::languageFolder() const
{
    const QDir app(m_appFolder);
    // An exact "Langues" wins; otherwise the first folder matching in any letter case is used.
    // When none exists, the path is still returned and listing it gives no items.
    if (!app.exists(FolderName)) {
        for (const QString &name : app.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (name.compare(FolderName, Qt::CaseInsensitive) == 0)
                return app.filePath(name);
        }
    }
    return app.filePath(FolderName);
}

QList<LanguageItem> LanguageFiles::items() const
{
    QList<LanguageItem> result;
    int number = 1;
    for (const QString &name : languageFileNames(languageFolder())) {
        // Files "english.lng" and "FRANÇAIS.lng" give "VERSION:1" "English" and "VERSION:2"
        // "Français". Keys follow sort order, so adding a file can renumber the ones after it.
        result.append({KeyPrefix + QString::number(number++),
                       properCase(name.chopped(LanguageExtension.size())), name});
    }
    return result;
}

PhraseFileStatus LanguageFiles::loadStartPhrases(PhraseTable &table) const
{
    const QString path = defaultFilePath();
    if (!QFileInfo::exists(path)) {
        table.LoadDefaultPhrases();
        return PhraseFileStatus::success();
    }
    // A scratch table keeps the caller's table untouched on failure. After success, original
    // phrases the file does not name stay empty, while added phrases keep their built-in texts.
    PhraseTable fromFile;
    fromFile.LoadAddedPhrases();
    const auto stored = PhraseFile::LoadPhraseFile(path, fromFile);
    if (!stored) {
        table.LoadDefaultPhrases();
        return PhraseFileStatus::failure(PhraseText::message(Messages::LanguageFileUnreadable,
                                                             {QDir::toNativeSeparators(path)}));
    }
    // The file was readable, but no line named a valid key.
    if (*stored == 0) {
        table.LoadDefaultPhrases();
        return PhraseFileStatus::failure(
            PhraseText::message(Messages::LanguageFileEmpty, {QDir::toNativeSeparators(path)}));
    }
    table = fromFile;
    return PhraseFileStatus::success();
}

PhraseFileStatus LanguageFiles::switchLanguage(const QString &itemKey, const QString &caption,
                                               PhraseTable &table, SettingsStore *settings) const
{
    // The file is looked up in the folder's listing, so a caption never reaches outside it.
    const QString folder = languageFolder();
    QString sourceName;
    for (const QString &name : languageFileNames(folder)) {
        // The first file in name order whose name without extension matches the caption wins.
        if (name.chopped(LanguageExtension.size()).compare(caption, Qt::CaseInsensitive) == 0) {
            sourceName = name;
            break;
        }
    }
    const PhraseText missing =
        PhraseText::message(Messages::LanguageFileMissing, {QString(caption + LanguageExtension),
                                                            QDir::toNativeSeparators(folder)});
    if (sourceName.isEmpty())
        return PhraseFileStatus::failure(missing);

    QFile source(QDir(folder).filePath(sourceName));
    if (!source.open(QIODevice::ReadOnly))
        return PhraseFileStatus::failure(missing);
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return PhraseFileStatus::failure(missing);

    // Written beside and renamed over: "defaut.lng" is either the old file or the new one.
    QSaveFile target(defaultFilePath());
    // A short write counts as a failure, so a partial copy is never committed.
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() ||
        !target.commit()) {
        return PhraseFileStatus::failure(PhraseText::message(
            Messages::LanguageNotReplaced,
            {QDir::toNativeSeparators(defaultFilePath()), target.errorString()}));
    }

    // Reloads from the bytes already read, not from disk; phrases the new file does not name keep
    // their current text.
    PhraseFile::loadPhraseText(bytes, table);
    if (settings) {
        // The language number is stored only when the key parses; the caption is always stored.
        if (const std::optional<int> language = SettingText::parseLanguage(itemKey))
            settings->set(Settings::Language, *language);
        settings->set(Settings::LanguageName, caption);
    }
    return PhraseFileStatus::success();
}

QString LanguageFiles::properCase(const QString &text)
{
    // Only whitespace starts a word: "anglais-us" becomes "Anglais-us".
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar &c : result) {
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return result;
}
