#pragma once

#include <QString>

struct AppContext;

// The kind of message box: which buttons and icon it shows, and what "Oui" does.
enum class QuestionMode
{
    Information, // "I": an information or an error, one button "OK"
    Question,    // "R": a yes/no question
    Quit,        // "Q": the quit question; "Oui" ends the program at once
    Close,       // "X": the question when the main window closes
};

// How the message box was answered.
enum class QuestionCode
{
    Yes,            // "O": "OK" or "Oui"
    CloseConfirmed, // "XX": "Oui" to the closing question (the main window's place is kept)
    No,             // "Non", the close box or Escape: the mode letter left as it was
};

// Asks the user through the message box FrmQuestion and returns the answer. Cheap to make
// wherever a window needs the box.
class QuestionBox
{
public:
    explicit QuestionBox(AppContext &ctx) : m_ctx(ctx) {}

    // Shows the text in the given mode; the answer once the box has closed.
    QuestionCode show(const QString &text, QuestionMode mode);

    // An information or an error: Yes when "OK" closed the box.
    QuestionCode inform(const QString &text);
    // A question: true when the user answered "Oui".
    bool ask(const QString &text);

    // The quit question: "Oui" stores the main window's place, clears the running marker and
    // ends the program at once.
    QuestionCode AskQuit();
    // The quit question when the main window closes: 0 when the user answered "Oui" (the
    // running marker is then cleared and the minimum-size rule lifted), 1 when the close is
    // to be cancelled.
    int ConfirmClose();

private:
    AppContext &m_ctx;
};
