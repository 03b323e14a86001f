/*
 * Tests the main sales window that MainWindowFixture opens: its first start, a base it cannot
 * open, its size and place, the stored choices and look it restores, its year list and filters,
 * its two ways out and how grid selection turns the sale commands on and off. Each test builds its
 * own fixture and stores settings before f.open(), since the window reads them only while it
 * opens. It then checks command keys through CommandRegistry, widgets through the window's
 * accessors, and the settings file, often through a fresh SettingsStore. Answers to dialogs are
 * queued with f.answer before the action that opens them.
 */
#include "tst_frmmain_fixture.h"

#include "CommandRegistry.h"
#include "MonthRibbon.h"
#include "Units.h"
#include "cBugList.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {
// The most a window's own area may take on its screen: the free area less its frame.
QSize roomOnScreen(const QWidget &window)
{
    // The frame size less the inner size is the decoration; e.g. with 1920x1040 free, a 10x30
    // decoration leaves 1910x1010.
    return window.screen()->availableGeometry().size() -
           (window.frameGeometry().size() - window.size());
}
} // namespace

// The main window's load, its place and size, its grid events and both ways out.
class TestFrmMain : public QObject
{
    Q_OBJECT
private slots:
    void firstStartWithEmptySettings();
    // QtTest runs each test once per row of the _data slot with the same name, and runs the slots
    // in the order declared here.
    void unopenableDatabaseIsToldAndChangesNothing_data();
    void unopenableDatabaseIsToldAndChangesNothing();
    void normalStateWithoutSizeOpensAtTheDesignSizeCentred();
    void storedChoicesAreTickedAtStart();
    void unknownStoredKeysDoNotStopTheStart();
    void startShowsTheStoredLookAndWritesNothing();
    void cannotBeMadeSmallerThanTheMinimum();
    void smallestWindowCutsNothingAtALargerFont();
    void yearListFollowsTheSales();
    void choicesReachTheGridAsValuesAndAreStored();
    void exitAskedAndAnsweredYesEndsAndClearsTheMarker();
    void exitAnsweredNoChangesNothing();
    void closingAnsweredYesCloses();
    void closingAnsweredNoKeepsTheWindowButNotTheOthers();
    void groupRowSelectionDisablesTheSaleCommands();
    void saleRowSelectionAndClicks();
    void backgroundClickDisablesTheSaleCommands();
};

// A base made with another password, or damaged: the window still opens, empty, says why
// once it is up, and leaves the file as it was.
void TestFrmMain::unopenableDatabaseIsToldAndChangesNothing_data()
{
    // Rows where damaged is false test a wrong stored password instead of broken bytes.
    QTest::addColumn<bool>("damaged");
    QTest::newRow("another password") << false;
    QTest::newRow("damaged file") << true;
}

void TestFrmMain::unopenableDatabaseIsToldAndChangesNothing()
{
    QFETCH(bool, damaged);
    MainWindowFixture f;
    f.addSales({{u"20260105"_s, u"1"_s, u"Dupont"_s}});
    const QString file = f.home + u"/Vente.ven"_s;
    // Overwrites 8192 bytes from offset 4096 with 'x', so the first 4096 bytes stay as the base
    // wrote them and only what follows is spoiled.
    if (damaged) {
        QFile base(file);
        QVERIFY(base.open(QIODevice::ReadWrite));
        QVERIFY(base.seek(4096));
        QVERIFY(base.write(QByteArray(8192, 'x')) == 8192);
    } else {
        // The stored password differs from the one the base was made with.
        f.settings->storeText(Settings::DatabasePassword, u"pas le bon"_s);
    }
    // The bytes are read before the window opens and compared at the end, so any write to the file
    // during the failed open shows up.
    QFile before(file);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();

    QStringList shown;
    // The answer is queued before open because the message comes only once the window is up;
    // QTRY_COMPARE waits for it.
    f.answer("OK", &shown);
    FrmMain &w = f.open();
    QTRY_COMPARE(shown.size(), 1);
    QVERIFY2(!shown[0].isEmpty(), "the failure is told with its reason");
    // With nothing read, the grid is empty and the commands that need a sale stay off.
    QCOMPARE(w.salesList().rowCount(), 0);
    QVERIFY(!w.commands().isEnabled(u"PRINT"_s));
    QVERIFY(!w.commands().isEnabled(u"MODIF"_s));
    QVERIFY(before.open(QIODevice::ReadOnly));
    QCOMPARE(before.readAll(), bytes);
}

// With no stored settings the window opens maximised, shows all months and stores that month
// choice.
void TestFrmMain::firstStartWithEmptySettings()
{
    MainWindowFixture f;
    FrmMain &w = f.open();
    QCOMPARE(f.ctx.mainWindow, &w);
    QVERIFY(f.ctx.DressWindow);
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    QCOMPARE(w.windowTitle(), u"Ostrel Ventes "_s);
    // Month 12 is the button labelled "Tous les mois", so a first start lists every month.
    QCOMPARE(f.settings->storedText(Settings::Month), u"12"_s);
    QVERIFY(f.settings->contains(ApplicationTitle, u"Mensuel"_s, u"Mois"_s));
    QVERIFY(w.monthRibbon()->button(12)->isChecked());
    QCOMPARE(w.monthRibbon()->button(12)->text(), u"Tous les mois"_s);
    // Leaving the maximised state gives the design size.
    w.setWindowState(Qt::WindowNoState);
    // The design size is 12000 by 8000 twips, 800 by about 533 pixels at 96 dots per inch.
    QCOMPARE(w.size(), QSize(Twips::toPixels(12000, &w), Twips::toPixels(8000, &w)));
    // Default ticks and states; no sale: printing and mailing to all are off.
    CommandRegistry &c = w.commands();
    for (const char *key : {"TRI:6", "STANDARD", "STATUSBAR", "VENTETOUS", "TAILLE:0",
                            "STYLE:Office2003", "FORECOLOUR:AUTOMATIC"})
        QVERIFY2(c.isChecked(QString::fromLatin1(key)), key);
    QVERIFY(!c.isChecked(u"BOLD"_s));
    QVERIFY(!c.isEnabled(u"PRINT"_s));
    QVERIFY(!c.isEnabled(u"ENVOIDOCTOUS"_s));
    QCOMPARE(w.ribbonPanel()->maximumHeight(), Twips::toPixels(700, &w));
    QVERIFY(!w.helpPane()->isVisibleTo(&w));
    QVERIFY(w.menuBar()->actions().contains(c.item(u"FILE"_s)));
    // A first start opens no dialog of its own.
    QCOMPARE(f.interaction.modalCount, 0);
}

// Window state "0" with no stored width or height gives the normal state at the design size,
// centred on the screen.
void TestFrmMain::normalStateWithoutSizeOpensAtTheDesignSizeCentred()
{
    MainWindowFixture f;
    f.settings->storeText(Settings::WindowState, u"0"_s);
    FrmMain &w = f.open();
    QVERIFY(!(w.windowState() & Qt::WindowMaximized));
    const QSize design(Twips::toPixels(12000, &w), Twips::toPixels(8000, &w));
    QCOMPARE(w.size(), design);
    const QRect screen = w.screen()->geometry();
    // Centred means x = screen left + (screen width - design width) / 2, e.g. 0 + (1920 - 800) / 2
    // = 560; one pixel of slack covers rounding of odd halves.
    QVERIFY(qAbs(w.x() - (screen.x() + (screen.width() - design.width()) / 2)) <= 1);
    QVERIFY(qAbs(w.y() - (screen.y() + (screen.height() - design.height()) / 2)) <= 1);
}

// Every stored choice must show as a ticked command and be applied to the widgets at start.
void TestFrmMain::storedChoicesAreTickedAtStart()
{
    MainWindowFixture f;
    SettingsStore &s = *f.settings;
    s.storeText(Settings::WindowState, u"0"_s);
    s.storeText(Settings::SortKey, u"TRI:3"_s);
    s.set(Settings::FontBold, true);
    s.set(Settings::FontUnderline, true);
    // The colour is in the &H form, read with the lowest byte as red: 0x8080 gives red 0x80, green
    // 0x80, blue 0, the QColor(128, 128, 0) checked below.
    s.storeText(Settings::ColourChoice, u"FORECOLOUR:&H8080"_s);
    s.storeText(Settings::RibbonSize, u"TAILLE:1"_s);
    s.storeText(Settings::Style, u"STYLE:Money"_s);
    // A hidden toolbar hides the ribbon panel, while the status panel keeps its default shown
    // state.
    s.set(Settings::ToolbarShown, false);
    // Channel 1 ticks VENTERURODED and unticks VENTETOUS.
    s.storeText(Settings::ChannelFilter, u"1"_s);
    s.storeText(Settings::Month, u"3"_s);
    FrmMain &w = f.open();
    w.show();
    CommandRegistry &c = w.commands();
    for (const char *key : {"TRI:3", "BOLD", "UNDERLINE", "FORECOLOUR:&H8080", "TAILLE:1",
                            "STYLE:Money", "VENTERURODED", "STATUSBAR"})
        QVERIFY2(c.isChecked(QString::fromLatin1(key)), key);
    for (const char *key : {"TRI:6", "ITALIC", "FORECOLOUR:AUTOMATIC", "STANDARD", "VENTETOUS"})
        QVERIFY2(!c.isChecked(QString::fromLatin1(key)), key);
    QVERIFY(!w.ribbonPanel()->isVisible());
    QVERIFY(w.statusPanel()->isVisible());
    // TAILLE:1 gives a 510-twip ribbon, against 700 twips for the default TAILLE:0.
    QCOMPARE(w.ribbonPanel()->maximumHeight(), Twips::toPixels(510, &w));
    QVERIFY(w.monthRibbon()->button(3)->isChecked());
    QVERIFY(w.grid()->font().bold());
    QCOMPARE(w.grid()->palette().color(QPalette::Text), QColor(128, 128, 0));
    // The month button takes the underline but not the bold that the grid shows.
    QVERIFY(w.monthRibbon()->button(3)->font().underline());
    QVERIFY(!w.monthRibbon()->button(3)->font().bold());
    QCOMPARE(c.item(u"FORECOLOUR:AUTOMATIC"_s)->swatch(), QColor(Qt::white));
    // The grey may be written either as rgb() or as hex in the style sheet, so both are accepted.
    QVERIFY(w.styleSheet().contains(u"rgb(128, 128, 128)"_s) ||
            w.styleSheet().contains(u"#808080"_s));
    // The colour is shown, not picked again: nothing is written at start.
    QVERIFY(!s.isStored(Settings::Colour));
}

// The stored look is read once and shown as it is: the settings file is neither written
// nor synced, and the look is the stored one, main window and dressed windows alike.
void TestFrmMain::startShowsTheStoredLookAndWritesNothing()
{
    // Stores a full custom look, then proves that opening changes neither the bytes nor the time
    // of the settings file.
    MainWindowFixture f;
    SettingsStore &s = *f.settings;
    s.storeText(Settings::WindowState, u"0"_s);
    s.storeText(Settings::Month, u"3"_s);
    s.storeText(Settings::Style, u"STYLE:Money"_s);
    s.storeText(Settings::ColourChoice, u"FORECOLOUR:CUSTOM"_s);
    s.storeText(Settings::Colour, u"FORECOLOUR:CUSTOM"_s);
    s.storeText(Settings::CustomColour, u"&H3399"_s);
    s.storeText(Settings::FontName, u"DejaVu Serif"_s);
    s.storeText(Settings::FontItalic, u"True"_s);
    s.storeText(Settings::RibbonSize, u"TAILLE:1"_s);
    s.storeText(Settings::StatusbarShown, u"False"_s);
    const QString path = s.folder() + u"/Ostrel Ventes.ini"_s;
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // The modification time also catches a rewrite that puts back the same bytes.
    const QDateTime writtenAt = QFileInfo(path).lastModified();

    FrmMain &w = f.open();
    w.show();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(QFileInfo(path).lastModified(), writtenAt);

    // &H3399 read lowest byte first: red 0x99, green 0x33, blue 0.
    const QColor custom(0x99, 0x33, 0);
    CommandRegistry &c = w.commands();
    for (const char *key : {"FORECOLOUR:CUSTOM", "STYLE:Money", "TAILLE:1", "ITALIC"})
        QVERIFY2(c.isChecked(QString::fromLatin1(key)), key);
    for (const char *key : {"FORECOLOUR:AUTOMATIC", "STYLE:Office2003", "STATUSBAR", "BOLD"})
        QVERIFY2(!c.isChecked(QString::fromLatin1(key)), key);
    QCOMPARE(w.grid()->palette().color(QPalette::Text), custom);
    QCOMPARE(w.grid()->font().family(), u"DejaVu Serif"_s);
    QVERIFY(w.grid()->font().italic());
    QVERIFY(w.styleSheet().contains(u"#808080"_s));
    QCOMPARE(c.item(u"FORECOLOUR:AUTOMATIC"_s)->swatch(), QColor(Qt::white));
    QCOMPARE(w.ribbonPanel()->maximumHeight(), Twips::toPixels(510, &w));
    QVERIFY(!w.statusPanel()->isVisible());
    QVERIFY(w.monthRibbon()->button(3)->isChecked());

    // A window opened later is dressed in the same look.
    QWidget other;
    // The label is owned by other, so it goes when other leaves scope; it checks that DressWindow
    // reaches child widgets.
    auto *label = new QLabel(u"Client"_s, &other);
    f.ctx.DressWindow(&other);
    QCOMPARE(label->palette().color(QPalette::WindowText), custom);
    QVERIFY(label->font().italic());
    // Dressing a later window writes nothing either.
    QCOMPARE(QFileInfo(path).lastModified(), writtenAt);
}

// Every stored value is out of range or malformed; the start must fall back to defaults without
// opening a dialog.
void TestFrmMain::unknownStoredKeysDoNotStopTheStart()
{
    MainWindowFixture f;
    SettingsStore &s = *f.settings;
    s.storeText(Settings::SortKey, u"TRI:99"_s);
    s.storeText(Settings::Language, u"VERSION:9"_s);
    s.storeText(Settings::ColourChoice, u"FORECOLOUR:violet"_s);
    s.storeText(Settings::Style, u"STYLE:Aqua"_s);
    s.storeText(Settings::RibbonSize, u"TAILLE:9"_s);
    s.storeText(Settings::ChannelFilter, u"5"_s);
    s.storeText(Settings::Month, u"40"_s);
    s.storeText(Settings::WindowWidth, u"abc"_s);
    FrmMain &w = f.open();

    CommandRegistry &c = w.commands();
    // Channel 5 matches none of the three channel commands, so none is ticked.
    for (const char *key : {"VENTETOUS", "VENTERURODED", "VENTENORURODED"})
        QVERIFY2(!c.isChecked(QString::fromLatin1(key)), key);
    // Month 40 falls back to button 12, all months.
    QVERIFY(w.monthRibbon()->button(12)->isChecked());
    // TAILLE:9 falls back to the default 700-twip ribbon.
    QCOMPARE(w.ribbonPanel()->maximumHeight(), Twips::toPixels(700, &w));
    QCOMPARE(f.interaction.modalCount, 0);

    // Stored keys of other families are not run at start: the grid is not filled yet.
    s.storeText(Settings::SortKey, u"TRI:2"_s);
    // Keys of another family stored under these settings, a sort key as colour and SUPPR as style,
    // are not run, so no delete is asked for and no dialog opens.
    s.storeText(Settings::ColourChoice, u"TRI:3"_s);
    s.storeText(Settings::Style, u"SUPPR"_s);
    FrmMain &again = f.open();
    // The sort key stays stored as it was and only its own command is ticked.
    QCOMPARE(s.storedText(Settings::SortKey), u"TRI:2"_s);
    QVERIFY(again.commands().isChecked(u"TRI:2"_s));
    QVERIFY(!again.commands().isChecked(u"TRI:3"_s));
    QCOMPARE(f.interaction.modalCount, 0);
}

// The window may not shrink below the design size, bounded by the room on its screen.
void TestFrmMain::cannotBeMadeSmallerThanTheMinimum()
{
    MainWindowFixture f;
    f.settings->storeText(Settings::WindowState, u"0"_s);
    FrmMain &w = f.open();
    w.show();
    // The design size, unless the screen is smaller.
    const QSize smallest =
        QSize(Twips::toPixels(12000, &w), Twips::toPixels(8000, &w)).boundedTo(roomOnScreen(w));
    // A size smaller in both directions is raised to the minimum.
    w.resize(200, 150);
    QCOMPARE(w.size(), smallest);
    // Only the width is below the minimum here, so the height asked for is kept.
    w.resize(100, smallest.height() + 50);
    QCOMPARE(w.size(), QSize(smallest.width(), smallest.height() + 50));
}

// With the application font 1.8 times larger, the smallest window must still show each month
// button and the year list whole.
void TestFrmMain::smallestWindowCutsNothingAtALargerFont()
{
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPointSizeF(before.pointSizeF() * 1.8);
    QApplication::setFont(large);
    MainWindowFixture f;
    f.settings->storeText(Settings::WindowState, u"0"_s);
    f.addSales({{u"20261201"_s, u"1"_s, u"Martin"_s}, {u"20030101"_s, u"1"_s, u"Durand"_s}});
    FrmMain &w = f.open();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(200, 150);
    // The short wait lets the resize and the layout settle before measuring.
    QTest::qWait(50);
    QVERIFY(w.width() >= std::min(Twips::toPixels(12000, &w), roomOnScreen(w).width()));
    // Each part at least as wide as its content, inside the window, or in the part that
    // scrolls when the screen is too small for it.
    const auto *scrolls = w.findChild<const QScrollArea *>(u"ScreenFitScroll"_s);
    // A part is whole when it is shown, at least as wide as its size hint, and its right edge lies
    // inside the window or inside the ScreenFitScroll area.
    const auto whole = [&w, scrolls](const QWidget *part) {
        const QPoint right = part->mapTo(&w, QPoint(part->width(), 0));
        return part->isVisible() && part->width() >= part->sizeHint().width() &&
               (right.x() <= w.width() || (scrolls && scrolls->isAncestorOf(part)));
    };
    for (int i = 0; i < MonthRibbon::ButtonCount; ++i) {
        const QToolButton *button = w.monthRibbon()->button(i);
        QVERIFY2(whole(button), qPrintable(button->text()));
    }
    QVERIFY(whole(w.monthRibbon()->yearList()));
    // The larger font is global, so it is put back for the tests after this one.
    QApplication::setFont(before);
}

// The year list is filled again with every refill of the grid: a sale of a year not listed
// yet (added or imported), or the last sale of a year deleted.
void TestFrmMain::yearListFollowsTheSales()
{
    // The year list is rebuilt from the years that have sales.
    MainWindowFixture f;
    f.addSales({{u"20261201"_s, u"1"_s, u"Martin"_s}});
    FrmMain &w = f.open();
    const QComboBox *years = w.monthRibbon()->yearList();
    const auto listed = [years] {
        QStringList texts;
        for (int i = 0; i < years->count(); ++i)
            texts << years->itemText(i);
        return texts;
    };
    QCOMPARE(listed(), QStringList{u"2026"_s});
    Sale old;
    old[Sale::DateAchat] = u"20190304"_s;
    old[Sale::Nom] = u"Petit"_s;
    const qint64 added = f.database->sales().addSale(old).value;
    QVERIFY(added > 0);
    // Listing 2019 here shows that showSalesChanges refills the year list as well as the grid.
    w.showSalesChanges(); // what a command runs once its change is committed
    QCOMPARE(listed(), (QStringList{u"2019"_s, u"2026"_s}));
    // The year selected before the refill stays selected.
    QCOMPARE(years->currentText(), u"2026"_s);
    QVERIFY(f.database->sales().SupprimerVente(added));
    // Once the only 2019 sale is deleted, the refill drops its year.
    w.RefreshSalesGrid();
    QCOMPARE(listed(), QStringList{u"2026"_s});
}

// The month, year and channel chosen in the window reach the grid as values and are stored
// for the next start; what the settings file says meanwhile changes nothing. A year chosen
// in the list applies from the next fill.
void TestFrmMain::choicesReachTheGridAsValuesAndAreStored()
{
    MainWindowFixture f;
    f.addSales({{u"20050105"_s, u"1"_s, u"Martin"_s}, {u"20060110"_s, u"0"_s, u"Durand"_s}});
    // The stored year 2005 is the one the first fill uses.
    f.settings->storeText(Settings::YearText, u"2005"_s);
    FrmMain &w = f.open();
    const cBugList &list = w.salesList();
    // With no stored month, the first fill asks for month 12.
    QCOMPARE(list.lastFilter().month, 12);

    w.monthRibbon()->pressMonth(0);
    QCOMPARE(list.lastFilter().month, 0);
    QCOMPARE(list.lastFilter().year, u"2005"_s);
    QCOMPARE(f.settings->storedText(Settings::Month), u"0"_s);
    QCOMPARE(list.rowCount(), 3); // Martin under his type and product

    // Choosing a year stores it at once but leaves the current filter alone until the next fill.
    QComboBox *years = w.monthRibbon()->yearList();
    const int at = years->findText(u"2006"_s);
    years->setCurrentIndex(at);
    // activated is emitted by hand because setCurrentIndex emits only currentIndexChanged, and the
    // window reacts to activated.
    emit years->activated(at);
    QCOMPARE(f.settings->storedText(Settings::YearText), u"2006"_s);
    QCOMPARE(list.lastFilter().year, u"2005"_s);
    // The month shown, clicked again, lists the year chosen since; once more, nothing new.
    QTest::mouseClick(w.monthRibbon()->button(0), Qt::LeftButton);
    QCOMPARE(list.lastFilter().year, u"2006"_s);
    QCOMPARE(list.saleNumber(3), 2); // Durand, January 2006

    // These writes to the settings file bypass the window, so the refill keeps the month 0, year
    // 2006 and channel 2 the window holds.
    f.settings->storeText(Settings::YearText, u"2005"_s);
    f.settings->storeText(Settings::Month, u"5"_s);
    f.settings->storeText(Settings::ChannelFilter, u"1"_s);
    w.RefreshSalesGrid();
    QCOMPARE(list.lastFilter().month, 0);
    QCOMPARE(list.lastFilter().year, u"2006"_s);
    QCOMPARE(list.lastFilter().channel, 2);

    // Triggering a channel command both refills with channel 0 and stores "0".
    w.commands().item(u"VENTENORURODED"_s)->trigger();
    QCOMPARE(list.lastFilter().channel, 0);
    QCOMPARE(f.settings->storedText(Settings::ChannelFilter), u"0"_s);
    QCOMPARE(list.saleNumber(3), 2); // Durand, January 2006, not from the shop
}

// Answering OK to the exit question quits with code 0 and removes the running marker.
void TestFrmMain::exitAskedAndAnsweredYesEndsAndClearsTheMarker()
{
    MainWindowFixture f;
    f.settings->write(RunningMarkerApplication, u"Param"_s, u"ok"_s, u"ok"_s);
    FrmMain &w = f.open();
    w.show();
    QStringList shown;
    f.answer("OK", &shown);
    w.commands().item(u"EXIT"_s)->trigger();
    QCOMPARE(f.interaction.quitCode, 0);
    QCOMPARE(shown, QStringList{f.ctx.phrases.MessagePhrases[0]});
    // A fresh SettingsStore reads the file again, so this proves the marker is gone on disk and
    // not only in the fixture's store.
    QVERIFY(!SettingsStore().contains(RunningMarkerApplication, u"Param"_s, u"ok"_s));
    // The maximised state of a default start is stored as "2".
    QCOMPARE(SettingsStore().storedText(Settings::WindowState), u"2"_s);
}

void TestFrmMain::exitAnsweredNoChangesNothing()
{
    MainWindowFixture f;
    f.settings->write(RunningMarkerApplication, u"Param"_s, u"ok"_s, u"ok"_s);
    FrmMain &w = f.open();
    w.show();
    f.answer("Non");
    w.commands().item(u"EXIT"_s)->trigger();
    // quitCode stays at -1 when no quit was asked for.
    QCOMPARE(f.interaction.quitCode, -1);
    QVERIFY(w.isVisible());
    QVERIFY(SettingsStore().contains(RunningMarkerApplication, u"Param"_s, u"ok"_s));
}

// Closing with OK stores the normal state and position, clears the marker and drops the minimum
// size.
void TestFrmMain::closingAnsweredYesCloses()
{
    MainWindowFixture f;
    f.settings->write(RunningMarkerApplication, u"Param"_s, u"ok"_s, u"ok"_s);
    f.settings->storeText(Settings::WindowState, u"0"_s);
    FrmMain &w = f.open();
    w.show();
    w.move(40, 30);
    f.answer("OK");
    QVERIFY(w.close());
    QVERIFY(!w.isVisible());
    QVERIFY(!SettingsStore().contains(RunningMarkerApplication, u"Param"_s, u"ok"_s));
    QCOMPARE(SettingsStore().storedText(Settings::WindowState), u"0"_s);
    QVERIFY(!SettingsStore().storedText(Settings::WindowLeft).isEmpty());
    // The minimum size is cleared once the close is accepted.
    QCOMPARE(w.minimumSize(), QSize(0, 0));
}

// Closing answered "Non" keeps the main window and stores no position, yet the other open window
// is still hidden.
void TestFrmMain::closingAnsweredNoKeepsTheWindowButNotTheOthers()
{
    MainWindowFixture f;
    f.settings->write(RunningMarkerApplication, u"Param"_s, u"ok"_s, u"ok"_s);
    FrmMain &w = f.open();
    w.show();
    QDialog search;
    search.show();
    f.answer("Non");
    w.move(w.pos() + QPoint(40, 30));
    QVERIFY(!w.close());
    QVERIFY(!f.settings->contains(ApplicationTitle, u"Screen"_s, u"Left"_s));
    QVERIFY(!f.settings->contains(ApplicationTitle, u"Screen"_s, u"WindowState"_s));
    QVERIFY(w.isVisible());
    QVERIFY(!search.isVisible());
    QVERIFY(SettingsStore().contains(RunningMarkerApplication, u"Param"_s, u"ok"_s));
    // The window keeps its minimum size since it stays open.
    QVERIFY(w.minimumSize().width() > 0);
}

// Group rows of the grid carry no sale, so selecting one turns off every command that acts on a
// sale.
void TestFrmMain::groupRowSelectionDisablesTheSaleCommands()
{
    MainWindowFixture f;
    f.addSales({{u"20261201"_s, u"1"_s, u"Martin"_s}, {u"20261202"_s, u"0"_s, u"Durand"_s}});
    FrmMain &w = f.open();
    CommandRegistry &c = w.commands();
    QVERIFY(c.isEnabled(u"PRINT"_s));
    QVERIFY(c.isEnabled(u"ENVOIDOCTOUS"_s));
    cBugList &list = w.salesList();
    int group = 0;
    int sale = 0;
    // Walking from the last row up leaves the topmost sale row and the topmost group row.
    for (int row = list.rowCount(); row >= 1; --row) {
        if (list.isSaleRow(row))
            sale = row;
        else
            group = row;
    }
    QVERIFY(group > 0 && sale > 0);

    // Selecting the sale row turns its commands on and changes the status text.
    list.setSelectedRow(sale);
    QVERIFY(c.isEnabled(u"MODIF"_s));
    QVERIFY(w.statusText().contains(u"Kado"_s));
    list.setSelectedRow(group);
    for (const char *key :
         {"MODIF", "SUPPR", "GENERERLICENCE", "CREERETIQUETTE", "ENVOIDOC", "ENVOILICENCE"})
        QVERIFY2(!c.isEnabled(QString::fromLatin1(key)), key);
    // On a group row the status text names the sort order in use.
    QCOMPARE(w.statusText(), u" Trier par Nom de produit"_s);
}

void TestFrmMain::saleRowSelectionAndClicks()
{
    MainWindowFixture f;
    f.addSales({{u"20261201"_s, u"1"_s, u"Martin"_s}});
    FrmMain &w = f.open();
    w.show();
    cBugList &list = w.salesList();
    int sale = 0;
    // Stops at the first sale row; sale stays 0 while rows are group rows.
    for (int row = 1; row <= list.rowCount() && !sale; ++row)
        sale = list.isSaleRow(row) ? row : 0;
    list.setSelectedRow(sale);
    // The mouse release over the selected sale row is what updates the commands.
    w.onGridMouseReleased(Qt::LeftButton, {});
    CommandRegistry &c = w.commands();
    for (const char *key : {"AJOUT", "MODIF", "SUPPR", "GENERERLICENCE", "CREERETIQUETTE"})
        QVERIFY2(c.isEnabled(QString::fromLatin1(key)), key);
    // No document or licence is recorded for the sale.
    QVERIFY(!c.isEnabled(u"ENVOIDOC"_s));
    QVERIFY(!c.isEnabled(u"ENVOILICENCE"_s));
    // Picking any command hides the help pane again.
    c.item(u"HELPTOPICS"_s)->trigger();
    QVERIFY(w.helpPane()->isVisible());
    c.item(u"TRI:2"_s)->trigger();
    QVERIFY(!w.helpPane()->isVisible());
}

void TestFrmMain::backgroundClickDisablesTheSaleCommands()
{
    MainWindowFixture f;
    FrmMain &w = f.open();
    w.show();
    CommandRegistry &c = w.commands();
    // MODIF and SUPPR are turned on by hand so that the click on the background must turn them
    // off.
    c.setEnabled(u"MODIF"_s, true);
    c.setEnabled(u"SUPPR"_s, true);
    // The point (5, 5) of the central widget lies outside any grid row.
    QTest::mouseClick(w.centralWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(c.isEnabled(u"AJOUT"_s));
    QVERIFY(!c.isEnabled(u"MODIF"_s));
    QVERIFY(!c.isEnabled(u"SUPPR"_s));
    QVERIFY(!c.isEnabled(u"CREERETIQUETTE"_s));
}

QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
