#pragma once

#include <QString>

// The command keys the program's code acts on, one name each, so that a typo fails to
// compile instead of doing nothing. The menus' own list of items is in CommandBar.cpp.
namespace CommandKeys {
inline const QString HelpTopics = QStringLiteral("HELPTOPICS");
inline const QString Exit = QStringLiteral("EXIT");
inline const QString Font = QStringLiteral("FONT");
inline const QString Bold = QStringLiteral("BOLD");
inline const QString Italic = QStringLiteral("ITALIC");
inline const QString Underline = QStringLiteral("UNDERLINE");
inline const QString SortPrefix = QStringLiteral("TRI:");
inline const QString AddSale = QStringLiteral("AJOUT");
inline const QString ModifySale = QStringLiteral("MODIF");
inline const QString DeleteSale = QStringLiteral("SUPPR");
inline const QString Toolbar = QStringLiteral("STANDARD");
inline const QString Statusbar = QStringLiteral("STATUSBAR");
inline const QString OtherSales = QStringLiteral("VENTENORURODED");
inline const QString ShopSales = QStringLiteral("VENTERURODED");
inline const QString AllSales = QStringLiteral("VENTETOUS");
inline const QString SizePrefix = QStringLiteral("TAILLE:");
inline const QString Find = QStringLiteral("FIND");
inline const QString ImportFrench = QStringLiteral("RURODEDFR");
inline const QString ImportEnglish = QStringLiteral("RURODEDUS");
inline const QString SendDocument = QStringLiteral("ENVOIDOC");
inline const QString SendLicence = QStringLiteral("ENVOILICENCE");
inline const QString SendDocumentToAll = QStringLiteral("ENVOIDOCTOUS");
inline const QString Envelope = QStringLiteral("CREERETIQUETTE");
inline const QString GenerateLicence = QStringLiteral("GENERERLICENCE");
inline const QString Print = QStringLiteral("PRINT");
inline const QString StylePrefix = QStringLiteral("STYLE:");
inline const QString Author = QStringLiteral("AUTEUR");
inline const QString About = QStringLiteral("HELP:ABOUT");
inline const QString ColourPrefix = QStringLiteral("FORECOLOUR:");
inline const QString CustomColour = QStringLiteral("FORECOLOUR:CUSTOM");
inline const QString AutomaticColour = QStringLiteral("FORECOLOUR:AUTOMATIC");
inline const QString PhraseEditor = QStringLiteral("VERSION:TOOLS");
inline const QString LanguagePrefix = QStringLiteral("VERSION:");
inline const QString SaleActionsMenu = QStringLiteral("ACTIONSMANUPOPUP");
inline const QString Products = QStringLiteral("DIVERSPROD");
inline const QString NewBase = QStringLiteral("NEW");
inline const QString OpenBase = QStringLiteral("OPEN");
inline const QString SaveBase = QStringLiteral("SAVE");
inline const QString BasePassword = QStringLiteral("MOTDEPASSE");
inline const QString PageSetup = QStringLiteral("PAGESETUP");
inline const QString PrintPreview = QStringLiteral("PRINTPREVIEW");
inline const QString ExportPdf = QStringLiteral("EXPORTPDF");
inline const QString Stats = QStringLiteral("STATS");
inline const QString EnvelopeOne = QStringLiteral("CREERETIQUETTE1");
inline const QString EnvelopeAll = QStringLiteral("CREERETIQUETTEALL");
inline const QString MailSettingsWindow = QStringLiteral("PARAMMESSAGERIE");
inline const QString Customers = QStringLiteral("DIVERSCLIENTS");
inline const QString SendPurchaseDocument = QStringLiteral("ENVOIDOC1");
inline const QString SendPurchaseLicence = QStringLiteral("ENVOILICENCE1");
inline const QString GeneratePurchaseLicence = QStringLiteral("GENERERLICENCE1");
} // namespace CommandKeys
