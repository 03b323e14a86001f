/*
 * Builds the password dialog, a tool window with three masked fields and OK and Cancel buttons,
 * and carries out the change in Valider. Valider takes the base's current password from
 * SalesDatabase. It then checks, in this order, the typed current password, an empty new one and
 * the confirmation, and requires a keyring before it touches the base. The base gets the new
 * password first and the keyring is written second; if the keyring write fails, the key is removed
 * and the base goes back to the old password. Each refusal is told through QuestionBox and puts
 * the focus back on the field at fault.
 */
#include "FrmMotDePasse.h"

#include "AppContext.h"
#include "DatabasePassword.h"
#include "PlainText.h"
#include "QuestionBox.h"
#include "SalesDatabase.h"
#include "SecretStore.h"
#include "Units.h"
#include "WindowButton.h"
#include "WindowLook.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Design sizes in twips, turned into pixels for this window by Twips::toPixels; LabelValider
// indexes LabelPhrases for the OK caption.
constexpr int ButtonWidth = 1455;
constexpr int ButtonHeight = 450;
constexpr int FieldWidth = 3000;
constexpr int LabelValider = 16;

// The command's caption without its closing dots, for the window's caption.
QString captionOf(const QString &command)
{
    QString text = command.trimmed();
    // Takes off ellipsis characters and dots one at a time from the end, so "Mot de passe…" and
    // "Mot de passe..." both give "Mot de passe".
    while (text.endsWith(QChar(0x2026)) || text.endsWith(u'.'))
        text.chop(1);
    return text.trimmed();
}
} // namespace

FrmMotDePasse::FrmMotDePasse(AppContext &ctx, SalesDatabase &database, SecretStore &store,
                             QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_database(database), m_store(store)
{
    setObjectName(u"FrmMotDePasse"_s);
    // A tool window with only a title and a close button, kept above other windows.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    const PhraseTable &phrases = ctx.phrases;

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(2, 2, 8, 8);
    WindowLook::addStrip(outer, this, 200);
    auto *column = new QVBoxLayout;
    outer->addLayout(column, 1);

    auto *fields = new QFormLayout;
    const auto addField = [&](int label, const char *name) {
        auto *field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(name));
        field->setEchoMode(QLineEdit::Password);
        field->setMinimumWidth(Twips::toPixels(FieldWidth, this));
        auto *caption = PlainText::label(phrases.newLabel(label), this);
        caption->setBuddy(field);
        fields->addRow(caption, field);
        return field;
    };
    m_current = addField(Labels::CurrentPassword, "Actuel");
    m_new = addField(Labels::NewPassword, "Nouveau");
    m_confirmation = addField(Labels::ConfirmPassword, "Confirmation");
    column->addLayout(fields);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = makeButton(u"OK"_s, phrases.LabelPhrases[LabelValider], [this] { Valider(); });
    m_cancel =
        makeButton(u"Annuler"_s, phrases.newLabel(Labels::ComposeCancel), [this] { reject(); });
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Enter in the last field confirms.
    connect(m_confirmation, &QLineEdit::returnPressed, this, [this] { Valider(); });
    setTabOrder(m_current, m_new);
    setTabOrder(m_new, m_confirmation);
    setTabOrder(m_confirmation, m_ok);
    setTabOrder(m_ok, m_cancel);

    if (ctx.DressWindow)
        ctx.DressWindow(this);
    WindowLook::setCaption(this, captionOf(phrases.newLabel(Labels::DatabasePasswordCommand)));
    m_current->setFocus();
}

QWidget *FrmMotDePasse::makeButton(const QString &name, const QString &caption,
                                   std::function<void()> onClick)
{
    QWidget *button = WindowButton::create(this, name, caption, std::move(onClick));
    button->setMinimumSize(Twips::toPixels(ButtonWidth, this), Twips::toPixels(ButtonHeight, this));
    return button;
}

bool FrmMotDePasse::Valider()
{
    const QString oldPassword = m_database.password();
    const QString newPassword = m_new->text();
    // Only the first failing check is told. The current password must match exactly, letter case
    // included.
    if (m_current->text() != oldPassword) {
        refuse(Messages::CurrentPasswordWrong, m_current);
        return false;
    }
    if (newPassword.isEmpty()) {
        refuse(Messages::PasswordEmpty, m_new);
        return false;
    }
    if (newPassword != m_confirmation->text()) {
        refuse(Messages::PasswordsDiffer, m_confirmation);
        return false;
    }
    // Without a keyring the new password would be gone at the next start, and the base
    // with it: the keyring is asked first.
    const QString key = DatabasePassword::keyFor(m_database.filePath());
    m_store.read(key);
    if (SecretStore::keptInMemory()) {
        refuse(Messages::NoKeyring, m_new);
        return false;
    }
    // The base gets the new password before the keyring is written; if this step fails, nothing
    // has been stored in the keyring yet.
    if (const DbStatus changed = m_database.changePassword(newPassword); !changed) {
        inform(changed.message);
        return false;
    }
    if (!m_store.write(key, newPassword)) {
        // The keyring stopped answering: the base goes back to the password the next
        // start will use.
        m_store.remove(key);
        // Gives the base oldPassword again; if that also fails, its message is added after the
        // keyring message.
        const DbStatus back = m_database.changePassword(oldPassword);
        inform(m_ctx.phrases.MessagePhrases[Messages::KeyringFailed].arg(
                   u"aucun trousseau de clés ne répond"_s) +
               (back ? QString() : u' ' + back.message));
        return false;
    }
    inform(m_ctx.phrases.MessagePhrases[Messages::PasswordChanged]);
    accept();
    return true;
}

void FrmMotDePasse::refuse(int message, QLineEdit *field)
{
    inform(m_ctx.phrases.MessagePhrases[size_t(message)]);
    // Selecting the whole field lets the seller type over it at once.
    field->selectAll();
    field->setFocus();
}

void FrmMotDePasse::inform(const QString &text)
{
    QuestionBox(m_ctx).inform(text);
}
