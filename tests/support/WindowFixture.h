#pragma once

#include "AppContext.h"
#include "ScratchFolder.h"
#include "ScriptedInteraction.h"

#include <QDialog>
#include <QStringList>
#include <QTest>

// What every window test starts from: a fresh application folder, the built-in French
// phrases and a scripted interaction; and the texts of the message boxes the windows showed,
// in order. When it ends it fails the test if an answer the test scripted was never asked
// for: a window, a file, a font, a colour or a password question the test expected did not
// come. Make it inside the test function (or end it in cleanup()), so that the failure is
// the test's.
struct WindowFixture
{
    QString home = freshScratchHome();
    ScriptedInteraction interaction;
    AppContext ctx;
    QStringList shown;

    WindowFixture()
    {
        ctx.phrases.LoadDefaultPhrases();
        ctx.interaction = &interaction;
    }
    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    ~WindowFixture()
    {
        // A test that failed already says why; the answers it left are no news.
        if (QTest::currentTestFunction() && !QTest::currentTestFailed())
            checkAnswersUsed();
    }

    // Fails the test when a scripted answer is left, naming the kind.
    void checkAnswersUsed() const
    {
        const auto left = [](const char *what) {
            QTest::qFail(
                qPrintable(u"a scripted answer was never used: "_s + QString::fromLatin1(what)),
                __FILE__, __LINE__);
        };
        if (!interaction.modalAnswers.empty())
            left("a window or message box");
        else if (!interaction.fileAnswers.empty())
            left("a file choice");
        else if (!interaction.fontAnswers.empty())
            left("a font choice");
        else if (!interaction.colourAnswers.empty())
            left("a colour choice");
        else if (!interaction.passwordAnswers.empty())
            left("a password question");
    }

    // Answers the next message box with the button named ("OK", "Non", …).
    void answer(const QString &button)
    {
        interaction.answerNext([this, button](QDialog &box) {
            shown << messageOf(box);
            QTest::mouseClick(box.findChild<QWidget *>(button), Qt::LeftButton);
            return box.result();
        });
    }

    // Accepts the next message box.
    void expectMessage()
    {
        interaction.answerNext([this](QDialog &box) {
            shown << messageOf(box);
            box.accept();
            return int(QDialog::Accepted);
        });
    }

    static QString messageOf(const QDialog &box)
    {
        return box.findChild<QWidget *>(u"Message"_s)->property("text").toString();
    }
};
