#pragma once

#include "QuestionBox.h"

#include <QDialog>

#include <functional>

struct AppContext;
class QLabel;

// The message and question box. The mode chooses the buttons and icon; after the box closes
// answer() tells how it was answered. Shown through QuestionBox.
class FrmQuestion : public QDialog
{
    Q_OBJECT
public:
    explicit FrmQuestion(AppContext &ctx, QWidget *parent = nullptr);

    // The caption of the panel "Message".
    void setMessage(const QString &text);
    QString message() const;

    // Lays the box out for the mode: the question icon and both buttons for a question,
    // the information icon and "OK" alone for an information.
    void PrepareQuestion(QuestionMode mode);
    // No until a button said otherwise.
    QuestionCode answer() const { return m_answer; }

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
    QuestionMode m_mode = QuestionMode::Information;
    QuestionCode m_answer = QuestionCode::No;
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
