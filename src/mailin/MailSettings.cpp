/*
 * Moves the mail choices between the "Messagerie" section of a SettingsStore and a MailSettings
 * value, and builds what acts on them: the DKIM verifier and the inbox client. load() gives every
 * key a default, so a missing or malformed entry falls back rather than failing, and save() writes
 * each choice as the word load() reads back. Passwords never pass through here; passwordKey() only
 * names their keyring entry.
 */
#include "MailSettings.h"

#include "LocalMailbox.h"
#include "MailboxFinder.h"
#include "SenderCheck.h"
#include "SettingsStore.h"

using namespace Qt::StringLiterals;

namespace {

const QString Section = u"Messagerie"_s;

// Each DNS query for a signature's key; an unreachable server gives the verdict "unknown".
constexpr unsigned DkimTimeoutSeconds = 5;

QString text(const SettingsStore &store, const char *key, const QString &fallback = {})
{
    return store.value(Section, QString::fromLatin1(key), fallback);
}

quint16 port(const SettingsStore &store, const char *key, quint16 fallback)
{
    bool ok = false;
    const uint value = text(store, key).toUInt(&ok);
    // Empty, non-numeric, 0 or above 65535 all give the fallback, so a mistyped file never yields
    // port 0.
    return ok && value > 0 && value <= 65535 ? quint16(value) : fallback;
}

// Stored as words, so that a hand-edited file stays readable.
template <typename Security>
Security security(const SettingsStore &store, const char *key, Security fallback)
{
    // Lowered and trimmed, so "STARTTLS" as save() writes it matches; an unknown word or an empty
    // key gives the fallback.
    const QString value = text(store, key).trimmed().toLower();
    if (value == u"tls")
        return Security::Tls;
    if (value == u"starttls")
        return Security::StartTls;
    if (value == u"aucune")
        return Security::None;
    return fallback;
}

template <typename Security> QString securityText(Security security)
{
    // Writes the words security() reads back after lowering; None leaves the switch to reach
    // "Aucune".
    switch (security) {
    case Security::Tls:
        return u"TLS"_s;
    case Security::StartTls:
        return u"STARTTLS"_s;
    case Security::None:
        break;
    }
    return u"Aucune"_s;
}

} // namespace

MailSettings MailSettings::load(const SettingsStore &store)
{
    MailSettings settings;
    // Only "imap", in any case, selects IMAP; any other value, a missing key included, means the
    // local inbox.
    settings.inbox =
        text(store, "Boite").trimmed().toLower() == u"imap" ? Inbox::Imap : Inbox::Local;
    settings.localMailbox = text(store, "BoiteLocale");

    settings.imap.host = text(store, "ImapServeur").trimmed();
    settings.imap.security = security(store, "ImapSecurite", ImapAccount::Security::Tls);
    // The security is read first because the default port follows it: ImapSecurite "starttls" with
    // no ImapPort gives 143, while "tls" or an unknown word gives 993.
    const quint16 imapPort = settings.imap.security == ImapAccount::Security::Tls ? 993 : 143;
    settings.imap.port = port(store, "ImapPort", imapPort);
    settings.imap.user = text(store, "ImapUtilisateur");
    settings.imap.mailbox = text(store, "ImapDossier", u"INBOX"_s);
    settings.imap.acceptedCertificate =
        AcceptedCertificate::fromSetting(text(store, "ImapEmpreinte"));

    settings.sending = text(store, "Envoi").trimmed().toLower() == u"smtp"
                           ? Sending::Smtp
                           : Sending::DesktopProgram;
    settings.composeCommand = text(store, "CommandeEnvoi");
    settings.smtp.host = text(store, "SmtpServeur").trimmed();
    settings.smtp.security = security(store, "SmtpSecurite", SmtpAccount::Security::Tls);
    // Same rule for SMTP: 465 under TLS, 587 otherwise.
    const quint16 smtpPort = settings.smtp.security == SmtpAccount::Security::Tls ? 465 : 587;
    settings.smtp.port = port(store, "SmtpPort", smtpPort);
    settings.smtp.user = text(store, "SmtpUtilisateur");
    settings.smtp.fromAddress = text(store, "SmtpExpediteur").trimmed();
    settings.smtp.acceptedCertificate =
        AcceptedCertificate::fromSetting(text(store, "SmtpEmpreinte"));

    settings.skipStoredSales =
        SettingsStore::toBool(text(store, "IgnorerVentesConnues", u"False"_s));
    settings.shopDomain = text(store, "DomaineBoutique").trimmed();
    settings.dkimKeyFile = text(store, "FichierClesDkim").trimmed();
    return settings;
}

void MailSettings::save(SettingsStore &store) const
{
    // Each key but FichierClesDkim is written even when empty, so a cleared field replaces what
    // the file held.
    const auto put = [&](const char *key, const QString &value) {
        store.setValue(Section, QString::fromLatin1(key), value);
    };
    put("Boite", inbox == Inbox::Imap ? u"IMAP"_s : u"Locale"_s);
    put("BoiteLocale", localMailbox);
    put("ImapServeur", imap.host);
    put("ImapPort", QString::number(imap.port));
    put("ImapSecurite", securityText(imap.security));
    put("ImapUtilisateur", imap.user);
    put("ImapDossier", imap.mailbox);
    put("ImapEmpreinte", imap.acceptedCertificate.toSetting());
    put("Envoi", sending == Sending::Smtp ? u"SMTP"_s : u"Programme"_s);
    put("CommandeEnvoi", composeCommand);
    put("SmtpServeur", smtp.host);
    put("SmtpPort", QString::number(smtp.port));
    put("SmtpSecurite", securityText(smtp.security));
    put("SmtpUtilisateur", smtp.user);
    put("SmtpExpediteur", smtp.fromAddress);
    put("SmtpEmpreinte", smtp.acceptedCertificate.toSetting());
    put("IgnorerVentesConnues", SettingsStore::fromBool(skipStoredSales));
    put("DomaineBoutique", shopDomain);
    // Only a hand-edited file sets it: kept as it is.
    if (!dkimKeyFile.isEmpty())
        put("FichierClesDkim", dkimKeyFile);
}

std::shared_ptr<const DkimVerifier> MailSettings::senderVerifier() const
{
    // A new verifier on each call, so one built earlier keeps the options it was made with.
    return std::make_shared<const DkimVerifier>(
        DkimVerifier::Options{shopDomain, dkimKeyFile, DkimTimeoutSeconds});
}

QString MailSettings::passwordKey(const ImapAccount &account)
{
    return u"imap://%1@%2:%3"_s.arg(account.user, account.host).arg(account.port);
}

QString MailSettings::passwordKey(const SmtpAccount &account)
{
    return u"smtp://%1@%2:%3"_s.arg(account.user, account.host).arg(account.port);
}

std::unique_ptr<MailClient> MailSettings::inboxClient(const QString &imapPassword) const
{
    if (inbox == Inbox::Imap) {
        // The password goes into a copy, so these settings keep none.
        ImapAccount account = imap;
        account.password = imapPassword;
        return std::make_unique<ImapMailbox>(account);
    }
    if (!localMailbox.isEmpty())
        return std::make_unique<LocalMailbox>(localMailbox);
    const QList<FoundMailbox> found = findLocalMailboxes();
    // With no path set and no mailbox found, the client gets an empty path.
    if (found.isEmpty())
        return std::make_unique<LocalMailbox>(QString());
    return std::make_unique<LocalMailbox>(found.first().path, found.first().format);
}
