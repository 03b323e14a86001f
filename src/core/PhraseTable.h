#pragma once

#include <QString>
#include <array>

// Every text the user interface shows: filled at start-up from "defaut.lng" or from the
// built-in French texts, overwritten in place by a language switch.
struct PhraseTable
{
    static constexpr int LabelCount = 226;   // "A" keys 0..225
    static constexpr int MessageCount = 196; // "B" keys 1..196 land on 0..195
    static constexpr int CaptionCount = 12;  // "C" keys 0..11 (C12, C13 are the two single texts)

    std::array<QString, LabelCount> LabelPhrases;
    std::array<QString, MessageCount> MessagePhrases;
    std::array<QString, CaptionCount> CaptionPhrases;
    QString CaptionNP;
    QString CaptionLib2;

    // Fills LabelPhrases and MessagePhrases with the built-in French texts; the caption
    // phrases have no built-in text and keep what they hold.
    void LoadDefaultPhrases();
    // Gives the phrases added after the original ones their built-in texts, so that a phrase
    // file written before they existed still shows them.
    void LoadAddedPhrases();

    // Label phrase without its "&" access-key marks, for tooltips and plain captions.
    QString plainLabel(int index) const;
    // A label added after the original ones, or its built-in text when the phrase file
    // loaded lacks it (a file written before the label existed).
    QString newLabel(int index) const;

    bool operator==(const PhraseTable &) const = default;
};

// Labels added after the original ones, by name.
namespace Labels {
// What the main window says in the sales grid's place when the grid shows no sale.
// "Aucune vente en %2 %3 (%4)": %1 the month as its phrase writes it, %2 the same in small
// letters, %3 the year, %4 the channel (one of the three below).
inline constexpr int NoSaleInMonth = 125;
// "Aucune vente, tous mois confondus (%4)": same markers, every month.
inline constexpr int NoSaleInAnyMonth = 126;
inline constexpr int ChannelRuroded = 127; // "ventes Ruroded!"
inline constexpr int ChannelOthers = 128;  // "autres ventes"
inline constexpr int ChannelAll = 129;     // "toutes les ventes"
// How sales come in, when the database holds none; %1 the Actions menu's caption.
inline constexpr int NoSaleYet = 130;
// The compose window.
inline constexpr int ComposeCaption = 131;    // "Nouveau message"
inline constexpr int ComposeRecipient = 132;  // "Destinataire :"
inline constexpr int ComposeSubject = 133;    // "Objet :"
inline constexpr int ComposeAttachment = 134; // "Pièce jointe :"
inline constexpr int ComposeText = 135;       // "Votre texte (facultatif) :"
inline constexpr int ComposeSend = 136;       // "Envoyer"
inline constexpr int ComposeCancel = 137;     // "Annuler"
// The password question: its title, and its prompt where %1 names the account.
inline constexpr int PasswordTitle = 138;  // "Mot de passe"
inline constexpr int PasswordPrompt = 139; // "Mot de passe de %1 :"
// Told once when no keyring answers and a password is kept for this run only.
inline constexpr int PasswordNotKept = 140;
// The printing commands beyond the printer itself, and saving the monthly chart.
inline constexpr int PrintPreview = 141;   // "Aperçu avant impression"
inline constexpr int ExportPdf = 142;      // "Exporter en PDF…"
inline constexpr int SaveChartImage = 143; // "Enregistrer l'image…"
// The database password command and its window.
inline constexpr int DatabasePasswordCommand = 144; // "Mot de passe de la base…"
inline constexpr int CurrentPassword = 145;         // "Mot de passe actuel :"
inline constexpr int NewPassword = 146;             // "Nouveau mot de passe :"
inline constexpr int ConfirmPassword = 147;         // "Confirmez le nouveau mot de passe :"
// The mail settings window.
inline constexpr int MailSettingsTitle = 148; // "Paramètres de messagerie"
inline constexpr int MailInbox = 149;         // "Boîte de réception"
inline constexpr int MailLocalBox = 150;      // "Boîte aux lettres de cet ordinateur"
inline constexpr int MailImapAccount = 151;   // "Compte IMAP"
inline constexpr int MailServer = 152;        // "Serveur :"
inline constexpr int MailPort = 153;          // "Port :"
inline constexpr int MailSecurity = 154;      // "Sécurité :"
inline constexpr int MailUser = 155;          // "Utilisateur :"
inline constexpr int MailPassword = 156;      // "Mot de passe :"
inline constexpr int MailFolder = 157;        // "Dossier :"
inline constexpr int MailChoose = 158;        // "Choisir…"
inline constexpr int MailSending = 159;       // "Envoi des messages"
inline constexpr int MailByDesktop = 160;     // "Par le programme de messagerie du bureau"
inline constexpr int MailBySmtp = 161;        // "Par Kadrun, avec un serveur SMTP"
inline constexpr int MailCommand = 162;       // "Commande :"
inline constexpr int MailFrom = 163;          // "Adresse de l'expéditeur :"
inline constexpr int MailSkipStored =
    164; // "Ne pas présenter les notifications des ventes déjà enregistrées"
inline constexpr int MailTest = 165;         // "Tester"
inline constexpr int MailSave = 166;         // "Enregistrer"
inline constexpr int MailNoEncryption = 167; // "Aucune"
inline constexpr int MailBoxPath = 168;      // "Boîte :"
// The customers window: the buttons that clear an attached file.
inline constexpr int ClearAttachment = 169; // "Effacer"
// The printed list's title when it lists the sales of several years.
inline constexpr int YearsOfSales = 208; // "Ventes des années "
// The language of Qt's own dialogs with these phrases: the suffix of Qt's translation files
// ("fr" for qtbase_fr.qm); none gives Qt's English.
inline constexpr int QtLanguage = 209; // "fr"
// The database password: the question at start (%1 the file), the password window's note
// for a base still on the built-in password, the progress of the safety copies' change.
inline constexpr int StartPasswordPrompt = 186;
inline constexpr int StartPasswordWrong = 187;
inline constexpr int BaseNotProtected = 188;
inline constexpr int RekeyingCopies = 189;
// The window that shows a message leaving by SMTP: its caption, and its text where %1 is
// the recipient's address.
inline constexpr int SmtpSendingCaption = 180; // "Envoi du message"
inline constexpr int SmtpSendingTo = 181;      // "Envoi du message à %1 ..."
// Names for accessibility tools, where no caption shown names the control.
inline constexpr int SalesListName = 220;     // "Liste des ventes"
inline constexpr int CustomerPurchases = 221; // "Achats du client"
inline constexpr int LicenceParameter = 222;  // "Paramètre %1": %1 the slot's number
inline constexpr int PredefinedColour = 223;  // "Couleur prédéfinie %1": %1 from 1
inline constexpr int PhraseText = 224;        // "Texte de la phrase"
inline constexpr int SaleCurrency = 225;      // "Monnaie de la vente"
// The mail settings window's shop domain; the review window's band of the sender.
inline constexpr int MailShopDomain = 170;  // "Domaine de la boutique :"
inline constexpr int SenderCaption = 171;   // "Expéditeur :"
inline constexpr int SenderNoAddress = 172; // "(adresse inconnue)"
} // namespace Labels

// Messages added after the original ones, by name.
namespace Messages {
// "La vente n° %1 n'existe plus : …": a sale deleted while a window still showed it.
inline constexpr int SaleGone = 38;
// "Le fichier %1 n'a pas pu être écrit." (a PDF or an image)
inline constexpr int FileNotWritten = 39;
// "L'imprimante %1 n'a pas pu commencer l'impression."
inline constexpr int PrinterFailed = 40;
// The products window, the database file commands, the database password, the phrase editor.
inline constexpr int DuplicateProductName = 41;
inline constexpr int SalesEmptied = 42;
inline constexpr int SafetyCopyFailed = 43;
inline constexpr int BaseUnchanged = 44;
inline constexpr int PasswordsDiffer = 45;
inline constexpr int PasswordEmpty = 46;
inline constexpr int CurrentPasswordWrong = 47;
inline constexpr int PasswordChanged = 48;
inline constexpr int NoKeyring = 49;
inline constexpr int KeyringFailed = 50;
inline constexpr int PhraseFileNotWritten = 51;
// The mail settings window's test and the certificate question (%1 server, %2 fingerprint).
inline constexpr int MailInboxCount = 52;
inline constexpr int MailSmtpReady = 53;
inline constexpr int MailCertificateQuestion = 54;
// The licence generator that does not start (%1 the program); the sending to every
// customer stopped by a failure (%1 the sale, %2 the failure).
inline constexpr int ProgramNotStarted = 55;
inline constexpr int SendingStopped = 56;
// Escape in the sale form with something typed: "Fermer la fenêtre sans enregistrer …".
inline constexpr int DiscardSale = 83;
// The desktop notification after an inbox reading that saved sales: one sale, or %1 sales.
inline constexpr int InboxSavedOne = 94;
inline constexpr int InboxSavedMany = 95;
// The database password: keeping the one typed at start, a keyring that kept nothing, a
// change kept as pending only, the safety copies that kept the old one (%1 their list).
inline constexpr int KeepDatabasePassword = 70;
inline constexpr int DatabasePasswordNotKept = 71;
inline constexpr int PasswordKeptPending = 72;
inline constexpr int CopiesKeepOldPassword = 73;
// The certificate question with its reason: %1 the server (host:port), %2 why the
// certificate is not recognised, %3 its fingerprint. Replaces MailCertificateQuestion.
inline constexpr int MailCertificateReason = 64;
// The review window's band: the shop's signature verified, missing or broken, not checked.
inline constexpr int SenderVerified = 57;
inline constexpr int SenderUnverified = 58;
inline constexpr int SenderUnknown = 59;
} // namespace Messages

// The storage layer's messages, by name: the database's results carry them as codes
// (DbMessage in DbText.h) that the windows and the tool turn into these phrases. %1, %2...
// are the file, the number or the engine's own words the result carries.
namespace StorageMessages {
inline constexpr int BaseMissing = 96;
inline constexpr int NotSalesBase = 97;
inline constexpr int BaseWrongPassword = 98;
inline constexpr int BaseDamaged = 99;
inline constexpr int BaseBusy = 100;
inline constexpr int BaseReadOnly = 101;
inline constexpr int BaseCannotOpen = 102;
inline constexpr int BaseAccessDenied = 103;
inline constexpr int DiskFull = 104;
inline constexpr int BaseReadWriteError = 105;
inline constexpr int BaseError = 106;
inline constexpr int ProductGone = 107;
inline constexpr int TypeNotNumber = 108;
inline constexpr int SaleGone = 109;
inline constexpr int CopyOverBase = 110;
inline constexpr int CopyNotWritten = 111;
inline constexpr int CopyFailedThen = 112;
inline constexpr int CopyFailed = 113;
inline constexpr int ReplaceDuringChange = 114;
inline constexpr int NotReplaced = 115;
inline constexpr int BaseDamagedBecause = 116;
inline constexpr int PasswordDuringChange = 117;
inline constexpr int PasswordNotChanged = 118;
inline constexpr int OldPasswordStays = 119;
inline constexpr int FolderNotMade = 120;
inline constexpr int SafetyCopyFailed = 121;
inline constexpr int FileWrongPassword = 122;
inline constexpr int FileDamaged = 123;
inline constexpr int FileBusy = 124;
inline constexpr int FileCannotOpen = 125;
inline constexpr int FileUnreadable = 126;
inline constexpr int FileMissing = 127;
inline constexpr int FileNotSales = 128;
inline constexpr int FilePlainDatabase = 129;
inline constexpr int FileLacksSales = 130;
inline constexpr int FileDamagedBecause = 131;
inline constexpr int ForeignTable = 132;
inline constexpr int ForeignIndex = 133;
inline constexpr int HasTrigger = 134;
inline constexpr int HasView = 135;
inline constexpr int HasUnknownObject = 136;
inline constexpr int TableMissing = 137;
inline constexpr int TableColumns = 138;
inline constexpr int QuotedName = 139;
inline constexpr int FileAndReason = 140; // a file and why it failed
// The first and last slots of the block.
inline constexpr int First = 96;
inline constexpr int Last = 140;
} // namespace StorageMessages
