/*
 * Checks how WindowGeometry restores and saves the main window and question boxes through a
 * SettingsStore, where places and sizes are kept as twips text. init() gives each test a fresh
 * SettingsStore in its own temporary folder, so stored keys never carry over from one test to the
 * next. Each test writes raw texts with storeText, calls restoreMainWindow or restorePosition,
 * then compares the widget with pixel values worked out through Twips::toPixels. Saving is checked
 * by reading back storedText. The twipsText/twipsValue pair and the
 * HookMinimumSize/UnhookMinimumSize pair are tested on their own.
 */
#include "AppContext.h"
#include "SettingsStore.h"
#include "Units.h"
#include "WindowGeometry.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestGeometry : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void firstStartIsMaximised();
    void normalStateWithoutPlaceIsCentredAtDesignSize();
    void storedPlaceAndSize();
    void placeOffEveryScreenComesBack();
    void unusableStoredValuesGiveDefaults_data();
    void unusableStoredValuesGiveDefaults();
    void saveWritesTwipsAsSingleNumbers();
    void maximisedWindowWritesOnlyItsState();
    void twipsText_data();
    void twipsText();
    void minimumSizeRule();

private:
    // Both members are recreated by init() before every test; the store below points into this
    // folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_settings;
};

namespace {
// Expected sizes go through Twips::toPixels for the given widget, so they follow that widget's
// screen rather than a fixed factor.
int px(double twips, const QWidget *w)
{
    return Twips::toPixels(twips, w);
}
QRect screenRect()
{
    // The whole primary-screen rectangle, not the available area; the centring checks measure
    // against it.
    return QGuiApplication::primaryScreen()->geometry();
}
} // namespace

void TestGeometry::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_settings = std::make_unique<SettingsStore>(m_dir->path());
}

void TestGeometry::firstStartIsMaximised()
{
    QWidget window;
    // Nothing is stored at all, not even WindowState, so the window comes up maximised.
    WindowGeometry::restoreMainWindow(&window, *m_settings);
    QVERIFY(window.isMaximized());
}

// Leaving the maximised state gives 12000 × 8000 twips, centred from the size the window
// had before the stored size was applied.
void TestGeometry::normalStateWithoutPlaceIsCentredAtDesignSize()
{
    // State 0 is the normal state, and no place or size is stored.
    m_settings->storeText(Settings::WindowState, u"0"_s);
    QWidget window;
    window.resize(300, 200);
    WindowGeometry::restoreMainWindow(&window, *m_settings);
    QVERIFY(!window.isMaximized());
    QCOMPARE(window.size(), QSize(px(12000, &window), px(8000, &window)));
    const QRect screen = screenRect();
    // For example, on a 1920 × 1080 screen at the origin the window lands at (810, 440), that is
    // (1920 − 300) / 2 and (1080 − 200) / 2, whatever its new size.
    QCOMPARE(window.pos(), QPoint(screen.x() + (screen.width() - 300) / 2,
                                  screen.y() + (screen.height() - 200) / 2));
}

void TestGeometry::storedPlaceAndSize()
{
    m_settings->storeText(Settings::WindowState, u"0"_s);
    m_settings->storeText(Settings::WindowLeft, u"1500"_s);
    m_settings->storeText(Settings::WindowTop, u"750"_s);
    // A fractional width is accepted; how it rounds is left to toPixels, as in the expected value.
    m_settings->storeText(Settings::WindowWidth, u"9000.5"_s);
    m_settings->storeText(Settings::WindowHeight, u"6000"_s);
    QWidget window;
    WindowGeometry::restoreMainWindow(&window, *m_settings);
    QCOMPARE(window.pos(), QPoint(100, 50)); // 15 twips a pixel, whatever the font's DPI
    QCOMPARE(window.size(), QSize(px(9000.5, &window), px(6000, &window)));

    // What is written back restores the same place and size.
    QTemporaryDir other;
    SettingsStore copy(other.path());
    // The save goes into a separate empty store, so the restore below reads only what
    // saveMainWindow wrote.
    WindowGeometry::saveMainWindow(&window, copy);
    QWidget again;
    WindowGeometry::restoreMainWindow(&again, copy);
    QCOMPARE(again.geometry(), window.geometry());
}

// A place that no screen shows any more (a second screen unplugged): the window opens on the
// nearest screen instead, whole.
void TestGeometry::placeOffEveryScreenComesBack()
{
    // The available area leaves out bars the desktop reserves, and the restored window must fit
    // wholly inside it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    m_settings->storeText(Settings::WindowState, u"0"_s);
    // At 15 twips a pixel, -90000 is 6000 pixels left of the origin.
    m_settings->storeText(Settings::WindowLeft, u"-90000"_s);
    m_settings->storeText(Settings::WindowTop, u"400"_s);
    m_settings->storeText(Settings::WindowWidth, u"3000"_s);
    m_settings->storeText(Settings::WindowHeight, u"2000"_s);
    QWidget window;
    WindowGeometry::restoreMainWindow(&window, *m_settings);
    QVERIFY(screen.contains(window.geometry()));
    // The window is pulled back until its left edge sits on the screen's left edge, the side
    // nearest to where it was stored.
    QCOMPARE(window.x(), screen.left());

    // A question box has its own pair of keys; 900000 twips lies far past the bottom right of any
    // screen.
    m_settings->storeText(Settings::QuestionLeft, u"900000"_s);
    m_settings->storeText(Settings::QuestionTop, u"900000"_s);
    QWidget box;
    box.resize(200, 100);
    // restorePosition still returns true when the stored place had to be moved back onto the
    // screen.
    QVERIFY(WindowGeometry::restorePosition(&box, *m_settings, Settings::QuestionLeft,
                                            Settings::QuestionTop));
    QVERIFY(screen.contains(box.geometry()));
}

// Each text below is written into all four place and size keys at once.
void TestGeometry::unusableStoredValuesGiveDefaults_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("words") << u"wide"_s;
    QTest::newRow("empty") << QString();
    QTest::newRow("not a number") << u"nan"_s;
    QTest::newRow("infinite") << u"inf"_s;
    // 1e30 is a finite number but too big for any screen, so it counts as unusable, like nan and
    // inf.
    QTest::newRow("beyond any screen") << u"1e30"_s;
}

void TestGeometry::unusableStoredValuesGiveDefaults()
{
    QFETCH(QString, text);
    m_settings->storeText(Settings::WindowState, u"0"_s);
    for (const TwipsKey *key : {&Settings::WindowLeft, &Settings::WindowTop, &Settings::WindowWidth,
                                &Settings::WindowHeight})
        m_settings->storeText(*key, text);
    QWidget window;
    window.resize(300, 200);
    WindowGeometry::restoreMainWindow(&window, *m_settings);
    // With every number unusable, the window falls back to the design size and to centring, as if
    // nothing were stored.
    QCOMPARE(window.size(), QSize(px(12000, &window), px(8000, &window)));
    const QRect screen = screenRect();
    QCOMPARE(window.x(), screen.x() + (screen.width() - 300) / 2);

    // A window state that is none of 0, 1, 2 opens maximised, as at a first start.
    m_settings->storeText(Settings::WindowState, text.isEmpty() ? u"7"_s : text);
    QWidget other;
    WindowGeometry::restoreMainWindow(&other, *m_settings);
    QVERIFY(other.isMaximized());
}

void TestGeometry::saveWritesTwipsAsSingleNumbers()
{
    QWidget window;
    window.move(100, 50);
    window.resize(px(12000, &window), px(8000, &window));
    // The window is shown so that it has a real state and place to save.
    window.show();
    WindowGeometry::saveMainWindow(&window, *m_settings);
    QCOMPARE(m_settings->storedText(Settings::WindowState), u"0"_s);
    QCOMPARE(m_settings->storedText(Settings::WindowLeft), u"1500"_s);
    QCOMPARE(m_settings->storedText(Settings::WindowTop), u"750"_s);
    // The width is compared through twipsText rather than a fixed string, because its twips value
    // depends on the screen.
    QCOMPARE(m_settings->storedText(Settings::WindowWidth),
             WindowGeometry::twipsText(Twips::fromPixels(window.width(), &window)));
    // A single number here means no exponent form such as 1.2e+04 in the height text.
    QVERIFY(!m_settings->storedText(Settings::WindowHeight).contains(u'e'));

    // A minimised window keeps the place it comes back to.
    window.setWindowState(Qt::WindowMinimized);
    WindowGeometry::saveMainWindow(&window, *m_settings);
    QCOMPARE(m_settings->storedText(Settings::WindowState), u"1"_s);
    QCOMPARE(m_settings->storedText(Settings::WindowLeft), u"1500"_s);
}

void TestGeometry::maximisedWindowWritesOnlyItsState()
{
    // A width is stored beforehand to show that a maximised save leaves it alone.
    m_settings->storeText(Settings::WindowWidth, u"9999"_s);
    QWidget window;
    window.setWindowState(Qt::WindowMaximized);
    WindowGeometry::saveMainWindow(&window, *m_settings);
    // State 2 is maximised.
    QCOMPARE(m_settings->storedText(Settings::WindowState), u"2"_s);
    QCOMPARE(m_settings->storedText(Settings::WindowWidth), u"9999"_s);
    // No Screen/Left key is written under ApplicationTitle either.
    QVERIFY(!m_settings->contains(ApplicationTitle, u"Screen"_s, u"Left"_s));
}

void TestGeometry::twipsText_data()
{
    QTest::addColumn<double>("twips");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 12000.0 << u"12000"_s;
    QTest::newRow("half") << 1234.5 << u"1234.5"_s;
    QTest::newRow("negative") << -45.0 << u"-45"_s;
    // The text keeps seven significant digits, so 1234.56789 becomes 1234.568.
    QTest::newRow("seven digits") << 1234.56789 << u"1234.568"_s;
    QTest::newRow("zero") << 0.0 << u"0"_s;
}

void TestGeometry::twipsText()
{
    QFETCH(double, twips);
    QFETCH(QString, text);
    QCOMPARE(WindowGeometry::twipsText(twips), text);
    // The values are compared as float, so the value read back from the seven-digit text still
    // equals the original.
    QCOMPARE(float(WindowGeometry::twipsValue(text).value()), float(twips));
}

void TestGeometry::minimumSizeRule()
{
    QWidget window;
    window.resize(100, 100);
    // The minimum is given in twips and set in pixels at once, and a later resize below it is
    // raised to it.
    HookMinimumSize(&window, 12000, 8000);
    QCOMPARE(window.minimumSize(), QSize(px(12000, &window), px(8000, &window)));
    window.resize(100, 100);
    QCOMPARE(window.size(), window.minimumSize());
    // After unhooking, a 100 × 100 resize is no longer raised.
    UnhookMinimumSize(&window);
    window.resize(100, 100);
    QCOMPARE(window.size(), QSize(100, 100));
    HookMinimumSize(nullptr, 12000, 8000); // no window yet: nothing to do
}

QTEST_MAIN(TestGeometry)
#include "tst_geometry.moc"
