#include "tst_frmmain_fixture.h"

#include "CommandRegistry.h"
#include "MonthRibbon.h"
#include "QtTranslations.h"
#include "cBugList.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QTreeView>

using namespace Qt::StringLiterals;

// The main window as it reaches the screen. The picture on the screen is compared with
// what the window's widgets paint afresh: a part of the screen that a change left
// unpainted shows up as a difference. Runs in a real X server (xvfb-run) when there is
// one; the offscreen platform has no screen of its own to compare with.
class TestMainWindowScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void screenShowsWhatTheGridHoldsAfterEveryRefill();
    void screenshots();

private:
    // Sales of several types and products from 2015 to 2024, none in 2026.
    void addSampleSales(int count);
    // Waits for the window's paints, then tells where the screen differs from the widgets.
    QString screenDifference(FrmMain &window);
    void shoot(FrmMain &window, const QString &name);

    std::unique_ptr<MainWindowFixture> f;
};

void TestMainWindowScreen::init()
{
    f = std::make_unique<MainWindowFixture>();
    f->interaction.clock = QDateTime(QDate(2026, 3, 10), QTime(9, 0));
    // Without a window manager the window keeps the size it is given.
    f->settings->setValue(u"Screen"_s, u"WindowState"_s, u"0"_s);
    f->settings->setValue(u"Screen"_s, u"Left"_s, u"0"_s);
    f->settings->setValue(u"Screen"_s, u"Top"_s, u"0"_s);
    f->settings->setValue(u"Screen"_s, u"Width"_s, u"19000"_s);
    f->settings->setValue(u"Screen"_s, u"Height"_s, u"11800"_s);
}

void TestMainWindowScreen::cleanup()
{
    f.reset();
}

void TestMainWindowScreen::addSampleSales(int count)
{
    SalesDatabase database(f->home);
    const QStringList types = {u"Documentation"_s, u"Logiciel"_s, u"Utilitaire"_s};
    const QStringList products = {u"Kadrun Pro 3"_s, u"Ostrel Compta"_s,
                                  u"Guide de l'utilisateur"_s, u"Kadrun Lite"_s};
    for (const QString &type : types)
        QVERIFY(database.catalogue().addType(type));
    const qint64 colours[] = {0xE2EDE1, 0xFFE8D8, 0xD0E4FF, 0xC8F0F0};
    for (int i = 0; i < products.size(); ++i)
        QVERIFY(database.catalogue().addProduct(products[i], colours[i]));
    const QStringList names = {u"Martin"_s,  u"Bernard"_s, u"Dubois"_s, u"Thomas"_s, u"Robert"_s,
                               u"Richard"_s, u"Petit"_s,   u"Durand"_s, u"Leroy"_s,  u"Moreau"_s};
    QList<Sale> sales;
    for (int i = 0; i < count; ++i) {
        Sale sale;
        const QDate date = QDate(2015, 1, 3).addDays(qint64(i) * 3640 / count);
        const QString name = names[i % names.size()];
        sale[Sale::ReferenceVente] = u"CMD-%1"_s.arg(10400 + i);
        sale[Sale::DateAchat] = date.toString(u"yyyyMMdd"_s);
        sale[Sale::Partenaire] = QString::number(i % 3 == 0 ? 0 : 1);
        sale[Sale::Nom] = name;
        sale[Sale::Prenom] = i % 2 ? u"Anne"_s : u"Paul"_s;
        sale[Sale::EmailDuClient] = name.toLower() + u"@example.org"_s;
        sale[Sale::TypeProduit] = QString::number(i % types.size() + 1);
        sale[Sale::DesignationProduit] = QString::number(i % products.size() + 1);
        sale[Sale::Adresse1] = u"%1 rue des Lilas"_s.arg(i % 90 + 1);
        sale[Sale::CodePostal] = u"75011"_s;
        sale[Sale::Ville] = u"Paris"_s;
        sale[Sale::Pays] = u"France"_s;
        sale[Sale::PrixUnitEnDevise] = u"49.00"_s;
        sale[Sale::NetARecevoir] = u"41.30"_s;
        sale[Sale::MonnaieVente] = u"EUR"_s;
        sales.append(sale);
    }
    QVERIFY(database.sales().addSales(sales));
}

// Compared again until they agree or 5 s have passed (QTRY_*): the X server shows the
// window's paints when it comes to them, but a paint that was never made never shows.
QString TestMainWindowScreen::screenDifference(FrmMain &window)
{
    const QImage onScreen =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage painted = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (onScreen.size() != painted.size())
        return u"screen %1x%2, window %3x%4"_s.arg(onScreen.width())
            .arg(onScreen.height())
            .arg(painted.width())
            .arg(painted.height());
    QRect differing;
    for (int y = 0; y < painted.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(onScreen.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(painted.constScanLine(y));
        for (int x = 0; x < painted.width(); ++x) {
            if (a[x] != b[x])
                differing |= QRect(x, y, 1, 1);
        }
    }
    if (differing.isNull())
        return {};
    return u"the screen differs from the widgets in %1,%2 %3x%4"_s.arg(differing.x())
        .arg(differing.y())
        .arg(differing.width())
        .arg(differing.height());
}

// Every sale listed, then months without sales: the rows must leave the screen at once,
// not at the next resize, and the sentence that replaces them must show.
void TestMainWindowScreen::screenShowsWhatTheGridHoldsAfterEveryRefill()
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        QSKIP("needs a real X server (xvfb-run)");
    addSampleSales(120);
    FrmMain &w = f->open();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.grid()->isVisible());
    QTRY_COMPARE(screenDifference(w), QString());

    MonthRibbon &ribbon = *w.monthRibbon();
    struct Step
    {
        int month;
        bool shown;
    };
    for (const Step step : {Step{2, false}, Step{3, false}, Step{12, true}, Step{0, false}}) {
        QTest::mouseClick(ribbon.button(step.month), Qt::LeftButton);
        QCOMPARE(w.grid()->isVisible(), step.shown);
        QString difference;
        QTRY_VERIFY2((difference = screenDifference(w)).isEmpty(),
                     qPrintable(u"month %1: "_s.arg(step.month) + difference));
    }
}

void TestMainWindowScreen::shoot(FrmMain &window, const QString &name)
{
    QTest::qWait(300);
    const QString folder = qEnvironmentVariable("KADRUN_SCREENSHOT_DIR");
    QVERIFY(window.screen()->grabWindow(window.winId()).save(folder + u'/' + name));
}

// Pictures for a person to look at, on demand only: tests/screenshots/mainwindow.sh runs
// this under Xvfb.
void TestMainWindowScreen::screenshots()
{
    if (qEnvironmentVariableIsEmpty("KADRUN_SCREENSHOT_DIR"))
        QSKIP("pictures only on demand (tests/screenshots/mainwindow.sh)");
    addSampleSales(300);
    FrmMain &w = f->open();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    shoot(w, u"main-all-months.png"_s); // default widths: headers whole
    QTest::mouseClick(w.monthRibbon()->button(2), Qt::LeftButton);
    shoot(w, u"main-march-empty.png"_s); // the rows leave; the sentence says what is filtered
    w.commands().item(u"VENTERURODED"_s)->trigger();
    shoot(w, u"main-march-ruroded.png"_s);
    w.resize(w.minimumSize());
    shoot(w, u"main-narrow.png"_s); // month names cut to three letters
    QTest::mouseClick(w.monthRibbon()->button(12), Qt::LeftButton);
    shoot(w, u"main-narrow-all-months.png"_s);
    // The shipped English phrases: menus, ribbon, grid headers and group captions.
    QDir(f->home).mkpath(u"Langues"_s);
    QVERIFY(QFile::copy(QString::fromUtf8(QT_TESTCASE_SOURCEDIR "/../../data/Langues/English.lng"),
                        f->home + u"/Langues/English.lng"_s));
    f->window.reset();
    FrmMain &english = f->open();
    english.show();
    QVERIFY(QTest::qWaitForWindowExposed(&english));
    english.commands().item(u"VERSION:1"_s)->trigger();
    shoot(english, u"main-english.png"_s);
    english.resize(english.minimumSize());
    shoot(english, u"main-english-narrow.png"_s);
    QtTranslations::apply(PhraseTable().newLabel(Labels::QtLanguage));
    f->ctx.phrases.LoadDefaultPhrases();

    // A first start: no sale at all.
    f->window.reset();
    QFile::remove(SalesDatabase::fileIn(f->home));
    FrmMain &first = f->open();
    first.show();
    QVERIFY(QTest::qWaitForWindowExposed(&first));
    shoot(first, u"main-first-start.png"_s);
}

int main(int argc, char **argv)
{
    // CTest asks every test for the offscreen platform; this one wants the X server that
    // xvfb-run gives, when there is one.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestMainWindowScreen test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindowscreen.moc"
