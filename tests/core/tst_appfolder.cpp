/*
 * Tests AppFolder, which resolves a per-user working folder, names the files inside it and,
 * through prepare, seeds it from an installed data folder. The location comes from the KADRUN_HOME
 * environment variable when set, otherwise from the XDG data home. prepare copies the .lng
 * language files and the help tree, and leaves files already present untouched. On a first start
 * it also copies the French language file as the default phrase file. It reports its outcome as a
 * State, plus an errorString whose French text names what went wrong. init rebuilds a small
 * installed data folder before each test.
 */
#include "AppFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// Missing parent folders are created first. A failed QVERIFY2 only returns from this helper, so
// the calling test is marked failed but carries on.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as "<missing>", so a comparison fails with a visible
    // value instead of matching empty expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
} // namespace

class TestAppFolder : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void locationFollowsKadrunHome();
    void filesOfTheFolder();
    void firstStartSeedsTheFolder();
    void neverOverwritesTheUsersFiles();
    void impossibleFolderIsReported_data();
    void impossibleFolderIsReported();
    void readOnlyFolderIsReported();
    void shippedDataSeedsEveryCaption();
    void failedSeedingIsReported_data();
    void failedSeedingIsReported();

private:
    // A small installed data folder: two language files and a help page with a picture.
    std::unique_ptr<QTemporaryDir> m_data;
};

void TestAppFolder::init()
{
    // Replacing the pointer deletes the previous test's temporary folder.
    m_data = std::make_unique<QTemporaryDir>();
    writeFile(m_data->filePath(u"Langues/Francais.lng"_s), "A0#:#Fichier\r\n");
    writeFile(m_data->filePath(u"Langues/English.lng"_s), "A0#:#File\r\n");
    // This file lacks the .lng suffix, so prepare must not copy it into the language folder.
    writeFile(m_data->filePath(u"Langues/notes.txt"_s), "not a language");
    writeFile(m_data->filePath(u"aide/index.htm"_s), "<html>aide</html>");
    writeFile(m_data->filePath(u"aide/images/logo.png"_s), "png");
}

void TestAppFolder::locationFollowsKadrunHome()
{
    // The previous value is saved and put back at the end. The trailing slash given here must not
    // appear in location().
    const QByteArray saved = qgetenv("KADRUN_HOME");
    QTemporaryDir home;
    qputenv("KADRUN_HOME", home.path().toUtf8() + "/");
    QCOMPARE(AppFolder::location(), home.path());
    QCOMPARE(AppFolder().path(), home.path());

    // Without it: the per-user data folder of "Kadrun", whatever the caller's own name.
    qunsetenv("KADRUN_HOME");
    QTemporaryDir data;
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    // The application name is changed to show that the folder does not follow it, and that
    // location() leaves the name as set.
    QCoreApplication::setApplicationName(u"SomeTool"_s);
    QCOMPARE(AppFolder::location(), data.path() + u"/Kadrun"_s);
    QCOMPARE(QCoreApplication::applicationName(), u"SomeTool"_s);

    qputenv("XDG_DATA_HOME", savedData);
    qputenv("KADRUN_HOME", saved);
}

void TestAppFolder::filesOfTheFolder()
{
    // Names are joined onto the given path, which need not exist. languageFolder keeps a trailing
    // slash, e.g. "/srv/kadrun/Langues/".
    const AppFolder folder(u"/srv/kadrun"_s);
    QCOMPARE(folder.databaseFile(), u"/srv/kadrun/Vente.ven"_s);
    QCOMPARE(folder.defaultPhraseFile(), u"/srv/kadrun/defaut.lng"_s);
    QCOMPARE(folder.languageFolder(), u"/srv/kadrun/Langues/"_s);
    QCOMPARE(folder.languageFile(u"English"_s), u"/srv/kadrun/Langues/English.lng"_s);
    QCOMPARE(folder.editedPhraseFile(), u"/srv/kadrun/langue.def"_s);
    QCOMPARE(folder.helpPage(), u"/srv/kadrun/aide/index.htm"_s);
}

void TestAppFolder::firstStartSeedsTheFolder()
{
    QTemporaryDir root;
    // Neither "new" nor "home" exists yet, so prepare must create both levels.
    AppFolder folder(root.filePath(u"new/home"_s));
    QCOMPARE(folder.prepare(m_data->path()), AppFolder::State::Ready);
    QVERIFY2(folder.errorString().french().isEmpty(), qPrintable(folder.errorString().french()));

    QCOMPARE(readFile(folder.languageFile(u"Francais"_s)), QByteArray("A0#:#Fichier\r\n"));
    QCOMPARE(readFile(folder.languageFile(u"English"_s)), QByteArray("A0#:#File\r\n"));
    QVERIFY(!QFile::exists(folder.languageFolder() + u"notes.txt"_s));
    QCOMPARE(readFile(folder.helpPage()), QByteArray("<html>aide</html>"));
    QCOMPARE(readFile(folder.path() + u"/aide/images/logo.png"_s), QByteArray("png"));
    // On a first start the default phrase file is a byte-for-byte copy of the French language
    // file.
    QCOMPARE(readFile(folder.defaultPhraseFile()), QByteArray("A0#:#Fichier\r\n"));
    // prepare creates no database file; that is left to other code.
    QVERIFY(!QFile::exists(folder.databaseFile()));

    // Without "defaut.lng" the built-in French texts apply: a later start leaves it missing.
    QVERIFY(QFile::remove(folder.defaultPhraseFile()));
    QCOMPARE(folder.prepare(m_data->path()), AppFolder::State::Ready);
    QVERIFY(!QFile::exists(folder.defaultPhraseFile()));
}

void TestAppFolder::neverOverwritesTheUsersFiles()
{
    QTemporaryDir root;
    AppFolder folder(root.path());
    // These files stand for the user's own edits. prepare runs twice to show that repeated starts
    // keep them.
    writeFile(folder.defaultPhraseFile(), "A0#:#Mon fichier\r\n");
    writeFile(folder.languageFile(u"English"_s), "A0#:#My file\r\n");
    writeFile(folder.helpPage(), "<html>mine</html>");

    QCOMPARE(folder.prepare(m_data->path()), AppFolder::State::Ready);
    QCOMPARE(folder.prepare(m_data->path()), AppFolder::State::Ready);

    QCOMPARE(readFile(folder.defaultPhraseFile()), QByteArray("A0#:#Mon fichier\r\n"));
    QCOMPARE(readFile(folder.languageFile(u"English"_s)), QByteArray("A0#:#My file\r\n"));
    QCOMPARE(readFile(folder.helpPage()), QByteArray("<html>mine</html>"));
    // What was missing is added beside them.
    QCOMPARE(readFile(folder.languageFile(u"Francais"_s)), QByteArray("A0#:#Fichier\r\n"));
    QCOMPARE(readFile(folder.path() + u"/aide/images/logo.png"_s), QByteArray("png"));
}

void TestAppFolder::impossibleFolderIsReported_data()
{
    QTest::addColumn<QString>("under");
    // With no suffix, the folder path is itself an ordinary file. With "/home", the path passes
    // through that file as if it were a folder. Both must give Unavailable, name the path in the
    // error and leave the file's "x" unchanged.
    QTest::newRow("the folder is a file") << QString();
    QTest::newRow("a file in the way") << u"/home"_s;
}

void TestAppFolder::impossibleFolderIsReported()
{
    QFETCH(QString, under);
    QTemporaryDir root;
    const QString file = root.filePath(u"taken"_s);
    writeFile(file, "x");
    AppFolder folder(file + under);
    QCOMPARE(folder.prepare(m_data->path()), AppFolder::State::Unavailable);
    QVERIFY(folder.errorString().french().contains(folder.path()));
    QCOMPARE(readFile(file), QByteArray("x"));
}

void TestAppFolder::readOnlyFolderIsReported()
{
    // Permission bits do not restrict the superuser, so the read-only case cannot be produced
    // there.
    if (::geteuid() == 0)
        QSKIP("the superuser writes into read-only folders");
    QTemporaryDir root;
    // The owner may list and enter the folder but not write into it, which must give ReadOnly and
    // a non-empty message.
    QVERIFY(QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::ExeOwner));
    AppFolder folder(root.path());
    QCOMPARE(folder.prepare(m_data->path()), AppFolder::State::ReadOnly);
    QVERIFY(!folder.errorString().french().isEmpty());
    // Write permission is restored so QTemporaryDir can delete the folder when it goes out of
    // scope.
    QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Run from the build tree, the folder is seeded from the source tree's data: the full
// French phrase file, captions included, becomes the start-up phrase file.
void TestAppFolder::shippedDataSeedsEveryCaption()
{
    const QString data = AppFolder::installedDataFolder();
    QVERIFY(QFile::exists(data + u"/Langues/Francais.lng"_s));
    QTemporaryDir root;
    AppFolder folder(root.path());
    // prepare without an argument must seed from the same data folder the test reads, since the
    // copied default phrase file equals that folder's French file.
    QCOMPARE(folder.prepare(), AppFolder::State::Ready);
    const QByteArray phrases = readFile(folder.defaultPhraseFile());
    QCOMPARE(phrases, readFile(data + u"/Langues/Francais.lng"_s));
    QVERIFY(phrases.contains("\nC11#:#"));
}

// A first start that cannot seed the folder still starts, and says why: no installed data at
// all, or a help file that cannot be copied (a file stands where its folder goes).
void TestAppFolder::failedSeedingIsReported_data()
{
    QTest::addColumn<bool>("withData");
    QTest::addColumn<QString>("named");
    QTest::newRow("no installed data") << false << u"Langues"_s;
    QTest::newRow("help not copied") << true << u"aide"_s;
}

void TestAppFolder::failedSeedingIsReported()
{
    QFETCH(bool, withData);
    QFETCH(QString, named);
    QTemporaryDir root;
    // A plain file named "aide" blocks the help folder in both rows. In the row without data, the
    // message must name "Langues" instead.
    writeFile(root.filePath(u"aide"_s), "in the way");
    AppFolder folder(root.path());
    const QTemporaryDir empty;
    // prepare still returns Ready in both rows; the failure shows only in errorString.
    QCOMPARE(folder.prepare(withData ? m_data->path() : empty.path()), AppFolder::State::Ready);
    QVERIFY2(folder.errorString().french().contains(named),
             qPrintable(folder.errorString().french()));
}

QTEST_GUILESS_MAIN(TestAppFolder)
#include "tst_appfolder.moc"
