/*
 * Each key is an inline QString built once from a UTF-16 literal by the _s operator, so every file
 * that includes this header shares one object per name. Keys ending in a colon are prefixes: an
 * item's key adds a value after them, as in TRI:3. CommandTable matches such a key by its start
 * only when no exact key fits.
 */
#pragma once

#include <QString>

using namespace Qt::StringLiterals;

// The command keys the program's code acts on, one name each, so that a typo fails to
// compile instead of doing nothing. The menus' own list of items is in CommandBar.cpp.
namespace CommandKeys {
inline const QString HelpTopics = u"HELPTOPICS"_s;
inline const QString Exit = u"EXIT"_s;
inline const QString Font = u"FONT"_s;
inline const QString Bold = u"BOLD"_s;
inline const QString Italic = u"ITALIC"_s;
inline const QString Underline = u"UNDERLINE"_s;
// Followed by the sort number; chooseSort takes keys from TRI:1 to TRI:7.
inline const QString SortPrefix = u"TRI:"_s;
inline const QString AddSale = u"AJOUT"_s;
inline const QString ModifySale = u"MODIF"_s;
inline const QString DeleteSale = u"SUPPR"_s;
inline const QString Toolbar = u"STANDARD"_s;
inline const QString Statusbar = u"STATUSBAR"_s;
inline const QString OtherSales = u"VENTENORURODED"_s;
inline const QString ShopSales = u"VENTERURODED"_s;
inline const QString AllSales = u"VENTETOUS"_s;
inline const QString SizePrefix = u"TAILLE:"_s;
inline const QString Find = u"FIND"_s;
inline const QString ImportFrench = u"RURODEDFR"_s;
inline const QString ImportEnglish = u"RURODEDUS"_s;
inline const QString SendDocument = u"ENVOIDOC"_s;
inline const QString SendLicence = u"ENVOILICENCE"_s;
inline const QString SendDocumentToAll = u"ENVOIDOCTOUS"_s;
inline const QString Envelope = u"CREERETIQUETTE"_s;
inline const QString GenerateLicence = u"GENERERLICENCE"_s;
inline const QString Print = u"PRINT"_s;
inline const QString StylePrefix = u"STYLE:"_s;
inline const QString Author = u"AUTEUR"_s;
inline const QString About = u"HELP:ABOUT"_s;
// Followed by a colour value, as in FORECOLOUR:&H3399. The next two keys start with this prefix
// but are whole keys of their own, and CommandTable looks up whole keys first.
inline const QString ColourPrefix = u"FORECOLOUR:"_s;
inline const QString CustomColour = u"FORECOLOUR:CUSTOM"_s;
inline const QString AutomaticColour = u"FORECOLOUR:AUTOMATIC"_s;
// Starts with the language prefix below. When it is added as an exact key, it is found before any
// prefix is tried, so it does not reach the language handler.
inline const QString PhraseEditor = u"VERSION:TOOLS"_s;
inline const QString LanguagePrefix = u"VERSION:"_s;
inline const QString SaleActionsMenu = u"ACTIONSMANUPOPUP"_s;
inline const QString Products = u"DIVERSPROD"_s;
inline const QString NewBase = u"NEW"_s;
inline const QString OpenBase = u"OPEN"_s;
inline const QString SaveBase = u"SAVE"_s;
inline const QString BasePassword = u"MOTDEPASSE"_s;
inline const QString PageSetup = u"PAGESETUP"_s;
inline const QString PrintPreview = u"PRINTPREVIEW"_s;
inline const QString ExportPdf = u"EXPORTPDF"_s;
inline const QString Stats = u"STATS"_s;
inline const QString EnvelopeOne = u"CREERETIQUETTE1"_s;
inline const QString EnvelopeAll = u"CREERETIQUETTEALL"_s;
inline const QString MailSettingsWindow = u"PARAMMESSAGERIE"_s;
inline const QString Customers = u"DIVERSCLIENTS"_s;
// Purchase variants of the sending and licence keys above, told apart by the trailing 1. fileOf in
// CustomerCommands checks SendPurchaseDocument by name.
inline const QString SendPurchaseDocument = u"ENVOIDOC1"_s;
inline const QString SendPurchaseLicence = u"ENVOILICENCE1"_s;
inline const QString GeneratePurchaseLicence = u"GENERERLICENCE1"_s;
} // namespace CommandKeys
