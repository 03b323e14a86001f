/*
 * Opens the main window through MainWindowFixture and triggers command items as a user would, then
 * checks what changed: stored settings, the sales grid and its list, panel visibility and heights,
 * fonts and colours, language files and Qt's own translations, deletion of sales, and the windows
 * or links a command opens. Every dialog is answered by the fixture's interaction object from
 * answers queued beforehand. That object also counts the modal windows shown, so a test can
 * require that a command asked nothing. The last two tests compare the dispatcher's command table
 * with the registry's menus in both directions.
 */
#include "tst_frmmain_fixture.h"

#include "CommandDispatcher.h"
#include "CommandItem.h"
#include "CommandRegistry.h"
#include "MonthRibbon.h"
#include "QtTranslations.h"
#include "SalesGridModel.h"
#include "Units.h"
#include "cBugList.h"

#include <QFrame>
#include <QLocale>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeView>
#include <QUrlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

// What each command key does to the window and the settings.
class TestDispatcher : public QObject
{
    Q_OBJECT
private slots:
    void keysStoreTheirSettings_data();
    void keysStoreTheirSettings();
    void sortAndChannelReloadTheGrid();
    void panelsAndSizes();
    void fontDialogAndFontFlags();
    void paletteColourAndAutomatic();
    void customColourIsStoredSoThatItWorks();
    void languageSwitch();
    void languageSwitchRecaptionsTheGridAndQt();
    void deletingTheLastSale();
    void deleteAnsweredNoDeletesNothing();
    void authorAboutAndSearchOpenTheirWindows();
    void menuTitlesAndSeparatorsDoNothing();
    void menusAndHandlersMatch();
};

void TestDispatcher::keysStoreTheirSettings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("stored");
    // Each key stores a value other than the one stored before it, so that the check can fail.
    QTest::addColumn<QString>("before");
    QTest::newRow("sort") << "TRI:4"
                          << "Tris"
                          << "Tri"
                          << "TRI:4"
                          << "TRI:6";
    // The three channel keys all write the same "VENTERURODED" setting, with the values 1, 0 and
    // 2.
    QTest::newRow("web shop") << "VENTERURODED"
                              << "Style"
                              << "VENTERURODED"
                              << "1"
                              << "2";
    QTest::newRow("others") << "VENTENORURODED"
                            << "Style"
                            << "VENTERURODED"
                            << "0"
                            << "2";
    QTest::newRow("all") << "VENTETOUS"
                         << "Style"
                         << "VENTERURODED"
                         << "2"
                         << "0";
    QTest::newRow("size") << "TAILLE:2"
                          << "Style"
                          << "Taille"
                          << "TAILLE:2"
                          << "TAILLE:0";
    QTest::newRow("style") << "STYLE:System"
                           << "Style"
                           << "Style"
                           << "STYLE:System"
                           << "STYLE:Office2003";
    // Toggle items store the strings "True" and "False" rather than numbers.
    QTest::newRow("toolbar") << "STANDARD"
                             << "Style"
                             << "Toolbar"
                             << "False"
                             << "True";
    QTest::newRow("status bar") << "STATUSBAR"
                                << "Style"
                                << "Statusbar"
                                << "False"
                                << "True";
    QTest::newRow("bold") << "BOLD"
                          << "Fonts"
                          << "BOLD"
                          << "True"
                          << "False";
    QTest::newRow("palette") << "FORECOLOUR:&HFF"
                             << "Couleur"
                             << "Cle"
                             << "FORECOLOUR:&HFF"
                             << "FORECOLOUR:AUTOMATIC";
}

void TestDispatcher::keysStoreTheirSettings()
{
    QFETCH(QString, key);
    QFETCH(QString, section);
    QFETCH(QString, setting);
    QFETCH(QString, stored);
    QFETCH(QString, before);
    MainWindowFixture f;
    // The old value is written before the window opens, so the window starts from it.
    f.settings->setValue(section, setting, before);
    FrmMain &w = f.open();
    // Checks that opening the window did not itself rewrite the value, so the change below comes
    // from the trigger alone.
    QCOMPARE(f.settings->value(section, setting), before);
    w.commands().item(key)->trigger();
    QCOMPARE(f.settings->value(section, setting), stored);
    // None of these keys may open a dialog to store its setting.
    QCOMPARE(f.interaction.modalCount, 0);
}

void TestDispatcher::sortAndChannelReloadTheGrid()
{
    MainWindowFixture f;
    f.addSales({{u"20261201"_s, u"1"_s, u"Martin"_s}, {u"20261202"_s, u"0"_s, u"Durand"_s}});
    FrmMain &w = f.open();
    cBugList &list = w.salesList();
    // Rows run from 1 to rowCount inclusive. isSaleRow is summed as 0 or 1, which skips group
    // rows, so the result is the number of sales shown.
    const auto saleCount = [&list] {
        int sales = 0;
        for (int row = 1; row <= list.rowCount(); ++row)
            sales += list.isSaleRow(row);
        return sales;
    };
    QCOMPARE(saleCount(), 2);
    // Status text is set first so that clearing it can be seen as an effect of the sort.
    w.setStatusText(u"old"_s);
    w.commands().item(u"TRI:1"_s)->trigger();
    QCOMPARE(w.statusText(), QString());
    QCOMPARE(list.testColumn(), 3); // grouped by reference now
    // The web-shop channel shows one of the two sales, and "all" brings both back.
    w.commands().item(u"VENTERURODED"_s)->trigger();
    QCOMPARE(saleCount(), 1);
    w.commands().item(u"VENTETOUS"_s)->trigger();
    QCOMPARE(saleCount(), 2);
}

void TestDispatcher::panelsAndSizes()
{
    MainWindowFixture f;
    f.addSales({{u"20261201"_s, u"1"_s, u"Martin"_s}});
    f.settings->storeText(Settings::WindowState, u"0"_s);
    FrmMain &w = f.open();
    // The window must be shown, because isVisible is false for any widget that was never shown.
    w.show();
    CommandRegistry &c = w.commands();
    c.item(u"STANDARD"_s)->trigger();
    QVERIFY(!w.ribbonPanel()->isVisible());
    c.item(u"STANDARD"_s)->trigger();
    QVERIFY(w.ribbonPanel()->isVisible());
    // After two toolbar triggers, the stored value is back to "True".
    QCOMPARE(f.settings->storedText(Settings::ToolbarShown), u"True"_s);
    c.item(u"STATUSBAR"_s)->trigger();
    QVERIFY(!w.statusPanel()->isVisible());
    // "TAILLE:0" through the command is lower than at start.
    c.item(u"TAILLE:1"_s)->trigger();
    // The stored heights are in twips and become pixels for this window's screen.
    QCOMPARE(w.ribbonPanel()->maximumHeight(), Twips::toPixels(510, &w));
    c.item(u"TAILLE:0"_s)->trigger();
    QCOMPARE(w.ribbonPanel()->maximumHeight(), Twips::toPixels(440, &w));
    // The window gives the grid the room the panels leave.
    QApplication::processEvents();
    const int gridWithoutStatus = w.grid()->height();
    c.item(u"STATUSBAR"_s)->trigger();
    QApplication::processEvents();
    // If the grid is 400 pixels tall without the status panel and the panel is 20, showing the
    // panel must leave the grid at 380.
    QCOMPARE(w.grid()->height(), gridWithoutStatus - w.statusPanel()->height());
}

void TestDispatcher::fontDialogAndFontFlags()
{
    MainWindowFixture f;
    FrmMain &w = f.open();
    // Each FONT trigger takes the next answer from the queue, and std::nullopt stands for a
    // cancelled dialog.
    f.interaction.fontAnswers.push_back(QFont(u"DejaVu Serif"_s));
    w.commands().item(u"FONT"_s)->trigger();
    QCOMPARE(f.settings->storedText(Settings::FontName), u"DejaVu Serif"_s);
    QCOMPARE(w.grid()->font().family(), u"DejaVu Serif"_s);
    // A cancelled dialog changes nothing.
    f.interaction.fontAnswers.push_back(std::nullopt);
    w.commands().item(u"FONT"_s)->trigger();
    QCOMPARE(f.settings->storedText(Settings::FontName), u"DejaVu Serif"_s);

    w.commands().item(u"UNDERLINE"_s)->trigger();
    QCOMPARE(f.settings->value(u"Fonts"_s, u"UNDERLINE"_s), u"True"_s);
    // Underline reaches month button 0, but italic below reaches only the grid.
    QVERIFY(w.monthRibbon()->button(0)->font().underline());
    w.commands().item(u"ITALIC"_s)->trigger();
    QVERIFY(w.grid()->font().italic());
    QVERIFY(!w.monthRibbon()->button(0)->font().italic());
    // The second trigger turns underline off, both in the settings and on the month button.
    w.commands().item(u"UNDERLINE"_s)->trigger();
    QCOMPARE(f.settings->value(u"Fonts"_s, u"UNDERLINE"_s), u"False"_s);
    QVERIFY(!w.monthRibbon()->button(0)->font().underline());
}

void TestDispatcher::paletteColourAndAutomatic()
{
    MainWindowFixture f;
    FrmMain &w = f.open();
    CommandRegistry &c = w.commands();
    // "&H8080" is dark yellow, QColor(128, 128, 0).
    c.item(u"FORECOLOUR:&H8080"_s)->trigger();
    QCOMPARE(w.grid()->palette().color(QPalette::Text), QColor(128, 128, 0));
    QVERIFY(c.isChecked(u"FORECOLOUR:&H8080"_s));
    QVERIFY(!c.isChecked(u"FORECOLOUR:AUTOMATIC"_s));
    QCOMPARE(f.settings->storedText(Settings::Colour), u"FORECOLOUR:&H8080"_s);
    // A palette choice stores no custom colour text.
    QCOMPARE(f.settings->storedText(Settings::CustomColour), QString());

    c.item(u"FORECOLOUR:AUTOMATIC"_s)->trigger();
    QVERIFY(c.isChecked(u"FORECOLOUR:AUTOMATIC"_s));
    QVERIFY(!c.isChecked(u"FORECOLOUR:&H8080"_s));
    QCOMPARE(w.grid()->palette().color(QPalette::Text), QColor(Qt::black));
    // Picked again while in force, it stays checked (the pick had unchecked it).
    c.item(u"FORECOLOUR:AUTOMATIC"_s)->trigger();
    QVERIFY(c.isChecked(u"FORECOLOUR:AUTOMATIC"_s));

    // On the dark style the automatic swatch is white but the text stays black.
    c.item(u"STYLE:Money"_s)->trigger();
    QCOMPARE(c.item(u"FORECOLOUR:AUTOMATIC"_s)->swatch(), QColor(Qt::white));
    QCOMPARE(w.grid()->palette().color(QPalette::Text), QColor(Qt::black));
}

void TestDispatcher::customColourIsStoredSoThatItWorks()
{
    MainWindowFixture f;
    {
        FrmMain &w = f.open();
        CommandRegistry &c = w.commands();
        c.item(u"FORECOLOUR:&HFF"_s)->trigger();
        // The colour dialog is answered as cancelled: the custom item must not stay checked, and
        // the previous palette colour stays checked.
        f.interaction.colourAnswers.push_back(std::nullopt);
        c.item(u"FORECOLOUR:CUSTOM"_s)->trigger();
        QVERIFY(!c.isChecked(u"FORECOLOUR:CUSTOM"_s));
        QVERIFY(c.isChecked(u"FORECOLOUR:&HFF"_s));

        f.interaction.colourAnswers.push_back(QColor(10, 20, 30));
        c.item(u"FORECOLOUR:CUSTOM"_s)->trigger();
        QVERIFY(c.isChecked(u"FORECOLOUR:CUSTOM"_s));
        QVERIFY(!c.isChecked(u"FORECOLOUR:&HFF"_s));
        // QColor(10, 20, 30) is stored blue first: 30 is 0x1E, 20 is 0x14 and 10 is 0x0A, giving
        // "&H1E140A".
        QCOMPARE(f.settings->storedText(Settings::CustomColour), u"&H1E140A"_s);
        QCOMPARE(w.grid()->palette().color(QPalette::Text), QColor(10, 20, 30));
    }
    // Started again, the custom colour is back without asking.
    f.window.reset();
    FrmMain &again = f.open();
    // No colour dialog is shown at start; the stored custom text is used as is.
    QCOMPARE(f.interaction.modalCount, 0);
    QVERIFY(again.commands().isChecked(u"FORECOLOUR:CUSTOM"_s));
    QVERIFY(!again.commands().isChecked(u"FORECOLOUR:AUTOMATIC"_s));
    QCOMPARE(again.grid()->palette().color(QPalette::Text), QColor(10, 20, 30));
    // A palette colour then clears the custom one.
    again.commands().item(u"FORECOLOUR:&H8080"_s)->trigger();
    QVERIFY(!again.commands().isChecked(u"FORECOLOUR:CUSTOM"_s));
    // Picking a palette colour empties the stored custom text, so a later start does not return to
    // it.
    QCOMPARE(f.settings->storedText(Settings::CustomColour), QString());
}

void TestDispatcher::languageSwitch()
{
    MainWindowFixture f;
    QDir(f.home).mkpath(u"Langues"_s);
    QFile english(f.home + u"/Langues/english.lng"_s);
    QVERIFY(english.open(QIODevice::WriteOnly));
    // Each line is "A", a phrase number, "#:#" and the text, ending in CRLF; the numbers are the
    // phrase indexes that the commands test refreshes.
    english.write("A21#:#&File\r\nA58#:#&Actions\r\nA25#:#&View\r\nA82#:#French\r\n"
                  "A97#:#January\r\nA109#:#All months\r\nA13#:#by &product\r\n");
    english.close();
    FrmMain &w = f.open();
    CommandRegistry &c = w.commands();
    QCOMPARE(c.caption(u"VERSION:1"_s), u"English"_s);
    c.item(u"VERSION:1"_s)->trigger();
    QCOMPARE(f.settings->storedText(Settings::Language), u"VERSION:1"_s);
    QCOMPARE(f.settings->storedText(Settings::LanguageName), u"English"_s);
    // The switch also writes "defaut.lng" into the home folder.
    QVERIFY(QFile::exists(f.home + u"/defaut.lng"_s));
    QCOMPARE(c.caption(u"FILE"_s), u"File"_s);
    QCOMPARE(c.caption(u"ACTIONS"_s), u"Actions"_s);
    QCOMPARE(c.caption(u"OPTIONS"_s), u"&View"_s);
    QCOMPARE(c.caption(u"TRI:6"_s), u"by &product"_s);
    QCOMPARE(c.caption(u"RURODEDFR"_s), u"French (FR)"_s);
    // Month button 12 takes phrase 109 as its text, and button 0 takes phrase 97 as its tooltip.
    QCOMPARE(w.monthRibbon()->button(12)->text(), u"All months"_s);
    QCOMPARE(w.monthRibbon()->button(0)->toolTip(), u"January"_s);
    QCOMPARE(f.interaction.modalCount, 0);

    // The chosen language is the one loaded at the next start.
    f.window.reset();
    // The default phrases are reloaded before reopening, so the check below depends only on the
    // stored choice.
    f.ctx.phrases.LoadDefaultPhrases();
    FrmMain &again = f.open();
    QVERIFY(again.commands().isChecked(u"VERSION:1"_s));

    // A language whose file has gone is told, and the stored language stays ticked.
    QFile spanish(f.home + u"/Langues/spanish.lng"_s);
    QVERIFY(spanish.open(QIODevice::WriteOnly));
    spanish.close();
    FrmMain &third = f.open();
    CommandRegistry &menus = third.commands();
    // The key is found from the caption rather than assumed from folder order.
    const QString spanishKey =
        menus.caption(u"VERSION:2"_s) == u"Spanish"_s ? u"VERSION:2"_s : u"VERSION:1"_s;
    const QString englishKey = spanishKey == u"VERSION:1"_s ? u"VERSION:2"_s : u"VERSION:1"_s;
    QVERIFY(menus.isChecked(englishKey));
    // The file is removed after the menus were built, so its item still exists while the file is
    // missing.
    QVERIFY(spanish.remove());
    // "OK" answers the message about the missing file.
    f.answer("OK");
    menus.item(spanishKey)->trigger();
    QVERIFY(menus.isChecked(englishKey));
    QVERIFY(!menus.isChecked(spanishKey));
    QCOMPARE(f.settings->storedText(Settings::Language), englishKey);
}

// After a switch the grid's headers and group captions, and Qt's own texts (standard
// buttons, dialogs, calendars), are in the new language, without a restart.
void TestDispatcher::languageSwitchRecaptionsTheGridAndQt()
{
    MainWindowFixture f;
    f.addSales({{u"20261201"_s, u"1"_s, u"Martin"_s}});
    QDir(f.home).mkpath(u"Langues"_s);
    // A QVERIFY failure inside this lambda returns only from the lambda, but the failure is still
    // recorded for the test.
    const auto write = [&f](const char *name, const QByteArray &text) {
        QFile file(f.home + u"/Langues/"_s + QString::fromLatin1(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // Phrase 49 is the first column header and phrase 50 the group caption; the trailing space
    // shows in the caption as "Product type :". Phrase 209 gives the code of the language Qt is
    // switched to.
    write("english.lng", "A49#:#Reference\r\nA50#:#Product type \r\nA209#:#en\r\n");
    write("spanish.lng", "A49#:#Referencia\r\nA50#:#Tipo de producto \r\nA209#:#es\r\n");
    FrmMain &w = f.open();
    QAbstractItemModel &grid = *w.grid()->model();
    const auto firstCaption = [&grid] {
        return grid.index(0, 0).data(SalesGridModel::GroupCaptionRole).toString();
    };
    // The text of the standard Cancel button follows whatever Qt translation is installed.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    // Items are picked by caption, because their numbering follows the folder's name order.
    const auto pick = [&w](const QString &language) {
        for (const QString &key : {u"VERSION:1"_s, u"VERSION:2"_s})
            if (w.commands().caption(key) == language)
                w.commands().item(key)->trigger();
    };
    // Before any switch, the header and group caption come from the built-in French phrases.
    QCOMPARE(grid.headerData(0, Qt::Horizontal).toString(), u"Référence"_s);
    QVERIFY2(firstCaption().startsWith(u"Type de Produit :"_s), qPrintable(firstCaption()));

    // The spy starts before the switch, so any dataChanged it records comes from recaptioning.
    QSignalSpy captions(&grid, &QAbstractItemModel::dataChanged);
    pick(u"English"_s);
    QCOMPARE(grid.headerData(0, Qt::Horizontal).toString(), u"Reference"_s);
    QVERIFY2(firstCaption().startsWith(u"Product type :"_s), qPrintable(firstCaption()));
    QVERIFY(!captions.isEmpty()); // the group rows are drawn again
    QCOMPARE(cancel(), u"Cancel"_s);

    pick(u"Spanish"_s);
    QCOMPARE(grid.headerData(0, Qt::Horizontal).toString(), u"Referencia"_s);
    QCOMPARE(cancel(), u"Cancelar"_s);
    // The default QLocale follows the switch as well: month 3 is named in Spanish.
    QCOMPARE(QLocale().monthName(3), u"marzo"_s);

    // The built-in phrases' language is French.
    QVERIFY(QtTranslations::apply(PhraseTable().newLabel(Labels::QtLanguage)));
    QCOMPARE(cancel(), u"Annuler"_s);
    QCOMPARE(QLocale().monthName(3), u"mars"_s);
    QtTranslations::apply({});
}

void TestDispatcher::deletingTheLastSale()
{
    MainWindowFixture f;
    f.addSales({{u"20261201"_s, u"1"_s, u"Martin"_s}});
    FrmMain &w = f.open();
    cBugList &list = w.salesList();
    int sale = 0;
    // The loop stops at the first sale row, which skips group rows, and leaves 0 if there is no
    // sale.
    for (int row = 1; row <= list.rowCount() && !sale; ++row)
        sale = list.isSaleRow(row) ? row : 0;
    list.setSelectedRow(sale);
    // A left-button release on the selected row updates which commands are enabled and fills the
    // status text.
    w.onGridMouseReleased(Qt::LeftButton, {});
    QVERIFY(w.commands().isEnabled(u"SUPPR"_s));
    QVERIFY(!w.statusText().isEmpty());

    QStringList shown;
    // Two "OK" answers are queued, one for the confirmation and one for the notice after deletion,
    // and each shown text is appended to the list.
    f.answer("OK", &shown);
    f.answer("OK", &shown);
    w.commands().item(u"SUPPR"_s)->trigger();
    QCOMPARE(shown, (QStringList{u"Voulez vous vraiement supprimer cette vente ?"_s,
                                 u"Vente supprimée !"_s}));
    QCOMPARE(list.rowCount(), 0);
    QVERIFY(!w.commands().isEnabled(u"SUPPR"_s));
    QVERIFY(!w.commands().isEnabled(u"MODIF"_s));
    QCOMPARE(w.statusText(), QString());
    int left = -1;
    // The callback runs once per sale left in the database; starting at -1 and staying there means
    // none is left.
    QVERIFY(w.database().sales().readAllSales([&left](Sale &&) { ++left; }));
    QCOMPARE(left, -1);
}

void TestDispatcher::deleteAnsweredNoDeletesNothing()
{
    MainWindowFixture f;
    f.addSales({{u"20261201"_s, u"1"_s, u"Martin"_s}, {u"20261202"_s, u"1"_s, u"Durand"_s}});
    FrmMain &w = f.open();
    cBugList &list = w.salesList();
    const int rows = list.rowCount();
    int sale = 0;
    for (int row = 1; row <= rows && !sale; ++row)
        sale = list.isSaleRow(row) ? row : 0;
    list.setSelectedRow(sale);
    w.onGridMouseReleased(Qt::LeftButton, {});
    // "Non" answers the confirmation, so after this one dialog nothing more is shown and no row
    // goes.
    f.answer("Non");
    w.commands().item(u"SUPPR"_s)->trigger();
    QCOMPARE(list.rowCount(), rows);
    QCOMPARE(f.interaction.modalCount, 1);
}

void TestDispatcher::authorAboutAndSearchOpenTheirWindows()
{
    MainWindowFixture f;
    FrmMain &w = f.open();
    w.commands().item(u"AUTEUR"_s)->trigger();
    QCOMPARE(f.interaction.openedUrls.size(), 1);
    const QUrl link = f.interaction.openedUrls.first();
    QCOMPARE(link.scheme(), u"mailto"_s);
    // The subject is fully decoded so that it can be compared with the plain title.
    QCOMPARE(QUrlQuery(link).queryItemValue(u"subject"_s, QUrl::FullyDecoded), ApplicationTitle);

    QStringList titles;
    // Each queued callback receives the opened dialog, records its class name, rejects it and
    // returns Rejected as the dialog's result.
    const auto record = [&titles](QDialog &window) {
        titles << QString::fromLatin1(window.metaObject()->className());
        window.reject();
        return int(QDialog::Rejected);
    };
    f.interaction.answerNext(record);
    w.commands().item(u"HELP:ABOUT"_s)->trigger();
    f.interaction.answerNext(record);
    w.commands().item(u"FIND"_s)->trigger();
    // The two windows must open in trigger order, each of its own class.
    QCOMPARE(titles, (QStringList{u"FrmAP"_s, u"FrmRecherche"_s}));
}

// Menu titles and separators are items of the registry but no commands: no entry of the
// table takes them (a prefix too wide would), and picking one opens nothing.
void TestDispatcher::menuTitlesAndSeparatorsDoNothing()
{
    MainWindowFixture f;
    FrmMain &w = f.open();
    for (const char *key : {"FILE", "ACTIONS", "OPTIONS", "HELP", "TOOLS:FILE:SEPARATOR",
                            "TOOLS:PRINT:SEPARATOR", "EMAIL:SEPARATOR:1", "HELP:SEPARATOR"}) {
        CommandItem *item = w.commands().item(QString::fromLatin1(key));
        QVERIFY2(item, key);
        // Calling OnCommand directly skips the item's trigger path, so only the dispatcher's
        // response is tested.
        QVERIFY2(!w.dispatcher().table().handles(item->key()), key);
        w.dispatcher().OnCommand(*item);
    }
    QCOMPARE(f.interaction.modalCount, 0);
    // The window stays enabled, so no command left it blocked.
    QVERIFY(w.isEnabled());
}

// Every item of the menus runs a handler, and every handler is reached from a menu or a
// shortcut: a key mistyped on either side, or a command declared and never placed, shows
// here.
void TestDispatcher::menusAndHandlersMatch()
{
    MainWindowFixture f;
    FrmMain &w = f.open();
    const CommandRegistry &commands = w.commands();
    const CommandTable &table = w.dispatcher().table();
    QSet<QString> placed;
    // Collects every key placed in any bar; a key placed in several bars counts once.
    for (const QString &bar : commands.barKeys()) {
        const QStringList items = commands.barItems(bar);
        placed.unite(QSet<QString>(items.begin(), items.end()));
    }

    QStringList withoutHandler;
    for (const QString &key : commands.keys()) {
        if (!placed.contains(key))
            continue;
        const CommandItem *item = commands.item(key);
        // Separators and the items that open a menu run nothing of their own.
        if (item->style() == CommandItem::Style::Separator || item->menu())
            continue;
        if (!table.handles(key))
            withoutHandler << key;
    }
    QCOMPARE(withoutHandler, QStringList());

    QStringList unreached;
    for (const QString &key : table.keys()) {
        const CommandItem *item = commands.item(key);
        // A handled key fails if no item has that key, or if its item is in no menu and has no
        // shortcut.
        if (!item || (!placed.contains(key) && item->shortcut().isEmpty()))
            unreached << key;
    }
    // Each prefix the table handles must begin at least one placed key; otherwise no menu can
    // reach that handler.
    for (const QString &prefix : table.prefixes()) {
        if (std::none_of(placed.begin(), placed.end(),
                         [&prefix](const QString &key) { return key.startsWith(prefix); }))
            unreached << prefix;
    }
    QCOMPARE(unreached, QStringList());
}

QTEST_MAIN(TestDispatcher)
#include "tst_dispatcher.moc"
