#include "AppFolder.h"
#include "KadrunPaths.h"
#include "PhraseTable.h"

#include "LanguageFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

AppFolder::AppFolder(const QString &path) : m_path(path.isEmpty() ? location() : path)
{
    m_path = QDir::cleanPath(m_path);
}

QString AppFolder::location()
{
    const QString home = qEnvironmentVariable("KADRUN_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    // The data location is named after the application; make it "Kadrun" whatever the
    // caller set, so the program and its tools share one folder.
    const QString before = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(u"Kadrun"_s);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setApplicationName(before);
    return QDir::cleanPath(folder);
}

QString AppFolder::installedDataFolder()
{
    if (QCoreApplication::instance()) {
        const QString installed = QCoreApplication::applicationDirPath() + u"/../"_s +
                                  QString::fromUtf8(KADRUN_INSTALL_DATADIR);
        if (QFileInfo(installed).isDir())
            return QDir::cleanPath(installed);
    }
    const QString source = QString::fromUtf8(KADRUN_SOURCE_DATA_DIR);
    return QFileInfo(source).isDir() ? source : QString();
}

AppFolder::State AppFolder::prepare(const QString &dataFolder)
{
    m_error = {};
    const QFileInfo info(m_path);
    if (info.exists() && !info.isDir()) {
        m_error =
            PhraseText::message(Messages::AppFolderIsFile, {QDir::toNativeSeparators(m_path)});
        return m_state = State::Unavailable;
    }
    if (!QDir().mkpath(m_path)) {
        m_error =
            PhraseText::message(Messages::AppFolderNotCreated, {QDir::toNativeSeparators(m_path)});
        return m_state = State::Unavailable;
    }
    if (!QFileInfo(m_path).isWritable()) {
        m_error =
            PhraseText::message(Messages::AppFolderReadOnly, {QDir::toNativeSeparators(m_path)});
        return m_state = State::ReadOnly;
    }
    m_state = State::Ready;

    // The first start is the one that finds no language folder yet.
    const bool firstStart = !QFileInfo(languageFolder()).isDir();
    const QDir data(dataFolder);
    const QString languages = data.filePath(LanguageFiles::FolderName);
    const QStringList lngFiles =
        dataFolder.isEmpty() ? QStringList()
                             : QDir(languages).entryList({u"*.lng"_s}, QDir::Files, QDir::Name);
    if (lngFiles.isEmpty()) {
        // Without them the program runs on its built-in French texts, with no other language
        // and no help page: an incomplete installation the user should hear of once.
        if (firstStart)
            m_error = PhraseText::message(Messages::InstalledDataMissing,
                                          {QDir::toNativeSeparators(languages)});
        return m_state;
    }
    if (!lngFiles.isEmpty())
        QDir().mkpath(languageFolder());
    for (const QString &name : lngFiles)
        copyMissing(languages + u'/' + name, languageFolder() + name);
    copyMissingTree(data.filePath(u"aide"_s), file(u"aide"_s));
    // A first start gets the full French texts, captions included. Later, a missing
    // "defaut.lng" means the built-in French texts, so it is not brought back.
    const QString french = languages + u"/Francais.lng"_s;
    if (firstStart && QFileInfo::exists(french))
        copyMissing(french, defaultPhraseFile());
    return m_state;
}

bool AppFolder::copyMissing(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to))
        return true;
    QFile source(from);
    if (source.copy(to)) {
        // Installed files may be read-only; the user's copies are the user's to change.
        QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner | QFile::ReadOwner);
        return true;
    }
    const PhraseText failed = PhraseText::message(
        Messages::FileNotCopied,
        {QDir::toNativeSeparators(from), QDir::toNativeSeparators(to), source.errorString()});
    m_error = m_error.isEmpty() ? failed : PhraseText::lines({m_error, failed});
    return false;
}

void AppFolder::copyMissingTree(const QString &from, const QString &to)
{
    const QDir source(from);
    if (!source.exists())
        return;
    QDir().mkpath(to);
    const auto entries = source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString target = to + u'/' + entry.fileName();
        if (entry.isDir() && !entry.isSymLink())
            copyMissingTree(entry.filePath(), target);
        else if (entry.isFile())
            copyMissing(entry.filePath(), target);
    }
}

QString AppFolder::file(const QString &name) const
{
    return m_path + u'/' + name;
}

QString AppFolder::databaseFile() const
{
    return file(u"Vente.ven"_s);
}
QString AppFolder::defaultPhraseFile() const
{
    return file(LanguageFiles::DefaultFileName);
}
QString AppFolder::languageFolder() const
{
    return file(LanguageFiles::FolderName + u'/');
}
QString AppFolder::languageFile(const QString &name) const
{
    return languageFolder() + name + u".lng"_s;
}
QString AppFolder::editedPhraseFile() const
{
    return file(u"langue.def"_s);
}
QString AppFolder::helpPage() const
{
    return file(u"aide/index.htm"_s);
}
