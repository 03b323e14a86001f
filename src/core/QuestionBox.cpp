#include "QuestionBox.h"

#include "AppContext.h"
#include "FrmQuestion.h"
#include "Interaction.h"
#include "SettingsStore.h"
#include "WindowGeometry.h"

using namespace Qt::StringLiterals;

namespace {
}

void QuestionBox::setMessage(const QString &text)
{
    m_ctx.QuestionMessage = text;
}

QString QuestionBox::message() const
{
    return m_ctx.QuestionMessage;
}

bool QuestionBox::hasMessage() const
{
    return !m_ctx.QuestionMessage.isEmpty();
}

QString QuestionBox::show()
{
    // A fresh box each time: nothing of the last question's layout is left over.
    FrmQuestion box(m_ctx, m_ctx.mainWindow);
    box.setMessage(m_ctx.QuestionMessage);
    box.PrepareQuestion();
    if (m_ctx.interaction)
        m_ctx.interaction->runModal(box);
    else
        qWarning("QuestionBox: no interaction to show the message box");
    m_ctx.QuestionMessage.clear();
    return m_ctx.QuestionCode;
}

bool QuestionBox::showPending()
{
    if (!hasMessage())
        return false;
    m_ctx.QuestionCode = u"I"_s;
    show();
    return true;
}

void QuestionBox::inform(const QString &text)
{
    setMessage(text);
    m_ctx.QuestionCode = u"I"_s;
    show();
}

bool QuestionBox::ask(const QString &text)
{
    setMessage(text);
    ShowQuestion();
    return m_ctx.QuestionCode == u"O"_s;
}

void QuestionBox::ShowQuestion()
{
    m_ctx.QuestionCode = u"R"_s;
    show();
}

void QuestionBox::AskQuit()
{
    m_ctx.QuestionCode = u"Q"_s;
    setMessage(m_ctx.phrases.MessagePhrases[Messages::QuitQuestion]);
    show();
}

int QuestionBox::ConfirmClose()
{
    m_ctx.QuestionCode = u"X"_s;
    setMessage(m_ctx.phrases.MessagePhrases[Messages::QuitQuestion]);
    if (show() != u"XX"_s)
        return 1;
    SettingsStore().remove(RunningMarkerApplication);
    UnhookMinimumSize(m_ctx.mainWindow);
    return 0;
}
