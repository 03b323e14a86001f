#pragma once

#include <QDialog>

#include <functional>

struct AppContext;
class QLabel;

// The message and question box. The mode letter in the context's QuestionCode chooses the
// buttons and icon; after the box closes QuestionCode holds the answer: "O" for OK or
// "Oui", "XX" for "Oui" to the closing question, the unchanged mode letter for "Non" or the
// close box. Shown through QuestionBox, which keeps the text between routines.
//
// Modes: "I" information (one button "OK"), "R" yes/no question, "Q" the quit question
// ("Oui" ends the program at once), "X" the question when the main window closes.
class FrmQuestion : public QDialog
{
    Q_OBJECT
public:
    explicit FrmQuestion(AppContext &ctx, QWidget *parent = nullptr);

    // The caption of the panel "Message".
    void setMessage(const QString &text);
    QString message() const;

    // Lays the box out for the mode in QuestionCode: the question icon and both buttons
    // for "Q", "R" and "X", the information icon and "OK" alone for any other mode.
    void PrepareQuestion();

    void done(int result) override;

private:
    QWidget *makeButton(const QString &name, std::function<void()> onClick);
    void setButtonCaption(QWidget *button, const QString &caption);
    void onFirstButton();
    void endProgram();
    void saveMainWindowGeometry();
    void fitMessage();
    void fitButtons(bool question);
    void applyBoxSize();
    int buttonLeft(int twips) const;

    AppContext &m_ctx;
    QLabel *m_message = nullptr;
    QLabel *m_icon = nullptr;
    QWidget *m_ok = nullptr;
    QWidget *m_non = nullptr;
    // The button control could not be loaded: plain push buttons stand in, so the box can
    // still tell the user (a broken installation is reported by the start-up).
    bool m_plainButtons = false;
    // How much a long message made the box wider and taller, in pixels.
    int m_extraWidth = 0;
    int m_extraHeight = 0;
    // How much the buttons' captions, at the font in use, made the box wider and taller.
    int m_buttonsExtraWidth = 0;
    int m_buttonsExtraHeight = 0;
};
