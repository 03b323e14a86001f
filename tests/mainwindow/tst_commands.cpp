/*
 * Builds the command registry with CommandBar::BuildCommandBar from the default phrases, a fresh
 * SettingsStore and a scratch home folder. It then checks the menus that result: item order, radio
 * and check behaviour, state shared by one item across menus, shortcuts, tooltips, colour
 * swatches, the language items found in the home's language folder, and captions after the phrases
 * are refreshed. Each test calls build() itself, after storing any setting or file the build has
 * to see, because the registry reads them while it is built.
 */
#include "AppContext.h"
#include "CommandBar.h"
#include "CommandRegistry.h"
#include "ScratchFolder.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// The menus as built from the phrase table, the stored style and the language folder.
class TestCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void menusHoldTheirItemsInOrder();
    void radioItemsUncheckTheirMenuMates();
    void checkItemsToggle();
    void oneItemSharesItsStateAcrossMenus();
    void shortcutsAndTooltips();
    void paletteSwatches();
    void automaticSwatchFollowsTheStoredStyle_data();
    void automaticSwatchFollowsTheStoredStyle();
    void languageItemsComeFromTheFolderInNameOrder();
    void noLanguageFolderLeavesTheEditorItemAlone();
    void refreshedCaptionsLoseSomeMnemonics();

private:
    // Creates a new window and registry each time it is called. The registry is parented to the
    // window, so replacing m_window destroys the previous registry with it.
    void build();

    QString m_home;
    std::unique_ptr<SettingsStore> m_settings;
    PhraseTable m_phrases;
    std::unique_ptr<QWidget> m_window;
    // Not owned here: it points into m_window's children and is valid only until the next build()
    // or the end of the test.
    CommandRegistry *m_commands = nullptr;
};

void TestCommands::init()
{
    // A new scratch home per test keeps one test's language files out of the next test's menus.
    m_home = freshScratchHome();
    m_settings = std::make_unique<SettingsStore>();
    m_settings->remove(ApplicationTitle);
    // Reloaded before every test so each build starts from the built-in captions.
    m_phrases.LoadDefaultPhrases();
}

void TestCommands::build()
{
    m_window = std::make_unique<QWidget>();
    m_commands = new CommandRegistry(m_window.get());
    CommandBar::BuildCommandBar(*m_commands, m_phrases, *m_settings, m_home);
}

void TestCommands::menusHoldTheirItemsInOrder()
{
    build();
    QCOMPARE(m_commands->barItems(u"MENU"_s),
             (QStringList{u"FILE"_s, u"ACTIONS"_s, u"OPTIONS"_s, u"HELP"_s}));
    QCOMPARE(
        m_commands->barItems(u"FILEMENU"_s),
        (QStringList{u"NEW"_s, u"OPEN"_s, u"SAVE"_s, u"MOTDEPASSE"_s, u"TOOLS:FILE:SEPARATOR"_s,
                     u"PRINT"_s, u"PRINTPREVIEW"_s, u"EXPORTPDF"_s, u"PAGESETUP"_s,
                     u"TOOLS:PRINT:SEPARATOR"_s, u"PARAMMESSAGERIE"_s, u"EXIT"_s}));
    // Only the count of the actions pop-up is fixed here, not its order.
    QCOMPARE(m_commands->barItems(u"ACTIONSMANUPOPUP"_s).size(), 15);
    // Every menu title opens its menu, and the menu shows the item's caption.
    for (const QString &title : m_commands->barItems(u"MENU"_s)) {
        QMenu *menu = m_commands->item(title)->menu();
        QVERIFY2(menu, qPrintable(title));
        QVERIFY(!menu->actions().isEmpty());
    }
    // The title item's menu is the very bar object registered as "FILEMENU", not a copy.
    QCOMPARE(m_commands->item(u"FILE"_s)->menu(), m_commands->bar(u"FILEMENU"_s));
    QCOMPARE(m_commands->caption(u"FILE"_s), u"&Fichier"_s);
    // This caption is the phrase with " (FR)" added; refreshing phrase 82 to "French" later gives
    // "French (FR)".
    QCOMPARE(m_commands->caption(u"RURODEDFR"_s), u"Française (FR)"_s);
    QVERIFY(m_commands->item(u"TOOLS:FILE:SEPARATOR"_s)->isSeparator());
    // The display settings once reachable only through stored settings have a menu.
    const QStringList display = m_commands->barItems(u"PARAM"_s);
    for (const char *key : {"STYLE:Money", "TAILLE:1", "FONT", "BOLD", "ITALIC", "UNDERLINE"})
        QVERIFY2(display.contains(QString::fromLatin1(key)), key);
    QVERIFY(m_commands->barItems(u"COLOUR"_s).contains(u"FORECOLOUR:CUSTOM"_s));
    QVERIFY(m_commands->barItems(u"OPTIONS"_s).contains(u"PARAM"_s));
    // Items that open nothing and sit in no menu still exist for stored settings to name.
    QVERIFY(m_commands->contains(u"OBJECT"_s));
    // An unknown key yields null rather than a new item.
    QVERIFY(m_commands->item(u"nothing"_s) == nullptr);
}

void TestCommands::radioItemsUncheckTheirMenuMates()
{
    build();
    // TRI:6 starts checked so the trigger below has something to uncheck, and the spy is attached
    // after this call so it counts only the triggers.
    m_commands->setChecked(u"TRI:6"_s, true);
    QSignalSpy picked(m_commands, &CommandRegistry::picked);
    m_commands->item(u"TRI:4"_s)->trigger();
    QVERIFY(m_commands->isChecked(u"TRI:4"_s));
    QVERIFY(!m_commands->isChecked(u"TRI:6"_s));
    QCOMPARE(picked.size(), 1);
    // Picking the checked item again keeps it checked and still reports the pick.
    m_commands->item(u"TRI:4"_s)->trigger();
    QVERIFY(m_commands->isChecked(u"TRI:4"_s));
    QCOMPARE(picked.size(), 2);
    // Groups do not reach across menus: a style and a size are checked together, and a
    // palette colour leaves the sort alone.
    m_commands->item(u"STYLE:Money"_s)->trigger();
    m_commands->item(u"TAILLE:2"_s)->trigger();
    m_commands->item(u"FORECOLOUR:&HFF"_s)->trigger();
    QVERIFY(m_commands->isChecked(u"STYLE:Money"_s));
    QVERIFY(m_commands->isChecked(u"TAILLE:2"_s));
    QVERIFY(m_commands->isChecked(u"TRI:4"_s));
    // Palette colours share the colour menu's group, so picking a second one unchecks the first.
    m_commands->item(u"FORECOLOUR:&H8080"_s)->trigger();
    QVERIFY(!m_commands->isChecked(u"FORECOLOUR:&HFF"_s));
}

void TestCommands::checkItemsToggle()
{
    build();
    // With empty settings the toolbar item starts checked and bold starts unchecked; each trigger
    // flips the state.
    QVERIFY(m_commands->isChecked(u"STANDARD"_s));
    m_commands->item(u"STANDARD"_s)->trigger();
    QVERIFY(!m_commands->isChecked(u"STANDARD"_s));
    m_commands->item(u"STANDARD"_s)->trigger();
    QVERIFY(m_commands->isChecked(u"STANDARD"_s));
    QVERIFY(!m_commands->isChecked(u"BOLD"_s));
    m_commands->item(u"BOLD"_s)->trigger();
    QVERIFY(m_commands->isChecked(u"BOLD"_s));
}

void TestCommands::oneItemSharesItsStateAcrossMenus()
{
    build();
    CommandItem *document = m_commands->item(u"ENVOIDOC"_s);
    QVERIFY(m_commands->bar(u"ACTIONSENVOIS"_s)->actions().contains(document));
    QVERIFY(m_commands->bar(u"ACTIONSMANUPOPUP"_s)->actions().contains(document));
    QVERIFY(!document->isEnabled()); // disabled until a sale is selected
    m_commands->setEnabled(u"ENVOIDOC"_s, true);
    m_commands->setCaption(u"ENVOIDOC"_s, u"Envoyer"_s);
    for (const char *bar : {"ACTIONSENVOIS", "ACTIONSMANUPOPUP"}) {
        const QList<QAction *> shown = m_commands->bar(QString::fromLatin1(bar))->actions();
        // The entry is found by its index in each bar, and since it is the same object as the
        // item, both bars show the new state without being told.
        QAction *entry = shown.at(shown.indexOf(document));
        QVERIFY(entry->isEnabled());
        QCOMPARE(entry->text(), u"Envoyer"_s);
    }
    // On a fresh build, adding is enabled and modifying is not.
    QVERIFY(m_commands->isEnabled(u"AJOUT"_s));
    QVERIFY(!m_commands->isEnabled(u"MODIF"_s));
}

void TestCommands::shortcutsAndTooltips()
{
    build();
    QCOMPARE(m_commands->item(u"NEW"_s)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    QCOMPARE(m_commands->item(u"EXIT"_s)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(m_commands->item(u"TRI:7"_s)->shortcut(), QKeySequence(Qt::Key_F8));
    QCOMPARE(m_commands->item(u"HELPTOPICS"_s)->shortcut(), QKeySequence(Qt::Key_F1));
    // Items without a shortcut return an empty key sequence, not a default one.
    QVERIFY(m_commands->item(u"BOLD"_s)->shortcut().isEmpty());
    QCOMPARE(m_commands->item(u"OPEN"_s)->toolTip(), u"Ouvrir une base"_s);
    QCOMPARE(m_commands->item(u"STYLE:Money"_s)->text(), u"Ms Money"_s);
    // A palette swatch's name is in its tooltip, while its text stays empty, as the next test
    // checks.
    QCOMPARE(m_commands->item(u"FORECOLOUR:&H8080"_s)->toolTip(), u"Dark Yellow"_s);
    QVERIFY(!m_commands->item(u"NEW"_s)->icon().isNull());
    QVERIFY(!m_commands->item(u"EXIT"_s)->icon().isNull());
}

void TestCommands::paletteSwatches()
{
    build();
    CommandItem *darkYellow = m_commands->item(u"FORECOLOUR:&H8080"_s);
    QVERIFY(darkYellow);
    QCOMPARE(darkYellow->swatch(), QColor(128, 128, 0));
    QVERIFY(darkYellow->text().isEmpty());
    // Blue sits in the high byte: "&HFF0000" gives QColor(0, 0, 255).
    QCOMPARE(m_commands->item(u"FORECOLOUR:&HFF0000"_s)->swatch(), QColor(0, 0, 255));
    QCOMPARE(m_commands->item(u"FORECOLOUR:&H3399"_s)->swatch(), QColor(0x99, 0x33, 0));
    QVERIFY(m_commands->item(u"FORECOLOUR:AUTOMATIC"_s)->isCheckable());
    // Automatic, a separator, the 40 colours, a separator and the custom colour.
    QCOMPARE(m_commands->barItems(u"COLOUR"_s).size(), 44);
}

void TestCommands::automaticSwatchFollowsTheStoredStyle_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QColor>("swatch");
    // Only the Money style makes the automatic swatch white; every other style, and an unknown
    // one, gives black.
    QTest::newRow("money") << "STYLE:Money" << QColor(Qt::white);
    QTest::newRow("xp") << "STYLE:OfficeXP" << QColor(Qt::black);
    QTest::newRow("2003") << "STYLE:Office2003" << QColor(Qt::black);
    QTest::newRow("system") << "STYLE:System" << QColor(Qt::black);
    QTest::newRow("unknown") << "STYLE:Nope" << QColor(Qt::black);
}

void TestCommands::automaticSwatchFollowsTheStoredStyle()
{
    QFETCH(QString, style);
    QFETCH(QColor, swatch);
    // The style is stored before build() because the swatch is set while the registry is built.
    m_settings->storeText(Settings::Style, style);
    build();
    QCOMPARE(m_commands->item(u"FORECOLOUR:AUTOMATIC"_s)->swatch(), swatch);
}

void TestCommands::languageItemsComeFromTheFolderInNameOrder()
{
    QDir(m_home).mkpath(u"Langues"_s);
    // Only ".lng" files become items, so "notes.txt" is skipped. The order ignores case: english,
    // FRANCAIS, spanish. A case-sensitive order would put FRANCAIS first.
    for (const char *name : {"spanish.lng", "english.lng", "FRANCAIS.lng", "notes.txt"}) {
        QFile file(m_home + u"/Langues/"_s + QString::fromLatin1(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    build();
    QCOMPARE(m_commands->barItems(u"VERSIONS"_s),
             (QStringList{u"VERSION:1"_s, u"VERSION:2"_s, u"VERSION:3"_s, u"VERSION:SEPARATOR:1"_s,
                          u"VERSION:TOOLS"_s}));
    // Captions come from the file name with its first letter upper case and the rest lower case:
    // "FRANCAIS" becomes "Francais".
    QCOMPARE(m_commands->caption(u"VERSION:1"_s), u"English"_s);
    QCOMPARE(m_commands->caption(u"VERSION:2"_s), u"Francais"_s);
    QCOMPARE(m_commands->caption(u"VERSION:3"_s), u"Spanish"_s);
    QVERIFY(m_commands->item(u"VERSION:1"_s)->isCheckable());
}

void TestCommands::noLanguageFolderLeavesTheEditorItemAlone()
{
    build();
    // With no language folder, only the separator and the tools item are built.
    QCOMPARE(m_commands->barItems(u"VERSIONS"_s),
             (QStringList{u"VERSION:SEPARATOR:1"_s, u"VERSION:TOOLS"_s}));
}

void TestCommands::refreshedCaptionsLoseSomeMnemonics()
{
    build();
    // A copy is edited, so m_phrases keeps the built-in captions.
    PhraseTable english = m_phrases;
    // These indexes are the phrases behind FILE (21), ACTIONS (58), OPTIONS (25), HELP (24), TRI:6
    // (13) and RURODEDFR (82), as the checks below show.
    english.LabelPhrases[21] = u"&File"_s;
    english.LabelPhrases[58] = u"&Actions"_s;
    english.LabelPhrases[25] = u"&View"_s;
    english.LabelPhrases[24] = u"&?"_s;
    english.LabelPhrases[13] = u"by &product"_s;
    english.LabelPhrases[82] = u"French"_s;
    CommandBar::RefreshCommandCaptions(*m_commands, english);
    // FILE and ACTIONS lose their "&" on refresh, while OPTIONS, HELP and TRI:6 keep theirs.
    QCOMPARE(m_commands->caption(u"FILE"_s), u"File"_s);
    QCOMPARE(m_commands->caption(u"ACTIONS"_s), u"Actions"_s);
    QCOMPARE(m_commands->caption(u"OPTIONS"_s), u"&View"_s);
    QCOMPARE(m_commands->caption(u"HELP"_s), u"&?"_s);
    QCOMPARE(m_commands->caption(u"TRI:6"_s), u"by &product"_s);
    QCOMPARE(m_commands->caption(u"RURODEDFR"_s), u"French (FR)"_s);
    // The menu's own title follows the refreshed caption too.
    QCOMPARE(m_commands->item(u"FILE"_s)->menu()->title(), u"File"_s);
    // Tooltips and the style items keep their texts.
    QCOMPARE(m_commands->item(u"OPEN"_s)->toolTip(), u"Ouvrir une base"_s);
    QCOMPARE(m_commands->caption(u"STYLE:Money"_s), u"Ms Money"_s);
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
