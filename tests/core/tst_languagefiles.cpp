#include "LanguageFiles.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

PhraseTable builtIn()
{
    PhraseTable table;
    table.LoadDefaultPhrases();
    return table;
}

const QByteArray EnglishBytes = "A21#:#&File\r\nB1#:#Do you really want to quit\r\nC0#:#Last name\r\n";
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
    QString folder(const QString &name) const { return QDir(m_app).filePath(name); }
};

void TestLanguageFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_app = m_dir->path();
}

void TestLanguageFiles::menuListsLanguageFilesInNameOrder()
{
    QDir(m_app).mkdir(QStringLiteral("Langues"));
    writeFile(folder(QStringLiteral("Langues/spanish.lng")), SpanishBytes);
    writeFile(folder(QStringLiteral("Langues/English.lng")), EnglishBytes);
    writeFile(folder(QStringLiteral("Langues/Francais.LNG")), "A0#:#x\r\n");
    writeFile(folder(QStringLiteral("Langues/notes.txt")), "pas une langue");
    QDir(m_app).mkpath(QStringLiteral("Langues/dossier.lng"));

    const QList<LanguageItem> expected = {
        {QStringLiteral("VERSION:1"), QStringLiteral("English"), QStringLiteral("English.lng")},
        {QStringLiteral("VERSION:2"), QStringLiteral("Francais"), QStringLiteral("Francais.LNG")},
        {QStringLiteral("VERSION:3"), QStringLiteral("Spanish"), QStringLiteral("spanish.lng")},
    };
    QCOMPARE(LanguageFiles(m_app).items(), expected);
}

void TestLanguageFiles::menuWithoutLanguageFolderIsEmpty()
{
    QVERIFY(LanguageFiles(m_app).items().isEmpty());
    // The folder is found whatever the case of its name.
    QDir(m_app).mkdir(QStringLiteral("langues"));
    writeFile(folder(QStringLiteral("langues/English.lng")), EnglishBytes);
    QCOMPARE(LanguageFiles(m_app).items().size(), 1);
}

void TestLanguageFiles::properCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lower") << "english" << "English";
    QTest::newRow("upper") << "FRANCAIS" << "Francais";
    QTest::newRow("words") << "portugues do BRASIL" << "Portugues Do Brasil";
    QTest::newRow("accented") << u"éSPAÑOL"_qs << u"Éspañol"_qs;
    QTest::newRow("empty") << "" << "";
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
    QVERIFY(LanguageFiles(m_app).loadStartPhrases(table));
    QVERIFY(table == builtIn());
    QVERIFY(table.CaptionPhrases[0].isEmpty());
}

void TestLanguageFiles::startUsesOnlyTheDefaultFile()
{
    writeFile(folder(QStringLiteral("defaut.lng")), EnglishBytes);
    PhraseTable table;
    QVERIFY(LanguageFiles(m_app).loadStartPhrases(table));
    QCOMPARE(table.LabelPhrases[21], u"&File");
    QCOMPARE(table.CaptionPhrases[0], u"Last name");
    // The file is the only source of the original phrases: what it does not name stays
    // empty. The phrases added later keep their built-in text when the file predates them.
    QCOMPARE(table.LabelPhrases[0], QString());
    QCOMPARE(table.MessagePhrases[1], QString());
    QVERIFY(table.MessagePhrases[Messages::SaleGone].startsWith(u"La vente n° %1"));
    QVERIFY(table.LabelPhrases[Labels::ChannelAll].startsWith(u"toutes les ventes"));
}

void TestLanguageFiles::startFallsBackWhenDefaultFileIsUnusable_data()
{
    QTest::addColumn<bool>("folderInTheWay");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("not readable") << true << QByteArray();
    QTest::newRow("no phrase in it") << false << QByteArray("ceci n'est pas un fichier de phrases\r\n");
    QTest::newRow("empty") << false << QByteArray();
}

void TestLanguageFiles::startFallsBackWhenDefaultFileIsUnusable()
{
    QFETCH(bool, folderInTheWay);
    QFETCH(QByteArray, bytes);
    if (folderInTheWay)
        QDir(m_app).mkdir(QStringLiteral("defaut.lng"));
    else
        writeFile(folder(QStringLiteral("defaut.lng")), bytes);

    PhraseTable table;
    const PhraseFileStatus status = LanguageFiles(m_app).loadStartPhrases(table);
    QVERIFY(!status);
    QVERIFY(status.message.contains(u"defaut.lng"));
    QVERIFY(table == builtIn());
}

void TestLanguageFiles::switchCopiesAndReloads()
{
    QDir(m_app).mkdir(QStringLiteral("Langues"));
    writeFile(folder(QStringLiteral("Langues/English.lng")), EnglishBytes);
    SettingsStore settings(folder(QStringLiteral("config")));
    PhraseTable table = builtIn();

    QVERIFY(LanguageFiles(m_app).switchLanguage(QStringLiteral("VERSION:1"), QStringLiteral("English"),
                                                table, &settings));
    QCOMPARE(readBytes(folder(QStringLiteral("defaut.lng"))), EnglishBytes);
    QCOMPARE(table.LabelPhrases[21], u"&File");
    QCOMPARE(table.MessagePhrases[0], u"Do you really want to quit Ostrel Ventes  ?");
    QCOMPARE(table.CaptionPhrases[0], u"Last name");
    // Overwritten in place: what the file does not name keeps its text.
    QCOMPARE(table.LabelPhrases[0], u"&Nouvelle base");
    QCOMPARE(settings.value(Settings::Language), u"VERSION:1");
    QCOMPARE(settings.value(Settings::LanguageName), u"English");

    // The next start reads the copy.
    PhraseTable next;
    QVERIFY(LanguageFiles(m_app).loadStartPhrases(next));
    QCOMPARE(next.LabelPhrases[21], u"&File");
}

void TestLanguageFiles::switchFindsFileWhateverItsCase()
{
    QDir(m_app).mkdir(QStringLiteral("Langues"));
    writeFile(folder(QStringLiteral("Langues/spanish.LNG")), SpanishBytes);
    PhraseTable table;
    QVERIFY(LanguageFiles(m_app).switchLanguage(QStringLiteral("VERSION:1"), QStringLiteral("Spanish"), table));
    QCOMPARE(readBytes(folder(QStringLiteral("defaut.lng"))), SpanishBytes);
    QCOMPARE(table.LabelPhrases[21], u"&Archivo");
}

void TestLanguageFiles::switchToMissingFileKeepsEverything()
{
    QDir(m_app).mkdir(QStringLiteral("Langues"));
    writeFile(folder(QStringLiteral("Langues/English.lng")), EnglishBytes);
    writeFile(folder(QStringLiteral("Langues/Spanish.lng")), SpanishBytes);
    SettingsStore settings(folder(QStringLiteral("config")));
    const LanguageFiles files(m_app);
    PhraseTable table = builtIn();
    QVERIFY(files.switchLanguage(QStringLiteral("VERSION:1"), QStringLiteral("English"), table, &settings));
    const PhraseTable english = table;

    // The menu was built while the file was there.
    QVERIFY(QFile::remove(folder(QStringLiteral("Langues/Spanish.lng"))));
    const PhraseFileStatus status =
        files.switchLanguage(QStringLiteral("VERSION:2"), QStringLiteral("Spanish"), table, &settings);
    QVERIFY(!status);
    QVERIFY(status.message.contains(u"Spanish.lng"));
    QCOMPARE(readBytes(folder(QStringLiteral("defaut.lng"))), EnglishBytes);
    QVERIFY(table == english);
    QCOMPARE(settings.value(Settings::Language), u"VERSION:1");
    QCOMPARE(settings.value(Settings::LanguageName), u"English");

    // A caption naming something outside the language folder finds nothing.
    writeFile(folder(QStringLiteral("evil.lng")), SpanishBytes);
    QVERIFY(!files.switchLanguage(QStringLiteral("VERSION:3"), QStringLiteral("../evil"), table));
    QVERIFY(table == english);
}

void TestLanguageFiles::failedCopyKeepsEverything()
{
    QDir(m_app).mkdir(QStringLiteral("Langues"));
    writeFile(folder(QStringLiteral("Langues/English.lng")), EnglishBytes);
    // Something that cannot be replaced stands where the copy goes.
    QDir(m_app).mkpath(QStringLiteral("defaut.lng/garde"));
    PhraseTable table = builtIn();
    const PhraseFileStatus status =
        LanguageFiles(m_app).switchLanguage(QStringLiteral("VERSION:1"), QStringLiteral("English"), table);
    QVERIFY(!status);
    QVERIFY(!status.message.isEmpty());
    QVERIFY(QFileInfo(folder(QStringLiteral("defaut.lng/garde"))).isDir());
    QVERIFY(table == builtIn());
    // No half-written file is left beside it.
    QCOMPARE(QDir(m_app).entryList(QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestLanguageFiles)
#include "tst_languagefiles.moc"
