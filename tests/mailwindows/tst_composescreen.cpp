#include "AppContext.h"
#include "FrmCompose.h"
#include "KadrunPaths.h"
#include "PhraseFile.h"
#include "ScratchFolder.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The compose window as the user sees it, in each shipped language: every caption whole,
// Tab going through the fields in reading order, and a picture of it (compose.png in the
// temporary folder, or in KADRUN_SCREENSHOT_DIR) to look at.
class TestComposeScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void captionsAreWholeAndTabFollowsTheFields_data();
    void captionsAreWholeAndTabFollowsTheFields();
};

void TestComposeScreen::captionsAreWholeAndTabFollowsTheFields_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("built-in French") << QString();
    QTest::newRow("English") << u"English"_s;
    QTest::newRow("Spanish") << u"Spanish"_s;
}

void TestComposeScreen::captionsAreWholeAndTabFollowsTheFields()
{
    QFETCH(QString, language);
    AppContext ctx;
    ctx.phrases.LoadDefaultPhrases();
    if (!language.isEmpty()) {
        const QString file =
            QString::fromUtf8(KADRUN_SOURCE_DATA_DIR "/Langues/") + language + u".lng"_s;
        QVERIFY2(PhraseFile::LoadPhraseFile(file, ctx.phrases), qPrintable(file));
    }
    QTemporaryDir dir;
    OutgoingMail mail;
    mail.recipientName = u"Zoé Martin-Delacourt"_s;
    mail.recipientAddress = u"zoe.martin-delacourt@example.org"_s;
    mail.subject = u"Licence : Kadrun Pro 3 — édition entreprise"_s;
    mail.attachmentPath = dir.filePath(u"Licence Kadrun Pro 3 - Zoé Martin-Delacourt.lic"_s);

    FrmCompose window(ctx, mail);
    window.show();
    // Under X without a window manager the window is never made active: focus is read from
    // the window itself.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (label->objectName() == u"PieceJointe")
            continue; // a long file name is cut, with the whole path in its tool tip
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
    }
    for (const char *name : {"Envoyer", "Annuler"}) {
        QWidget *button = window.findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(button->sizeHint().width() <= button->width(), name);
    }

    // The window opens in the text; Tab then goes round in reading order.
    QCOMPARE(window.focusWidget()->objectName(), u"Texte"_s);
    QStringList order;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
        order << window.focusWidget()->objectName();
    }
    QCOMPARE(order,
             (QStringList{u"Envoyer"_s, u"Annuler"_s, u"Destinataire"_s, u"Objet"_s, u"Texte"_s}));

    // The picture is kept where tests/screenshots asks, else in the test's own folder.
    const QString folder = qEnvironmentVariable("KADRUN_SCREENSHOT_DIR", freshScratchHome());
    const QString name = language.isEmpty() ? u"compose.png"_s : u"compose-%1.png"_s.arg(language);
    QVERIFY(window.grab().save(folder + u'/' + name));
}

QTEST_MAIN(TestComposeScreen)
#include "tst_composescreen.moc"
