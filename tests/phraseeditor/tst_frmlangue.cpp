/*
 * Tests the phrase editor over the fixture's home folder. It lists phrases from a start file,
 * defaut.lng, when one exists, and from the phrases in use otherwise; the tests also check the
 * exact bytes it writes to its output file. Each line reads KEY#:#text and ends in CRLF; a B after
 * the key marks a changed phrase, which is shown in bold. The editor writes only after a change,
 * keeps its list when the file can't be written, and can pass the written file to the desktop's
 * mail command. select() finds a row by its exact key and makes it current, and the Saisie field
 * then shows that row's text.
 */
#include "../mainwindow/tst_frmmain_fixture.h"
#include "ScratchFolder.h"

#include "CommandRegistry.h"
#include "FrmLangue.h"
#include "MailSettings.h"

#include <QLineEdit>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

// The phrase editor over the test's application folder: what it lists, and the bytes of
// the file it writes.
class TestFrmLangue : public QObject
{
    Q_OBJECT
private slots:
    void startFileIsEditedAndWrittenByteForByte();
    void withoutStartFileThePhrasesInUse();
    void unwritableFileKeepsTheList();
    void closingWritesOnlyAfterAChange();
    void contributionIsSentToTheAuthor();
    void screenshots();

private:
    static void select(FrmLangue &editor, const QString &key);
    static QByteArray readFile(const QString &path);
};

// Fails the calling test unless exactly one row has this key in column 0. QVERIFY2 returns from
// this helper only, so the caller carries on.
void TestFrmLangue::select(FrmLangue &editor, const QString &key)
{
    const QList<QTreeWidgetItem *> found = editor.Liste()->findItems(key, Qt::MatchExactly, 0);
    QVERIFY2(found.size() == 1, qPrintable(key));
    editor.Liste()->setCurrentItem(found[0]);
}

// Gives '<absent>' when the file can't be opened, so a comparison with the expected bytes fails
// instead of matching an empty file.
QByteArray TestFrmLangue::readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

void TestFrmLangue::startFileIsEditedAndWrittenByteForByte()
{
    MainWindowFixture f;
    f.settings->storeText(Settings::LanguageName, u"Francais"_s);
    QFile start(f.home + u"/defaut.lng"_s);
    QVERIFY(start.open(QIODevice::WriteOnly));
    // The start file mixes CRLF and LF endings, ends without a newline and stores accented letters
    // as single bytes; five entries are left after reading it.
    start.write("A0#:#&Nouvelle base\r\n"
                "A1B#:#Ouvrir une\tbase\r\n"   // changed once: bold, tab dropped
                "ligne sans s\xe9parateur\r\n" // skipped
                "A0#:#doublon\r\n"             // a key already listed: skipped
                "B1#:#Voulez vous vraiement quitter Ostrel Ventes ?\r\n"
                "A76#:#Couleur de la ligne s\xe9lectionn\xe9"
                "e\n"
                "C3#:#Soci\xe9t\xe9");
    start.close();

    FrmLangue editor(f.ctx, *f.settings, f.home);
    const QList<PhraseEntry> listed = editor.entries();
    QCOMPARE(listed.size(), 5);
    // The B suffix moves from the key into the changed flag, and the tab is dropped from the text.
    QCOMPARE(listed[1], (PhraseEntry{u"A1B"_s, u"Ouvrir unebase"_s, true}));
    QCOMPARE(listed[3].text, u"Couleur de la ligne sélectionnée"_s);
    QVERIFY(editor.Liste()->topLevelItem(1)->font(1).bold());
    QVERIFY(!editor.Liste()->topLevelItem(0)->font(1).bold());
    QVERIFY(!QFile::exists(editor.outputPath())); // nothing written before a change

    select(editor, u"A76"_s);
    QCOMPARE(editor.Saisie()->text(), u"Couleur de la ligne sélectionnée"_s);
    editor.Saisie()->setText(u"Couleur de la ligne choisie"_s);
    // OK writes the change at once, and A76 gains the B mark.
    QTest::mouseClick(editor.okButton(), Qt::LeftButton);
    // Changed again: another mark on a key that had one.
    select(editor, u"A1B"_s);
    editor.Saisie()->setText(u"Ouvrir « une » base…"_s);
    // Return does what OK does, and the key cell turns bold too.
    QTest::keyClick(editor.Saisie(), Qt::Key_Return);
    QVERIFY(editor.Liste()->currentItem()->font(0).bold());

    // Every line ends in CRLF, the last one included. The start file's order is kept, along with
    // keys such as C3, and skipped lines are dropped. A key that was already marked still gets
    // only one B, and typed non-ASCII punctuation is written as single bytes, as the accents are.
    const QByteArray expected = "A0#:#&Nouvelle base\r\n"
                                "A1BB#:#Ouvrir \xab une \xbb base\x85\r\n"
                                "B1#:#Voulez vous vraiement quitter Ostrel Ventes ?\r\n"
                                "A76B#:#Couleur de la ligne choisie\r\n"
                                "C3#:#Soci\xe9t\xe9\r\n";
    QCOMPARE(readFile(editor.outputPath()), expected);
    // The phrases in use are not changed by the editor.
    QCOMPARE(f.ctx.phrases.LabelPhrases[76], u"Couleur de la ligne sélectionnée"_s);
}

void TestFrmLangue::withoutStartFileThePhrasesInUse()
{
    MainWindowFixture f;
    f.ctx.phrases.LabelPhrases[4] = u"   "_s; // a blank phrase is not listed
    FrmLangue editor(f.ctx, *f.settings, f.home);
    const QList<PhraseEntry> listed = editor.entries();
    // With no start file the entries come from the phrases in use, starting at A0, and none is
    // marked as changed.
    QCOMPARE(listed.first(), (PhraseEntry{u"A0"_s, u"&Nouvelle base"_s, false}));
    QStringList keys;
    for (const PhraseEntry &entry : listed) {
        keys << entry.key;
        QVERIFY2(!entry.text.trimmed().isEmpty(), qPrintable(entry.key));
    }
    QVERIFY(!keys.contains(u"A4"_s));
    QVERIFY(keys.contains(u"A147"_s) && keys.contains(u"B52"_s));
    // The quit question holds the application title.
    QCOMPARE(listed[keys.indexOf(u"B1"_s)].text,
             u"Voulez vous vraiement quitter Ostrel Ventes ?"_s);
    // Caption phrases are listed only once a language file has filled them.
    QVERIFY(std::none_of(keys.begin(), keys.end(),
                         [](const QString &key) { return key.startsWith(u'C'); }));

    select(editor, u"A0"_s);
    editor.Saisie()->setText(u"Nouvelle"_s);
    // Modifier writes the file: A0 carries the mark and its new text, and the other phrases in use
    // follow it.
    editor.Modifier();
    const QByteArray written = readFile(editor.outputPath());
    f.ctx.phrases.CaptionPhrases[2] = u"Email"_s;
    // Initialiser rebuilds the list from the phrases in use, not from the written file. A0 is
    // therefore unmarked again, and the caption C2, now filled, is listed last.
    editor.Initialiser();
    QCOMPARE(editor.entries().first(), (PhraseEntry{u"A0"_s, u"&Nouvelle base"_s, false}));
    QCOMPARE(editor.entries().last(), (PhraseEntry{u"C2"_s, u"Email"_s, false}));
    QCOMPARE(readFile(editor.outputPath()), written); // untouched until the next change
    QVERIFY(written.startsWith("A0B#:#Nouvelle\r\nA1#:#&Ouvrir une base\r\n"));
}

void TestFrmLangue::unwritableFileKeepsTheList()
{
    MainWindowFixture f;
    FrmLangue editor(f.ctx, *f.settings, f.home);
    // A folder in the file's place: no file can be written there, even by the root user.
    QVERIFY(QDir(f.home).mkdir(QString::fromLatin1(FrmLangue::OutputName)));
    select(editor, u"A2"_s);
    editor.Saisie()->setText(u"Enregistrer"_s);
    QStringList shown;
    // Queues an OK for the next message box and keeps its text in shown, which the counts below
    // rely on.
    f.answer("OK", &shown);
    editor.Modifier();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].contains(u"langue.def"_s) && shown[0].contains(u"restent dans la liste"_s),
             qPrintable(shown[0]));
    // After the failed write the changed text and its bold mark stay in the list.
    QCOMPARE(editor.Liste()->currentItem()->text(1), u"Enregistrer"_s);
    QVERIFY(editor.Liste()->currentItem()->font(1).bold());
    // Closing tries once more, and says so again.
    f.answer("OK", &shown);
    editor.reject();
    QCOMPARE(shown.size(), 2);
}

void TestFrmLangue::closingWritesOnlyAfterAChange()
{
    MainWindowFixture f;
    FrmMain &w = f.open();
    // The command must open a FrmLangue modally. Rejecting it at once checks that closing without
    // a change writes no langue.def.
    f.interaction.answerNext([](QDialog &dialog) {
        if (!qobject_cast<FrmLangue *>(&dialog))
            QTest::qFail("VERSION:TOOLS opens the phrase editor", __FILE__, __LINE__);
        dialog.reject();
        return QDialog::Rejected;
    });
    w.commands().item(u"VERSION:TOOLS"_s)->trigger();
    QCOMPARE(f.interaction.modalCount, 1);
    const QString path = f.home + u"/langue.def"_s;
    QVERIFY(!QFile::exists(path));

    FrmLangue editor(f.ctx, *f.settings, f.home);
    select(editor, u"A3"_s);
    // Modifier with the text unchanged still counts as a change and writes the file; removing that
    // file then shows that accept writes it again.
    editor.Modifier();
    QVERIFY(QFile::remove(path));
    editor.accept();
    // A3 keeps its text and gains the mark.
    QVERIFY(readFile(path).contains("\r\nA3B#:#&Imprimer\r\n"));
}

void TestFrmLangue::contributionIsSentToTheAuthor()
{
    MainWindowFixture f;
    // The desktop's mail program is a script that notes its arguments.
    const QString script = f.home + u"/compose.sh"_s;
    // The script appends each argument, followed by '|', to compose.sh.out, so the arguments of
    // the call can be compared as one string.
    QVERIFY(writeScript(script, "#!/bin/sh\nprintf '%s|' \"$@\" >> \"$0.out\"\n"));
    MailSettings mail;
    mail.composeCommand = u"\"%1\" {address} {subject} {file}"_s.arg(script);
    mail.save(*f.settings);
    QWidget mainWindow;
    mainWindow.show();
    f.ctx.mainWindow = &mainWindow;

    FrmLangue editor(f.ctx, *f.settings, f.home);
    editor.show();
    editor.Envoyer(); // no file written yet: nothing happens
    QVERIFY(editor.isVisible());
    QVERIFY(!mainWindow.isMinimized());
    QVERIFY(!QFile::exists(script + u".out"_s));

    select(editor, u"A5"_s);
    editor.Modifier();
    // Sending hides the editor and minimises the main window set in ctx. The command receives the
    // recipient address, a subject and the written file's path.
    QTest::mouseClick(editor.sendButton(), Qt::LeftButton);
    QVERIFY(!editor.isVisible());
    QVERIFY(mainWindow.isMinimized());
    // The script may run after the click returns, so the test waits for its output file.
    QTRY_VERIFY(QFile::exists(script + u".out"_s));
    QCOMPARE(readFile(script + u".out"_s),
             (u"contact@ostrel.fr|Traduction pour Ostrel Ventes |"_s + editor.outputPath() + u'|')
                 .toUtf8());
}

// tests/screenshots/products.sh runs this under Xvfb.
void TestFrmLangue::screenshots()
{
    const QString folder = qEnvironmentVariable("KADRUN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("pictures only on demand (tests/screenshots/products.sh)");
    MainWindowFixture f;
    f.settings->storeText(Settings::LanguageName, u"Francais"_s);
    f.open(); // dresses the secondary windows
    FrmLangue editor(f.ctx, *f.settings, f.home);
    select(editor, u"A76"_s);
    // A76 is changed and A77 is current when the picture is taken, so it shows a bold row and a
    // filled edit field.
    editor.Modifier();
    select(editor, u"A77"_s);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // The short wait lets the window finish painting before grab.
    QTest::qWait(200);
    QVERIFY(editor.grab().save(folder + u"/phraseeditor.png"_s));
}

QTEST_MAIN(TestFrmLangue)
#include "tst_frmlangue.moc"
