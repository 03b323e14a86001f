// kadrun-tool as a seller's script runs it: a separate process on a scratch application
// folder and settings folder.
#include "CheapKeyDerivation.h"
#include "DatabasePassword.h"
#include "DatabaseScript.h"
#include "DkimSigner.h"
#include "MailSettings.h"
#include "SafetyCopies.h"
#include "SalesDatabase.h"
#include "SecretStore.h"
#include "SettingsStore.h"
#include "SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The outcome of one tool process. status is the exit code, or -1 when the process did not exit
// normally; out keeps standard output as bytes for parseLines; err is standard error decoded as
// UTF-8.
struct Run
{
    int status = -1;
    QByteArray out;
    QString err;
};

// Builds paths under the mailimport folder of the test data directory named by KADRUN_TEST_DATA.
QString fixture(const QString &name)
{
    return qEnvironmentVariable("KADRUN_TEST_DATA") + u"/mailimport/"_s + name;
}

// qFatal ends the whole test binary, not only the current test function.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// RFC 4180 read back strictly: a line break outside quotes always ends a row.
QList<QStringList> readCsv(const QString &text, QChar separator)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool inQuotes = false;
    // A character-by-character state machine. Inside quotes, a doubled quote gives one quote and a
    // lone quote closes the quoting. Outside, the separator ends a field and CR, LF or CRLF end
    // the row. Example with a comma separator: the text a,"b""c" followed by CRLF gives one row
    // with the fields a and b"c.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                field += c, ++i;
            else if (c == u'"')
                inQuotes = false;
            else
                field += c;
        } else if (c == u'"') {
            inQuotes = true;
        } else if (c == separator) {
            row << field;
            field.clear();
        } else if (c == u'\r' || c == u'\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            // A CRLF pair ends one row, not two, while a lone CR or a lone LF each end a row. An
            // empty line therefore yields a row of one empty field.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            field += c;
        }
    }
    // Text without a final line break still yields its last row. Text that ends with a line break
    // adds no empty row after it, since field and row are both empty by then.
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

} // namespace

// Each test starts the binary named by KADRUN_TOOL as a separate process, with its application and
// settings folders inside a new temporary folder. It then checks the JSON lines, exit status and
// error text, and reopens the base in this process to see what was stored.
class TestKadrunTool : public QObject
{
    Q_OBJECT

    // The tool opens the bases made here: they are made as the program makes them.
    ProductKeyDerivation m_asTheProgram;
    // init() replaces this before every test function, so each function starts with empty home and
    // config folders; replacing it deletes the previous folder and its contents.
    std::unique_ptr<QTemporaryDir> m_scratch;
    QString m_home;
    QString m_config;

    // The tool as a script starts it, on the scratch folders.
    void startTool(QProcess &process, const QStringList &arguments)
    {
        // Starts from this process's environment, so the tool keeps whatever session it needs,
        // such as the keyring's D-Bus session, and overrides only the two folders. Tests write
        // settings under m_config plus "/Kadrun" for the tool to find.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"KADRUN_HOME"_s, m_home);
        environment.insert(u"XDG_CONFIG_HOME"_s, m_config);
        process.setProcessEnvironment(environment);
        process.start(qEnvironmentVariable("KADRUN_TOOL"), arguments);
    }

    Run tool(const QStringList &arguments, const std::optional<QByteArray> &input = {})
    {
        QProcess process;
        startTool(process, arguments);
        // Any given input is written in full and standard input is then closed, so the tool sees
        // end of file after it. With no input the channel stays open.
        if (input) {
            process.write(*input);
            process.closeWriteChannel();
        }
        // Allows sixty seconds per run; a run that hangs ends the whole test binary.
        if (!process.waitForFinished(60000))
            qFatal("kadrun-tool did not finish");
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
    }

    // The tool writes one JSON object per line. Blank lines, including the one after the final
    // newline, are skipped, and a line that is not JSON stops the test binary.
    QList<QJsonObject> parseLines(const QByteArray &out)
    {
        QList<QJsonObject> lines;
        for (const QByteArray &line : out.split('\n')) {
            if (line.isEmpty())
                continue;
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(line, &error);
            if (error.error != QJsonParseError::NoError)
                qFatal("not one JSON object a line: %s", line.constData());
            lines << document.object();
        }
        return lines;
    }

    // Two sales of one product and one type, and a third whose product number names none.
    void makeDatabase()
    {
        // The base is made in m_home by this process and closed when the function returns, before
        // any tool run opens it.
        SalesDatabase database(m_home);
        // These are the first type and product added, and the three sales below take numbers 1 to
        // 3. Later tests rely on this: the type is "1" and the tool's first new sale is 4.
        const qint64 type = database.catalogue().addType(u"Logiciel"_s).value;
        const qint64 product = database.catalogue().addProduct(u"Kadrun Pro"_s).value;
        QVERIFY(type > 0 && product > 0);
        QList<Sale> sales(3);
        for (Sale &sale : sales) {
            sale[Sale::DesignationProduit] = QString::number(product);
            sale[Sale::TypeProduit] = QString::number(type);
            sale[Sale::DateAchat] = u"20240315"_s;
            sale[Sale::Partenaire] = u"1"_s;
        }
        // A quote, a comma, a CRLF and a semicolon inside fields. Each of these must be quoted in
        // the CSV for readCsv to get it back as one field.
        sales[0][Sale::Nom] = u"Dupont, \"le grand\""_s;
        sales[0][Sale::Adresse1] = u"12 rue des Lilas\r\nB\u00E2timent C"_s;
        sales[0][Sale::Societe] = u"Caf\u00E9; Th\u00E9"_s;
        sales[1][Sale::Nom] = u"Martin"_s;
        // Values a spreadsheet would run as formulas, and a negative amount.
        sales[1][Sale::Prenom] = u"=HYPERLINK(\"http://example.org\")"_s;
        sales[1][Sale::Telephone] = u"+33 1 23 45 67 89"_s;
        sales[1][Sale::NetARecevoir] = u"-12.50"_s;
        sales[2][Sale::Nom] = u"Durand"_s;
        // Gives the third sale a product number that no product has;
        // exportCsvWritesEverySaleWithNames checks how the export shows it.
        sales[2][Sale::DesignationProduit] = u"99"_s;
        QVERIFY(database.sales().addSales(sales));
    }

private slots:
    // Runs before each test function, so a QVERIFY failure here fails that function.
    void init()
    {
        m_scratch = std::make_unique<QTemporaryDir>();
        QVERIFY(m_scratch->isValid());
        m_home = m_scratch->filePath(u"home"_s);
        m_config = m_scratch->filePath(u"config"_s);
        QVERIFY(QDir().mkpath(m_home) && QDir().mkpath(m_config));
    }

    void parseRecognisesNotificationsInOneRun();
    void parseRefusesAFirstNotificationWithoutCurrency();
    void parseReportsUnreadableFiles();
    void usageErrors_data();
    void usageErrors();
    void importSavesEachNotification();
    void importUpdatesDuplicatesWhenAsked();
    void importReportsFileAndDatabaseErrors();
    void importReadsMailboxes();
    void importReadsTheConfiguredInbox();
    void importChecksTheShopSignature();
    void exportCsvWritesEverySaleWithNames();
    void exportCsvForFrenchSpreadsheetsReplacesTheFile();
    void exportCsvCopesWithOddBytesAndLongFields();
    void checkCountsAHealthyDatabase();
    void checkRefusesBadDatabases_data();
    void checkRefusesBadDatabases();
    void passwordFromStandardInput();
    void passwordFromTheKeyring();
    void importBesideOpenAndNew();
    void importStopsWhenTheBaseFailsMidRun();
};

void TestKadrunTool::parseRecognisesNotificationsInOneRun()
{
    const QByteArray french = readAll(fixture(u"notification-fr.eml"_s));
    const QByteArray english = readAll(fixture(u"notification-en.eml"_s));
    const QString frenchLf = m_scratch->filePath(u"fr-lf.eml"_s);
    // The same French mail with CRLF turned into LF; it must parse to the same values as the
    // original.
    writeFile(frenchLf, QByteArray(french).replace("\r\n", "\n"));
    const QString plain = m_scratch->filePath(u"plain.txt"_s);
    writeFile(plain, "Bonjour,\r\nRendez-vous mardi : 10 h.\r\n");
    // The reference price carries no currency: the one of the notification before holds.
    const QString noCurrency = m_scratch->filePath(u"en-no-currency.eml"_s);
    writeFile(noCurrency, QByteArray(english).replace("REF UNIT PRICE    : 52.00 USD",
                                                      "REF UNIT PRICE    : 52.0"));

    // Six files in one run, in this order: French, plain text, English without currency, English,
    // French in Windows-1252, French with LF. The order matters because the currency of one file
    // carries on to the next.
    const Run run = tool({u"parse"_s, fixture(u"notification-fr.eml"_s), plain, noCurrency,
                          fixture(u"notification-en.eml"_s),
                          fixture(u"notification-fr-cp1252.eml"_s), frenchLf});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    const QList<QJsonObject> lines = parseLines(run.out);
    QCOMPARE(lines.size(), 6);

    struct Expected
    {
        bool recognised;
        const char *layout;
        QString lastName;
        QString currency;
    };
    // One row per file, in run order. The plain text is not recognised yet still reports the EUR
    // carried from the French file. The English file without currency is recognised with that same
    // EUR, and only the complete English file gives USD. The trailing blank in each last name is
    // kept as the tool prints it.
    const Expected expected[] = {
        {true, "VF", u"MARTIN "_s, u"EUR"_s}, {false, "US", QString(), u"EUR"_s},
        {true, "US", u"SMITH "_s, u"EUR"_s},  {true, "US", u"SMITH "_s, u"USD"_s},
        {true, "VF", u"MARTIN "_s, u"EUR"_s}, {true, "VF", u"MARTIN "_s, u"EUR"_s},
    };
    for (int i = 0; i < 6; ++i) {
        const QJsonObject &line = lines[i];
        const QJsonArray values = line[u"values"].toArray();
        // Every line has 40 values whether or not the file was recognised. Value 10 is compared as
        // the last name and value 39 as the currency.
        QCOMPARE(values.size(), 40);
        QCOMPARE(line[u"recognised"].toBool(), expected[i].recognised);
        QCOMPARE(line[u"layout"].toString(), QString::fromLatin1(expected[i].layout));
        QCOMPARE(values[10].toString(), expected[i].lastName);
        QCOMPARE(values[39].toString(), expected[i].currency);
    }
    QCOMPARE(lines[0][u"file"].toString(), fixture(u"notification-fr.eml"_s));
    // Windows-1252 and LF line ends give the same sale as UTF-8 with CRLF.
    QCOMPARE(lines[4][u"values"], lines[0][u"values"]);
    QCOMPARE(lines[5][u"values"], lines[0][u"values"]);
    // Values 9 and 12 check that a typographic apostrophe and an accented letter survive decoding,
    // with the trailing blank kept.
    QCOMPARE(lines[0][u"values"].toArray()[9].toString(), u"L\u2019Atelier Martin "_s);
    QCOMPARE(lines[0][u"values"].toArray()[12].toString(),
             u"12, rue du Faubourg Saint-Antoine, b\u00E2timent C, escalier 2 "_s);
}

// A first file without a currency has nothing to inherit it from: the file is not recognised and
// value 39 stays empty.
void TestKadrunTool::parseRefusesAFirstNotificationWithoutCurrency()
{
    const QString noCurrency = m_scratch->filePath(u"en-no-currency.eml"_s);
    writeFile(noCurrency,
              readAll(fixture(u"notification-en.eml"_s))
                  .replace("REF UNIT PRICE    : 52.00 USD", "REF UNIT PRICE    : 52.0"));
    const Run run = tool({u"parse"_s, noCurrency});
    QCOMPARE(run.status, 0);
    const QList<QJsonObject> lines = parseLines(run.out);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0][u"recognised"].toBool(), false);
    QCOMPARE(lines[0][u"values"].toArray()[39].toString(), QString());
}

// The other files are still read; the status tells a script something went wrong.
void TestKadrunTool::parseReportsUnreadableFiles()
{
    // A path that does not exist and a directory are both unreadable. Each is named on standard
    // error, the readable file still gives its line, and the status is 1.
    const QString missing = m_scratch->filePath(u"missing.eml"_s);
    const Run run =
        tool({u"parse"_s, missing, m_scratch->path(), fixture(u"notification-fr.eml"_s)});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(missing), qPrintable(run.err));
    QVERIFY2(run.err.contains(m_scratch->path()), qPrintable(run.err));
    const QList<QJsonObject> lines = parseLines(run.out);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines[0][u"recognised"].toBool());
}

// Status 2 means a command-line mistake: nothing on standard output and something on standard
// error. Rows with status 0 are help texts, whose output must contain stdoutHas.
void TestKadrunTool::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("stdoutHas");

    QTest::newRow("no command") << QStringList() << 2 << QString();
    QTest::newRow("unknown command") << QStringList{u"importer"_s} << 2 << QString();
    QTest::newRow("unknown command's help")
        << QStringList{u"importer"_s, u"--help"_s} << 2 << QString();
    QTest::newRow("import without type") << QStringList{u"import"_s, u"a.txt"_s} << 2 << QString();
    QTest::newRow("import with a blank type")
        << QStringList{u"import"_s, u"--type"_s, u" "_s, u"a.txt"_s} << 2 << QString();
    QTest::newRow("import without files")
        << QStringList{u"import"_s, u"--type=Logiciel"_s} << 2 << QString();
    QTest::newRow("mbox without its file")
        << QStringList{u"import"_s, u"--type=L"_s, u"--mbox"_s} << 2 << QString();
    QTest::newRow("maildir for parse")
        << QStringList{u"parse"_s, u"--maildir=M"_s, u"a.txt"_s} << 2 << QString();
    QTest::newRow("type without its value")
        << QStringList{u"import"_s, u"a.txt"_s, u"--type"_s} << 2 << QString();
    QTest::newRow("unknown duplicate choice")
        << QStringList{u"import"_s,         u"--type"_s,  u"L"_s,
                       u"--on-duplicate"_s, u"replace"_s, u"a.txt"_s}
        << 2 << QString();
    QTest::newRow("import option elsewhere")
        << QStringList{u"parse"_s, u"--type"_s, u"L"_s, u"a.txt"_s} << 2 << QString();
    QTest::newRow("parse without files") << QStringList{u"parse"_s} << 2 << QString();
    QTest::newRow("unknown option") << QStringList{u"check"_s, u"--force"_s} << 2 << QString();
    QTest::newRow("option of another command")
        << QStringList{u"parse"_s, u"--excel-fr"_s, u"x.eml"_s} << 2 << QString();
    QTest::newRow("two export files")
        << QStringList{u"export-csv"_s, u"a"_s, u"b"_s} << 2 << QString();
    // Help can be asked with --help or -h, on the tool or on a command. An unknown command's help
    // is still a usage error, as a row above shows.
    QTest::newRow("help") << QStringList{u"--help"_s} << 0 << u"export-csv"_s;
    QTest::newRow("parse help") << QStringList{u"parse"_s, u"--help"_s} << 0 << u"recognised"_s;
    QTest::newRow("export help") << QStringList{u"export-csv"_s, u"-h"_s} << 0 << u"--excel-fr"_s;
    QTest::newRow("check help") << QStringList{u"check"_s, u"--help"_s} << 0 << u"check"_s;
    QTest::newRow("import help") << QStringList{u"import"_s, u"--help"_s} << 0
                                 << u"--on-duplicate"_s;
    QTest::newRow("help names import") << QStringList{u"-h"_s} << 0 << u"import --type"_s;
}

void TestKadrunTool::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, stdoutHas);
    const Run run = tool(arguments);
    QCOMPARE(run.status, status);
    if (status == 0) {
        QVERIFY(QString::fromUtf8(run.out).contains(stdoutHas));
    } else {
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.isEmpty());
    }
}

// Notifications saved as the review window saves them unedited, in one run whose parser
// keeps the currency from one file to the next.
void TestKadrunTool::importSavesEachNotification()
{
    makeDatabase();
    const QByteArray french = readAll(fixture(u"notification-fr.eml"_s));
    const QString frenchText = m_scratch->filePath(u"fr.txt"_s);
    writeFile(frenchText, french);
    const QString englishText = m_scratch->filePath(u"en.txt"_s);
    writeFile(englishText, readAll(fixture(u"notification-en.eml"_s)));
    const QString plain = m_scratch->filePath(u"plain.txt"_s);
    writeFile(plain, "Bonjour,\r\nRendez-vous mardi : 10 h.\r\n");
    // Empties the amount and also changes the time, so this copy differs from the French file
    // beyond the amount and is refused for the missing amount.
    const QString noAmount = m_scratch->filePath(u"fr-no-amount.txt"_s);
    writeFile(noAmount, QByteArray(french)
                            .replace("NET A RECEVOIR      : 46.55 EUR", "NET A RECEVOIR      : ")
                            .replace("14:32:07", "15:00:00"));

    // The type is given in another case and with blanks, and still matches the existing type. The
    // French file appears twice, so its second copy is skipped as already stored.
    const Run run = tool({u"import"_s, u"--type"_s, u"  LOGICIEL "_s, frenchText, plain,
                          englishText, noAmount, frenchText});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    const QList<QJsonObject> lines = parseLines(run.out);
    QCOMPARE(lines.size(), 5);
    struct Expected
    {
        bool recognised;
        const char *action;
        QJsonValue sale;
    };
    // Sales 4 and 5 follow the three made by makeDatabase. Only the refused file carries a
    // message.
    const Expected expected[] = {
        {true, "created", 4},
        {false, "skipped", QJsonValue::Null},
        {true, "created", 5},
        {true, "refused", QJsonValue::Null},
        {true, "skipped", QJsonValue::Null}, // stored by the first file
    };
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(lines[i][u"recognised"].toBool(), expected[i].recognised);
        QCOMPARE(lines[i][u"action"].toString(), QString::fromLatin1(expected[i].action));
        QCOMPARE(lines[i][u"sale"], expected[i].sale);
        QCOMPARE(lines[i].contains(u"message"_s), i == 3);
    }
    QCOMPARE(lines[0][u"file"].toString(), frenchText);
    QCOMPARE(lines[3][u"message"].toString(), u"Veuillez renseigner le montant"_s);

    SalesDatabase database(m_home);
    const Sale sale = *database.sales().readSale(4).value;
    QCOMPARE(sale[Sale::Nom], u"Martin"_s);
    QCOMPARE(sale[Sale::DateAchat], u"20240315"_s);
    QCOMPARE(sale[Sale::TypeProduit], u"1"_s); // "Logiciel", matched without case or blanks
    QCOMPARE(sale[Sale::MonnaieVente], u"EUR"_s);
    QCOMPARE(sale[Sale::Partenaire], u"1"_s);
    // The product named in the notification is added to the catalogue and the sale points to it.
    // No type is added, as the count of one type shows.
    QCOMPARE(database.catalogue().product(sale[Sale::DesignationProduit].toLongLong()).value->name,
             u"Kadrun Pro 3"_s);
    QCOMPARE(database.catalogue().types().value.size(), 1);
    QCOMPARE((*database.sales().readSale(5).value)[Sale::MonnaieVente], u"USD"_s);
}

void TestKadrunTool::importUpdatesDuplicatesWhenAsked()
{
    makeDatabase();
    const QByteArray french = readAll(fixture(u"notification-fr.eml"_s));
    const QString text = m_scratch->filePath(u"fr.txt"_s);
    writeFile(text, french);
    // The first import creates sale 4.
    QCOMPARE(parseLines(tool({u"import"_s, u"--type=Logiciel"_s, text}).out)[0][u"sale"].toInt(),
             4);

    const QString corrected = m_scratch->filePath(u"fr-lyon.txt"_s);
    // The same notification with another city: a duplicate of sale 4 whose values differ.
    writeFile(corrected, QByteArray(french).replace("VILLE               : Paris",
                                                    "VILLE               : LYON"));
    Run run = tool(
        {u"import"_s, u"--on-duplicate"_s, u"update"_s, u"--type"_s, u"Logiciel"_s, corrected});
    QCOMPARE(run.status, 0);
    QList<QJsonObject> lines = parseLines(run.out);
    QCOMPARE(lines[0][u"action"].toString(), u"updated"_s);
    QCOMPARE(lines[0][u"sale"].toInt(), 4);

    // The raw e-mail of the same sale, decoded, is the same sale: left alone by default.
    run = tool({u"import"_s, u"--type"_s, u"Logiciel"_s, fixture(u"notification-fr.eml"_s), text});
    QCOMPARE(run.status, 0);
    lines = parseLines(run.out);
    QCOMPARE(lines.size(), 2);
    for (const QJsonObject &line : lines) {
        QVERIFY(line[u"recognised"].toBool());
        QCOMPARE(line[u"action"].toString(), u"skipped"_s);
    }
    SalesDatabase database(m_home);
    // The city written as LYON in the mail reads back as Lyon. None of the three runs made a fifth
    // sale.
    QCOMPARE((*database.sales().readSale(4).value)[Sale::Ville], u"Lyon"_s);
    QVERIFY(!database.sales().readSale(5).value);
}

void TestKadrunTool::importReportsFileAndDatabaseErrors()
{
    const QString text = m_scratch->filePath(u"fr.txt"_s);
    writeFile(text, readAll(fixture(u"notification-fr.eml"_s)));
    const QStringList import = {u"import"_s, u"--type"_s, u"Logiciel"_s};

    // No database: nothing is made.
    Run run = tool(import + QStringList{text});
    // With no base, the tool fails before writing any line, names the base file, and does not
    // create it.
    QCOMPARE(run.status, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(u"Vente.ven"_s), qPrintable(run.err));
    QVERIFY(!QFile::exists(SalesDatabase::fileIn(m_home)));

    // A file that cannot be read: the others are imported, the status says it.
    makeDatabase();
    // One missing file among the arguments: the readable one is still created, but the status is
    // 1.
    const QString missing = m_scratch->filePath(u"missing.txt"_s);
    run = tool(import + QStringList{missing, text});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(missing), qPrintable(run.err));
    QCOMPARE(parseLines(run.out).size(), 1);
    QCOMPARE(parseLines(run.out)[0][u"action"].toString(), u"created"_s);

    // A base that holds a trigger (statements of its own run by the program's writes) is
    // not the sales schema: refused before anything is read or written.
    const QString english = m_scratch->filePath(u"en.txt"_s);
    writeFile(english, readAll(fixture(u"notification-en.eml"_s)));
    {
        // The test's own SalesDatabase is closed first, and the trigger is then added through a
        // raw SqlConnection. Leaving the scope closes both before the tool runs.
        SalesDatabase database(m_home);
        database.close();
        int code = 0;
        QString detail;
        const auto connection = SqlConnection::open(
            database.filePath(), SalesDatabase::defaultPassword(), false, code, detail);
        QVERIFY(connection);
        QCOMPARE(connection->exec("CREATE TRIGGER NoSale BEFORE INSERT ON Ventes "
                                  "BEGIN SELECT RAISE(ABORT, 'disque plein'); END;"),
                 0);
    }
    run = tool(import + QStringList{english, text});
    QCOMPARE(run.status, 1);
    QVERIFY(run.out.isEmpty());
    // The refusal names the trigger and nothing is printed, so the English file given first is not
    // saved either.
    QVERIFY2(run.err.contains(u"un déclencheur (NoSale)"_s), qPrintable(run.err));
    int code = 0;
    QString detail;
    const auto connection = SqlConnection::open(
        SalesDatabase::fileIn(m_home), SalesDatabase::defaultPassword(), false, code, detail);
    QVERIFY(connection);
    // The trigger is dropped through a new raw connection so that SalesDatabase can open the base
    // for the count below.
    QCOMPARE(connection->exec("DROP TRIGGER NoSale"), 0);
    SalesDatabase database(m_home);
    QCOMPARE(database.catalogue().products().value.size(),
             2); // "Kadrun Pro" and the French file's product
}

// Mailboxes are read after the files, message by message, each named MAILBOX#N; a message
// that cannot be read is passed over with its reason, a mailbox that cannot be opened fails.
void TestKadrunTool::importReadsMailboxes()
{
    makeDatabase();
    // Wraps a body in minimal headers with bare LF line ends, which the mailbox reader must
    // accept.
    const auto mail = [](const QByteArray &subject, const QByteArray &body) -> QByteArray {
        return "From: shop@example.com\nSubject: " + subject +
               "\nContent-Type: text/plain; charset=utf-8\n\n" + body;
    };
    const QByteArray french = mail("Commande", readAll(fixture(u"notification-fr.eml"_s)));
    const QByteArray english = mail("Order", readAll(fixture(u"notification-en.eml"_s)));
    const QString mbox = m_scratch->filePath(u"Inbox"_s);
    const QByteArray separator = "From shop@example.com Mon Jan  1 10:00:00 2024\n";
    // Three mbox messages. The first holds lines escaped with ">From", as mbox does, and is not a
    // notification; the French and English notifications follow.
    writeFile(mbox, separator + mail("Hello", ">From my desk:\n>>From here\n") + "\n" + separator +
                        french + "\n" + separator + english + "\n");
    const QString maildir = m_scratch->filePath(u"Maildir"_s);
    QDir().mkpath(maildir + u"/cur"_s);
    QDir().mkpath(maildir + u"/new"_s);
    // The Maildir holds the French mail again in cur and, in new, a 20 MiB message that the tool
    // passes over as too large.
    writeFile(maildir + u"/cur/1700000001.M1.host:2,S"_s, french);
    writeFile(maildir + u"/new/1700000002.M2.host"_s,
              mail("Big", QByteArray(20 * 1024 * 1024, 'x')));

    Run run = tool(
        {u"import"_s, u"--type"_s, u"Logiciel"_s, u"--mbox"_s, mbox, u"--maildir="_s + maildir});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    const QList<QJsonObject> lines = parseLines(run.out);
    QCOMPARE(lines.size(), 5);
    // Messages are numbered from 1 in reading order within each mailbox. Here the cur message is
    // #1 and is skipped as the sale the mbox already stored.
    const QStringList files = {mbox + u"#1"_s, mbox + u"#2"_s, mbox + u"#3"_s, maildir + u"#1"_s,
                               maildir + u"#2"_s};
    const QStringList actions = {u"skipped"_s, u"created"_s, u"created"_s, u"skipped"_s,
                                 u"skipped"_s};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(lines[i][u"file"].toString(), files[i]);
        QCOMPARE(lines[i][u"action"].toString(), actions[i]);
        QCOMPARE(lines[i][u"recognised"].toBool(), i == 1 || i == 2 || i == 3);
    }
    QCOMPARE(lines[1][u"sale"].toInt(), 4);
    QVERIFY(lines[4][u"message"].toString().contains(u"trop volumineux"_s));

    // A Maildir that does not exist fails the run with status 1 and is named on standard error.
    // The mbox is still read and its three messages are reported.
    run = tool({u"import"_s, u"--type"_s, u"Logiciel"_s, u"--maildir"_s,
                m_scratch->filePath(u"nothing"_s), u"--mbox"_s, mbox});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(m_scratch->filePath(u"nothing"_s)), qPrintable(run.err));
    QCOMPARE(parseLines(run.out).size(), 3); // the mbox is still read: its sales are stored already
    QCOMPARE(parseLines(run.out)[1][u"action"].toString(), u"skipped"_s);
}

// --inbox reads the inbox of the mail settings; an IMAP account whose password the keyring
// does not hold cannot be read by a script, and says so.
void TestKadrunTool::importReadsTheConfiguredInbox()
{
    makeDatabase();
    const QString mbox = m_scratch->filePath(u"Inbox"_s);
    writeFile(mbox, "From shop@example.com Mon Jan  1 10:00:00 2024\nFrom: "
                    "shop@example.com\nSubject: Order\n\n" +
                        readAll(fixture(u"notification-en.eml"_s)));
    // Settings are written where the tool reads them: XDG_CONFIG_HOME plus the program's folder
    // name.
    SettingsStore settings(m_config + u"/Kadrun"_s);
    MailSettings mail;
    mail.localMailbox = mbox;
    mail.save(settings);
    Run run = tool({u"import"_s, u"--type"_s, u"Logiciel"_s, u"--inbox"_s});
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QCOMPARE(run.status, 0);
    QList<QJsonObject> lines = parseLines(run.out);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0][u"file"].toString(), mbox + u"#1"_s);
    QCOMPARE(lines[0][u"action"].toString(), u"created"_s);

    // Switching the inbox to IMAP with no password held anywhere: the tool cannot ask for one, so
    // it fails and names the account as user@host.
    mail.inbox = MailSettings::Inbox::Imap;
    mail.imap.host = u"imap.example.org"_s;
    mail.imap.user = u"vendeur"_s;
    mail.save(settings);
    run = tool({u"import"_s, u"--type"_s, u"Logiciel"_s, u"--inbox"_s});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(u"vendeur@imap.example.org"_s), qPrintable(run.err));
}

// With the shop's domain set, each notification's signature is reported; one the shop did
// not sign is refused unless accepted, and never rewrites a stored sale.
void TestKadrunTool::importChecksTheShopSignature()
{
    makeDatabase();
    // The signer keeps its key in the dkim folder and publishes it for boutique.example before any
    // message is checked.
    DkimSigner signer(m_scratch->filePath(u"dkim"_s));
    signer.publish(u"boutique.example"_s);
    const QByteArray french = readAll(fixture(u"notification-fr.eml"_s));
    const QByteArray lyon =
        QByteArray(french).replace("VILLE               : Paris", "VILLE               : LYON");
    const auto file = [this](const QString &name, const QByteArray &bytes) {
        writeFile(m_scratch->filePath(name), bytes);
        return m_scratch->filePath(name);
    };
    // Five files built from the samples: the French mail signed; the English mail and a LYON
    // correction, both unsigned and from another address; the LYON correction signed; and the
    // English text saved without headers.
    const QString isSigned = file(u"signed.eml"_s, signer.sign(notificationMessage(french)));
    const QString forged =
        file(u"forged.eml"_s, notificationMessage(readAll(fixture(u"notification-en.eml"_s)),
                                                  "acheteur@exemple.fr"));
    const QString forgedUpdate =
        file(u"forged-lyon.eml"_s, notificationMessage(lyon, "acheteur@exemple.fr"));
    const QString signedUpdate = file(u"signed-lyon.eml"_s, signer.sign(notificationMessage(lyon)));
    const QString plain = file(u"saved.txt"_s, readAll(fixture(u"notification-en.eml"_s)));

    // Without a shop domain nothing is checked, as before.
    Run run = tool({u"import"_s, u"--type=Logiciel"_s, u"--on-duplicate=update"_s, forgedUpdate});
    QList<QJsonObject> lines = parseLines(run.out);
    QCOMPARE(lines[0][u"action"].toString(), u"created"_s);
    QVERIFY(lines[0][u"verified"].isNull());
    QCOMPARE(lines[0][u"from"].toString(), u"acheteur@exemple.fr"_s);
    // The number of this sale, which the signed correction must update at the end.
    const int sale = lines[0][u"sale"].toInt();

    SettingsStore settings(m_config + u"/Kadrun"_s);
    MailSettings mail;
    // From here on, the tool checks signatures against this domain and this key file.
    mail.shopDomain = u"boutique.example"_s;
    mail.dkimKeyFile = signer.keyFile();
    mail.save(settings);

    run = tool({u"import"_s, u"--type=Logiciel"_s, isSigned, forged, plain});
    QCOMPARE(run.status, 0);
    lines = parseLines(run.out);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0][u"action"].toString(), u"skipped"_s); // the same sale, stored above
    QCOMPARE(lines[0][u"verified"], QJsonValue(true));
    QCOMPARE(lines[0][u"reason"].toString(), u"signed"_s);
    QCOMPARE(lines[0][u"from"].toString(), u"ventes@boutique.example"_s);
    QCOMPARE(lines[1][u"action"].toString(), u"refused"_s);
    QCOMPARE(lines[1][u"verified"], QJsonValue(false));
    QCOMPARE(lines[1][u"reason"].toString(), u"no-signature"_s);
    QVERIFY(lines[1][u"message"].toString().contains(u"--accept-unverified"_s));
    QCOMPARE(lines[1][u"sale"], QJsonValue(QJsonValue::Null));
    // A saved text has no headers: nothing in it can be checked, so it is not verified.
    QCOMPARE(lines[2][u"action"].toString(), u"refused"_s);
    QCOMPARE(lines[2][u"verified"], QJsonValue(false));
    QCOMPARE(lines[2][u"reason"].toString(), u"no-headers"_s);
    QVERIFY(lines[2][u"from"].isNull());

    // Accepted, an unsigned notification is saved, but never updates a stored sale.
    run = tool({u"import"_s, u"--type=Logiciel"_s, u"--accept-unverified"_s, u"--on-duplicate"_s,
                u"update"_s, forged, forgedUpdate});
    QCOMPARE(run.status, 0);
    lines = parseLines(run.out);
    QCOMPARE(lines[0][u"action"].toString(), u"created"_s);
    QCOMPARE(lines[1][u"action"].toString(), u"skipped"_s);
    QCOMPARE(lines[1][u"verified"], QJsonValue(false));
    QVERIFY(!lines[1][u"message"].toString().isEmpty());

    // The shop's own signed correction does update it.
    run = tool({u"import"_s, u"--type=Logiciel"_s, u"--on-duplicate=update"_s, signedUpdate});
    lines = parseLines(run.out);
    QCOMPARE(lines[0][u"action"].toString(), u"updated"_s);
    // The signed correction updates the very sale number taken from the first run.
    QCOMPARE(lines[0][u"sale"].toInt(), sale);
    QCOMPARE(lines[0][u"verified"], QJsonValue(true));
}

void TestKadrunTool::exportCsvWritesEverySaleWithNames()
{
    makeDatabase();
    const Run run = tool({u"export-csv"_s});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    // The plain export goes to standard output, with no UTF-8 byte-order mark, commas as
    // separators, and CRLF after every row.
    QVERIFY(!run.out.startsWith("\xEF\xBB\xBF"));
    QVERIFY(run.out.endsWith("\r\n"));

    const QList<QStringList> rows = readCsv(QString::fromUtf8(run.out), u',');
    QCOMPARE(rows.size(), 4);
    // A header row plus one row per sale, every row with 45 fields. The columns follow the Sale
    // indices, so Sale::X indexes a parsed row directly.
    QCOMPARE(rows[0].size(), 45);
    QCOMPARE(rows[0].first(), u"NumVente"_s);
    QCOMPARE(rows[0][Sale::DesignationProduit], u"DesignationProduit"_s);
    QCOMPARE(rows[0].last(), u"Document"_s);
    for (const QStringList &row : rows)
        QCOMPARE(row.size(), 45);

    QCOMPARE(rows[1][Sale::NumVente], u"1"_s);
    QCOMPARE(rows[1][Sale::Nom], u"Dupont, \"le grand\""_s);
    QCOMPARE(rows[1][Sale::Adresse1], u"12 rue des Lilas\r\nB\u00E2timent C"_s);
    QCOMPARE(rows[1][Sale::Societe], u"Caf\u00E9; Th\u00E9"_s);
    // Product and type numbers are written out as their names.
    QCOMPARE(rows[1][Sale::DesignationProduit], u"Kadrun Pro"_s);
    QCOMPARE(rows[1][Sale::TypeProduit], u"Logiciel"_s);
    QCOMPARE(rows[2][Sale::Nom], u"Martin"_s);
    QCOMPARE(rows[2][Sale::Prenom], u"=HYPERLINK(\"http://example.org\")"_s); // plain CSV: exact
    // A product number that names no product is kept as stored.
    QCOMPARE(rows[3][Sale::DesignationProduit], u"99"_s);
}

void TestKadrunTool::exportCsvForFrenchSpreadsheetsReplacesTheFile()
{
    makeDatabase();
    const QString target = m_scratch->filePath(u"ventes.csv"_s);
    writeFile(target, "old export\r\n");
    // --excel-fr with a path writes the file instead of standard output, and replaces its old
    // contents.
    const Run run = tool({u"export-csv"_s, u"--excel-fr"_s, target});
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.isEmpty());

    const QByteArray bytes = readAll(target);
    // This export starts with the UTF-8 byte-order mark and uses semicolons; mid(3) skips the mark
    // before parsing.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBFNumVente;ReferenceVente;"));
    const QList<QStringList> rows = readCsv(QString::fromUtf8(bytes.mid(3)), u';');
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[1][Sale::Societe], u"Caf\u00E9; Th\u00E9"_s);
    QCOMPARE(rows[1][Sale::Nom], u"Dupont, \"le grand\""_s);
    // What a spreadsheet would run as a formula is kept as text; numbers stay numbers.
    QCOMPARE(rows[2][Sale::Prenom], u"'=HYPERLINK(\"http://example.org\")"_s);
    // A leading = or + gets a quote in front of it, while the negative amount is left as a number.
    QCOMPARE(rows[2][Sale::Telephone], u"'+33 1 23 45 67 89"_s);
    QCOMPARE(rows[2][Sale::NetARecevoir], u"-12.50"_s);
    // Only ventes.csv is left in the folder: no temporary or backup file remains beside it after
    // the export.
    QCOMPARE(QDir(m_scratch->path()).entryList({u"ventes.csv*"_s}), QStringList{u"ventes.csv"_s});

    // A failed export leaves the earlier file whole.
    QVERIFY(QFile::remove(SalesDatabase::fileIn(m_home)));
    QCOMPARE(tool({u"export-csv"_s, target}).status, 1);
    QCOMPARE(readAll(target), bytes);
}

// Written by another program: bytes that are not UTF-8, a missing value, and a field
// longer than the blocks the export writes in.
void TestKadrunTool::exportCsvCopesWithOddBytesAndLongFields()
{
    makeDatabase();
    {
        SalesDatabase database(m_home);
        // Writes straight into the base for sale 1: a Nom whose bytes are not valid UTF-8, a NULL
        // city, and an Adresse2 made of 150000 repetitions of the letter a followed by a quote
        // (300000 characters).
        execOn(database,
               "UPDATE Ventes SET Nom = CAST(X'4475C3FF' AS TEXT), Ville = NULL, "
               "Adresse2 = replace(hex(zeroblob(150000)), '00', 'a\"') WHERE NumVente = 1");
    }
    const Run run = tool({u"export-csv"_s});
    QCOMPARE(run.status, 0);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(run.out);
    QVERIFY2(!utf8.hasError(), "the export is UTF-8 whatever the base holds");
    const QList<QStringList> rows = readCsv(text, u',');
    QCOMPARE(rows.size(), 4);
    // The invalid bytes come out the way QString::fromUtf8 decodes them, and the NULL city comes
    // out as an empty field.
    QCOMPARE(rows[1][Sale::Nom], QString::fromUtf8("Du\xC3\xFF")); // as the program shows it
    QCOMPARE(rows[1][Sale::Ville], QString());
    QCOMPARE(rows[1][Sale::Adresse2], u"a\""_s.repeated(150000));
    QCOMPARE(rows[3][Sale::Nom], u"Durand"_s);
}

void TestKadrunTool::checkCountsAHealthyDatabase()
{
    makeDatabase();
    const Run run = tool({u"check"_s});
    QCOMPARE(run.status, 0);
    const QString out = QString::fromUtf8(run.out);
    // check prints one count per line under French labels: the three sales, one product and one
    // type made by makeDatabase.
    QVERIFY2(out.contains(u"Ventes : 3\n"_s), qPrintable(out));
    QVERIFY2(out.contains(u"Produits : 1\n"_s), qPrintable(out));
    QVERIFY2(out.contains(u"Types de produit : 1\n"_s), qPrintable(out));
}

void TestKadrunTool::checkRefusesBadDatabases_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("missing") << u"missing"_s;
    QTest::newRow("not a database") << u"garbage"_s;
    QTest::newRow("cut short") << u"truncated"_s;
    QTest::newRow("pages overwritten") << u"overwritten"_s;
    QTest::newRow("wrong password setting") << u"password"_s;
}

void TestKadrunTool::checkRefusesBadDatabases()
{
    QFETCH(QString, damage);
    const QString path = SalesDatabase::fileIn(m_home);
    if (damage != u"missing")
        makeDatabase();
    // Every kind of damage except missing starts from a good base, read back whole into memory.
    QByteArray bytes = damage == u"missing" ? QByteArray() : readAll(path);
    if (damage == u"garbage") {
        writeFile(path, "Ceci n'est pas une base de ventes.\n");
    } else if (damage == u"truncated") {
        // Keeps half the file plus 100 bytes.
        writeFile(path, bytes.left(bytes.size() / 2 + 100));
    } else if (damage == u"overwritten") {
        // Leaves the first 4096 bytes as they are, then XORs every seventh byte after them with
        // 0x5A.
        for (qsizetype i = 4096; i < bytes.size(); i += 7)
            bytes[i] = char(bytes[i] ^ 0x5A);
        writeFile(path, bytes);
    } else if (damage == u"password") {
        // The file itself is untouched; only the password in the settings changes.
        SettingsStore(m_config + u"/Kadrun"_s).storeText(Settings::DatabasePassword, u"autre"_s);
    }

    const Run run = tool({u"check"_s});
    QCOMPARE(run.status, 1);
    QVERIFY(run.out.isEmpty());
    // Every case fails with status 1, prints nothing on standard output, and names the base file;
    // the password case also says mot de passe.
    QVERIFY2(run.err.contains(u"Vente.ven"_s), qPrintable(run.err));
    if (damage == u"password")
        QVERIFY2(run.err.contains(u"mot de passe"_s), qPrintable(run.err));
}

// A base under a password of its own: the settings' does not open it, standard input does.
void TestKadrunTool::passwordFromStandardInput()
{
    {
        // A base under a password of its own, not the default one the settings give.
        SalesDatabase database(m_home, u"à moi seul"_s);
        QVERIFY(database.catalogue().addType(u"Logiciel"_s));
    }
    const Run refused = tool({u"check"_s});
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(u"celui des réglages ([Database] Password)"_s),
             qPrintable(refused.err));
    QVERIFY2(refused.err.contains(u"--password-stdin"_s), qPrintable(refused.err));

    // The password is read from the first line of standard input. The export run below shows that
    // input without a final newline is accepted as well.
    const Run opened = tool({u"check"_s, u"--password-stdin"_s}, "à moi seul\n");
    QVERIFY2(opened.status == 0, qPrintable(opened.err));
    QVERIFY(opened.out.contains("Types de produit : 1\n"));
    const Run exported = tool({u"export-csv"_s, u"--password-stdin"_s}, "à moi seul");
    QVERIFY2(exported.status == 0, qPrintable(exported.err));

    const Run wrong = tool({u"check"_s, u"--password-stdin"_s}, "faux\n");
    QCOMPARE(wrong.status, 1);
    QVERIFY2(wrong.err.contains(u"celui de l'entrée standard (--password-stdin)"_s),
             qPrintable(wrong.err));
    QVERIFY2(!wrong.err.contains(u"réglages"_s), qPrintable(wrong.err));
    // Empty standard input is a usage error (status 2), not a wrong password.
    QCOMPARE(tool({u"check"_s, u"--password-stdin"_s}, "").status, 2);

    // One line of at most 1 KiB: what follows it is not part of the password.
    const Run firstLine = tool({u"check"_s, u"--password-stdin"_s}, "à moi seul\r\nautre\n");
    QVERIFY2(firstLine.status == 0, qPrintable(firstLine.err));
    // 1024 bytes before the newline is the longest line accepted. A 1025-byte line, or 1 MiB with
    // no newline, is a usage error that names the limit.
    const Run longest =
        tool({u"check"_s, u"--password-stdin"_s}, QByteArray(1024, 'x').append('\n'));
    QCOMPARE(longest.status, 1); // read whole, and wrong
    for (const QByteArray &tooLong :
         {QByteArray(1025, 'x').append('\n'), QByteArray(1 << 20, 'x')}) {
        const Run refusedLine = tool({u"check"_s, u"--password-stdin"_s}, tooLong);
        QCOMPARE(refusedLine.status, 2);
        QVERIFY2(refusedLine.err.contains(u"au plus 1 024 octets"_s), qPrintable(refusedLine.err));
    }
}

// Run by CTest in a private D-Bus session with a keyring (KADRUN_EXPECT_KEYRING=1): the tool
// reads the password the program kept, or the one pending a change.
void TestKadrunTool::passwordFromTheKeyring()
{
    if (qEnvironmentVariableIntValue("KADRUN_EXPECT_KEYRING") != 1)
        QSKIP("run in a keyring session by tst_kadruntool_keyring");
    {
        SalesDatabase database(m_home, u"gardé"_s);
        QVERIFY(database.catalogue().addType(u"Logiciel"_s));
    }
    const QString path = SalesDatabase::fileIn(m_home);
    SecretStore keyring;
    // The keyring entry for this base's path holds the password, so check succeeds with no option
    // given.
    QVERIFY(DatabasePassword::keep(keyring, path, u"gardé"_s));
    const Run kept = tool({u"check"_s});
    QVERIFY2(kept.status == 0, qPrintable(kept.err));

    // The program stopped in the middle of a change: the file has the pending password.
    {
        SalesDatabase database(m_home, u"gardé"_s);
        // The file is rekeyed to the new password and the keyring then marks that password
        // pending; the tool tries the pending one as well.
        QVERIFY(database.files().changePassword(u"en attente"_s));
    }
    QVERIFY(DatabasePassword::beginChange(keyring, path, u"en attente"_s));
    const Run pending = tool({u"check"_s});
    QVERIFY2(pending.status == 0, qPrintable(pending.err));

    // Abandoning the change drops the pending password while the file still uses it, so nothing
    // the tool tries opens the base, and the message lists the sources it tried.
    DatabasePassword::abandonChange(keyring, path);
    const Run none = tool({u"check"_s});
    QCOMPARE(none.status, 1);
    QVERIFY2(none.err.contains(u"celui du trousseau de clés, celui des réglages"_s),
             qPrintable(none.err));
    // Removes the kept entry, so later runs in the same session start without it.
    keyring.remove(DatabasePassword::keyFor(path));
}

// A running import and the program's own saves, "OPEN" and "NEW" on one base: every sale a
// side says it saved is in the base or in a safety copy taken before it was replaced or
// emptied, and no sale is there that its side did not report.
// The base refuses every sale once the run has begun (a trigger stands in for a failing disk):
// the run stops at the first refusal, names the message that was not saved, and reads no
// further; what was reported saved is there.
void TestKadrunTool::importStopsWhenTheBaseFailsMidRun()
{
    makeDatabase();
    const QByteArray french = readAll(fixture(u"notification-fr.eml"_s));
    // The run saves the first message, then waits at the gate (a pipe) until the test has
    // made the base refuse.
    const QString gate = m_scratch->filePath(u"gate.eml"_s);
    // A named pipe: the tool blocks on it until the test writes, which holds the run at its second
    // file.
    QVERIFY(::mkfifo(QFile::encodeName(gate).constData(), 0600) == 0);
    const QStringList files = {fixture(u"notification-fr.eml"_s), gate,
                               fixture(u"notification-en.eml"_s)};
    QProcess import;
    startTool(import, QStringList{u"import"_s, u"--type"_s, u"Logiciel"_s} + files);
    QVERIFY(import.waitForStarted());
    // Blocks until the first JSON line arrives; after that, the tool is held at the pipe.
    QVERIFY(import.waitForReadyRead(60000)); // the first sale is saved
    int code = 0;
    QString detail;
    const auto connection = SqlConnection::open(
        SalesDatabase::fileIn(m_home), SalesDatabase::defaultPassword(), false, code, detail);
    QVERIFY(connection);
    // From now on, every insert into Ventes aborts with the text disque plein.
    QCOMPARE(connection->exec("CREATE TRIGGER NoSale BEFORE INSERT ON Ventes "
                              "BEGIN SELECT RAISE(ABORT, 'disque plein'); END;"),
             0);
    // Opening for writing blocks until the tool has the pipe open for reading. The mail written
    // there has another reference and time, so it would be a new sale.
    const int pipe = ::open(QFile::encodeName(gate).constData(), O_WRONLY);
    QVERIFY(pipe >= 0);
    const QByteArray other =
        QByteArray(french).replace("2024031512345", "IMPORT-GATE").replace("14:32:07", "15:00:00");
    QCOMPARE(::write(pipe, other.constData(), size_t(other.size())), other.size());
    ::close(pipe);
    QVERIFY(import.waitForFinished(60000));
    QCOMPARE(import.exitCode(), 1);
    const QString errors = QString::fromUtf8(import.readAllStandardError());
    QVERIFY2(errors.contains(gate + u" n'a pas été enregistré"_s), qPrintable(errors));
    QVERIFY2(errors.contains(u"disque plein"_s), qPrintable(errors));
    const QList<QJsonObject> lines = parseLines(import.readAllStandardOutput());
    QCOMPARE(lines.size(), 1); // the message after the refused one is not read
    QCOMPARE(lines[0][u"action"].toString(), u"created"_s);
    QCOMPARE(connection->exec("DROP TRIGGER NoSale"), 0); // the disk mended
    SalesDatabase database(m_home);
    // The first sale is still in the base once the trigger is gone.
    QVERIFY(database.sales().readSale(lines[0][u"sale"].toInteger()).value.has_value());
}

void TestKadrunTool::importBesideOpenAndNew()
{
    makeDatabase();
    const QByteArray french = readAll(fixture(u"notification-fr.eml"_s));
    QStringList files;
    // 120 copies of the French notification, each with its own reference from IMPORT-1000 upward
    // and its own minute, so that each one is a new sale.
    for (int i = 0; i < 120; ++i) {
        const QString file = m_scratch->filePath(u"n%1.eml"_s.arg(i));
        writeFile(
            file,
            QByteArray(french)
                .replace("2024031512345", QByteArray("IMPORT-" + QByteArray::number(1000 + i)))
                .replace("14:32:07",
                         QStringLiteral("14:%1:00").arg(i, 2, 10, QChar(u'0')).toLatin1()));
        files << file;
    }
    // The gate: half-way, the import waits for a notification written into a pipe, which
    // the test writes once its own commands have run beside the import.
    const QString gate = m_scratch->filePath(u"gate.eml"_s);
    QVERIFY(::mkfifo(QFile::encodeName(gate).constData(), 0600) == 0);
    QStringList references; // of each file, in order
    for (int i = 0; i < files.size(); ++i)
        references << u"IMPORT-%1"_s.arg(1000 + i);
    // references is changed before files grows, so both lists get the gate at index 60 and
    // references[i] stays the reference of files[i].
    references.insert(files.size() / 2, u"IMPORT-GATE"_s);
    files.insert(files.size() / 2, gate);
    // A second base of three sales with AUTRE references; each replace copies from it.
    const QString other = m_scratch->filePath(u"autre.ven"_s);
    {
        SalesDatabase base(other);
        QList<Sale> sales(3);
        for (int i = 0; i < 3; ++i)
            sales[i][Sale::ReferenceVente] = u"AUTRE-%1"_s.arg(i);
        QVERIFY(base.sales().addSales(sales));
    }

    QProcess import;
    startTool(import, QStringList{u"import"_s, u"--type"_s, u"Logiciel"_s} + files);
    QVERIFY(import.waitForStarted());
    // The import has opened the base and saved its first sale: the rest runs beside ours.
    QVERIFY(import.waitForReadyRead(60000));

    SalesDatabase database(m_home);
    // Waits up to 20 seconds for the base while the import holds it, instead of failing at once.
    database.setBusyTimeout(20000);
    SafetyCopies safety(m_home);
    QStringList ownSaved;
    int operations = 0;
    bool gateOpened = false;
    QStringList refusals;
    // Each round adds one sale of our own. In the first ten rounds it also alternates between
    // replacing the base from the other file (odd) and emptying its sales in a transaction (even).
    // Each round then waits 20 ms for the import to end.
    for (int round = 0; import.state() != QProcess::NotRunning; ++round) {
        Sale sale;
        sale[Sale::ReferenceVente] = u"PROPRE-%1"_s.arg(round);
        sale[Sale::DateAchat] = u"20240315"_s;
        if (database.sales().addSale(sale))
            ownSaved << sale[Sale::ReferenceVente];
        // Fewer than eleven safety copies: none is pruned, so every one can be read back.
        if (operations < 10) {
            ++operations;
            const auto writeSafetyCopy = [&] {
                return safety.write(database, QDateTime::currentDateTime()).status;
            };
            // Both paths take a safety copy first, so what the base held before it was replaced or
            // emptied can be read back afterwards.
            const DbStatus done = operations % 2 == 1
                                      ? database.files().replaceFrom(other, writeSafetyCopy)
                                      : database.inTransaction([&] {
                                            if (const DbStatus copied = writeSafetyCopy(); !copied)
                                                return copied;
                                            return database.sales().emptySales();
                                        });
            if (!done)
                refusals << done.message.defaultText();
        }
        // Opened without waiting: it opens once the import is there to read it.
        if (operations >= 4 && !gateOpened) {
            // A non-blocking write-only open of a FIFO fails while no reader has it open, so the
            // gate is retried each round until the import reaches it. The gate mail keeps the
            // original time.
            const int pipe = ::open(QFile::encodeName(gate).constData(), O_WRONLY | O_NONBLOCK);
            if (pipe >= 0) {
                const QByteArray last = QByteArray(french).replace("2024031512345", "IMPORT-GATE");
                QCOMPARE(::write(pipe, last.constData(), size_t(last.size())), last.size());
                ::close(pipe);
                gateOpened = true;
            }
        }
        import.waitForFinished(20);
    }
    const QString importErrors = QString::fromUtf8(import.readAllStandardError());
    QCOMPARE(import.exitStatus(), QProcess::NormalExit);
    // If gateOpened is false, the import ended without reading the gate, so the program's commands
    // never ran beside it.
    QVERIFY2(gateOpened, qPrintable(u"the import ended before the program's commands ran "
                                    u"beside it: "_s +
                                    importErrors));
    QVERIFY2(import.exitCode() == 0, qPrintable(importErrors));
    QVERIFY2(refusals.isEmpty(), qPrintable(refusals.join(u'\n')));
    database.close();

    // Every sale of every state the base went through: (reference, number).
    QSet<std::pair<QString, QString>> stored;
    QStringList bases = safety.copies();
    // There must be one copy for each operation; a missing copy would hide a state the sales went
    // through.
    QCOMPARE(bases.size(), operations);
    bases << SalesDatabase::fileIn(m_home);
    for (const QString &path : std::as_const(bases)) {
        // Each copy and the live base are opened with Missing::Fail.
        SalesDatabase base(path, SalesDatabase::defaultPassword(), SalesDatabase::Missing::Fail);
        // The import writes the reference in proper case.
        QVERIFY(base.sales().readAllSales([&](Sale &&sale) {
            // Collects (reference, number) pairs from every state. References are trimmed and
            // upper-cased because the import stores them in proper case.
            stored.insert({sale[Sale::ReferenceVente].trimmed().toUpper(), sale[Sale::NumVente]});
        }));
    }
    QSet<QString> storedReferences;
    for (const auto &[reference, number] : std::as_const(stored))
        storedReferences.insert(reference);

    QSet<QString> reported;
    const QList<QJsonObject> lines = parseLines(import.readAllStandardOutput());
    // Every file, the gate included, is reported created, and its reference is found with the
    // reported number in some state of the base.
    QCOMPARE(lines.size(), files.size());
    for (int i = 0; i < files.size(); ++i) {
        QCOMPARE(lines[i][u"action"].toString(), u"created"_s);
        const QString &reference = references[i];
        const QString number = QString::number(lines[i][u"sale"].toInteger());
        QVERIFY2(stored.contains({reference, number}),
                 qPrintable(reference + u" reported as sale "_s + number + u", found nowhere"_s));
        reported.insert(reference);
    }
    // Each sale of our own that was saved is found somewhere, and any IMPORT- or PROPRE- reference
    // found was reported by its side. AUTRE references come from the replacements and are not
    // checked.
    for (const QString &reference : std::as_const(ownSaved))
        QVERIFY2(storedReferences.contains(reference), qPrintable(reference));
    for (const QString &reference : std::as_const(storedReferences)) {
        if (reference.startsWith(u"IMPORT-"_s))
            QVERIFY2(reported.contains(reference), qPrintable(reference + u" not reported"_s));
        if (reference.startsWith(u"PROPRE-"_s))
            QVERIFY2(ownSaved.contains(reference), qPrintable(reference + u" not reported"_s));
    }
}

// A test main without widgets, running on a QCoreApplication.
QTEST_GUILESS_MAIN(TestKadrunTool)
#include "tst_kadruntool.moc"
