/*
 * Builds and runs the window that changes the sales base's password. The constructor lays out the
 * password fields and hides the current one when m_protected is false. OK, and Enter in the
 * confirmation field, both call Valider. Valider checks the fields in order. With a keyring, it
 * records the new password as pending before the base file is rekeyed in a progress window, then
 * finishes that pending change; without one, it keeps the password in memory. The safety copies
 * beside the base are rekeyed last, and one message tells the seller the outcome and lists any
 * copies still on the old password.
 */
#include "FrmMotDePasse.h"

#include "AppContext.h"
#include "DatabasePassword.h"
#include "PlainText.h"
#include "ProgressWindow.h"
#include "QuestionBox.h"
#include "SafetyCopies.h"
#include "SalesDatabase.h"
#include "SecretStore.h"
#include "SettingsStore.h"
#include "Units.h"
#include "WindowButton.h"
#include "WindowGeometry.h"
#include "WindowLook.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// ButtonWidth and ButtonHeight go to HookMinimumSize for each button. FieldWidth is in twips: it
// is turned into pixels for each password field and, doubled, for the note's width.
constexpr int ButtonWidth = 1455;
constexpr int ButtonHeight = 450;
constexpr int FieldWidth = 3000;

// The command's caption without its closing dots, for the window's caption.
QString captionOf(const QString &command)
{
    // Trims, then drops every trailing ellipsis or dot, then trims again: "Mot de passe de la
    // base…" gives "Mot de passe de la base", and "Save ..." gives "Save".
    QString text = command.trimmed();
    while (text.endsWith(QChar(0x2026)) || text.endsWith(u'.'))
        text.chop(1);
    return text.trimmed();
}
} // namespace

// m_protected is fixed here from the base's password at construction. It decides both whether the
// current field is shown and whether Valider checks it.
FrmMotDePasse::FrmMotDePasse(AppContext &ctx, SalesDatabase &database, SecretStore &store,
                             const SettingsStore &settings, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_database(database), m_store(store),
      m_protected(!DatabasePassword::isPublic(settings, database.password()))
{
    setObjectName(u"FrmMotDePasse"_s);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    const PhraseTable &phrases = ctx.phrases;

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(2, 2, 8, 8);
    WindowLook::addStrip(outer, this, 200);
    auto *column = new QVBoxLayout;
    outer->addLayout(column, 1);

    auto *fields = new QFormLayout;
    // Each field is masked and made its label's buddy, so the label's access key focuses it. Rows
    // appear in the order of the calls.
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
    if (!m_protected) {
        // A base still on the built-in password: nothing to ask, but the seller is told
        // that the base is protected only once a password is chosen.
        fields->setRowVisible(m_current, false);
        m_notProtected = new QLabel(phrases.newLabel(Labels::BaseNotProtected), this);
        m_notProtected->setObjectName(u"NonProtegee"_s);
        m_notProtected->setTextFormat(Qt::PlainText);
        m_notProtected->setWordWrap(true);
        // The note wraps within twice a field's width instead of widening the window, whose size
        // follows its layout.
        m_notProtected->setMaximumWidth(Twips::toPixels(FieldWidth * 2, this));
        column->addWidget(m_notProtected);
    }
    m_new = addField(Labels::NewPassword, "Nouveau");
    m_confirmation = addField(Labels::ConfirmPassword, "Confirmation");
    column->addLayout(fields);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = makeButton(u"OK"_s, phrases.LabelPhrases[Labels::Validate], [this] { Valider(); });
    m_cancel =
        makeButton(u"Annuler"_s, phrases.newLabel(Labels::ComposeCancel), [this] { reject(); });
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Enter in the last field confirms.
    connect(m_confirmation, &QLineEdit::returnPressed, this, [this] { Valider(); });
    setTabOrder(m_current, m_new);
    setTabOrder(m_new, m_confirmation);
    setTabOrder(m_confirmation, m_ok);
    setTabOrder(m_ok, m_cancel);

    if (ctx.DressWindow)
        ctx.DressWindow(this);
    // The caption is the password command's label without its dots. Focus then goes to the first
    // field that is shown.
    WindowLook::setCaption(this, captionOf(phrases.newLabel(Labels::DatabasePasswordCommand)));
    (m_protected ? m_current : m_new)->setFocus();
}

QWidget *FrmMotDePasse::makeButton(const QString &name, const QString &caption,
                                   std::function<void()> onClick)
{
    QWidget *button = WindowButton::create(this, name, caption, std::move(onClick));
    HookMinimumSize(button, ButtonWidth, ButtonHeight);
    return button;
}

// Returns false and leaves the window open at the first failed check or step. The checks run
// current, then empty, then confirmation, so a wrong current password is reported even when the
// new one is empty too.
bool FrmMotDePasse::Valider()
{
    const QString oldPassword = m_database.password();
    const QString newPassword = m_new->text();
    // The built-in password is public: asking for it would protect nothing.
    if (m_protected && m_current->text() != oldPassword) {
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
    // Without a keyring nothing keeps the new password past this run: the seller types it at
    // every start, and is told so.
    const QString path = m_database.filePath();
    m_store.read(DatabasePassword::keyFor(path));
    const bool noKeyring = SecretStore::keptInMemory();
    // Kept as pending first: whatever stops the program during the change, the next open
    // finds the password the file has.
    if (!noKeyring && !DatabasePassword::beginChange(m_store, path, newPassword)) {
        // abandonChange runs even though beginChange failed; the base file is not touched on this
        // path.
        DatabasePassword::abandonChange(m_store, path);
        inform(m_ctx.phrases.MessagePhrases[Messages::KeyringFailed].arg(
            PhraseText::message(Messages::NoKeyringAnswers).in(m_ctx.phrases)));
        return false;
    }
    // The base is rekeyed under a progress window that carries the dialog's caption. A DbStatus
    // that tests false drops the pending password and shows the status's own message.
    const DbStatus changed =
        ProgressWindow(m_ctx, this, windowTitle().trimmed()).run([&](Progress &progress) {
            progress.setSentence(m_ctx.phrases.MessagePhrases[Messages::ProgressNewPassword]);
            return m_database.files().changePassword(newPassword, &progress);
        });
    if (!changed) {
        DatabasePassword::abandonChange(m_store, path);
        inform(changed.message.text(m_ctx.phrases));
        return false;
    }
    const PhraseTable &phrases = m_ctx.phrases;
    QString told;
    // Here the base already has the new password. Without a keyring it is kept in the store's
    // memory for this run. With one, finishChange's result picks between the changed message and
    // the one saying the password stays pending.
    if (noKeyring) {
        DatabasePassword::keep(m_store, path, newPassword); // in memory, for this run
        told = phrases.MessagePhrases[Messages::PasswordChangedNoKeyring];
    } else {
        told = DatabasePassword::finishChange(m_store, path, newPassword)
                   ? phrases.MessagePhrases[Messages::PasswordChanged]
                   : phrases.MessagePhrases[Messages::PasswordKeptPending];
    }
    // Copies are rekeyed only after the base succeeded. Their failures join the same message, one
    // per line, after a blank line.
    const QStringList notChanged = changeSafetyCopies(oldPassword, newPassword);
    if (!notChanged.isEmpty())
        told += u"\n\n"_s + phrases.MessagePhrases[Messages::CopiesKeepOldPassword].arg(
                                notChanged.join(u"\n"_s));
    inform(told);
    accept();
    return true;
}

QStringList FrmMotDePasse::changeSafetyCopies(const QString &oldPassword,
                                              const QString &newPassword)
{
    // Copies are looked for in the base file's folder; when there are none, no progress window
    // opens.
    SafetyCopies copies(QFileInfo(m_database.filePath()).absolutePath());
    if (copies.copies().isEmpty())
        return {};
    // Off the window thread: each copy is read and written whole.
    const QList<DbText> failures =
        ProgressWindow(m_ctx, this, windowTitle().trimmed()).run([&](Progress &progress) {
            progress.setSentence(m_ctx.phrases.newLabel(Labels::RekeyingCopies));
            // The fraction starts at 0 and follows the callback: 2 of 4 copies done gives 0.5.
            progress.setFraction(0);
            return copies.changePassword(
                oldPassword, newPassword,
                [&progress](int done, int count) { progress.setFraction(double(done) / count); });
        });
    QStringList notChanged;
    for (const DbText &failure : failures)
        notChanged << failure.text(m_ctx.phrases);
    return notChanged;
}

// The message shows first. Then the field's text is selected and focused, so typing replaces it.
void FrmMotDePasse::refuse(int message, QLineEdit *field)
{
    inform(m_ctx.phrases.MessagePhrases[size_t(message)]);
    field->selectAll();
    field->setFocus();
}

void FrmMotDePasse::inform(const QString &text)
{
    QuestionBox(m_ctx).inform(text);
}
