#pragma once

#include "MailSettings.h"

#include <QDialog>

struct AppContext;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class SettingsStore;

// "Paramètres de messagerie": where the inbox is (a mailbox of this computer, one of those
// found or chosen, or an IMAP account), how mail is sent (the desktop's mail program or
// Kadrun's own window and SMTP), whether stored sales are skipped when reading, and the
// domain that signs the shop's notifications. Each
// "Tester" logs on and says what it found. A certificate that no authority vouches for is
// accepted only when the user confirms its fingerprint. Passwords go to the keyring.
class FrmMailSettings : public QDialog
{
    Q_OBJECT
public:
    FrmMailSettings(AppContext &ctx, SettingsStore &settings, QWidget *parent = nullptr);

    // The settings as the fields give them (passwords apart).
    MailSettings chosen() const;

    void testInbox();
    void testSending();
    void save();

    QRadioButton *localChoice() const { return m_local; }
    QRadioButton *imapChoice() const { return m_imap; }
    QComboBox *localMailbox() const { return m_localPath; }
    QLineEdit *imapHost() const { return m_imapHost; }
    QSpinBox *imapPort() const { return m_imapPort; }
    QComboBox *imapSecurity() const { return m_imapSecurity; }
    QLineEdit *imapUser() const { return m_imapUser; }
    QLineEdit *imapPassword() const { return m_imapPassword; }
    QRadioButton *desktopChoice() const { return m_desktop; }
    QRadioButton *smtpChoice() const { return m_smtp; }
    QLineEdit *smtpHost() const { return m_smtpHost; }
    QSpinBox *smtpPort() const { return m_smtpPort; }
    QComboBox *smtpSecurity() const { return m_smtpSecurity; }
    QLineEdit *smtpUser() const { return m_smtpUser; }
    QLineEdit *smtpPassword() const { return m_smtpPassword; }
    QLineEdit *smtpFrom() const { return m_smtpFrom; }
    QCheckBox *skipStored() const { return m_skipStored; }
    QLineEdit *shopDomain() const { return m_shopDomain; }

private:
    QWidget *inboxBox();
    QWidget *sendingBox();
    void load(const MailSettings &settings);
    void chooseMailbox();
    void enableFields();
    // The password typed, else the keyring's (asked when it has none); nothing if cancelled.
    std::optional<QString> passwordFor(const QString &key, const QString &typed,
                                       const QString &account);
    // When the test failed on a certificate: tells the user why and asks to accept its
    // fingerprint for this server (host and port) only.
    bool acceptCertificate(const QString &host, quint16 port, const QString &fingerprint,
                           const QString &why, AcceptedCertificate &accepted);

    AppContext &m_ctx;
    SettingsStore &m_settings;
    AcceptedCertificate m_imapCertificate;
    AcceptedCertificate m_smtpCertificate;

    QRadioButton *m_local = nullptr;
    QComboBox *m_localPath = nullptr;
    QRadioButton *m_imap = nullptr;
    QLineEdit *m_imapHost = nullptr;
    QSpinBox *m_imapPort = nullptr;
    QComboBox *m_imapSecurity = nullptr;
    QLineEdit *m_imapUser = nullptr;
    QLineEdit *m_imapPassword = nullptr;
    QLineEdit *m_imapFolder = nullptr;
    QCheckBox *m_skipStored = nullptr;
    QLineEdit *m_shopDomain = nullptr;
    QString m_dkimKeyFile; // set by hand in the settings file, kept as it is
    QRadioButton *m_desktop = nullptr;
    QLineEdit *m_command = nullptr;
    QRadioButton *m_smtp = nullptr;
    QLineEdit *m_smtpHost = nullptr;
    QSpinBox *m_smtpPort = nullptr;
    QComboBox *m_smtpSecurity = nullptr;
    QLineEdit *m_smtpUser = nullptr;
    QLineEdit *m_smtpPassword = nullptr;
    QLineEdit *m_smtpFrom = nullptr;
    QList<QWidget *> m_localFields;
    QList<QWidget *> m_imapFields;
    QList<QWidget *> m_commandFields;
    QList<QWidget *> m_smtpFields;
};
