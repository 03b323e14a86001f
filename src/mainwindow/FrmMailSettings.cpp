/*
 * This dialog edits the mail settings in two group boxes: the inbox (a local mailbox or an IMAP
 * account) and the sending (a desktop command or SMTP). It is filled from MailSettings::load and
 * read back through chosen. The radio buttons drive enableFields, which enables only the widgets
 * of the chosen way. Each test builds settings from the fields, gets a password and runs the
 * log-on through offTheWindowThread. A failure on an untrusted certificate can become an accepted
 * fingerprint, kept in m_imapCertificate or m_smtpCertificate, and the test is then retried. save
 * writes the settings and any typed passwords, then accepts the dialog.
 */
#include "FrmMailSettings.h"

#include "AppContext.h"
#include "Interaction.h"
#include "MailComposer.h"
#include "MailboxFinder.h"
#include "PasswordKeeper.h"
#include "PlainText.h"
#include "QuestionBox.h"
#include "SmtpSender.h"
#include "WindowLook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A test logs on to a server that may be slow: it runs on a thread of its own while the
// window waits, repainted but closed to input.
template <typename Work> auto offTheWindowThread(QWidget *window, Work work)
{
    // The result is default-constructed and then assigned by the thread, so Work's return type
    // must allow both.
    decltype(work()) result;
    QEventLoop wait;
    QThread *thread = QThread::create([&result, &work] { result = work(); });
    // A queued connection posts quit to the window thread's event loop. If the thread finishes
    // before exec starts, the quit is still handled once the loop runs.
    QObject::connect(thread, &QThread::finished, &wait, &QEventLoop::quit, Qt::QueuedConnection);
    // Disabling the window refuses input while the local event loop keeps repainting it.
    window->setEnabled(false);
    thread->start();
    wait.exec();
    // The lambda holds references to result and work, which live in this frame, so the thread must
    // have fully ended before it is deleted and the function returns.
    thread->wait();
    delete thread;
    window->setEnabled(true);
    return result;
}

// The three ways to secure a connection, in the order of the lists.
QStringList securityNames(const PhraseTable &phrases)
{
    // This order must match securityIndex and securityAt: 0 is TLS, 1 is STARTTLS and 2 is no
    // encryption.
    return {u"TLS"_s, u"STARTTLS"_s, phrases.LabelPhrases[Labels::MailNoEncryption]};
}

template <typename Security> int securityIndex(Security security)
{
    // Any value other than Tls and StartTls maps to 2.
    return security == Security::Tls ? 0 : security == Security::StartTls ? 1 : 2;
}

template <typename Security> Security securityAt(int index)
{
    // Any index other than 0 and 1, including -1 from an empty combo, maps to None.
    return index == 0 ? Security::Tls : index == 1 ? Security::StartTls : Security::None;
}

QSpinBox *portBox(QWidget *parent)
{
    auto *port = new QSpinBox(parent);
    // The range covers every TCP port except 0.
    port->setRange(1, 65535);
    return port;
}

} // namespace

FrmMailSettings::FrmMailSettings(AppContext &ctx, SettingsStore &settings, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_settings(settings)
{
    setObjectName(u"FrmMailSettings"_s);
    const PhraseTable &phrases = ctx.phrases;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(inboxBox());
    layout->addWidget(sendingBox());

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *saveButton =
        buttons->addButton(phrases.LabelPhrases[Labels::MailSave], QDialogButtonBox::AcceptRole);
    saveButton->setObjectName(u"Enregistrer"_s);
    saveButton->setDefault(true);
    buttons->addButton(phrases.LabelPhrases[Labels::ComposeCancel], QDialogButtonBox::RejectRole)
        ->setObjectName(u"Annuler"_s);
    // Save is wired to save rather than left to the accept role. save stores everything and only
    // then calls accept itself.
    connect(saveButton, &QPushButton::clicked, this, &FrmMailSettings::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Loading comes after both boxes are built, since it fills their widgets and then calls
    // enableFields.
    load(MailSettings::load(settings));
    if (ctx.DressWindow)
        ctx.DressWindow(this);
    WindowLook::setCaption(this, phrases.LabelPhrases[Labels::MailSettingsTitle]);
}

QWidget *FrmMailSettings::inboxBox()
{
    const PhraseTable &phrases = m_ctx.phrases;
    auto *box = new QGroupBox(phrases.LabelPhrases[Labels::MailInbox], this);
    auto *layout = new QVBoxLayout(box);

    m_local = new QRadioButton(phrases.LabelPhrases[Labels::MailLocalBox], box);
    layout->addWidget(m_local);
    auto *localRow = new QHBoxLayout;
    auto *pathCaption = PlainText::label(phrases.LabelPhrases[Labels::MailBoxPath], box);
    m_localPath = new QComboBox(box);
    m_localPath->setEditable(true);
    // Enter in the path must not add the typed text as an item without a path of its own.
    m_localPath->setInsertPolicy(QComboBox::NoInsert);
    m_localPath->setMinimumContentsLength(40);
    m_localPath->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    pathCaption->setBuddy(m_localPath);
    for (const FoundMailbox &found : findLocalMailboxes())
        m_localPath->addItem(QDir::toNativeSeparators(found.path) + u"  ("_s + found.program + u')',
                             found.path);
    auto *choose = new QPushButton(phrases.LabelPhrases[Labels::MailChoose], box);
    connect(choose, &QPushButton::clicked, this, &FrmMailSettings::chooseMailbox);
    localRow->addSpacing(20);
    localRow->addWidget(pathCaption);
    localRow->addWidget(m_localPath, 1);
    localRow->addWidget(choose);
    layout->addLayout(localRow);
    // These widgets are enabled only while m_local is checked.
    m_localFields = {pathCaption, m_localPath, choose};

    m_imap = new QRadioButton(phrases.LabelPhrases[Labels::MailImapAccount], box);
    layout->addWidget(m_imap);
    auto *form = new QFormLayout;
    form->setContentsMargins(20, 0, 0, 0);
    m_imapHost = new QLineEdit(box);
    m_imapPort = portBox(box);
    m_imapSecurity = new QComboBox(box);
    m_imapSecurity->addItems(securityNames(phrases));
    // activated fires only on a user's choice, not on the setCurrentIndex in load, so a loaded
    // port is kept. TLS suggests 993; STARTTLS and no encryption suggest 143.
    connect(m_imapSecurity, &QComboBox::activated, this,
            [this](int index) { m_imapPort->setValue(index == 0 ? 993 : 143); });
    m_imapUser = new QLineEdit(box);
    m_imapPassword = new QLineEdit(box);
    m_imapPassword->setEchoMode(QLineEdit::Password);
    m_imapFolder = new QLineEdit(box);
    form->addRow(phrases.LabelPhrases[Labels::MailServer], m_imapHost);
    form->addRow(phrases.LabelPhrases[Labels::MailSecurity], m_imapSecurity);
    form->addRow(phrases.LabelPhrases[Labels::MailPort], m_imapPort);
    form->addRow(phrases.LabelPhrases[Labels::MailUser], m_imapUser);
    form->addRow(phrases.LabelPhrases[Labels::MailPassword], m_imapPassword);
    form->addRow(phrases.LabelPhrases[Labels::MailFolder], m_imapFolder);
    layout->addLayout(form);
    m_imapFields = {m_imapHost, m_imapPort,     m_imapSecurity,
                    m_imapUser, m_imapPassword, m_imapFolder};
    // The list is copied because labels are appended to it while it is walked. Adding the labels
    // lets the captions grey out along with their fields.
    const QList<QWidget *> imapFields = m_imapFields;
    for (QWidget *field : imapFields)
        m_imapFields.append(form->labelForField(field));

    m_skipStored = new QCheckBox(phrases.LabelPhrases[Labels::MailSkipStored], box);
    layout->addWidget(m_skipStored);
    auto *shopForm = new QFormLayout;
    m_shopDomain = new QLineEdit(box);
    m_shopDomain->setObjectName(u"DomaineBoutique"_s);
    m_shopDomain->setPlaceholderText(u"boutique.example"_s);
    shopForm->addRow(phrases.newLabel(Labels::MailShopDomain), m_shopDomain);
    layout->addLayout(shopForm);
    auto *test = new QPushButton(phrases.LabelPhrases[Labels::MailTest], box);
    test->setObjectName(u"TesterReception"_s);
    connect(test, &QPushButton::clicked, this, &FrmMailSettings::testInbox);
    layout->addWidget(test, 0, Qt::AlignRight);

    // Both radio buttons share the box, so they exclude each other. m_local toggles on either
    // switch, and one connection covers both.
    connect(m_local, &QRadioButton::toggled, this, &FrmMailSettings::enableFields);
    return box;
}

QWidget *FrmMailSettings::sendingBox()
{
    const PhraseTable &phrases = m_ctx.phrases;
    auto *box = new QGroupBox(phrases.LabelPhrases[Labels::MailSending], this);
    auto *layout = new QVBoxLayout(box);

    m_desktop = new QRadioButton(phrases.LabelPhrases[Labels::MailByDesktop], box);
    layout->addWidget(m_desktop);
    auto *commandForm = new QFormLayout;
    commandForm->setContentsMargins(20, 0, 0, 0);
    m_command = new QLineEdit(box);
    m_command->setPlaceholderText(MailComposer::defaultCommand());
    commandForm->addRow(phrases.LabelPhrases[Labels::MailCommand], m_command);
    layout->addLayout(commandForm);
    m_commandFields = {m_command, commandForm->labelForField(m_command)};

    m_smtp = new QRadioButton(phrases.LabelPhrases[Labels::MailBySmtp], box);
    layout->addWidget(m_smtp);
    auto *form = new QFormLayout;
    form->setContentsMargins(20, 0, 0, 0);
    m_smtpHost = new QLineEdit(box);
    m_smtpPort = portBox(box);
    m_smtpSecurity = new QComboBox(box);
    m_smtpSecurity->addItems(securityNames(phrases));
    connect(m_smtpSecurity, &QComboBox::activated, this,
            [this](int index) { m_smtpPort->setValue(index == 0 ? 465 : 587); });
    m_smtpUser = new QLineEdit(box);
    m_smtpPassword = new QLineEdit(box);
    m_smtpPassword->setEchoMode(QLineEdit::Password);
    m_smtpFrom = new QLineEdit(box);
    form->addRow(phrases.LabelPhrases[Labels::MailServer], m_smtpHost);
    form->addRow(phrases.LabelPhrases[Labels::MailSecurity], m_smtpSecurity);
    form->addRow(phrases.LabelPhrases[Labels::MailPort], m_smtpPort);
    form->addRow(phrases.LabelPhrases[Labels::MailUser], m_smtpUser);
    form->addRow(phrases.LabelPhrases[Labels::MailPassword], m_smtpPassword);
    form->addRow(phrases.LabelPhrases[Labels::MailFrom], m_smtpFrom);
    layout->addLayout(form);
    m_smtpFields = {m_smtpHost, m_smtpPort, m_smtpSecurity, m_smtpUser, m_smtpPassword, m_smtpFrom};
    const QList<QWidget *> smtpFields = m_smtpFields;
    for (QWidget *field : smtpFields)
        m_smtpFields.append(form->labelForField(field));

    auto *test = new QPushButton(phrases.LabelPhrases[Labels::MailTest], box);
    test->setObjectName(u"TesterEnvoi"_s);
    connect(test, &QPushButton::clicked, this, &FrmMailSettings::testSending);
    layout->addWidget(test, 0, Qt::AlignRight);

    connect(m_desktop, &QRadioButton::toggled, this, &FrmMailSettings::enableFields);
    return box;
}

void FrmMailSettings::load(const MailSettings &settings)
{
    (settings.inbox == MailSettings::Inbox::Imap ? m_imap : m_local)->setChecked(true);
    // The stored mailbox is matched against the items' data, which holds the paths. A path that
    // was not among those found is shown as typed text.
    const int found = m_localPath->findData(settings.localMailbox);
    if (found >= 0)
        m_localPath->setCurrentIndex(found);
    else
        m_localPath->setEditText(settings.localMailbox);
    m_imapHost->setText(settings.imap.host);
    m_imapSecurity->setCurrentIndex(securityIndex(settings.imap.security));
    m_imapPort->setValue(settings.imap.port);
    m_imapUser->setText(settings.imap.user);
    m_imapFolder->setText(settings.imap.mailbox);
    // The accepted certificate and the DKIM key file have no field. They are kept in members so
    // that chosen writes them back unchanged.
    m_imapCertificate = settings.imap.acceptedCertificate;
    m_skipStored->setChecked(settings.skipStoredSales);
    m_shopDomain->setText(settings.shopDomain);
    m_dkimKeyFile = settings.dkimKeyFile;

    (settings.sending == MailSettings::Sending::Smtp ? m_smtp : m_desktop)->setChecked(true);
    m_command->setText(settings.composeCommand);
    m_smtpHost->setText(settings.smtp.host);
    m_smtpSecurity->setCurrentIndex(securityIndex(settings.smtp.security));
    m_smtpPort->setValue(settings.smtp.port);
    m_smtpUser->setText(settings.smtp.user);
    m_smtpFrom->setText(settings.smtp.fromAddress);
    m_smtpCertificate = settings.smtp.acceptedCertificate;
    // The explicit call is needed because checking m_imap or m_smtp does not toggle m_local or
    // m_desktop when they were already unchecked, so no toggled signal would fire.
    enableFields();
}

MailSettings FrmMailSettings::chosen() const
{
    MailSettings settings;
    settings.inbox = m_imap->isChecked() ? MailSettings::Inbox::Imap : MailSettings::Inbox::Local;
    // A mailbox found on this machine is shown with its program's name; what is typed is the
    // path itself.
    const int index = m_localPath->currentIndex();
    // The item's path is used only while the edit text still equals the item's text. For example,
    // if the user edits "/x/mbox  (program)" to "/y/mbox", the texts differ, and the trimmed typed
    // text "/y/mbox" is used.
    const QString found = index >= 0 && m_localPath->itemText(index) == m_localPath->currentText()
                              ? m_localPath->itemData(index).toString()
                              : QString();
    settings.localMailbox = found.isEmpty() ? m_localPath->currentText().trimmed() : found;
    settings.imap.host = m_imapHost->text().trimmed();
    settings.imap.port = quint16(m_imapPort->value());
    settings.imap.security = securityAt<ImapAccount::Security>(m_imapSecurity->currentIndex());
    settings.imap.user = m_imapUser->text().trimmed();
    settings.imap.mailbox =
        m_imapFolder->text().trimmed().isEmpty() ? u"INBOX"_s : m_imapFolder->text().trimmed();
    settings.imap.acceptedCertificate = m_imapCertificate;
    settings.skipStoredSales = m_skipStored->isChecked();
    settings.shopDomain = m_shopDomain->text().trimmed();
    settings.dkimKeyFile = m_dkimKeyFile;
    settings.sending =
        m_smtp->isChecked() ? MailSettings::Sending::Smtp : MailSettings::Sending::DesktopProgram;
    settings.composeCommand = m_command->text().trimmed();
    settings.smtp.host = m_smtpHost->text().trimmed();
    settings.smtp.port = quint16(m_smtpPort->value());
    settings.smtp.security = securityAt<SmtpAccount::Security>(m_smtpSecurity->currentIndex());
    settings.smtp.user = m_smtpUser->text().trimmed();
    settings.smtp.fromAddress = m_smtpFrom->text().trimmed();
    settings.smtp.acceptedCertificate = m_smtpCertificate;
    return settings;
}

void FrmMailSettings::enableFields()
{
    for (QWidget *field : std::as_const(m_localFields))
        field->setEnabled(m_local->isChecked());
    for (QWidget *field : std::as_const(m_imapFields))
        field->setEnabled(m_imap->isChecked());
    for (QWidget *field : std::as_const(m_commandFields))
        field->setEnabled(m_desktop->isChecked());
    for (QWidget *field : std::as_const(m_smtpFields))
        field->setEnabled(m_smtp->isChecked());
}

void FrmMailSettings::chooseMailbox()
{
    const QString path = m_ctx.interaction->chooseOpenFile(
        this, m_ctx.phrases.LabelPhrases[Labels::MailLocalBox], QDir::homePath(), QString());
    // Cancelling gives an empty path and leaves the field as it was.
    if (!path.isEmpty())
        m_localPath->setEditText(path);
}

std::optional<QString> FrmMailSettings::passwordFor(const QString &key, const QString &typed,
                                                    const QString &account)
{
    // A typed password wins over the keyring's, even before it is saved.
    if (!typed.isEmpty())
        return typed;
    return PasswordKeeper(m_ctx).password(key, account, this);
}

bool FrmMailSettings::acceptCertificate(const QString &host, quint16 port,
                                        const QString &fingerprint, const QString &why,
                                        AcceptedCertificate &accepted)
{
    const QString question = m_ctx.phrases.MessagePhrases[Messages::MailCertificateReason];
    // An empty fingerprint returns false without asking. The question shows the server's key, the
    // reason and the fingerprint.
    if (fingerprint.isEmpty() || !QuestionBox(m_ctx).ask(question.arg(
                                     CertificateTrust::serverKey(host, port), why, fingerprint)))
        return false;
    // accepted is written only when the user says yes.
    accepted = AcceptedCertificate::forServer(host, port, fingerprint);
    return true;
}

void FrmMailSettings::testInbox()
{
    MailSettings settings = chosen();
    QString password;
    // A local mailbox needs no password, so password stays empty for it.
    if (settings.inbox == MailSettings::Inbox::Imap) {
        const auto given =
            passwordFor(MailSettings::passwordKey(settings.imap), m_imapPassword->text(),
                        settings.imap.user + u'@' + settings.imap.host);
        if (!given)
            return;
        password = *given;
    }
    for (;;) {
        // A new client is built each round, so a retry uses the certificate just copied into
        // settings.
        std::unique_ptr<MailClient> inbox = settings.inboxClient(password);
        // Only an IMAP client can report a fingerprint. For a local mailbox imap is null, and the
        // certificate branch is skipped.
        auto *imap = dynamic_cast<ImapMailbox *>(inbox.get());
        const auto [status, count] = offTheWindowThread(this, [&inbox] {
            MailStatus result = inbox->signOn();
            if (result)
                result = inbox->fetch();
            // signOff runs whatever signOn or fetch gave, and the count is 0 after a failure.
            const qsizetype messages = result ? inbox->messageCount() : 0;
            inbox->signOff();
            return std::pair<MailStatus, qsizetype>(result, messages);
        });
        if (status.code == MailStatus::Code::CertificateUntrusted && imap &&
            acceptCertificate(settings.imap.host, settings.imap.port, imap->seenFingerprint(),
                              imap->seenProblem().in(m_ctx.phrases), m_imapCertificate)) {
            // The accepted certificate goes into settings for the retry and stays in
            // m_imapCertificate, so save keeps it. The loop ends as soon as the status is not an
            // untrusted certificate or the user declines.
            settings.imap.acceptedCertificate = m_imapCertificate;
            continue;
        }
        QuestionBox(m_ctx).inform(
            status ? m_ctx.phrases.MessagePhrases[Messages::MailInboxCount].arg(count)
                   : status.message.in(m_ctx.phrases));
        return;
    }
}

void FrmMailSettings::testSending()
{
    MailSettings settings = chosen();
    if (settings.sending == MailSettings::Sending::DesktopProgram)
        return; // the desktop's program shows every message before it leaves: nothing to log on to
    QString password;
    // Without a user name no password is asked, and the test connects without logging on.
    if (!settings.smtp.user.isEmpty()) {
        const auto given =
            passwordFor(MailSettings::passwordKey(settings.smtp), m_smtpPassword->text(),
                        settings.smtp.user + u'@' + settings.smtp.host);
        if (!given)
            return;
        password = *given;
    }
    for (;;) {
        // A new sender is built each round, so a retry carries the newly accepted certificate.
        SmtpSender sender(settings.smtp, password);
        const MailStatus status = offTheWindowThread(this, [&sender] { return sender.test(); });
        if (status.code == MailStatus::Code::CertificateUntrusted &&
            acceptCertificate(settings.smtp.host, settings.smtp.port, sender.seenFingerprint(),
                              sender.seenProblem().in(m_ctx.phrases), m_smtpCertificate)) {
            settings.smtp.acceptedCertificate = m_smtpCertificate;
            continue;
        }
        QuestionBox(m_ctx).inform(status ? m_ctx.phrases.MessagePhrases[Messages::MailSmtpReady]
                                         : status.message.in(m_ctx.phrases));
        return;
    }
}

void FrmMailSettings::save()
{
    const MailSettings settings = chosen();
    settings.save(m_settings);
    PasswordKeeper keeper(m_ctx);
    bool kept = true;
    // Only typed passwords are stored; an empty field leaves the keyring's entry as it is. Because
    // keep comes before && kept, the second keep still runs after the first fails.
    if (!m_imapPassword->text().isEmpty())
        kept =
            keeper.keep(MailSettings::passwordKey(settings.imap), m_imapPassword->text()) && kept;
    if (!m_smtpPassword->text().isEmpty())
        kept =
            keeper.keep(MailSettings::passwordKey(settings.smtp), m_smtpPassword->text()) && kept;
    // The settings are already saved, and the dialog is accepted even when a password could not be
    // kept.
    if (!kept)
        QuestionBox(m_ctx).inform(m_ctx.phrases.LabelPhrases[Labels::PasswordNotKept]);
    accept();
}
