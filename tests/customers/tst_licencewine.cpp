// The licence generator as a Windows program run through wine: a probe built with MinGW-w64
// writes the command line it received, which must be the parameter string exactly.

#include "CustomersFixture.h"
#include "DesktopInteraction.h"

#include "FrmLicence.h"
#include "LicenceLaunch.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

class TestLicenceWine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void commandLineIsTheParameterString_data();
    void commandLineIsTheParameterString();
    void lineThatCmdWouldSplitComesAsOneArgument_data();
    void lineThatCmdWouldSplitComesAsOneArgument();

private:
    // What the probe received: its command line after its own name, then the arguments
    // that CommandLineToArgvW reads from it.
    struct Received
    {
        QString line;
        QStringList arguments;
    };
    Received run(const QString &program, const QStringList &arguments,
                 const QStringList &environment);
    QString copyProbe(const QString &folder);

    QString m_folder; // the probe, its wine prefix: kept between runs of the test
    QString m_built;  // the probe as built
    QString m_probe;  // the copy that runs now, which writes beside itself
    QString m_wine;
};

static QString runToEnd(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return program + u" failed: "_s + QString::fromLocal8Bit(process.readAll()) +
               process.errorString();
    return {};
}

void TestLicenceWine::initTestCase()
{
    m_wine = QStandardPaths::findExecutable(u"wine"_s);
    QVERIFY2(!m_wine.isEmpty(), "wine is not installed (packages wine and wine64)");
    const QString compiler = QStandardPaths::findExecutable(u"x86_64-w64-mingw32-gcc"_s);
    QVERIFY2(!compiler.isEmpty(), "no MinGW-w64 compiler (package gcc-mingw-w64-x86-64)");

    m_folder = QDir::cleanPath(scratchHome() + u"/../wine"_s);
    QVERIFY(QDir().mkpath(m_folder));
    m_built = m_probe = m_folder + u"/probe.exe"_s;
    const QString why =
        runToEnd(compiler, {u"-municode"_s, u"-O2"_s, qEnvironmentVariable("KADRUN_WINDOWS_PROBE"),
                            u"-o"_s, m_built, u"-lshell32"_s});
    QVERIFY2(why.isEmpty(), qPrintable(why));

    // The test's own prefix, made by the first run (several seconds), without the menus,
    // .NET and the web engine that a new prefix would otherwise offer to install.
    qputenv("WINEPREFIX", QFile::encodeName(m_folder + u"/prefix"_s));
    qputenv("WINEDEBUG", "-all");
    qputenv("WINEDLLOVERRIDES", "winemenubuilder.exe,mscoree,mshtml=d");
    const Received first = run(m_wine, {m_probe, u"a b"_s}, {});
    QCOMPARE(first.arguments, QStringList{u"a b"_s});
}

void TestLicenceWine::cleanupTestCase()
{
    // The prefix's server would linger a few seconds after the last program.
    if (!m_wine.isEmpty())
        QProcess::execute(u"wineserver"_s, {u"-k"_s});
}

TestLicenceWine::Received TestLicenceWine::run(const QString &program, const QStringList &arguments,
                                               const QStringList &environment)
{
    const QString written = m_probe.chopped(4) + u".txt"_s;
    QFile::remove(written);
    DesktopInteraction desktop;
    if (!desktop.startProgram(program, arguments, environment))
        return {u"<not started>"_s, {}};
    for (int i = 0; i < 1800 && !QFile::exists(written); ++i)
        QTest::qWait(100);
    QFile file(written);
    if (!file.open(QIODevice::ReadOnly))
        return {u"<nothing written>"_s, {}};
    const QByteArray bytes = file.readAll();
    QStringList fields =
        QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2)
            .split(QChar(0));
    fields.removeLast(); // after the last NUL
    const QString line = fields.value(0);
    return {line, fields.mid(1)};
}

QString TestLicenceWine::copyProbe(const QString &folder)
{
    // A program whose path holds blanks, an accent, "&" and "%".
    const QString sub = folder + u"/Outils & 100% Générateurs"_s;
    QDir().mkpath(sub);
    const QString path = sub + u"/Générer clé.exe"_s;
    QFile::remove(path);
    if (!QFile::copy(m_built, path))
        return {};
    m_probe = path; // where the probe now writes
    return path;
}

void TestLicenceWine::commandLineIsTheParameterString_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("unusedSlot"); // -1: all nine in use
    const QStringList plain{u"R1"_s,   u"Logiciel"_s, u"01/12/2026"_s, u"Martin"_s, u"a@b.fr"_s,
                            u"Kado"_s, u"Rue"_s,      u"25"_s,         u"20"_s};
    QTest::newRow("no blank") << plain << -1;
    QTest::newRow("blanks, quotes, accents, commas")
        << QStringList{u"REF1"_s,
                       u"Logiciel Pro"_s,
                       u"01/12/2026"_s,
                       u"Jean \"le\" Dupont"_s,
                       u"jean@exemple.fr"_s,
                       u"Kado \"Pro\" 2"_s,
                       u"12 rue de l'Église, Paris  75001"_s,
                       u"1 250,00"_s,
                       u"\"\""_s}
        << -1;
    QTest::newRow("percent signs, variables' names")
        << QStringList{u"50% off"_s, u"%PATH%"_s, u"%%"_s,   u"a%KADRUN_LICENCE_0%b"_s,
                       u"%"_s,       u"%~dp0"_s,  u"100%"_s, u"%DATE%"_s,
                       u"%1"_s}
        << -1;
    QTest::newRow("cmd's signs between quotes")
        << QStringList{u"a & b"_s,  u"x|y"_s,   u"<z>"_s,    u"^caret"_s, u"(p)"_s,
                       u"!PATH!"_s, u"\"&\""_s, u"\t tab"_s, u"ñ€ü"_s}
        << -1;
    QTest::newRow("slot 0 unused: starts with a comma") << plain << 0;
    QTest::newRow("empty values") << QStringList(9) << 4;
}

void TestLicenceWine::commandLineIsTheParameterString()
{
    QFETCH(QStringList, values);
    QFETCH(int, unusedSlot);
    CustomersFixture f;
    const QString program = copyProbe(f.home);
    QVERIFY(!program.isEmpty());
    f.settings.storeText(Settings::LicenceProgram, program);
    FrmLicence window(f.ctx, f.settings, values, u"Client"_s, u"Produit"_s);
    const QStringList labels = {f.ctx.phrases.LabelPhrases[49], f.ctx.phrases.LabelPhrases[50],
                                f.ctx.phrases.LabelPhrases[51], f.ctx.phrases.LabelPhrases[52],
                                f.ctx.phrases.LabelPhrases[53], f.ctx.phrases.LabelPhrases[54],
                                f.ctx.phrases.LabelPhrases[55], f.ctx.phrases.LabelPhrases[56],
                                f.ctx.phrases.LabelPhrases[66]};
    for (int slot = 0; slot < 9; ++slot)
        window.labelChosen(slot, labels[slot]);
    if (unusedSlot >= 0)
        window.slotTicked(unusedSlot, false);
    const QString expected = window.parameterString();

    window.generate(); // Kadrun's start, recorded, then made for real
    QCOMPARE(f.interaction.startedPrograms.size(), 1);
    const QStringList started = f.interaction.startedPrograms.first();
    QCOMPARE(started.first(), m_wine);
    const Received received =
        run(started.first(), started.mid(1), f.interaction.startedEnvironments.first());
    QCOMPARE(received.line, expected);
}

void TestLicenceWine::lineThatCmdWouldSplitComesAsOneArgument_data()
{
    QTest::addColumn<QString>("parameters");
    QTest::newRow("& outside quotes") << u"\"a\"&echo,\"b c\""_s;
    QTest::newRow("line break") << u"\"a\r\nb\",\"c\""_s;
    QTest::newRow("parenthesis outside quotes") << u"\"a\"(b),\"c\""_s;
}

// Strings that cmd might read as more than one command reach the program as its single
// argument, as CommandLineToArgvW reads it back, never as a second command.
void TestLicenceWine::lineThatCmdWouldSplitComesAsOneArgument()
{
    QFETCH(QString, parameters);
    QVERIFY(!LicenceLaunch::cmdKeepsAsWritten(parameters));
    const QString program = copyProbe(scratchHome());
    const LicenceLaunch launch = LicenceLaunch::throughWine(m_wine, program, parameters);
    QCOMPARE(launch.arguments, (QStringList{program, parameters}));
    const Received received = run(launch.program, launch.arguments, launch.environment);
    QCOMPARE(received.arguments, QStringList{parameters});
}

QTEST_MAIN(TestLicenceWine)
#include "tst_licencewine.moc"
