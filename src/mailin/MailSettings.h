#pragma once

#include "ImapMailbox.h"

#include <QString>

#include <memory>

class DkimVerifier;
class SettingsStore;

// Where and how to send through Kadrun's own compose window.
struct SmtpAccount
{
    enum class Security
    {
        Tls,      // SMTPS: TLS from the first byte (port 465)
        StartTls, // plain connection switched to TLS before the log-on (port 587)
        None,     // no encryption at all: only where the user chose it
    };

    QString host;
    quint16 port = 465;
    Security security = Security::Tls;
    QString user;        // empty: the server takes mail without a log-on
    QString fromAddress; // the sender's address, as customers see it
    // The certificate the user accepted for this server although no authority vouches for
    // it, as for IMAP. Empty: only valid certificates.
    AcceptedCertificate acceptedCertificate;
    int timeoutSeconds = 30; // the longest wait for any answer of the server
    // The longest one message may take to leave, log-on included: a server that answers a
    // byte at a time, or takes the message ever so slowly, never reaches the wait above.
    int deadlineSeconds = 600;
};

// The mail settings window's choices, kept in the section "Messagerie" of the settings.
// Passwords are never here: they live in the desktop keyring, under passwordKey().
struct MailSettings
{
    enum class Inbox
    {
        Local, // an mbox file or a Maildir folder; an empty path takes the first one found
        Imap,
    };
    enum class Sending
    {
        DesktopProgram, // the compose command, the desktop's mail program by default
        Smtp,           // Kadrun's compose window, then SMTP
    };

    Inbox inbox = Inbox::Local;
    QString localMailbox;
    ImapAccount imap; // its password stays empty here

    Sending sending = Sending::DesktopProgram;
    QString composeCommand; // empty: the freedesktop.org compose command
    SmtpAccount smtp;

    // Reading the inbox skips, without a review, every notification whose sale is stored.
    bool skipStoredSales = false;

    // "Domaine de la boutique": the domain that signs the shop's notifications (DKIM).
    // Empty: notifications are not checked.
    QString shopDomain;
    // Where the signatures' keys come from: a file of "selector._domainkey.domain  record"
    // lines instead of DNS (a machine without DNS); no window sets it.
    QString dkimKeyFile;

    // The check of the shop's signature these settings ask for.
    std::shared_ptr<const DkimVerifier> senderVerifier() const;

    // The inbox these settings name, not yet logged on. A local inbox without a path is the
    // first one found on this machine.
    std::unique_ptr<MailClient> inboxClient(const QString &imapPassword) const;

    static MailSettings load(const SettingsStore &store);
    void save(SettingsStore &store) const;

    // The keyring's names for the two passwords: the user and the server, so that a
    // changed account never gets the old one's password.
    static QString passwordKey(const ImapAccount &account);
    static QString passwordKey(const SmtpAccount &account);
};
