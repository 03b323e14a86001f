#include "AppContext.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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
        QCOMPARE(store.value(Settings::Month), QStringLiteral("12"));
        QCOMPARE(store.read(ApplicationTitle, QStringLiteral("Tris"), QStringLiteral("Tri"),
                            QStringLiteral("TRI:6")),
                 QStringLiteral("TRI:6"));
        QCOMPARE(store.intValue(Settings::WindowWidth), 12000);

        store.setValue(Settings::Month, QStringLiteral("3"));
        store.write(RunningMarkerApplication, QStringLiteral("Param"), QStringLiteral("ok"),
                    QStringLiteral("ok"));
    }
    // A new store sees what the last one wrote: values reach the disk at once.
    SettingsStore store(dir.path());
    QCOMPARE(store.value(Settings::Month), QStringLiteral("3"));
    QVERIFY(store.contains(RunningMarkerApplication, QStringLiteral("Param"), QStringLiteral("ok")));

    // Deleting one application name leaves the other alone.
    store.remove(RunningMarkerApplication);
    QVERIFY(!store.contains(RunningMarkerApplication, QStringLiteral("Param"), QStringLiteral("ok")));
    QCOMPARE(SettingsStore(dir.path()).value(Settings::Month), QStringLiteral("3"));

    // A stored value that is not a number reads as the key's default.
    store.setValue(Settings::WindowWidth, QStringLiteral("wide"));
    QCOMPARE(store.intValue(Settings::WindowWidth), 12000);
}

void TestSettings::textsComeBackAsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("list-like") << QStringLiteral("Dupont, Jean");
    QTest::newRow("blanks kept") << QStringLiteral("  Ostrel Ventes ");
    QTest::newRow("command key") << QStringLiteral("FORECOLOUR:&H3399");
    QTest::newRow("accents") << QStringLiteral("Mord\u00e9quintal");
    QTest::newRow("ini syntax") << QStringLiteral("[x]=;#\"\\");
    QTest::newRow("variant prefix") << QStringLiteral("@Variant(abc)");
    QTest::newRow("boolean text") << QStringLiteral("true");
    QTest::newRow("empty") << QString();
}

// Whatever a window stores must read back as the same text, not as what the file format
// could take it for.
void TestSettings::textsComeBackAsWritten()
{
    QFETCH(QString, text);
    QTemporaryDir dir;
    SettingsStore(dir.path()).setValue(QStringLiteral("Licence"), QStringLiteral("Programme"), text);
    const QString back = SettingsStore(dir.path()).value(QStringLiteral("Licence"),
                                                         QStringLiteral("Programme"),
                                                         QStringLiteral("absent"));
    QCOMPARE(back, text);
}

void TestSettings::storedBooleans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("value");
    QTest::newRow("True") << QStringLiteral("True") << true;
    QTest::newRow("true") << QStringLiteral("true") << true;
    QTest::newRow("-1") << QStringLiteral("-1") << true;
    QTest::newRow("1") << QStringLiteral("1") << true;
    QTest::newRow("False") << QStringLiteral("False") << false;
    QTest::newRow("0") << QStringLiteral("0") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("garbage") << QStringLiteral("maybe") << false;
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
    QTest::newRow("broken section") << (QByteArray("[Mensuel\nMois=") + '\0' + "\xff\n[[[\n") << false;
    QTest::newRow("directory instead of file") << QByteArray() << true;
}

// A settings file that cannot be written (here a folder stands in its place, which stops
// root as well) is told once, whatever the number of changes.
void TestSettings::writeFailureIsToldOnce()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(ApplicationTitle.trimmed() + QStringLiteral(".ini")));
    SettingsStore store(dir.path());
    QStringList told;
    store.onWriteFailure([&told](const QString &message) { told << message; });
    store.setValue(Settings::Month, QStringLiteral("3"));
    store.setValue(Settings::Month, QStringLiteral("4"));
    store.write(RunningMarkerApplication, QStringLiteral("Param"), QStringLiteral("ok"), QStringLiteral("ok"));
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(dir.path()), qPrintable(told[0]));
}

void TestSettings::damagedFileGivesDefaults()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, directory);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Ostrel Ventes.ini"));
    if (directory) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    SettingsStore store(dir.path());
    QCOMPARE(store.value(Settings::Style), QStringLiteral("STYLE:Office2003"));
    QCOMPARE(store.intValue(Settings::WindowState), 2);
    QCOMPARE(store.boolValue(Settings::ToolbarShown), true);
    // Writing into it neither crashes nor spoils the other defaults.
    store.setValue(Settings::Month, QStringLiteral("4"));
    store.remove(ApplicationTitle);
    QCOMPARE(store.value(Settings::SortKey), QStringLiteral("TRI:6"));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
