/*
 * Tests QuestionBox, which shows the FrmQuestion dialog in a given mode and turns how the user
 * ended it into a QuestionCode, and which also asks the quit and close confirmations.
 * ScriptedInteraction plays the user. Each answer queued with answerNext receives the modal dialog
 * and may record a Seen snapshot of it. It may then move the dialog, and it ends it by a button
 * click, the close box or Escape. init clears the application's settings, writes the running
 * marker and builds an AppContext whose interaction is the script. cleanup fails the test if a
 * queued answer went unused. The quit and close tests check what is saved to settings and what is
 * removed from the main window.
 */
#include "AppContext.h"
#include "FrmQuestion.h"
#include "QuestionBox.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "Units.h"
#include "WindowFixture.h"
#include "WindowGeometry.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// What the box showed when it was answered.
struct Seen
{
    QString title;
    QString message;
    QString firstCaption;
    QString secondCaption;
    bool secondShown = false;
    // -1 means the answer never recorded this field.
    int firstLeft = -1; // twips
    int secondLeft = -1;
    // The dialog's position in pixels, as pos() gives it.
    QPoint place;
};

// Reads text() from a QAbstractButton and otherwise the widget's Caption property, so captions
// compare alike whichever kind of widget holds a button.
QString captionOf(const QWidget *button)
{
    if (auto *plain = qobject_cast<const QAbstractButton *>(button))
        return plain->text();
    return button->property("Caption").toString();
}

int leftInTwips(const QWidget *button)
{
    // Converts the button's x in pixels, relative to its parent, to rounded twips, the unit the
    // layout expectations use.
    return qRound(Twips::fromPixels(button->x(), button));
}

// How a person ends the box.
enum class Action
{
    First,
    Second,
    CloseBox,
    Escape
};

// Answers the next box as a person would, through the buttons' own click, and records what
// it showed. `before` then acts on the box (to move it, say).
ScriptedInteraction::ModalAnswer answer(Action action, Seen *seen = nullptr,
                                        std::function<void(QDialog &)> before = {})
{
    // Captures by value, so the answer outlives this call; seen must still point to live storage
    // when the box is shown.
    return [=](QDialog &box) {
        auto *first = box.findChild<QWidget *>(u"OK"_s);
        auto *second = box.findChild<QWidget *>(u"Non"_s);
        if (seen) {
            seen->title = box.windowTitle();
            seen->message = box.findChild<QLabel *>(u"Message"_s)->text();
            seen->firstCaption = captionOf(first);
            seen->secondCaption = captionOf(second);
            // In Information mode the second button is hidden, which this records.
            seen->secondShown = second->isVisible();
            seen->firstLeft = leftInTwips(first);
            seen->secondLeft = leftInTwips(second);
            seen->place = box.pos();
        }
        if (before)
            before(box);
        switch (action) {
        case Action::First:
            QTest::mouseClick(first, Qt::LeftButton);
            break;
        case Action::Second:
            QTest::mouseClick(second, Qt::LeftButton);
            break;
        case Action::CloseBox:
            box.close();
            break;
        case Action::Escape:
            QTest::keyClick(&box, Qt::Key_Escape);
            break;
        }
        // The dialog's result is handed back to the script as the outcome of the modal.
        return box.result();
    };
}

bool runningMarkerStored()
{
    // True while the running marker written by init is still in the settings.
    return SettingsStore().contains(RunningMarkerApplication, u"Param"_s, u"ok"_s);
}
} // namespace

// The enums must be metatypes to serve as QTest data columns and to be read by QFETCH.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(QuestionMode)
Q_DECLARE_METATYPE(QuestionCode)

class TestQuestion : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void answers_data();
    void answers();
    void modeLaysOutTheBox_data();
    void modeLaysOutTheBox();
    void twoQuestionsInARow();
    void longMessageIsReadInFull_data();
    void longMessageIsReadInFull();
    void reopensWhereItWasClosed();
    void quitQuestionYesEndsTheProgram();
    void quitQuestionYesWithoutMainWindowStillEnds();
    void quitQuestionNoChangesNothing();
    void confirmClose_data();
    void confirmClose();
    void missingButtonControlStillAnswers();
    void windowFixtureFailsOnAnswersLeft();

private:
    void makeMainWindow();

    std::unique_ptr<AppContext> m_ctx;
    ScriptedInteraction m_ui;
    std::unique_ptr<QMainWindow> m_main;
};

void TestQuestion::init()
{
    SettingsStore settings;
    // Removes the whole application group, so no stored position or window state carries over
    // between tests.
    settings.remove(ApplicationTitle);
    settings.write(RunningMarkerApplication, u"Param"_s, u"ok"_s, u"ok"_s);
    // A fresh script has an empty answer queue and quitCode -1, the value the tests read as quit
    // never requested.
    m_ui = ScriptedInteraction();
    m_ctx = std::make_unique<AppContext>();
    m_ctx->phrases.LoadDefaultPhrases();
    m_ctx->interaction = &m_ui;
}

void TestQuestion::cleanup()
{
    // Checked before the context is reset, so an unused answer fails the test it belongs to.
    QVERIFY2(m_ui.modalAnswers.empty(), "a queued answer was not used");
    // The context is reset first because it points to the main window released next.
    m_ctx.reset();
    m_main.reset();
}

// A main window shown normally, with a menu and the minimum-size rule in place.
void TestQuestion::makeMainWindow()
{
    m_main = std::make_unique<QMainWindow>();
    m_main->menuBar()->addMenu(u"Fichier"_s)->addAction(u"Quitter"_s);
    m_main->move(60, 30);
    m_main->resize(700, 500);
    m_main->show();
    // The quit tests expect quitting to lift this rule back to a 0×0 minimum, and answering No to
    // keep it.
    HookMinimumSize(m_main.get(), 12000, 8000);
    m_ctx->mainWindow = m_main.get();
}

void TestQuestion::answers_data()
{
    using Mode = QuestionMode;
    using Code = QuestionCode;
    QTest::addColumn<QuestionMode>("mode");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QuestionCode>("code");
    QTest::newRow("I OK") << Mode::Information << Action::First << Code::Yes;
    // With only one button, closing the box or pressing Escape counts as No.
    QTest::newRow("I close box") << Mode::Information << Action::CloseBox << Code::No;
    QTest::newRow("I Escape") << Mode::Information << Action::Escape << Code::No;
    QTest::newRow("R Oui") << Mode::Question << Action::First << Code::Yes;
    QTest::newRow("R Non") << Mode::Question << Action::Second << Code::No;
    QTest::newRow("R close box") << Mode::Question << Action::CloseBox << Code::No;
    QTest::newRow("R Escape") << Mode::Question << Action::Escape << Code::No;
    // Close and Quit modes are only answered No here, because Yes would end the program.
    QTest::newRow("X Non") << Mode::Close << Action::Second << Code::No;
    QTest::newRow("X close box") << Mode::Close << Action::CloseBox << Code::No;
    QTest::newRow("Q Non") << Mode::Quit << Action::Second << Code::No;
}

void TestQuestion::answers()
{
    QFETCH(QuestionMode, mode);
    QFETCH(Action, action);
    QFETCH(QuestionCode, code);
    QuestionBox box(*m_ctx);
    m_ui.answerNext(answer(action));
    QCOMPARE(box.show(u"Supprimer la vente ?"_s, mode), code);
    QCOMPARE(m_ui.modalCount, 1);
    // No answer in this table may ask the program to quit.
    QCOMPARE(m_ui.quitCode, -1);
}

void TestQuestion::modeLaysOutTheBox_data()
{
    QTest::addColumn<QuestionMode>("mode");
    QTest::addColumn<bool>("question");
    QTest::newRow("I") << QuestionMode::Information << false;
    QTest::newRow("R") << QuestionMode::Question << true;
    QTest::newRow("Q") << QuestionMode::Quit << true;
    QTest::newRow("X") << QuestionMode::Close << true;
}

void TestQuestion::modeLaysOutTheBox()
{
    QFETCH(QuestionMode, mode);
    QFETCH(bool, question);
    QString dressed;
    // Records the objectName of the window passed to the DressWindow hook, to prove the box was
    // dressed.
    m_ctx->DressWindow = [&dressed](QWidget *window) { dressed = window->objectName(); };
    Seen seen;
    QuestionBox box(*m_ctx);
    m_ui.answerNext(answer(Action::CloseBox, &seen));
    box.show(u"Texte"_s, mode);

    QCOMPARE(seen.title, u"  Ostrel Ventes "_s);
    QCOMPARE(seen.message, u"Texte"_s);
    QCOMPARE(dressed, u"FrmQuestion"_s);
    QCOMPARE(seen.secondShown, question);
    if (question) {
        QCOMPARE(seen.firstCaption, m_ctx->phrases.LabelPhrases[90]);
        QCOMPARE(seen.secondCaption, m_ctx->phrases.LabelPhrases[64]);
        // Two buttons sit at 1200 and 3120 twips, and a lone OK at 2160, their midpoint: (1200 +
        // 3120) / 2 = 2160.
        QCOMPARE(seen.firstLeft, 1200);
        QCOMPARE(seen.secondLeft, 3120);
    } else {
        QCOMPARE(seen.firstCaption, u"OK"_s);
        QCOMPARE(seen.firstLeft, 2160);
    }
}

// A long message (a full path, several errors joined) widens and lengthens the box: the whole
// text fits its label, the label fits the box, and the buttons stay below it, centred.
void TestQuestion::longMessageIsReadInFull_data()
{
    QTest::addColumn<QString>("text");
    const QString sentence =
        u"La vente n° 12 n'a pas pu être enregistrée : la base est verrouillée. "_s;
    // Eight copies of the sentence make a message many lines long.
    QTest::newRow("several errors") << sentence.repeated(8);
    QTest::newRow("a long path")
        << u"« /home/vendeur/Documents/Ventes/2026/Sauvegardes/Vente.ven » est introuvable."_s;
}

void TestQuestion::longMessageIsReadInFull()
{
    QFETCH(QString, text);
    QuestionBox box(*m_ctx);
    QStringList wordsCut;
    QRect boxArea, labelArea, okArea;
    int labelNeeds = 0;
    m_ui.answerNext([&](QDialog &dialog) {
        auto *label = dialog.findChild<QLabel *>(u"Message"_s);
        const QFontMetrics metrics(label->font());
        // Any word wider than the label would be cut, because a single word cannot wrap.
        for (const QString &word : label->text().split(u' ', Qt::SkipEmptyParts))
            if (metrics.horizontalAdvance(word) > label->width())
                wordsCut << word;
        boxArea = dialog.rect();
        labelArea = label->geometry();
        // heightForWidth gives the height the wrapped text needs at the label's current width.
        labelNeeds = label->heightForWidth(label->width());
        okArea = dialog.findChild<QWidget *>(u"OK"_s)->geometry();
        dialog.close();
        return dialog.result();
    });
    box.inform(text);
    QVERIFY2(wordsCut.isEmpty(), qPrintable(wordsCut.join(u' ')));
    QVERIFY(labelArea.height() >= labelNeeds);
    QVERIFY(boxArea.contains(labelArea));
    QVERIFY(okArea.top() >= labelArea.bottom());
    QVERIFY(boxArea.contains(okArea));
    // The OK button must be centred under the text to within one button width.
    QVERIFY(qAbs(okArea.center().x() - labelArea.center().x()) < okArea.width());
}

// The second box shows its own mode's buttons, not those of the first.
void TestQuestion::twoQuestionsInARow()
{
    QuestionBox box(*m_ctx);
    Seen first, second, third;
    m_ui.answerNext(answer(Action::First, &first));
    m_ui.answerNext(answer(Action::First, &second));
    m_ui.answerNext(answer(Action::Second, &third));

    QVERIFY(box.ask(u"Une question ?"_s));
    QCOMPARE(box.inform(u"Une information."_s), QuestionCode::Yes);
    QVERIFY(!box.ask(u"Encore une ?"_s));

    QVERIFY(first.secondShown);
    // The Information box that follows a question must hide the second button again.
    QVERIFY(!second.secondShown);
    QCOMPARE(second.firstCaption, u"OK"_s);
    QCOMPARE(second.message, u"Une information."_s);
    QVERIFY(third.secondShown);
    QCOMPARE(third.firstCaption, m_ctx->phrases.LabelPhrases[90]);
}

void TestQuestion::reopensWhereItWasClosed()
{
    QuestionBox box(*m_ctx);
    Seen first, second, third;
    // Moved by the user, then closed by its close box; then answered elsewhere.
    m_ui.answerNext(answer(Action::CloseBox, &first, [](QDialog &d) { d.move(120, 90); }));
    m_ui.answerNext(answer(Action::First, &second, [](QDialog &d) { d.move(40, 200); }));
    m_ui.answerNext(answer(Action::First, &third));
    box.inform(u"Un"_s);
    box.inform(u"Deux"_s);
    box.inform(u"Trois"_s);

    // The first box ever is centred on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    FrmQuestion probe(*m_ctx);
    // Allows one pixel for the integer halving. For example, a 1920-pixel screen and a 417-pixel
    // box give (1920 − 417) / 2 = 751.
    QVERIFY(qAbs(first.place.x() - (screen.width() - probe.width()) / 2) <= 1);
    QCOMPARE(second.place, QPoint(120, 90));
    QCOMPARE(third.place, QPoint(40, 200));
    // Only the last place, 40 pixels, is expected in settings, stored as twips text.
    QCOMPARE(SettingsStore().storedText(Settings::QuestionLeft),
             WindowGeometry::twipsText(Twips::fromPixels(40, &probe)));
}

void TestQuestion::quitQuestionYesEndsTheProgram()
{
    makeMainWindow();
    // The stored month must survive quitting.
    SettingsStore().storeText(Settings::Month, u"5"_s);
    Seen seen;
    m_ui.answerNext(answer(Action::First, &seen));
    QCOMPARE(QuestionBox(*m_ctx).AskQuit(), QuestionCode::Yes);

    QCOMPARE(seen.message, m_ctx->phrases.MessagePhrases[0]);
    // 0 is the exit code the script records when the program quits.
    QCOMPARE(m_ui.quitCode, 0);
    SettingsStore settings;
    // A main window shown normally is stored as state "0"; confirmClose expects "2" for a
    // maximised one.
    QCOMPARE(settings.storedText(Settings::WindowState), u"0"_s);
    QCOMPARE(settings.storedText(Settings::WindowLeft),
             WindowGeometry::twipsText(Twips::fromPixels(m_main->x(), m_main.get())));
    QCOMPARE(settings.storedText(Settings::WindowWidth),
             WindowGeometry::twipsText(Twips::fromPixels(m_main->width(), m_main.get())));
    QVERIFY(!runningMarkerStored());
    QCOMPARE(settings.storedText(Settings::Month), u"5"_s);
    // Quitting empties the menu bar and lifts the minimum size set by makeMainWindow.
    QVERIFY(m_main->menuBar()->actions().isEmpty());
    QCOMPARE(m_main->minimumSize(), QSize(0, 0));
}

void TestQuestion::quitQuestionYesWithoutMainWindowStillEnds()
{
    m_ui.answerNext(answer(Action::First));
    QuestionBox(*m_ctx).AskQuit();
    QCOMPARE(m_ui.quitCode, 0);
    QVERIFY(!runningMarkerStored());
    // Without a main window, no window state is written, yet the program still quits.
    QVERIFY(!SettingsStore().contains(ApplicationTitle, u"Screen"_s, u"WindowState"_s));
}

void TestQuestion::quitQuestionNoChangesNothing()
{
    makeMainWindow();
    m_ui.answerNext(answer(Action::Second));
    QCOMPARE(QuestionBox(*m_ctx).AskQuit(), QuestionCode::No);
    QCOMPARE(m_ui.quitCode, -1);
    QVERIFY(runningMarkerStored());
    QVERIFY(!SettingsStore().contains(ApplicationTitle, u"Screen"_s, u"WindowState"_s));
    QCOMPARE(m_main->menuBar()->actions().size(), 1);
    QVERIFY(m_main->minimumSize() != QSize(0, 0));
}

void TestQuestion::confirmClose_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("result");
    // ConfirmClose returns 0 only for Yes; No and the close box both give 1.
    QTest::newRow("Oui") << Action::First << 0;
    QTest::newRow("Non") << Action::Second << 1;
    QTest::newRow("close box") << Action::CloseBox << 1;
}

void TestQuestion::confirmClose()
{
    QFETCH(Action, action);
    QFETCH(int, result);
    makeMainWindow();
    m_main->setWindowState(Qt::WindowMaximized);
    Seen seen;
    m_ui.answerNext(answer(action, &seen));
    QCOMPARE(QuestionBox(*m_ctx).ConfirmClose(), result);

    const bool yes = result == 0;
    QCOMPARE(seen.message, m_ctx->phrases.MessagePhrases[0]);
    // Only Yes removes the running marker, lifts the minimum size and stores the window state.
    QCOMPARE(runningMarkerStored(), !yes);
    QCOMPARE(m_main->minimumSize() == QSize(0, 0), yes);
    QCOMPARE(SettingsStore().contains(ApplicationTitle, u"Screen"_s, u"WindowState"_s), yes);
    if (yes)
        QCOMPARE(SettingsStore().storedText(Settings::WindowState), u"2"_s);
    QCOMPARE(m_ui.quitCode, -1); // the close itself ends the program
}

// A broken installation without the button control: the box still shows and answers, so
// it can tell the user.
void TestQuestion::missingButtonControlStillAnswers()
{
    // An empty temporary directory given as the plugin directory leaves no plugins to load.
    QTemporaryDir noPlugins;
    const QByteArray saved = qgetenv("KADRUN_PLUGIN_DIR");
    qputenv("KADRUN_PLUGIN_DIR", noPlugins.path().toUtf8());
    Seen seen;
    m_ui.answerNext(answer(Action::First, &seen));
    const bool yes = QuestionBox(*m_ctx).ask(u"Continuer ?"_s);
    m_ui.answerNext(answer(Action::Second));
    const bool no = QuestionBox(*m_ctx).ask(u"Continuer ?"_s);
    // The variable is restored before any check, so a failing QVERIFY cannot leave it changed for
    // later tests.
    if (saved.isNull())
        qunsetenv("KADRUN_PLUGIN_DIR");
    else
        qputenv("KADRUN_PLUGIN_DIR", saved);

    QVERIFY(yes);
    QVERIFY(!no);
    // Without the control, the captions must still be the same phrases.
    QCOMPARE(seen.firstCaption, m_ctx->phrases.LabelPhrases[90]);
    QCOMPARE(seen.secondCaption, m_ctx->phrases.LabelPhrases[64]);
}

// The window tests' fixture fails a test whose scripted answer was never asked for, so that
// a message box that no longer comes cannot go unnoticed.
void TestQuestion::windowFixtureFailsOnAnswersLeft()
{
    {
        WindowFixture used;
        // Queues an answer for one message box and records the text it showed in shown.
        used.expectMessage();
        QuestionBox(used.ctx).inform(u"Vu."_s);
        QCOMPARE(used.shown, QStringList{u"Vu."_s});
    }
    // The fixture whose answer was used must not fail the test when it is destroyed.
    QVERIFY(!QTest::currentTestFailed());
    // The fixture below fails when it is destroyed with its answer unused, and QEXPECT_FAIL turns
    // that into an expected failure.
    QEXPECT_FAIL("", "the message box scripted here never comes", Continue);
    {
        WindowFixture left;
        left.expectMessage();
    }
}

QTEST_MAIN(TestQuestion)
#include "tst_question.moc"
