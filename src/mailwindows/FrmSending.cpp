/*
 * Builds the window shown while a message is sent: a label naming the recipient, a progress bar,
 * and one "Annuler" button. The bar stays in its busy state until showProgress first receives a
 * known total, then counts in thousandths. The button, Escape (through reject) and the close box
 * only emit cancelAsked. None of them closes the window, so whoever owns the window must end it
 * once the sending has stopped.
 */
#include "FrmSending.h"

#include "AppContext.h"
#include "ControlFactory.h"
#include "WindowGeometry.h"
#include "WindowLook.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FrmSending::FrmSending(AppContext &ctx, const QString &recipient, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"FrmSending"_s);
    const PhraseTable &phrases = ctx.phrases;
    auto *layout = new QVBoxLayout(this);
    m_text = new QLabel(phrases.newLabel(Labels::SmtpSendingTo).arg(recipient), this);
    m_text->setObjectName(u"Texte"_s);
    // Plain text, so a recipient written as "<name@host>" is shown as typed and not read as
    // markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    layout->addWidget(m_text);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(u"BP"_s);
    m_bar->setRange(0, 0); // busy until the message starts to leave
    m_bar->setTextVisible(false);
    layout->addWidget(m_bar);

    const QString caption = phrases.newLabel(Labels::ComposeCancel);
    // One handler, shared by whichever kind of button is built below.
    const auto onClick = [this] { emit cancelAsked(); };
    // The factory may give no button; a plain QPushButton then takes its place, with the same
    // caption and handler.
    QWidget *cancel = ControlFactory::createButton(this);
    if (cancel) {
        ControlFactory::setCaption(cancel, caption);
        ControlFactory::onClick(cancel, this, onClick);
    } else {
        auto *plain = new QPushButton(caption, this);
        // Without this, the focused button would be pressed by Enter through the dialog's
        // default-button handling.
        plain->setAutoDefault(false);
        connect(plain, &QPushButton::clicked, this, onClick);
        cancel = plain;
    }
    cancel->setObjectName(u"Annuler"_s);
    cancel->setFocusPolicy(Qt::StrongFocus);
    HookMinimumSize(cancel, 1650, 480);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    // At least 6300 twips wide, more when the font in use needs it.
    HookMinimumSize(this, 6300, 0);
    if (ctx.DressWindow)
        ctx.DressWindow(this);
    WindowLook::setCaption(this, phrases.newLabel(Labels::SmtpSendingCaption));
    cancel->setFocus();
}

void FrmSending::showProgress(qint64 sent, qint64 total)
{
    // An unknown or zero total keeps the busy bar and avoids a division by zero.
    if (total <= 0)
        return;
    // In thousandths: a progress bar counts in int.
    m_bar->setRange(0, 1000);
    // For example, 512 of 2048 bytes gives 512 * 1000 / 2048 = 250. The product is formed in
    // qint64 before dividing, so the bar does not overflow int.
    m_bar->setValue(int(sent * 1000 / total));
}

// The window stays until the sending has stopped: closing it only asks for the stop.
void FrmSending::closeEvent(QCloseEvent *event)
{
    emit cancelAsked();
    // Ignoring the event keeps the window open; the owner ends it.
    event->ignore();
}

void FrmSending::reject()
{
    // QDialog::reject is not called, so Escape leaves the window open like the close box.
    emit cancelAsked();
}
