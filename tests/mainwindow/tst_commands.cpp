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
    void build();

    QString m_home;
    std::unique_ptr<SettingsStore> m_settings;
    PhraseTable m_phrases;
    std::unique_ptr<QWidget> m_window;
    CommandRegistry *m_commands = nullptr;
};

void TestCommands::init()
{
    m_home = freshScratchHome();
    m_settings = std::make_unique<SettingsStore>();
    m_settings->remove(ApplicationTitle);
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
    QCOMPARE(m_commands->barItems("MENU"), (QStringList{"FILE", "ACTIONS", "OPTIONS", "HELP"}));
    QCOMPARE(m_commands->barItems("FILEMENU"),
             (QStringList{"NEW", "OPEN", "SAVE", "MOTDEPASSE", "TOOLS:FILE:SEPARATOR", "PRINT",
                          "PRINTPREVIEW", "EXPORTPDF", "PAGESETUP", "TOOLS:PRINT:SEPARATOR",
                          "PARAMMESSAGERIE", "EXIT"}));
    QCOMPARE(m_commands->barItems("ACTIONSMANUPOPUP").size(), 15);
    // Every menu title opens its menu, and the menu shows the item's caption.
    for (const QString &title : m_commands->barItems("MENU")) {
        QMenu *menu = m_commands->item(title)->menu();
        QVERIFY2(menu, qPrintable(title));
        QVERIFY(!menu->actions().isEmpty());
    }
    QCOMPARE(m_commands->item("FILE")->menu(), m_commands->bar("FILEMENU"));
    QCOMPARE(m_commands->caption("FILE"), u"&Fichier"_s);
    QCOMPARE(m_commands->caption("RURODEDFR"), u"Française (FR)"_s);
    QVERIFY(m_commands->item("TOOLS:FILE:SEPARATOR")->isSeparator());
    // The display settings once reachable only through stored settings have a menu.
    const QStringList display = m_commands->barItems("PARAM");
    for (const char *key : {"STYLE:Money", "TAILLE:1", "FONT", "BOLD", "ITALIC", "UNDERLINE"})
        QVERIFY2(display.contains(QString::fromLatin1(key)), key);
    QVERIFY(m_commands->barItems("COLOUR").contains("FORECOLOUR:CUSTOM"));
    QVERIFY(m_commands->barItems("OPTIONS").contains("PARAM"));
    // Items that open nothing and sit in no menu still exist for stored settings to name.
    QVERIFY(m_commands->contains("OBJECT"));
    QVERIFY(m_commands->item("nothing") == nullptr);
}

void TestCommands::radioItemsUncheckTheirMenuMates()
{
    build();
    m_commands->setChecked("TRI:6", true);
    QSignalSpy picked(m_commands, &CommandRegistry::picked);
    m_commands->item("TRI:4")->trigger();
    QVERIFY(m_commands->isChecked("TRI:4"));
    QVERIFY(!m_commands->isChecked("TRI:6"));
    QCOMPARE(picked.size(), 1);
    // Picking the checked item again keeps it checked and still reports the pick.
    m_commands->item("TRI:4")->trigger();
    QVERIFY(m_commands->isChecked("TRI:4"));
    QCOMPARE(picked.size(), 2);
    // Groups do not reach across menus: a style and a size are checked together, and a
    // palette colour leaves the sort alone.
    m_commands->item("STYLE:Money")->trigger();
    m_commands->item("TAILLE:2")->trigger();
    m_commands->item("FORECOLOUR:&HFF")->trigger();
    QVERIFY(m_commands->isChecked("STYLE:Money"));
    QVERIFY(m_commands->isChecked("TAILLE:2"));
    QVERIFY(m_commands->isChecked("TRI:4"));
    m_commands->item("FORECOLOUR:&H8080")->trigger();
    QVERIFY(!m_commands->isChecked("FORECOLOUR:&HFF"));
}

void TestCommands::checkItemsToggle()
{
    build();
    QVERIFY(m_commands->isChecked("STANDARD"));
    m_commands->item("STANDARD")->trigger();
    QVERIFY(!m_commands->isChecked("STANDARD"));
    m_commands->item("STANDARD")->trigger();
    QVERIFY(m_commands->isChecked("STANDARD"));
    QVERIFY(!m_commands->isChecked("BOLD"));
    m_commands->item("BOLD")->trigger();
    QVERIFY(m_commands->isChecked("BOLD"));
}

void TestCommands::oneItemSharesItsStateAcrossMenus()
{
    build();
    CommandItem *document = m_commands->item("ENVOIDOC");
    QVERIFY(m_commands->bar("ACTIONSENVOIS")->actions().contains(document));
    QVERIFY(m_commands->bar("ACTIONSMANUPOPUP")->actions().contains(document));
    QVERIFY(!document->isEnabled()); // disabled until a sale is selected
    m_commands->setEnabled("ENVOIDOC", true);
    m_commands->setCaption("ENVOIDOC", "Envoyer");
    for (const char *bar : {"ACTIONSENVOIS", "ACTIONSMANUPOPUP"}) {
        const QList<QAction *> shown = m_commands->bar(QString::fromLatin1(bar))->actions();
        QAction *entry = shown.at(shown.indexOf(document));
        QVERIFY(entry->isEnabled());
        QCOMPARE(entry->text(), u"Envoyer"_s);
    }
    QVERIFY(m_commands->isEnabled("AJOUT"));
    QVERIFY(!m_commands->isEnabled("MODIF"));
}

void TestCommands::shortcutsAndTooltips()
{
    build();
    QCOMPARE(m_commands->item("NEW")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    QCOMPARE(m_commands->item("EXIT")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(m_commands->item("TRI:7")->shortcut(), QKeySequence(Qt::Key_F8));
    QCOMPARE(m_commands->item("HELPTOPICS")->shortcut(), QKeySequence(Qt::Key_F1));
    QVERIFY(m_commands->item("BOLD")->shortcut().isEmpty());
    QCOMPARE(m_commands->item("OPEN")->toolTip(), u"Ouvrir une base"_s);
    QCOMPARE(m_commands->item("STYLE:Money")->text(), u"Ms Money"_s);
    QCOMPARE(m_commands->item("FORECOLOUR:&H8080")->toolTip(), u"Dark Yellow"_s);
    QVERIFY(!m_commands->item("NEW")->icon().isNull());
    QVERIFY(!m_commands->item("EXIT")->icon().isNull());
}

void TestCommands::paletteSwatches()
{
    build();
    CommandItem *darkYellow = m_commands->item("FORECOLOUR:&H8080");
    QVERIFY(darkYellow);
    QCOMPARE(darkYellow->swatch(), QColor(128, 128, 0));
    QVERIFY(darkYellow->text().isEmpty());
    QCOMPARE(m_commands->item("FORECOLOUR:&HFF0000")->swatch(), QColor(0, 0, 255));
    QCOMPARE(m_commands->item("FORECOLOUR:&H3399")->swatch(), QColor(0x99, 0x33, 0));
    QVERIFY(m_commands->item("FORECOLOUR:AUTOMATIC")->isCheckable());
    // Automatic, a separator, the 40 colours, a separator and the custom colour.
    QCOMPARE(m_commands->barItems("COLOUR").size(), 44);
}

void TestCommands::automaticSwatchFollowsTheStoredStyle_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QColor>("swatch");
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
    m_settings->setValue(Settings::Style, style);
    build();
    QCOMPARE(m_commands->item("FORECOLOUR:AUTOMATIC")->swatch(), swatch);
}

void TestCommands::languageItemsComeFromTheFolderInNameOrder()
{
    QDir(m_home).mkpath("Langues");
    for (const char *name : {"spanish.lng", "english.lng", "FRANCAIS.lng", "notes.txt"}) {
        QFile file(m_home + "/Langues/" + QString::fromLatin1(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    build();
    QCOMPARE(m_commands->barItems("VERSIONS"),
             (QStringList{"VERSION:1", "VERSION:2", "VERSION:3", "VERSION:SEPARATOR:1",
                          "VERSION:TOOLS"}));
    QCOMPARE(m_commands->caption("VERSION:1"), u"English"_s);
    QCOMPARE(m_commands->caption("VERSION:2"), u"Francais"_s);
    QCOMPARE(m_commands->caption("VERSION:3"), u"Spanish"_s);
    QVERIFY(m_commands->item("VERSION:1")->isCheckable());
}

void TestCommands::noLanguageFolderLeavesTheEditorItemAlone()
{
    build();
    QCOMPARE(m_commands->barItems("VERSIONS"),
             (QStringList{"VERSION:SEPARATOR:1", "VERSION:TOOLS"}));
}

void TestCommands::refreshedCaptionsLoseSomeMnemonics()
{
    build();
    PhraseTable english = m_phrases;
    english.LabelPhrases[21] = "&File";
    english.LabelPhrases[58] = "&Actions";
    english.LabelPhrases[25] = "&View";
    english.LabelPhrases[24] = "&?";
    english.LabelPhrases[13] = "by &product";
    english.LabelPhrases[82] = "French";
    CommandBar::RefreshCommandCaptions(*m_commands, english);
    QCOMPARE(m_commands->caption("FILE"), u"File"_s);
    QCOMPARE(m_commands->caption("ACTIONS"), u"Actions"_s);
    QCOMPARE(m_commands->caption("OPTIONS"), u"&View"_s);
    QCOMPARE(m_commands->caption("HELP"), u"&?"_s);
    QCOMPARE(m_commands->caption("TRI:6"), u"by &product"_s);
    QCOMPARE(m_commands->caption("RURODEDFR"), u"French (FR)"_s);
    QCOMPARE(m_commands->item("FILE")->menu()->title(), u"File"_s);
    // Tooltips and the style items keep their texts.
    QCOMPARE(m_commands->item("OPEN")->toolTip(), u"Ouvrir une base"_s);
    QCOMPARE(m_commands->caption("STYLE:Money"), u"Ms Money"_s);
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
