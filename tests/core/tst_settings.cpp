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
};

void TestSettings::readWriteRemovePerApplication()
{
    QTemporaryDir dir;
    {
        SettingsStore store(dir.path());
        QCOMPARE(store.value(Settings::Month), u"12"_s);
        QCOMPARE(store.read(ApplicationTitle, u"Tris"_s, u"Tri"_s, u"TRI:6"_s), u"TRI:6"_s);
        QCOMPARE(store.intValue(Settings::WindowWidth), 12000);

        store.setValue(Settings::Month, u"3"_s);
        store.write(RunningMarkerApplication, u"Param"_s, u"ok"_s, u"ok"_s);
    }
    // A new store sees what the last one wrote: values reach the disk at once.
    SettingsStore store(dir.path());
    QCOMPARE(store.value(Settings::Month), u"3"_s);
    QVERIFY(store.contains(RunningMarkerApplication, u"Param"_s, u"ok"_s));

    // Deleting one application name leaves the other alone.
    store.remove(RunningMarkerApplication);
    QVERIFY(!store.contains(RunningMarkerApplication, u"Param"_s, u"ok"_s));
    QCOMPARE(SettingsStore(dir.path()).value(Settings::Month), u"3"_s);

    // A stored value that is not a number reads as the key's default.
    store.setValue(Settings::WindowWidth, u"wide"_s);
    QCOMPARE(store.intValue(Settings::WindowWidth), 12000);
}

void TestSettings::textsComeBackAsWritten_data()
{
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
    const QString back = SettingsStore(dir.path()).value(u"Licence"_s, u"Programme"_s, u"absent"_s);
    QCOMPARE(back, text);
}

void TestSettings::storedBooleans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("value");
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
    QCOMPARE(SettingsStore::toBool(SettingsStore::fromBool(value)), value);
}

void TestSettings::damagedFileGivesDefaults_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("directory");
    QByteArray noise;
    for (int i = 0; i < 4096; ++i)
        noise.append(char((i * 7919) % 256));
    QTest::newRow("random bytes") << noise << false;
    QTest::newRow("broken section")
        << (QByteArray("[Mensuel\nMois=") + '\0' + "\xff\n[[[\n") << false;
    QTest::newRow("directory instead of file") << QByteArray() << true;
}

// A settings file that cannot be written (here a folder stands in its place, which stops
// root as well) is told once, whatever the number of changes.
void TestSettings::writeFailureIsToldOnce()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(ApplicationTitle.trimmed() + u".ini"_s));
    SettingsStore store(dir.path());
    QStringList told;
    store.onWriteFailure([&told](const PhraseText &message) { told << message.french(); });
    store.setValue(Settings::Month, u"3"_s);
    store.setValue(Settings::Month, u"4"_s);
    store.write(RunningMarkerApplication, u"Param"_s, u"ok"_s, u"ok"_s);
    QCOMPARE(told.size(), 1);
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

    SettingsStore store(dir.path());
    QCOMPARE(store.value(Settings::Style), u"STYLE:Office2003"_s);
    QCOMPARE(store.intValue(Settings::WindowState), 2);
    QCOMPARE(store.boolValue(Settings::ToolbarShown), true);
    // Writing into it neither crashes nor spoils the other defaults.
    store.setValue(Settings::Month, u"4"_s);
    store.remove(ApplicationTitle);
    QCOMPARE(store.value(Settings::SortKey), u"TRI:6"_s);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
