#pragma once

#include <QString>

struct AppContext;

// Asks the user through the message box FrmQuestion. The text to show is kept in the
// context (QuestionMessage), so a routine may leave it for a later one; the box's answer
// is left in QuestionCode. Cheap to make wherever a window needs the box.
class QuestionBox
{
public:
    explicit QuestionBox(AppContext &ctx) : m_ctx(ctx) {}

    // Leaves a text for the next box without showing anything.
    void setMessage(const QString &text);
    QString message() const;
    bool hasMessage() const;

    // Shows the pending text in the mode held in QuestionCode and returns QuestionCode
    // afterwards. The pending text is gone once the box has closed.
    QString show();
    // Shows the pending text in mode "I" when there is one; false when there was none.
    bool showPending();

    // Mode "I": an information or an error.
    void inform(const QString &text);
    // Mode "R": true when the user answered "Oui".
    bool ask(const QString &text);

    // Mode "R" with the pending text.
    void ShowQuestion();
    // Mode "Q" with the quit question: "Oui" stores the main window's place, clears the
    // running marker and ends the program at once.
    void AskQuit();
    // Mode "X" with the quit question, when the main window closes: 0 when the user
    // answered "Oui" (the running marker is then cleared and the minimum-size rule lifted),
    // 1 when the close is to be cancelled.
    int ConfirmClose();

private:
    AppContext &m_ctx;
};
