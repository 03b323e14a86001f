/*
 * Checks the colour, font and window-dressing rules of Appearance against a SettingsStore that
 * each test starts empty of the application's entries. Hex colour texts are parsed and written
 * back, and the stored colour choice is resolved to a text colour. Fonts, colours and window
 * placement are applied to real widgets, which the tests then inspect. Style indexes, background
 * colours, style sheets and ribbon heights are checked as plain values, and the last test renders
 * widgets to see how far the main style sheet reaches.
 */
#include "AppContext.h"
#include "Appearance.h"
#include "SettingsStore.h"

#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

// Colours, fonts and window dressing read from the settings.
class TestAppearance : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void hexTexts_data();
    void hexTexts();
    void textColourFollowsTheStoredChoice_data();
    void textColourFollowsTheStoredChoice();
    void fontsSkipTheMonthButtonsButUnderlineReachesThem();
    void dressingCentresAndKeepsWindowsOnScreen();
    void stylesAndSizes();
    void mainPanelsLookStaysInTheMainWindow();

private:
    std::unique_ptr<SettingsStore> m_settings;
};

void TestAppearance::init()
{
    // init runs before every test function, and removing the ApplicationTitle entry drops whatever
    // an earlier test stored, so each test reads defaults unless it stores its own.
    m_settings = std::make_unique<SettingsStore>();
    m_settings->remove(ApplicationTitle);
}

void TestAppearance::hexTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    // The digits are read in blue-green-red order: "&H8080" is 0x008080, so blue 0x00, green 0x80
    // and red 0x80 give QColor(128, 128, 0).
    QTest::newRow("dark yellow") << "&H8080" << QColor(128, 128, 0);
    QTest::newRow("red in the low byte") << "&HFF" << QColor(255, 0, 0);
    QTest::newRow("blue in the high byte") << "&HFF0000" << QColor(0, 0, 255);
    QTest::newRow("black") << "&H0" << QColor(0, 0, 0);
    QTest::newRow("lower case") << "&hcc99ff" << QColor(0xff, 0x99, 0xcc);
    // The custom form has no "H": "&3399" is read as 0x003399, which gives blue 0, green 0x33 and
    // red 0x99.
    QTest::newRow("older custom form") << "FORECOLOUR:&3399" << QColor(0x99, 0x33, 0);
    // Bits above the low 24 are dropped, so 0x1008080 becomes 0x008080 and gives the same colour
    // as the first row.
    QTest::newRow("only the low 24 bits") << "&H1008080" << QColor(128, 128, 0);
    // A text that does not parse gives an invalid QColor, which these rows write as a
    // default-constructed colour.
    QTest::newRow("not hex") << "&HZZ" << QColor();
    QTest::newRow("empty") << "" << QColor();
    QTest::newRow("negative") << "&H-5" << QColor();
}

void TestAppearance::hexTexts()
{
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QCOMPARE(Appearance::colourFromHexText(text), colour);
    // For valid colours the colour is also written back to hex text and parsed again, so
    // hexTextFromColour must produce a text that colourFromHexText turns back into the same
    // colour.
    if (colour.isValid())
        QCOMPARE(Appearance::colourFromHexText(Appearance::hexTextFromColour(colour)), colour);
}

void TestAppearance::textColourFollowsTheStoredChoice_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("custom");
    QTest::addColumn<QColor>("colour");
    // A null choice stores no Colour entry at all, unlike an empty string, so this row tests the
    // default when nothing was ever stored; the custom text is still stored.
    QTest::newRow("nothing stored") << QString() << QString() << QColor(Qt::black);
    QTest::newRow("automatic") << "FORECOLOUR:AUTOMATIC"
                               << "&HFF" << QColor(Qt::black);
    QTest::newRow("palette") << "FORECOLOUR:&H8080"
                             << "" << QColor(128, 128, 0);
    QTest::newRow("custom") << "FORECOLOUR:CUSTOM"
                            << "&H3399" << QColor(0x99, 0x33, 0);
    // A custom choice whose stored text does not parse falls back to black, as does an unknown key
    // in the next row.
    QTest::newRow("broken custom") << "FORECOLOUR:CUSTOM"
                                   << "&Hxyz" << QColor(Qt::black);
    QTest::newRow("broken key") << "FORECOLOUR:bleu"
                                << "" << QColor(Qt::black);
}

void TestAppearance::textColourFollowsTheStoredChoice()
{
    QFETCH(QString, choice);
    QFETCH(QString, custom);
    QFETCH(QColor, colour);
    // Only a non-null choice is stored, so the "nothing stored" row really leaves the entry
    // absent.
    if (!choice.isNull())
        m_settings->storeText(Settings::Colour, choice);
    m_settings->storeText(Settings::CustomColour, custom);
    QCOMPARE(Appearance::textColour(*m_settings), colour);
}

void TestAppearance::fontsSkipTheMonthButtonsButUnderlineReachesThem()
{
    QWidget window;
    auto *label = new QLabel(u"Liste"_s, &window);
    auto *month = new QToolButton(&window);
    // The month button is found by this object name. Its family is saved before any setting is
    // applied, so the later check can show that the font name never reached it.
    month->setObjectName("Bouton");
    const QString monthFamily = month->font().family();
    m_settings->storeText(Settings::FontName, u"DejaVu Serif"_s);
    m_settings->set(Settings::FontBold, true);
    m_settings->set(Settings::FontItalic, true);
    m_settings->set(Settings::FontUnderline, true);
    m_settings->storeText(Settings::Colour, u"FORECOLOUR:&HFF"_s);
    // Each key is applied on its own, one call per key; "COULEUR" carries the stored choice
    // FORECOLOUR:&HFF, which is red in the low byte.
    for (const char *key : {"FONT", "BOLD", "ITALIC", "UNDERLINE", "COULEUR"})
        Appearance::ApplyAppearance(&window, QString::fromLatin1(key), *m_settings);

    QCOMPARE(label->font().family(), u"DejaVu Serif"_s);
    QVERIFY(label->font().bold());
    QVERIFY(label->font().italic());
    QVERIFY(label->font().underline());
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Underline is the one font setting that reaches the month button; its bold, italic, family
    // and text colour stay as they were.
    QVERIFY(month->font().underline());
    QVERIFY(!month->font().bold());
    QVERIFY(!month->font().italic());
    QCOMPARE(month->font().family(), monthFamily);
    QVERIFY(month->palette().color(QPalette::ButtonText) != QColor(255, 0, 0));

    // Turning underline off must also remove it from both widgets, not only stop adding it.
    m_settings->set(Settings::FontUnderline, false);
    Appearance::ApplyAppearance(&window, u"UNDERLINE"_s, *m_settings);
    QVERIFY(!month->font().underline());
    QVERIFY(!label->font().underline());
}

void TestAppearance::dressingCentresAndKeepsWindowsOnScreen()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    m_settings->set(Settings::FontBold, true);
    m_settings->set(Settings::FontUnderline, true);

    // Where a window opens is settled as it is shown, once its size is known.
    QDialog search;
    search.setObjectName("FrmRecherche");
    auto *text = new QLabel(u"Mot"_s, &search);
    search.resize(300, 200);
    // The dialog starts far off any screen, so the centred position checked below can only come
    // from the dressing.
    search.move(-5000, -5000);
    Appearance::DressWindow(&search, Appearance::Look::read(*m_settings));
    search.show();
    const QSize frame = search.frameGeometry().size();
    // With an available area of 1920×1040 at (0, 0) and a frame of 302×230, the expected top-left
    // is (809, 405).
    QCOMPARE(search.frameGeometry().topLeft(),
             QPoint(screen.x() + (screen.width() - frame.width()) / 2,
                    screen.y() + (screen.height() - frame.height()) / 2));
    QVERIFY(text->font().bold());
    QVERIFY(!text->font().underline()); // underline is for the main window only

    // The windows that restore their own place keep it, brought back on the screen.
    QDialog question;
    question.setObjectName("FrmQuestion");
    question.resize(300, 200);
    // This dialog starts 400 pixels past the right edge and 50 above the top of the available
    // area.
    question.move(screen.right() + 400, -50);
    Appearance::DressWindow(&question, Appearance::Look::read(*m_settings));
    question.show();
    // Its saved place is kept but clamped: the frame's right edge meets the screen's right edge
    // and its top meets the screen's top.
    QCOMPARE(question.frameGeometry().topLeft(),
             QPoint(screen.right() + 1 - question.frameGeometry().width(), screen.y()));
}

void TestAppearance::stylesAndSizes()
{
    // The style name is matched case-sensitively: "System" gives 3, while "system" is unknown and
    // gives -1.
    QCOMPARE(Appearance::styleIndex(u"STYLE:OfficeXP"_s), 0);
    QCOMPARE(Appearance::styleIndex(u"STYLE:System"_s), 3);
    QCOMPARE(Appearance::styleIndex(u"STYLE:system"_s), -1);
    QCOMPARE(Appearance::backgroundColour(1), QColor(170, 199, 239));
    QCOMPARE(Appearance::backgroundColour(2), QColor(128, 128, 128));
    // Each style looks different.
    QStringList sheets;
    for (int style = 0; style < 4; ++style)
        sheets << Appearance::mainStyleSheet(style);
    sheets.removeDuplicates();
    QCOMPARE(sheets.size(), 4);
    // "TAILLE:0" is taller at start than through the command.
    QCOMPARE(Appearance::ribbonHeightAtStart(0), 700);
    QCOMPARE(Appearance::ribbonHeightByCommand(u"TAILLE:0"_s), 440);
    QCOMPARE(Appearance::ribbonHeightAtStart(1), 510);
    QCOMPARE(Appearance::ribbonHeightByCommand(u"TAILLE:2"_s), 700);
    QCOMPARE(Appearance::ribbonHeightAtStart(2), 700);
}

// The main window's look of its panel "AAAA" does not reach the panel of that name in a
// dialog opened over it.
void TestAppearance::mainPanelsLookStaysInTheMainWindow()
{
    QMainWindow window;
    window.setObjectName(u"FrmMain"_s);
    auto *centre = new QWidget(&window);
    centre->setObjectName(u"FrmMainCentre"_s);
    auto *mainPanel = new QFrame(centre);
    mainPanel->setObjectName(u"AAAA"_s);
    mainPanel->setGeometry(0, 0, 100, 40);
    window.setCentralWidget(centre);
    // The sheet is set on the main window only, yet the dialog below is its child, so the sheet's
    // rules must select by the main window's names to stop at its edge.
    window.setStyleSheet(Appearance::mainStyleSheet(2));
    QDialog dialog(&window);
    auto *dialogPanel = new QFrame(&dialog);
    dialogPanel->setObjectName(u"AAAA"_s);
    dialogPanel->setGeometry(0, 0, 100, 40);
    window.show();
    dialog.show();
    const QColor grey = Appearance::backgroundColour(2);
    // (50, 20) is the middle of the 100×40 panel, so the sample avoids any border.
    QCOMPARE(mainPanel->grab().toImage().pixelColor(50, 20), grey);
    QVERIFY(dialogPanel->grab().toImage().pixelColor(50, 20) != grey);
}

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
