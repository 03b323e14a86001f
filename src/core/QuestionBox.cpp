/*
 * Each question builds a new FrmQuestion on the main window, gives it the text and the mode, runs
 * it modally through the context's interaction and returns the answer the box holds once closed.
 * The helpers are thin calls to show with a fixed mode.
 */
#include "QuestionBox.h"

#include "AppContext.h"
#include "FrmQuestion.h"
#include "Interaction.h"
#include "SettingsStore.h"
#include "WindowGeometry.h"

using namespace Qt::StringLiterals;

QuestionCode QuestionBox::show(const QString &text, QuestionMode mode)
{
    // A fresh box each time: nothing of the last question's layout is left over.
    FrmQuestion box(m_ctx, m_ctx.mainWindow);
    box.setMessage(text);
    box.PrepareQuestion(mode);
    if (m_ctx.interaction)
        m_ctx.interaction->runModal(box);
    else
        qWarning("QuestionBox: no interaction to show the message box");
    // When there was no interaction the box never ran, so this is whatever answer a box that was
    // never shown holds.
    return box.answer();
}

QuestionCode QuestionBox::inform(const QString &text)
{
    return show(text, QuestionMode::Information);
}

bool QuestionBox::ask(const QString &text)
{
    return show(text, QuestionMode::Question) == QuestionCode::Yes;
}

QuestionCode QuestionBox::AskQuit()
{
    return show(m_ctx.phrases.MessagePhrases[Messages::QuitQuestion], QuestionMode::Quit);
}

int QuestionBox::ConfirmClose()
{
    // Any answer other than CloseConfirmed, including No, cancels the close.
    if (show(m_ctx.phrases.MessagePhrases[Messages::QuitQuestion], QuestionMode::Close) !=
        QuestionCode::CloseConfirmed)
        return 1;
    // Only after the confirmed close are the running marker's settings file cleared and the
    // minimum-size rule lifted.
    SettingsStore().remove(RunningMarkerApplication);
    UnhookMinimumSize(m_ctx.mainWindow);
    return 0;
}
