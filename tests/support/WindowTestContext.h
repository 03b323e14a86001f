#pragma once

#include "AppContext.h"
#include "SalesDatabase.h"
#include "ScratchFolder.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"

#include <QDialog>
#include <QStringList>
#include <QTest>

#include <memory>

// What a window's test gives the window: a fresh application folder with settings of its
// own, the built-in French phrases, a scripted interaction and the sales database; and the
// texts of the message boxes the window showed, in order.
struct WindowTestContext
{
    QString home = scratchHome();
    std::unique_ptr<ScriptedInteraction> interaction;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<SalesDatabase> database;
    QStringList shown;

    // Before each test function: everything new, nothing shown yet.
    void freshContext()
    {
        freshScratchHome();
        settings = std::make_unique<SettingsStore>();
        settings->remove(ApplicationTitle);
        interaction = std::make_unique<ScriptedInteraction>();
        ctx = std::make_unique<AppContext>();
        ctx->phrases.LoadDefaultPhrases();
        ctx->interaction = interaction.get();
        database = std::make_unique<SalesDatabase>(home);
        shown.clear();
    }

    // Answers the next message box with the button named ("OK", "Non", …).
    void answer(const QString &button)
    {
        interaction->answerNext([this, button](QDialog &box) {
            shown << messageOf(box);
            QTest::mouseClick(box.findChild<QWidget *>(button), Qt::LeftButton);
            return box.result();
        });
    }

    // Accepts the next message box.
    void expectMessage()
    {
        interaction->answerNext([this](QDialog &box) {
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
