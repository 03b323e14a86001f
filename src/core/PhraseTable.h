#pragma once

#include <QString>
#include <array>

// Every text the user interface shows: filled at start-up from "defaut.lng" or from the
// built-in French texts, overwritten in place by a language switch.
struct PhraseTable
{
    static constexpr int LabelCount = 226;   // "A" keys 0..225
    static constexpr int MessageCount = 300; // "B" keys 1..300 land on 0..299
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
    // The built-in French text of message `index`, whatever the phrases loaded.
    static QString builtInMessage(int index);

    bool operator==(const PhraseTable &) const = default;
};

// The original labels, by name (the texts are the built-in French ones).
namespace Labels {
inline constexpr int NewBase = 0;            // "&Nouvelle base"
inline constexpr int OpenBase = 1;           // "&Ouvrir une base"
inline constexpr int SaveBaseAs = 2;         // "&Enregistrer sous ..."
inline constexpr int Print = 3;              // "&Imprimer"
inline constexpr int Preview = 4;            // "&Aperçu"
inline constexpr int PrinterSetup = 5;       // "&Configurer l'imprimante"
inline constexpr int Quit = 6;               // "&Quitter"
inline constexpr int MultiplePrintMode = 7;  // "Mode d'impression multiple"
inline constexpr int SortByReference = 8;    // "par Référence"
inline constexpr int SortBySaleDate = 9;     // "par Date de vente"
inline constexpr int SortByFirstName = 10;   // "par Prenom, Nom"
inline constexpr int SortByLastName = 11;    // "par Nom, Prénom"
inline constexpr int SortByEmail = 12;       // "par Email"
inline constexpr int SortByProduct = 13;     // "par Nom de produit"
inline constexpr int FindCommand = 14;       // "&Rechercher"
inline constexpr int SortByNetAmount = 15;   // "par Montant Net"
inline constexpr int Validate = 16;          // "Valider"
inline constexpr int Modify = 17;            // "Modifier"
inline constexpr int Reset = 18;             // "Initialiser"
inline constexpr int Help = 19;              // "Aide"
inline constexpr int AboutCommand = 20;      // "A &Propos de ..."
inline constexpr int FileMenu = 21;          // "&Fichier"
inline constexpr int SendContribution = 22;  // "Envoyer votre contribution"
inline constexpr int DisplayMenuShort = 23;  // "A&ffichage"
inline constexpr int HelpMenu = 24;          // "&?"
inline constexpr int DisplayMenu = 25;       // "&Affichage"
inline constexpr int DisplaySettings = 26;   // "Paramètres d'affichage"
inline constexpr int FontCommand = 27;       // "Police..."
inline constexpr int Bold = 28;              // "Gras"
inline constexpr int Italic = 29;            // "Italique"
inline constexpr int Underline = 30;         // "Souligné"
inline constexpr int TextColours = 31;       // "Couleurs Texte"
inline constexpr int FrenchFr = 32;          // "Français (FR)"
inline constexpr int EnglishUs = 33;         // "Anglais (US)"
inline constexpr int SignOff = 34;           // "Déconnexion !"
inline constexpr int Automatic = 35;         // "Automatique"
inline constexpr int Custom = 36;            // "Personnalisé"
inline constexpr int SinglePrintMode = 37;   // "Mode d'impression simple"
inline constexpr int GenerateLicence = 38;   // "Générer la licence"
inline constexpr int SaveBaseTitle = 39;     // "Sauvegarder une base"
inline constexpr int OpenBaseTitle = 40;     // "Ouvrir une base"
inline constexpr int MailAccess = 41;        // "Accès au courrier"
inline constexpr int DatabaseOf = 42;        // "Base de données de "
inline constexpr int Toolbar = 43;           // "Barre d'outils"
inline constexpr int StatusBar = 44;         // "Barre d'état"
inline constexpr int SmallSize = 45;         // "Petite taille"
inline constexpr int MediumSize = 46;        // "Taille moyenne"
inline constexpr int LargeSize = 47;         // "Grande Taille"
inline constexpr int ContactAuthor = 48;     // "Contacter l'auteur"
inline constexpr int Reference = 49;         // "Référence"
inline constexpr int ProductType = 50;       // "Type de Produit "
inline constexpr int SaleDate = 51;          // "Date de Vente "
inline constexpr int CustomerFirstLast = 52; // "Prénom, nom du client"
inline constexpr int Email = 53;             // "Email"
inline constexpr int Product = 54;           // "Produit"
inline constexpr int Address = 55;           // "Adresse"
inline constexpr int GrossAmount = 56;       // "Montant Brut"
inline constexpr int RurodedSales = 57;      // "Ventes par Ruroded !"
inline constexpr int ActionsMenu = 58;       // "Actions"
inline constexpr int AddSale = 59;           // "Ajouter une vente"
inline constexpr int ModifySale = 60;        // "Modifier une vente"
inline constexpr int DeleteSale = 61;        // "Supprimer une vente"
inline constexpr int ManageSale = 62;        // "Gestion d'une vente"
inline constexpr int ImportByMail = 63; // "Récupération des infos de vente de Ruroded! par mail"
inline constexpr int No = 64;           // "Non"
inline constexpr int GenerateALicence = 65; // "Générer une licence "
inline constexpr int NetAmount = 66;        // "Montant Net"
inline constexpr int SendDocumentToSelected =
    67; // "Envoyer un document au destinataire sélectionné"
inline constexpr int SendLicenceToSelected = 68; // "Envoyer la licence au destinataire sélectionné"
inline constexpr int DocumentSendings = 69;      // "Envois de documents"
inline constexpr int SendDocumentToAll = 70;     // "Envoyer un document à tous"
inline constexpr int Statistics = 71;            // "Statistiques"
inline constexpr int ManageProducts = 72;        // "Gestion des produits"
inline constexpr int ManageEnvelopes = 73;       // "Gestion des enveloppes"
inline constexpr int VariousOperations = 74;     // "Opérations diverses"
inline constexpr int ProductList = 75;           // "Liste des produits"
inline constexpr int SelectedRowColour = 76;     // "Couleur de la ligne sélectionnée"
inline constexpr int PredefinedColours = 77;     // "Couleurs prédéfinies"
inline constexpr int ManageCustomers = 78;       // "Gestion des clients"
inline constexpr int CustomerList = 79;          // "Liste des clients"
inline constexpr int Sort = 80;                  // "Trier"
inline constexpr int Version = 81;               // "Version"
inline constexpr int French = 82;                // "Française"
inline constexpr int English = 83;               // "Anglaise"
inline constexpr int Spanish = 84;               // "Espagnole"
inline constexpr int EditLanguageFile = 85;      // "Editer le fichier Langue"
inline constexpr int PhraseList = 86;            // "Liste des phrases"
inline constexpr int AtStart = 87;               // "Au début"
inline constexpr int AtEnd = 88;                 // "A la fin"
inline constexpr int Anywhere = 89;              // "Partout"
inline constexpr int Yes = 90;                   // "Oui"
inline constexpr int Skip = 91;                  // "Passer"
inline constexpr int Leave = 92;                 // "Sortir"
inline constexpr int SearchCriteria = 93;        // "Critères de recherche :"
inline constexpr int TypeSearchedWord = 94;      // "Saisir le mot recherché"
inline constexpr int Search = 95;                // "Rechercher"
inline constexpr int Next = 96;                  // "Suivant"
inline constexpr int January = 97;               // "Janvier"; February to December follow in order
inline constexpr int December = 108;             // "Décembre"
inline constexpr int AllMonths = 109;            // "Tous les mois"
inline constexpr int AllSales = 110;             // "Tous les ventes"
inline constexpr int OtherSales = 111;           // "Autres Ventes"
inline constexpr int SalesOfYear = 112;          // "Ventes de l'année "
inline constexpr int Licence = 113;              // "Licence"
inline constexpr int Document = 114;             // "Document"
inline constexpr int CustomerLastFirst = 115;    // "Nom, prénom du client"
inline constexpr int Name = 116;                 // "Nom"
inline constexpr int LicenceType = 117;          // "Type de licence"
inline constexpr int EnvelopeTypes = 118;        // "Types d'enveloppe"
inline constexpr int PrintCustomerAddress = 119; // "Imprimer les coordonnées du client"
inline constexpr int Vertical = 120;             // "- vertical +"
inline constexpr int Horizontal = 121;           // "- horizontal +"
inline constexpr int PrintAllAddresses = 122; // "Imprimer les coordonnées pour tous les clients"
inline constexpr int SalesPerMonth = 123;     // "Ventes par mois"
inline constexpr int Years = 124;             // "Années"
} // namespace Labels

// The original messages, by name.
namespace Messages {
inline constexpr int QuitQuestion = 0; // "Voulez vous vraiement quitter …?"
inline constexpr int SaveBeforeNew =
    1; // "Avant de créer une nouvelle base, voulez vous sauvegarder …"
inline constexpr int Created = 2; // "Création réussie !"
inline constexpr int ProductExistsUpdate =
    3;                            // "Le produit existe déjà, désirez vous le mettre à jour ?"
inline constexpr int Updated = 4; // "Mise à jour éffectuée !"
inline constexpr int ProductTypeRequired = 5; // "Veuillez renseigner un type de produit !"
inline constexpr int ProductNameRequired = 6; // "Veuillez renseigner le nom du produit !"
inline constexpr int AboutTitle = 7;          // "A Propos ..."
inline constexpr int MailReadingProgress = 8; // "Progression de la lecture des emails ..."
inline constexpr int TranslationFor = 9;      // "Traduction pour"
inline constexpr int AllEnvelopesQuestion =
    10; // "Voulez vous réellement imprimer les enveloppes de tous les clients ?"
inline constexpr int ReviewTitle = 11;          // "Traitement Ruroded!"
inline constexpr int PhraseEditorTitle = 12;    // "Editeur de version"
inline constexpr int SearchTitle = 13;          // "Recherches"
inline constexpr int SearchTextRequired = 14;   // "Veuillez renseigner une information !"
inline constexpr int SearchOptionRequired = 15; // "Veuillez cocher au moins une option"
inline constexpr int SearchDone = 16;           // "Recherche terminée ..."
inline constexpr int GoOnCreating = 17;         // "Voulez vous continuer la création ?"
inline constexpr int OperationDone = 18;        // "Opération terminée !"
inline constexpr int Motto = 19;                // " Pour gérer facilement vos ventes !"
inline constexpr int DeleteSaleQuestion = 20;   // "Voulez vous vraiement supprimer cette vente ?"
inline constexpr int SaleDeleted = 21;          // "Vente supprimée !"
inline constexpr int PrintingDone = 22;         // "Impression terminée !"
inline constexpr int ReferenceRequired = 23;    // "Veuillez renseigner la référence du produit !"
inline constexpr int SaleDateRequired = 24;     // "Veuillez renseigner la date de vente"
inline constexpr int LastNameRequired = 25;     // "Veuillez renseigner le nom"
inline constexpr int FirstNameRequired = 26;    // "Veuillez renseigner le prénom"
inline constexpr int EmailRequired = 27;        // "Veuillez renseigner l'email"
inline constexpr int AmountRequired = 28;       // "Veuillez renseigner le montant"
inline constexpr int AddressRequired = 29;      // "Veuillez renseigner l'adresse"
inline constexpr int PostalCodeRequired = 30;   // "Veuillez renseigner le code postal"
inline constexpr int CityRequired = 31;         // "Veuillez renseigner le nom de la ville"
inline constexpr int CountryRequired = 32;      // "Veuillez renseigner le nom du pays"
inline constexpr int LicenceParameters = 34;    // "Paramètres de génération de clé :"
inline constexpr int ShowParameters = 35;       // "Voir les paramètres"
inline constexpr int LicenceProgramMissing = 36; // "Le programme de génération est introuvable !"
inline constexpr int Software = 37;              // "Logiciel"
} // namespace Messages

// Messages that the libraries without phrases (mail, files, settings, the tool) return as
// codes; the window or the tool that shows one fills its markers (%1, …) with PhraseText.
namespace Messages {
inline constexpr int CertificateSelfSigned = 146;
inline constexpr int CertificateUnknownAuthority = 147;
inline constexpr int CertificateExpired = 148;
inline constexpr int CertificateNotYetValid = 149;
inline constexpr int CertificateOtherServer = 150;
inline constexpr int CertificateNotTls = 151;
inline constexpr int CertificateUnreadable = 152;
inline constexpr int CertificateNotRecognised = 153;
inline constexpr int TwoReasons = 154;
inline constexpr int FileNotRead = 155;
inline constexpr int FileTooLargeForMail = 156;
inline constexpr int ReadingStopped = 157;
inline constexpr int ImapLogOnTimeout = 158;
inline constexpr int ImapUnreachable = 159;
inline constexpr int ImapNoAnswer = 160;
inline constexpr int ImapLoginRefused = 161;
inline constexpr int ImapTlsFailed = 162;
inline constexpr int ImapNoStartTls = 163;
inline constexpr int ImapConnectionCut = 164;
inline constexpr int ImapCommandRefused = 165;
inline constexpr int ServerReply = 166;
inline constexpr int ImapNoServer = 167;
inline constexpr int MailOutOfMemory = 168;
inline constexpr int ImapNoCertificate = 169;
inline constexpr int ImapCertificateRefused = 170;
inline constexpr int ImapCertificateUnknown = 171;
inline constexpr int ImapNotConnected = 172;
inline constexpr int ImapDoingConnect = 173;
inline constexpr int ImapDoingOpen = 174;
inline constexpr int ImapDoingList = 175;
inline constexpr int ImapDoingRead = 176;
inline constexpr int MessageNotInMailbox = 177;
inline constexpr int MessageTooLarge = 178;
inline constexpr int MessageLongerThanAnnounced = 179;
inline constexpr int MessageGoneFromServer = 180;
inline constexpr int NoLocalMailbox = 181;
inline constexpr int MailboxMissing = 182;
inline constexpr int NotAMaildir = 183;
inline constexpr int FolderNotMbox = 184;
inline constexpr int MailboxUnreadable = 185;
inline constexpr int MailboxNotOpen = 186;
inline constexpr int MailboxRemoved = 187;
inline constexpr int NotAnMbox = 188;
inline constexpr int MessageRemoved = 189;
inline constexpr int MessageUnreadable = 190;
inline constexpr int AddressInvalid = 191;
inline constexpr int AttachmentMissing = 192;
inline constexpr int NoComposeCommand = 193;
inline constexpr int ComposeNotStarted = 194;
inline constexpr int ComposeFailed = 195;
inline constexpr int MessageNotDecoded = 196;
inline constexpr int MessageEmpty = 197;
inline constexpr int MessageBinary = 198;
inline constexpr int MessageNotMail = 199;
inline constexpr int MessageNoText = 200;
inline constexpr int SenderAddressInvalid = 201;
inline constexpr int AttachmentTooLarge = 202;
inline constexpr int AttachmentUnreadable = 203;
inline constexpr int MessageNotBuilt = 204;
inline constexpr int SmtpNoServer = 205;
inline constexpr int SmtpCertificateRefused = 206;
inline constexpr int SmtpCertificateUnknown = 207;
inline constexpr int SmtpNoCertificate = 208;
inline constexpr int SmtpNotFound = 209;
inline constexpr int SmtpUnreachable = 210;
inline constexpr int SmtpTimeout = 211;
inline constexpr int SmtpLoginRefused = 212;
inline constexpr int SmtpCertificateNotRecognised = 213;
inline constexpr int SmtpTlsFailed = 214;
inline constexpr int SmtpNoStartTls = 215;
inline constexpr int SmtpRecipientRefused = 216;
inline constexpr int SmtpSenderRefused = 217;
inline constexpr int SmtpConnectionCut = 218;
inline constexpr int SmtpMessageRefused = 219;
inline constexpr int NoWindowOpens = 220;
inline constexpr int SmtpNoServerSet = 221;
inline constexpr int AppFolderIsFile = 222;
inline constexpr int AppFolderNotCreated = 223;
inline constexpr int AppFolderReadOnly = 224;
inline constexpr int InstalledDataMissing = 225;
inline constexpr int FileNotCopied = 226;
inline constexpr int ButtonControlNotLoaded = 227;
inline constexpr int ButtonControlUnexpected = 228;
inline constexpr int ButtonControlNoButton = 229;
inline constexpr int LanguageFileUnreadable = 230;
inline constexpr int LanguageFileEmpty = 231;
inline constexpr int LanguageFileMissing = 232;
inline constexpr int LanguageNotReplaced = 233;
inline constexpr int PhraseFileWriteFailed = 234;
inline constexpr int SettingsNotWritten = 235;
inline constexpr int LockFileNotCreated = 236;
inline constexpr int NoKeyringAnswers = 237;
inline constexpr int NamedFailure = 238;
inline constexpr int ImapDoingLogin = 239;
inline constexpr int ButtonFileMissing = 240;
inline constexpr int ToolNoCommand = 241;
inline constexpr int ToolUnknownCommand = 242;
inline constexpr int ToolTypeNeedsName = 243;
inline constexpr int ToolOnDuplicateValues = 244;
inline constexpr int ToolNeedsMailbox = 245;
inline constexpr int ToolNeedsValue = 246;
inline constexpr int ToolUnknownOption = 247;
inline constexpr int ToolParseNeedsFile = 248;
inline constexpr int ToolImportNeedsType = 249;
inline constexpr int ToolImportNeedsSource = 250;
inline constexpr int ToolExportOneFile = 251;
inline constexpr int ToolPrintListNoArgument = 252;
inline constexpr int ToolPrintListNeedsPdf = 253;
inline constexpr int ToolCheckNoArgument = 254;
inline constexpr int ToolCannotRead = 255;
inline constexpr int ToolFileTooLarge = 256;
inline constexpr int ToolUnsignedRefused = 257;
inline constexpr int ToolUnsignedNotUpdated = 258;
inline constexpr int ToolNotSaved = 259;
inline constexpr int ToolNoImapPassword = 260;
inline constexpr int ToolStdinUnreadable = 261;
inline constexpr int ToolStdinEmpty = 262;
inline constexpr int ToolStdinTooLong = 299; // a password line over 1 KiB
inline constexpr int ToolTriedStdin = 263;
inline constexpr int ToolTriedKeyring = 264;
inline constexpr int ToolTriedPending = 265;
inline constexpr int ToolTriedSetting = 266;
inline constexpr int ToolNoKeyring = 267;
inline constexpr int ToolPasswordsTried = 268;
inline constexpr int ToolPasswordsTriedGive = 269;
inline constexpr int ToolCannotWrite = 270;
inline constexpr int ToolStandardOutput = 271;
inline constexpr int ToolNoSaleNoPdf = 272;
inline constexpr int ToolMonthValues = 273;
inline constexpr int ToolYearValues = 274;
inline constexpr int ToolChannelValues = 275;
inline constexpr int ToolSortValues = 276;
inline constexpr int TextAndDetail = 277;
// The progress window of the database file commands: what is being done (%1 a file).
inline constexpr int ProgressSavingBase = 278;    // "Copie de la base dans %1…"
inline constexpr int ProgressSafetyCopy = 279;    // "Copie de sécurité de la base…"
inline constexpr int ProgressEmptying = 280;      // "Création de la base vide…"
inline constexpr int ProgressCheckingFile = 281;  // "Vérification de %1…"
inline constexpr int ProgressReplacingBase = 282; // "Remplacement de la base par %1…"
inline constexpr int ProgressNewPassword = 283;   // "Chiffrement … nouveau mot de passe…"
inline constexpr int ProgressOpeningBase = 297;   // "Ouverture de la base de ventes…"
} // namespace Messages

// The progress of a long print or PDF export: "%1" the page, "%2" the pages.
namespace Messages {
inline constexpr int PrintingPage = 294;     // "Impression de la page %1 sur %2"
inline constexpr int WritingPdfPage = 295;   // "Écriture de la page %1 sur %2 du PDF"
inline constexpr int ReadingListSales = 296; // "Lecture des ventes de la liste…"
} // namespace Messages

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
// The licence generator window's file filter when choosing the program.
inline constexpr int AllExecutables = 173; // "Tous les exécutables (*)"
// The printed list's title when it lists the sales of several years.
inline constexpr int YearsOfSales = 208; // "Ventes des années "
// The language of Qt's own dialogs with these phrases: the suffix of Qt's translation files
// ("fr" for qtbase_fr.qm); none gives Qt's English.
inline constexpr int QtLanguage = 209; // "fr"
// The database password: the question at start (%1 the file), the password window's note
// for a base still on the built-in password, the progress of the safety copies' change.
inline constexpr int StartPasswordPrompt = 186;
inline constexpr int StartPasswordWrong = 187;
// The start's question when no keyring answers: %1 the base's file.
inline constexpr int StartPasswordNoKeyring = 174;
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
// What an inbox reading did, told at its end: a title, then one line per count (%1).
inline constexpr int InboxSummaryTitle = 175;       // "Lecture de la boîte terminée."
inline constexpr int InboxSummaryCreated = 176;     // "Ventes enregistrées : %1"
inline constexpr int InboxSummaryUpdated = 177;     // "Ventes mises à jour : %1"
inline constexpr int InboxSummaryStored = 178;      // "Déjà enregistrées, … : %1"
inline constexpr int InboxSummarySkipped = 179;     // "Passées : %1"
inline constexpr int InboxSummaryOtherMail = 182;   // "Messages qui ne sont pas …: %1"
inline constexpr int InboxSummaryUnreadable = 183;  // "Messages illisibles : %1"
inline constexpr int InboxSummaryNotVerified = 184; // "Notifications sans la signature …: %1"
inline constexpr int InboxSummaryNothing = 185;     // "Aucun message n'a été lu."
// A print that failed on a computer without any printer.
inline constexpr int NoPrinterSetUp = 190;
// The reason of a print that the print system refused, where it has none in the language
// of the phrases.
inline constexpr int PrintSystemRefused = 191;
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
// Why a notification is not verified, under the band's verdict and after the tool's refusal.
inline constexpr int ReasonNoHeaders = 60;
inline constexpr int ReasonSeveralFrom = 61;
inline constexpr int ReasonNoSignature = 62;
inline constexpr int ReasonOtherDomain = 63;
inline constexpr int ReasonSignatureBroken = 285;
inline constexpr int ReasonPartlySigned = 286;
inline constexpr int ReasonKeyNotPublished = 287;
inline constexpr int ReasonKeyLookupFailed = 288;
// The review's "Valider" of a stored sale from a notification the shop did not sign.
inline constexpr int UnsignedNotUpdated = 289;
// The progress window's caption while a dropped mail is read and checked.
inline constexpr int CheckingDroppedMail = 290;
// The tool: a notification left for a later run, its key not fetched.
inline constexpr int ToolKeyLookupDeferred = 291;
// The review's band for a notification whose sale is stored: %1 its number, %2 its date.
inline constexpr int AlreadyStored = 292;
// The search found the term (%1) in no row.
inline constexpr int SearchNothingFound = 293;
// The password changed with no keyring to keep it: asked at every start.
inline constexpr int PasswordChangedNoKeyring = 298;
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
// A long file command stopped by the seller before it changed anything.
inline constexpr int Cancelled = 284;
// The first and last slots of the block.
inline constexpr int First = 96;
inline constexpr int Last = 140;
} // namespace StorageMessages
