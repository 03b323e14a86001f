/*
 * Tests the about box that FrmAP builds from an AppContext. It checks the window caption and title
 * label, a label that shows a line of underscores only while the pointer is over it, and what a
 * click on that label opens. Each test gets a fresh context whose interaction is the
 * ScriptedInteraction member. That lets a modal box run a scripted answer, counts modal runs, and
 * collects requested addresses in openedUrls. init runs before every test and every data row, so
 * each starts from the same state.
 */
#include "AppContext.h"
#include "FrmAP.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"

#include <QEnterEvent>
#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestAbout : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void showsTitleAndMotto();
    void linkStripShowsItsLineOnlyUnderThePointer();
    void clickOpensTheAuthorsSite_data();
    void clickOpensTheAuthorsSite();

private:
    AppContext m_ctx;
    ScriptedInteraction m_ui;
};

void TestAbout::init()
{
    SettingsStore().remove(ApplicationTitle);
    m_ui = ScriptedInteraction();
    m_ctx = AppContext();
    m_ctx.phrases.LoadDefaultPhrases();
    // The context holds a pointer to m_ui, so m_ui must outlive every box built from m_ctx. Both
    // are members and are reset together here.
    m_ctx.interaction = &m_ui;
}

void TestAbout::showsTitleAndMotto()
{
    FrmAP box(m_ctx);
    // The caption is two spaces followed by entry 7 of the default message phrases loaded in init.
    QCOMPARE(box.windowTitle(), u"  "_s + m_ctx.phrases.MessagePhrases[7]);
    auto *title = box.findChild<QLabel *>(u"Titre"_s);
    QVERIFY(title);
    QCOMPARE(title->text(), u"Ostrel Ventes  :  Pour g\u00e9rer facilement vos ventes !"_s);
    QCOMPARE(title->font().pointSize(), 14);
    QVERIFY(title->font().bold());
    QVERIFY(box.findChild<QWidget *>(u"PP"_s));
}

void TestAbout::linkStripShowsItsLineOnlyUnderThePointer()
{
    FrmAP box(m_ctx);
    box.show();
    auto *link = box.findChild<QLabel *>(u"Ss"_s);
    QVERIFY(link);
    QVERIFY(link->text().isEmpty());

    // Enter and leave are sent straight to the label instead of moving the real cursor. All three
    // positions are (5,5), a point inside the label.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(link, &enter);
    QVERIFY(!link->text().isEmpty());
    // While hovered, the text must be made only of underscores: "____" has 4 underscores and size
    // 4, so the counts match.
    QVERIFY(link->text().count(u'_') == link->text().size());

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(link, &leave);
    QVERIFY(link->text().isEmpty());
    // Hovering alone must never open an address.
    QVERIFY(m_ui.openedUrls.isEmpty());
}

void TestAbout::clickOpensTheAuthorsSite_data()
{
    QTest::addColumn<QString>("stored"); // null: nothing stored
    QTest::addColumn<QString>("opened"); // empty: nothing opened
    // A null stored value writes nothing, so the built-in default address is expected. Surrounding
    // blanks are trimmed before opening. A value that is not an address, or an empty one, opens
    // nothing.
    QTest::newRow("default") << QString() << "https://www.ostrel.fr/";
    QTest::newRow("stored") << "https://example.org/ventes"
                            << "https://example.org/ventes";
    QTest::newRow("blanks around") << "  https://example.org/  "
                                   << "https://example.org/";
    QTest::newRow("not an address") << "ostrel point fr" << QString();
    QTest::newRow("empty") << "" << QString();
}

void TestAbout::clickOpensTheAuthorsSite()
{
    QFETCH(QString, stored);
    QFETCH(QString, opened);
    if (!stored.isNull())
        SettingsStore().storeText(Settings::AuthorWebSite, stored);
    // The answer runs when showAbout opens its modal box. It clicks the label, then rejects the
    // box so showAbout returns. modalCount must then be exactly 1.
    m_ui.answerNext([](QDialog &box) {
        QTest::mouseClick(box.findChild<QWidget *>(u"Ss"_s), Qt::LeftButton);
        box.reject();
        return box.result();
    });
    FrmAP::showAbout(m_ctx);

    QCOMPARE(m_ui.modalCount, 1);
    // An empty expected string becomes an empty list, so rows that must open nothing compare
    // against no URLs at all.
    const QList<QUrl> expected = opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)};
    QCOMPARE(m_ui.openedUrls, expected);
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
