/*
 * Checks a settings store that keeps its values in an ini file inside the folder it is given, each
 * test working in a fresh temporary folder. Durability is shown by building a second store on the
 * same folder and reading through it, and fileBytes lets contents be compared byte for byte. The
 * two helpers hold the typed rules: roundTrip takes text as found in a file, reads it as a typed
 * value and writes it back unchanged, while malformed checks that unrecognised text gives the
 * key's default and is left in place. Damaged files, a folder in the file's place and write
 * failures must all leave defaults readable.
 */
#include "AppContext.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void readWriteRemovePerApplication();
    void textsComeBackAsWritten_data();
    void textsComeBackAsWritten();
    void storedBooleans_data();
    void storedBooleans();
    void damagedFileGivesDefaults_data();
    void damagedFileGivesDefaults();
    void writeFailureIsToldOnce();
    void typedValuesKeepTheFileByteForByte();
    void malformedValuesReadAsTheDefault();
};

namespace {
// Reads the ini file the stores write in the folder; a missing or unreadable file gives an empty
// array, which then fails roundTrip's check for the key's name.
QByteArray fileBytes(const QString &folder)
{
    QFile file(folder + u"/Ostrel Ventes.ini"_s);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text as another version left it; read as a value by a new store and written back:
// the file comes out byte for byte the same, and the value is the expected one.
template <typename T>
void roundTrip(const char *row, const SettingKey<T> &key, const QString &text, const T &expected)
{
    QTemporaryDir dir;
    // A temporary store writes the raw text and is gone before the next line, so everything after
    // reads the file from disk.
    SettingsStore(dir.path()).storeText(key, text);
    const QByteArray before = fileBytes(dir.path());
    QVERIFY2(before.contains(key.key), row);

    SettingsStore store(dir.path());
    const T value = store.get(key);
    QVERIFY2(value == expected, row);
    // Writing the value just read must not re-spell it: text "True" read as true has to be stored
    // again as "True", or the byte comparison fails.
    store.set(key, value);
    QVERIFY2(fileBytes(dir.path()) == before, row);
    // format must give back the exact text, for instance Twips(1234.5) as "1234.5" and Colour() as
    // an empty string.
    QCOMPARE(key.format(expected), text);
}

// A text this version does not recognise reads as the key's default, and stays in the
// file as it was.
template <typename T> void malformed(const char *row, const SettingKey<T> &key, const QString &text)
{
    QTemporaryDir dir;
    SettingsStore store(dir.path());
    store.storeText(key, text);
    // The same store reads and keeps the text, so reading a bad value must not replace it with the
    // default in the file.
    QVERIFY2(store.get(key) == key.defaultValue, row);
    QVERIFY2(store.storedText(key) == text, row);
}
} // namespace

void TestSettings::readWriteRemovePerApplication()
{
    QTemporaryDir dir;
    {
        // The braces end this store before the second one opens the same folder.
        SettingsStore store(dir.path());
        // On an empty folder each key read here gives its default; WindowWidth is an optional
        // number, hence value_or.
        QCOMPARE(store.storedText(Settings::Month), u"12"_s);
        QCOMPARE(store.read(ApplicationTitle, u"Tris"_s, u"Tri"_s, u"TRI:6"_s), u"TRI:6"_s);
        QCOMPARE(store.get(Settings::WindowWidth).value_or(0), 12000.0);

        store.storeText(Settings::Month, u"3"_s);
        store.write(RunningMarkerApplication, u"Param"_s, u"ok"_s, u"ok"_s);
    }
    // A new store sees what the last one wrote: values reach the disk at once.
    SettingsStore store(dir.path());
    QCOMPARE(store.storedText(Settings::Month), u"3"_s);
    QVERIFY(store.contains(RunningMarkerApplication, u"Param"_s, u"ok"_s));

    // Deleting one application name leaves the other alone.
    store.remove(RunningMarkerApplication);
    QVERIFY(!store.contains(RunningMarkerApplication, u"Param"_s, u"ok"_s));
    // A store built afresh reads the file, so this shows the removal did not take Month with it on
    // disk.
    QCOMPARE(SettingsStore(dir.path()).storedText(Settings::Month), u"3"_s);

    // A stored value that is not a number reads as the key's default.
    store.storeText(Settings::WindowWidth, u"wide"_s);
    QCOMPARE(store.get(Settings::WindowWidth).value_or(0), 12000.0);
}

void TestSettings::textsComeBackAsWritten_data()
{
    // Each text is something an ini reader could take for more than a string: a comma list, blanks
    // at the ends, section, assignment, comment and escape characters, a variant prefix, a boolean
    // word, or nothing.
    QTest::addColumn<QString>("text");
    QTest::newRow("list-like") << u"Dupont, Jean"_s;
    QTest::newRow("blanks kept") << u"  Ostrel Ventes "_s;
    QTest::newRow("command key") << u"FORECOLOUR:&H3399"_s;
    QTest::newRow("accents") << u"Mord\u00e9quintal"_s;
    QTest::newRow("ini syntax") << u"[x]=;#\"\\"_s;
    QTest::newRow("variant prefix") << u"@Variant(abc)"_s;
    QTest::newRow("boolean text") << u"true"_s;
    QTest::newRow("empty") << QString();
}

// Whatever a window stores must read back as the same text, not as what the file format
// could take it for.
void TestSettings::textsComeBackAsWritten()
{
    QFETCH(QString, text);
    QTemporaryDir dir;
    SettingsStore(dir.path()).setValue(u"Licence"_s, u"Programme"_s, text);
    // The default "absent" tells an empty stored text apart from a missing one: the empty row must
    // come back empty.
    const QString back = SettingsStore(dir.path()).value(u"Licence"_s, u"Programme"_s, u"absent"_s);
    QCOMPARE(back, text);
}

void TestSettings::storedBooleans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("value");
    // Accepted spellings of true are "True", "true", "-1" and "1"; "False", "0", empty and any
    // other text read as false.
    QTest::newRow("True") << u"True"_s << true;
    QTest::newRow("true") << u"true"_s << true;
    QTest::newRow("-1") << u"-1"_s << true;
    QTest::newRow("1") << u"1"_s << true;
    QTest::newRow("False") << u"False"_s << false;
    QTest::newRow("0") << u"0"_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("garbage") << u"maybe"_s << false;
}

void TestSettings::storedBooleans()
{
    QFETCH(QString, text);
    QFETCH(bool, value);
    QCOMPARE(SettingsStore::toBool(text), value);
    // Whatever spelling fromBool picks, it must read back as the same value.
    QCOMPARE(SettingsStore::toBool(SettingsStore::fromBool(value)), value);
}

void TestSettings::damagedFileGivesDefaults_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("directory");
    QByteArray noise;
    // A fixed formula gives the same 4096 bytes on every run, so a failure can be repeated.
    for (int i = 0; i < 4096; ++i)
        noise.append(char((i * 7919) % 256));
    QTest::newRow("random bytes") << noise << false;
    // Appending the NUL as a char keeps it in the array, where inside the string literal it would
    // end the text.
    QTest::newRow("broken section")
        << (QByteArray("[Mensuel\nMois=") + '\0' + "\xff\n[[[\n") << false;
    QTest::newRow("directory instead of file") << QByteArray() << true;
}

// A settings file that cannot be written (here a folder stands in its place, which stops
// root as well) is told once, whatever the number of changes.
void TestSettings::writeFailureIsToldOnce()
{
    QTemporaryDir dir;
    // mkpath makes a folder under the name the ini file would take, so every write to the file
    // fails.
    QVERIFY(QDir(dir.path()).mkpath(ApplicationTitle.trimmed() + u".ini"_s));
    SettingsStore store(dir.path());
    QStringList told;
    // The handler collects the French text of each report; three writes follow, two by storeText
    // and one by write.
    store.onWriteFailure([&told](const PhraseText &message) { told << message.french(); });
    store.storeText(Settings::Month, u"3"_s);
    store.storeText(Settings::Month, u"4"_s);
    store.write(RunningMarkerApplication, u"Param"_s, u"ok"_s, u"ok"_s);
    QCOMPARE(told.size(), 1);
    // The single report has to name the folder holding the file.
    QVERIFY2(told[0].contains(dir.path()), qPrintable(told[0]));
}

void TestSettings::damagedFileGivesDefaults()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, directory);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Ostrel Ventes.ini"_s);
    if (directory) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The damaged file is opened as is; each key read here must give its default.
    SettingsStore store(dir.path());
    QCOMPARE(store.storedText(Settings::Style), u"STYLE:Office2003"_s);
    QCOMPARE(store.get(Settings::WindowState), 2);
    QCOMPARE(store.get(Settings::ToolbarShown), true);
    // Writing into it neither crashes nor spoils the other defaults.
    store.storeText(Settings::Month, u"4"_s);
    // After a write and a removal of ApplicationTitle, SortKey must still read as its default
    // "TRI:6".
    store.remove(ApplicationTitle);
    QCOMPARE(store.storedText(Settings::SortKey), u"TRI:6"_s);
}

void TestSettings::typedValuesKeepTheFileByteForByte()
{
    using Twips = std::optional<double>;
    using Colour = std::optional<quint32>;
    roundTrip("bool true", Settings::ToolbarShown, u"True"_s, true);
    roundTrip("bool false", Settings::FontBold, u"False"_s, false);
    roundTrip("flag on", Settings::CustomersNP, u"1"_s, true);
    roundTrip("flag off", Settings::CustomersNP, u"0"_s, false);
    roundTrip("int", Settings::Month, u"3"_s, 3);
    // The text 5 reads as 5 and is written back as is: a value outside the key's range is not
    // clamped.
    roundTrip("int outside its range", Settings::ChannelFilter, u"5"_s, 5);
    roundTrip("text with a comma", Settings::LicenceProgram, u"C:\\Licence, v2.exe"_s,
              u"C:\\Licence, v2.exe"_s);
    roundTrip("text with accents", Settings::DatabasePassword, u"Mord\u00e9quintal"_s,
              u"Mord\u00e9quintal"_s);
    roundTrip("twips whole", Settings::WindowWidth, u"12000"_s, Twips(12000));
    roundTrip("twips fraction", Settings::ChartLeft, u"1234.5"_s, Twips(1234.5));
    roundTrip("style", Settings::Style, u"STYLE:Money"_s, WindowStyle::Money);
    roundTrip("style XP", Settings::Style, u"STYLE:OfficeXP"_s, WindowStyle::OfficeXP);
    roundTrip("sort key", Settings::SortKey, u"TRI:3"_s, 3);
    roundTrip("ribbon size", Settings::RibbonSize, u"TAILLE:2"_s, 2);
    roundTrip("language", Settings::Language, u"VERSION:1"_s, 1);
    roundTrip("palette colour", Settings::ColourChoice, u"FORECOLOUR:&H8080"_s,
              u"FORECOLOUR:&H8080"_s);
    roundTrip("custom colour key", Settings::Colour, u"FORECOLOUR:CUSTOM"_s,
              u"FORECOLOUR:CUSTOM"_s);
    roundTrip("custom colour", Settings::CustomColour, u"&H3399"_s, Colour(0x3399));
    // An empty text reads as no custom colour and formats back as empty.
    roundTrip("no custom colour", Settings::CustomColour, QString(), Colour());
    roundTrip("year", Settings::YearText, u"2024"_s, 2024);
    // The two caption layouts map "VF" to 0 and "EN" to 1.
    roundTrip("caption layout French", Settings::CaptionLayout, u"VF"_s, 0);
    roundTrip("caption layout English", Settings::CaptionLayout, u"EN"_s, 1);
}

void TestSettings::malformedValuesReadAsTheDefault()
{
    malformed("bool", Settings::StatusbarShown, u"maybe"_s);
    malformed("flag", Settings::CustomersNP, u"oui"_s);
    malformed("int", Settings::WindowState, u"abc"_s);
    malformed("twips", Settings::WindowHeight, u"wide"_s);
    // Text that looks like a number can still be rejected: "1e300" is far beyond any screen and
    // reads as the default.
    malformed("twips beyond any screen", Settings::WindowLeft, u"1e300"_s);
    malformed("unknown style", Settings::Style, u"STYLE:Aqua"_s);
    // Prefixed keys reject text of another prefix, such as "SUPPR" for a style or "TAILLE:1" for a
    // sort key.
    malformed("style of another family", Settings::Style, u"SUPPR"_s);
    malformed("sort key without a number", Settings::SortKey, u"TRI:x"_s);
    malformed("sort key of another family", Settings::SortKey, u"TAILLE:1"_s);
    // "TAILLE:9" has the right prefix but a size the key does not accept.
    malformed("ribbon size", Settings::RibbonSize, u"TAILLE:9"_s);
    malformed("language", Settings::Language, u"VERSION:TOOLS"_s);
    malformed("colour key", Settings::ColourChoice, u"FORECOLOUR:violet"_s);
    malformed("colour key of another family", Settings::ColourChoice, u"TRI:3"_s);
    malformed("custom colour", Settings::CustomColour, u"&Hxyz"_s);
    // A year of five digits is rejected, where "2024" reads as 2024.
    malformed("year", Settings::YearText, u"20245"_s);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
