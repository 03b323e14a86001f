/*
 * Dialog that lets the user check and change an OutgoingMail's recipient address, subject and text
 * before it is sent; the recipient's name and the attachment are shown but not editable. The
 * constructor keeps a copy of the mail and lays out a grid of captions and fields; Send is enabled
 * only while the trimmed address passes OutgoingMail::isAddress, and accepts only then. mail()
 * returns the kept copy with the three edited fields put back, so name and attachment path come
 * through unchanged. Buttons come from ControlFactory when it can create one, otherwise from
 * QPushButton.
 */
#include "FrmCompose.h"

#include "AppContext.h"
#include "ControlFactory.h"
#include "PlainText.h"
#include "WindowGeometry.h"
#include "WindowLook.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

FrmCompose::FrmCompose(AppContext &ctx, const OutgoingMail &mail, QWidget *parent)
    : QDialog(parent), m_mail(mail)
{
    setObjectName(u"FrmCompose"_s);
    const PhraseTable &phrases = ctx.phrases;
    auto *grid = new QGridLayout(this);

    // Puts a caption in column 0 of the given row and returns it, so the caller can make it the
    // buddy of its field.
    const auto caption = [&](int label, int row) {
        auto *text = PlainText::label(phrases.newLabel(label), this);
        grid->addWidget(text, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        return text;
    };

    m_address = new QLineEdit(mail.recipientAddress.trimmed(), this);
    m_address->setObjectName(u"Destinataire"_s);
    caption(Labels::ComposeRecipient, 0)->setBuddy(m_address);
    grid->addWidget(m_address, 0, 1);
    // The name goes with the message as it is; it is shown so the user knows who gets it.
    auto *name = PlainText::label(mail.recipientName.trimmed(), this);
    name->setObjectName(u"NomDestinataire"_s);
    // An empty name hides its label; row 1 keeps its place in the grid.
    name->setVisible(!mail.recipientName.trimmed().isEmpty());
    grid->addWidget(name, 1, 1);

    m_subject = new QLineEdit(mail.subject, this);
    m_subject->setObjectName(u"Objet"_s);
    caption(Labels::ComposeSubject, 2)->setBuddy(m_subject);
    grid->addWidget(m_subject, 2, 1);

    const QFileInfo file(mail.attachmentPath);
    auto *attachment = PlainText::label(file.fileName(), this);
    attachment->setObjectName(u"PieceJointe"_s);
    PlainText::setToolTip(attachment, file.absoluteFilePath());
    attachment->setTextInteractionFlags(Qt::TextSelectableByMouse);
    attachment->setFrameShape(QFrame::StyledPanel);
    attachment->setMinimumWidth(0);
    // An Ignored horizontal policy keeps a long file name from widening the dialog; the full path
    // is in the tool tip.
    attachment->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    caption(Labels::ComposeAttachment, 3);
    grid->addWidget(attachment, 3, 1);

    m_text = new QPlainTextEdit(mail.text, this);
    m_text->setObjectName(u"Texte"_s);
    // Tab moves to the next control instead of inserting a tab character.
    m_text->setTabChangesFocus(true);
    auto *textCaption = PlainText::label(phrases.newLabel(Labels::ComposeText), this);
    textCaption->setBuddy(m_text);
    grid->addWidget(textCaption, 4, 0, 1, 2);
    grid->addWidget(m_text, 5, 0, 1, 2);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // The address is checked again on click, so Send never accepts an invalid one, whatever the
    // button's state.
    m_send = makeButton(u"Envoyer"_s, phrases.newLabel(Labels::ComposeSend), [this] {
        if (OutgoingMail::isAddress(m_address->text().trimmed()))
            accept();
    });
    m_cancel =
        makeButton(u"Annuler"_s, phrases.newLabel(Labels::ComposeCancel), [this] { reject(); });
    buttons->addWidget(m_send);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 6, 0, 1, 2);

    setTabOrder(m_address, m_subject);
    setTabOrder(m_subject, m_text);
    setTabOrder(m_text, m_send);
    setTabOrder(m_send, m_cancel);

    connect(m_address, &QLineEdit::textChanged, this, &FrmCompose::updateSendButton);
    // Sets the button's state for the address filled in before any edit.
    updateSendButton();
    // At least 7800 x 5700 twips, more when the font in use needs it.
    HookMinimumSize(this, 7800, 5700);
    resize(620, 440);
    if (ctx.DressWindow)
        ctx.DressWindow(this);
    WindowLook::setCaption(this, phrases.newLabel(Labels::ComposeCaption));
    // The user comes to add a text; the rest is filled in already.
    m_text->setFocus();
}

QWidget *FrmCompose::makeButton(const QString &name, const QString &caption,
                                std::function<void()> onClick)
{
    // Once the factory has failed to create a button, later buttons skip it, so Send and Cancel
    // are always of the same kind.
    QWidget *button = m_plainButtons ? nullptr : ControlFactory::createButton(this);
    if (button) {
        ControlFactory::setCaption(button, caption);
        ControlFactory::onClick(button, this, std::move(onClick));
    } else {
        // Without the button control, Qt's own buttons.
        m_plainButtons = true;
        auto *plain = new QPushButton(caption, this);
        // The button does not become the dialog's default when it has focus.
        plain->setAutoDefault(false);
        connect(plain, &QPushButton::clicked, this, std::move(onClick));
        button = plain;
    }
    button->setObjectName(name);
    button->setFocusPolicy(Qt::StrongFocus);
    HookMinimumSize(button, 1650, 480);
    return button;
}

void FrmCompose::updateSendButton()
{
    const bool valid = OutgoingMail::isAddress(m_address->text().trimmed());
    // qobject_cast tells which kind of button makeButton produced, and so how to enable it.
    if (auto *plain = qobject_cast<QPushButton *>(m_send))
        plain->setEnabled(valid);
    else
        ControlFactory::setButtonEnabled(m_send, valid);
}

OutgoingMail FrmCompose::mail() const
{
    // Starts from the kept copy, so fields the dialog does not edit keep their values.
    OutgoingMail mail = m_mail;
    mail.recipientAddress = m_address->text().trimmed();
    mail.subject = m_subject->text();
    mail.text = m_text->toPlainText();
    return mail;
}
