/*
 * Checks LanguageFiles, which lists the phrase files in an application folder's language folder
 * for a menu, loads the start phrases from that folder's defaut.lng, and switches language. A
 * switch copies the chosen file over defaut.lng, reloads the table and can record the choice in
 * settings. init() gives each test a fresh temporary application folder, and writeFile builds the
 * files it needs. Loading and switching return a PhraseFileStatus that is false on failure and
 * carries a French message naming the file. Each failure case compares the table, the copy and the
 * settings with their earlier values to show that nothing changed.
 */
#include "LanguageFiles.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// QVERIFY2 inside this void helper returns only from the helper, so the calling test keeps running
// after a failed open.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

// An empty array stands for a file that could not be opened.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The table as LoadDefaultPhrases fills it, used as the reference for unchanged or fallback
// states.
PhraseTable builtIn()
{
    PhraseTable table;
    table.LoadDefaultPhrases();
    return table;
}

// There are three phrases with CRLF ends: label 21, key B1 (which is message 0, the quit question)
// and caption 0.
const QByteArray EnglishBytes =
    "A21#:#&File\r\nB1#:#Do you really want to quit\r\nC0#:#Last name\r\n";
const QByteArray SpanishBytes = "A21#:#&Archivo\r\n";

} // namespace

class TestLanguageFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void menuListsLanguageFilesInNameOrder();
    void menuWithoutLanguageFolderIsEmpty();
    void properCase_data();
    void properCase();

    void startUsesBuiltInTextsWithoutDefaultFile();
    void startUsesOnlyTheDefaultFile();
    void startFallsBackWhenDefaultFileIsUnusable_data();
    void startFallsBackWhenDefaultFileIsUnusable();

    void switchCopiesAndReloads();
    void switchFindsFileWhateverItsCase();
    void switchToMissingFileKeepsEverything();
    void failedCopyKeepsEverything();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_app;
    // Path of a file or folder inside this test's application folder.
    QString folder(const QString &name) const { return QDir(m_app).filePath(name); }
};

void TestLanguageFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_app = m_dir->path();
}

void TestLanguageFiles::menuListsLanguageFilesInNameOrder()
{
    QDir(m_app).mkdir(u"Langues"_s);
    writeFile(folder(u"Langues/spanish.lng"_s), SpanishBytes);
    writeFile(folder(u"Langues/English.lng"_s), EnglishBytes);
    writeFile(folder(u"Langues/Francais.LNG"_s), "A0#:#x\r\n");
    writeFile(folder(u"Langues/notes.txt"_s), "pas une langue");
    // Only files whose names end in .lng, in either case, are listed; the text file and the folder
    // named like a language file must be left out.
    QDir(m_app).mkpath(u"Langues/dossier.lng"_s);

    // Items are named by their place in the list as VERSION:1, 2 and 3. The caption is the
    // proper-cased name without its extension, and the last field keeps the file name as found on
    // disk.
    const QList<LanguageItem> expected = {
        {u"VERSION:1"_s, u"English"_s, u"English.lng"_s},
        {u"VERSION:2"_s, u"Francais"_s, u"Francais.LNG"_s},
        {u"VERSION:3"_s, u"Spanish"_s, u"spanish.lng"_s},
    };
    QCOMPARE(LanguageFiles(m_app).items(), expected);
}

void TestLanguageFiles::menuWithoutLanguageFolderIsEmpty()
{
    // Having no language folder at all gives an empty list, not a failure.
    QVERIFY(LanguageFiles(m_app).items().isEmpty());
    // The folder is found whatever the case of its name.
    QDir(m_app).mkdir(u"langues"_s);
    writeFile(folder(u"langues/English.lng"_s), EnglishBytes);
    QCOMPARE(LanguageFiles(m_app).items().size(), 1);
}

void TestLanguageFiles::properCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Each word starts in upper case and the rest goes to lower case, accented letters included;
    // an empty text stays empty.
    QTest::newRow("lower") << "english"
                           << "English";
    QTest::newRow("upper") << "FRANCAIS"
                           << "Francais";
    QTest::newRow("words") << "portugues do BRASIL"
                           << "Portugues Do Brasil";
    QTest::newRow("accented") << u"éSPAÑOL"_s << u"Éspañol"_s;
    QTest::newRow("empty") << ""
                           << "";
}

void TestLanguageFiles::properCase()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(LanguageFiles::properCase(text), expected);
}

void TestLanguageFiles::startUsesBuiltInTextsWithoutDefaultFile()
{
    PhraseTable table;
    // Without defaut.lng the start still succeeds, using the built-in texts.
    QVERIFY(LanguageFiles(m_app).loadStartPhrases(table));
    QVERIFY(table == builtIn());
    // The built-in texts leave the captions empty.
    QVERIFY(table.CaptionPhrases[0].isEmpty());
}

void TestLanguageFiles::startUsesOnlyTheDefaultFile()
{
    writeFile(folder(u"defaut.lng"_s), EnglishBytes);
    PhraseTable table;
    QVERIFY(LanguageFiles(m_app).loadStartPhrases(table));
    QCOMPARE(table.LabelPhrases[21], u"&File");
    QCOMPARE(table.CaptionPhrases[0], u"Last name");
    // The file is the only source of the original phrases: what it does not name stays
    // empty. The phrases added later keep their built-in text when the file predates them.
    QCOMPARE(table.LabelPhrases[0], QString());
    // MessagePhrases[1] is key B2 in a file, and EnglishBytes has no such line.
    QCOMPARE(table.MessagePhrases[1], QString());
    QVERIFY(table.MessagePhrases[Messages::SaleGone].startsWith(u"La vente n° %1"));
    QVERIFY(table.LabelPhrases[Labels::ChannelAll].startsWith(u"toutes les ventes"));
}

void TestLanguageFiles::startFallsBackWhenDefaultFileIsUnusable_data()
{
    QTest::addColumn<bool>("folderInTheWay");
    QTest::addColumn<QByteArray>("bytes");
    // A folder called defaut.lng cannot be read as a file.
    QTest::newRow("not readable") << true << QByteArray();
    // A file whose lines hold no usable phrase key counts as unusable, just like an empty one.
    QTest::newRow("no phrase in it")
        << false << QByteArray("ceci n'est pas un fichier de phrases\r\n");
    QTest::newRow("empty") << false << QByteArray();
}

void TestLanguageFiles::startFallsBackWhenDefaultFileIsUnusable()
{
    QFETCH(bool, folderInTheWay);
    QFETCH(QByteArray, bytes);
    if (folderInTheWay)
        QDir(m_app).mkdir(u"defaut.lng"_s);
    else
        writeFile(folder(u"defaut.lng"_s), bytes);

    PhraseTable table;
    const PhraseFileStatus status = LanguageFiles(m_app).loadStartPhrases(table);
    QVERIFY(!status);
    QVERIFY(status.message.french().contains(u"defaut.lng"));
    // On failure the table still holds the built-in texts, so the program can start.
    QVERIFY(table == builtIn());
}

void TestLanguageFiles::switchCopiesAndReloads()
{
    QDir(m_app).mkdir(u"Langues"_s);
    writeFile(folder(u"Langues/English.lng"_s), EnglishBytes);
    // The settings live in a config subfolder of the application folder.
    SettingsStore settings(folder(u"config"_s));
    PhraseTable table = builtIn();

    // Passing the settings lets the switch record the language id and its caption.
    QVERIFY(LanguageFiles(m_app).switchLanguage(u"VERSION:1"_s, u"English"_s, table, &settings));
    // defaut.lng becomes a byte-for-byte copy of the chosen file.
    QCOMPARE(readBytes(folder(u"defaut.lng"_s)), EnglishBytes);
    QCOMPARE(table.LabelPhrases[21], u"&File");
    // Message 0 is the quit question: the file gives only its start, and loading adds the title
    // and " ?".
    QCOMPARE(table.MessagePhrases[0], u"Do you really want to quit Ostrel Ventes  ?");
    QCOMPARE(table.CaptionPhrases[0], u"Last name");
    // Overwritten in place: what the file does not name keeps its text.
    QCOMPARE(table.LabelPhrases[0], u"&Nouvelle base");
    QCOMPARE(settings.storedText(Settings::Language), u"VERSION:1");
    QCOMPARE(settings.storedText(Settings::LanguageName), u"English");

    // The next start reads the copy.
    PhraseTable next;
    QVERIFY(LanguageFiles(m_app).loadStartPhrases(next));
    QCOMPARE(next.LabelPhrases[21], u"&File");
}

void TestLanguageFiles::switchFindsFileWhateverItsCase()
{
    QDir(m_app).mkdir(u"Langues"_s);
    // Only the caption Spanish is given, and the file is found as spanish.LNG.
    writeFile(folder(u"Langues/spanish.LNG"_s), SpanishBytes);
    PhraseTable table;
    // Without a settings store the switch still copies the file and reloads the table.
    QVERIFY(LanguageFiles(m_app).switchLanguage(u"VERSION:1"_s, u"Spanish"_s, table));
    QCOMPARE(readBytes(folder(u"defaut.lng"_s)), SpanishBytes);
    QCOMPARE(table.LabelPhrases[21], u"&Archivo");
}

void TestLanguageFiles::switchToMissingFileKeepsEverything()
{
    QDir(m_app).mkdir(u"Langues"_s);
    writeFile(folder(u"Langues/English.lng"_s), EnglishBytes);
    writeFile(folder(u"Langues/Spanish.lng"_s), SpanishBytes);
    SettingsStore settings(folder(u"config"_s));
    // One LanguageFiles object is reused across both switches, as a menu built once would be.
    const LanguageFiles files(m_app);
    PhraseTable table = builtIn();
    QVERIFY(files.switchLanguage(u"VERSION:1"_s, u"English"_s, table, &settings));
    const PhraseTable english = table;

    // The menu was built while the file was there.
    QVERIFY(QFile::remove(folder(u"Langues/Spanish.lng"_s)));
    const PhraseFileStatus status =
        files.switchLanguage(u"VERSION:2"_s, u"Spanish"_s, table, &settings);
    QVERIFY(!status);
    QVERIFY(status.message.french().contains(u"Spanish.lng"));
    // defaut.lng keeps the English copy from the earlier successful switch.
    QCOMPARE(readBytes(folder(u"defaut.lng"_s)), EnglishBytes);
    QVERIFY(table == english);
    QCOMPARE(settings.storedText(Settings::Language), u"VERSION:1");
    QCOMPARE(settings.storedText(Settings::LanguageName), u"English");

    // A caption naming something outside the language folder finds nothing.
    writeFile(folder(u"evil.lng"_s), SpanishBytes);
    // Joined to the language folder path, "../evil" would reach evil.lng in the application
    // folder; the switch must fail and leave the table as it was.
    QVERIFY(!files.switchLanguage(u"VERSION:3"_s, u"../evil"_s, table));
    QVERIFY(table == english);
}

void TestLanguageFiles::failedCopyKeepsEverything()
{
    QDir(m_app).mkdir(u"Langues"_s);
    writeFile(folder(u"Langues/English.lng"_s), EnglishBytes);
    // Something that cannot be replaced stands where the copy goes.
    QDir(m_app).mkpath(u"defaut.lng/garde"_s);
    PhraseTable table = builtIn();
    const PhraseFileStatus status =
        LanguageFiles(m_app).switchLanguage(u"VERSION:1"_s, u"English"_s, table);
    QVERIFY(!status);
    QVERIFY(!status.message.french().isEmpty());
    QVERIFY(QFileInfo(folder(u"defaut.lng/garde"_s)).isDir());
    // The table is untouched, which shows that no phrases are read when the copy fails.
    QVERIFY(table == builtIn());
    // No half-written file is left beside it.
    QCOMPARE(QDir(m_app).entryList(QDir::Files), QStringList());
}

// No widgets are needed here, so a GUI-less main is enough.
QTEST_GUILESS_MAIN(TestLanguageFiles)
#include "tst_languagefiles.moc"
