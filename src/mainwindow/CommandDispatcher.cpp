#include "CommandDispatcher.h"

#include "AppContext.h"
#include "Appearance.h"
#include "CommandBar.h"
#include "CommandRegistry.h"
#include "FrmAP.h"
#include "FrmMain.h"
#include "FrmRecherche.h"
#include "Interaction.h"
#include "LanguageFiles.h"
#include "MonthRibbon.h"
#include "QuestionBox.h"
#include "SettingsStore.h"
#include "cBugList.h"

#include <QFrame>
#include <QUrl>
#include <QUrlQuery>

namespace {
constexpr int DeleteQuestion = 20;
constexpr int SaleDeleted = 21;

bool is(const QString &key, std::initializer_list<const char *> keys)
{
    for (const char *candidate : keys) {
        if (key == QLatin1String(candidate))
            return true;
    }
    return false;
}
} // namespace

CommandDispatcher::CommandDispatcher(FrmMain &window) : m_window(window) {}

void CommandDispatcher::OnCommand(CommandItem &item)
{
    const QString key = item.key();
    AppContext &ctx = m_window.context();
    m_window.showHelp(key == QLatin1String("HELPTOPICS"));

    if (key == QLatin1String("HELPTOPICS")) {
        // Showing the help pane is the whole action.
    } else if (key == QLatin1String("EXIT")) {
        QuestionBox(ctx).AskQuit();
    } else if (key == QLatin1String("FONT")) {
        chooseFont();
    } else if (is(key, {"BOLD", "ITALIC", "UNDERLINE"})) {
        storeFontFlag(item);
    } else if (is(key, {"NEW", "OPEN", "SAVE"})) {
        // Join: the database file commands arrive with their own window.
    } else if (key == QLatin1String("PRINT")) {
        // Join: printing of the sales list.
    } else if (key == QLatin1String("PAGESETUP")) {
        // Join: the printer set-up dialog, with printing.
    } else if (key.startsWith(QLatin1String("TRI:"))) {
        sortBy(key);
    } else if (key == QLatin1String("VERSION:TOOLS")) {
        // Join: the phrase editor window.
    } else if (key == QLatin1String("DIVERSPROD")) {
        // Join: the products window.
    } else if (key == QLatin1String("DIVERSCLIENTS")) {
        // Join: the customers window (clear CustomersChanged, open, refresh when set).
    } else if (key == QLatin1String("AJOUT")) {
        // Join: the sale form for a new sale.
    } else if (key == QLatin1String("MODIF")) {
        // Join: the sale form loaded with the selected sale.
    } else if (key == QLatin1String("SUPPR")) {
        deleteSale();
    } else if (is(key, {"STANDARD", "STATUSBAR"})) {
        showPanel(item);
    } else if (is(key, {"VENTENORURODED", "VENTERURODED", "VENTETOUS"})) {
        filterChannel(key);
    } else if (key.startsWith(QLatin1String("TAILLE:"))) {
        setSize(key);
    } else if (key == QLatin1String("FIND")) {
        find();
    } else if (is(key, {"RURODEDFR", "RURODEDUS"})) {
        // The layout is remembered now; join: the mailbox reading.
        m_window.settings().setValue(Settings::OrderMailLayout, key);
    } else if (is(key, {"ENVOIDOC", "ENVOILICENCE"})) {
        // Join: sending the selected sale's document or licence.
    } else if (key == QLatin1String("ENVOIDOCTOUS")) {
        // Join: sending one document to every customer.
    } else if (is(key, {"CREERETIQUETTE", "CREERETIQUETTEALL", "CREERETIQUETTE1"})) {
        // Join: the envelope window.
    } else if (is(key, {"ENVOIDOC1", "ENVOILICENCE1"})) {
        // Join: sending from the customers window.
    } else if (is(key, {"GENERERLICENCE", "GENERERLICENCE1"})) {
        // Join: the licence-generator window.
    } else if (key.startsWith(QLatin1String("STYLE:"))) {
        applyStyle(key);
    } else if (key == QLatin1String("STATS")) {
        // Join: the statistics window.
    } else if (key == QLatin1String("AUTEUR")) {
        contactAuthor();
    } else if (key == QLatin1String("HELP:ABOUT")) {
        FrmAP::showAbout(ctx, &m_window);
    } else if (key.startsWith(QLatin1String("FORECOLOUR:"))) {
        chooseColour(key);
    } else if (key.startsWith(QLatin1String("VERSION:"))) {
        switchLanguage(item);
    }
    // Any other key (menu titles, separators) does nothing.
}

void CommandDispatcher::chooseFont()
{
    SettingsStore &settings = m_window.settings();
    const QString stored = settings.value(QStringLiteral("Fonts"), QStringLiteral("Font"),
                                          m_window.font().family());
    QFont current = m_window.font();
    current.setFamily(stored);
    m_window.setFont(current);
    const std::optional<QFont> chosen = m_window.context().interaction->chooseFont(&m_window, current);
    if (!chosen || chosen->family() == m_window.font().family())
        return;
    settings.setValue(Settings::FontName, chosen->family());
    Appearance::ApplyAppearance(&m_window, QStringLiteral("FONT"), settings);
}

void CommandDispatcher::storeFontFlag(const CommandItem &item)
{
    m_window.settings().setValue(QStringLiteral("Fonts"), item.key(),
                                 SettingsStore::fromBool(item.isChecked()));
    Appearance::ApplyAppearance(&m_window, item.key(), m_window.settings());
}

void CommandDispatcher::sortBy(const QString &key)
{
    m_window.setStatusText({});
    m_window.settings().setValue(Settings::SortKey, key);
    m_window.RefreshSalesGrid();
}

void CommandDispatcher::showPanel(const CommandItem &item)
{
    const bool ribbon = item.key() == QLatin1String("STANDARD");
    (ribbon ? static_cast<QWidget *>(m_window.ribbonPanel()) : m_window.statusPanel())
        ->setVisible(item.isChecked());
    m_window.settings().setBool(ribbon ? Settings::ToolbarShown : Settings::StatusbarShown,
                                item.isChecked());
}

void CommandDispatcher::filterChannel(const QString &key)
{
    const QString channel = key == QLatin1String("VENTENORURODED") ? QStringLiteral("0")
                            : key == QLatin1String("VENTERURODED") ? QStringLiteral("1")
                                                                   : QStringLiteral("2");
    m_window.settings().setValue(Settings::ChannelFilter, channel);
    m_window.RefreshSalesGrid();
}

void CommandDispatcher::setSize(const QString &key)
{
    m_window.setRibbonHeight(Appearance::ribbonHeightByCommand(key));
    m_window.settings().setValue(Settings::RibbonSize, key);
}

void CommandDispatcher::find()
{
    AppContext &ctx = m_window.context();
    FrmRecherche search(ctx, m_window.settings(), m_window.salesList(), &m_window);
    ctx.interaction->runModal(search);
}

void CommandDispatcher::deleteSale()
{
    AppContext &ctx = m_window.context();
    cBugList &sales = m_window.salesList();
    QuestionBox box(ctx);
    if (box.ask(ctx.phrases.MessagePhrases[DeleteQuestion])) {
        const int row = sales.selectedRow();
        const qint64 number = row > 0 ? sales.saleNumber(row) : 0;
        // A group row (or no row) names no sale: nothing is deleted, nothing is claimed.
        if (number > 0) {
            const DbStatus deleted = sales.SupprimerVente(number);
            m_window.RefreshSalesGrid();
            if (deleted)
                box.inform(ctx.phrases.MessagePhrases[SaleDeleted]);
            else
                box.inform(deleted.message);
        }
    }
    if (sales.rowCount() <= 1) {
        m_window.commands().setEnabled(QStringLiteral("SUPPR"), false);
        m_window.commands().setEnabled(QStringLiteral("MODIF"), false);
        m_window.setStatusText({});
    }
}

void CommandDispatcher::applyStyle(const QString &key)
{
    const int style = Appearance::styleIndex(key);
    if (style < 0)
        return;
    m_window.setStyleSheet(Appearance::mainStyleSheet(style));
    m_window.settings().setValue(Settings::Style, key);
    if (CommandItem *automatic = m_window.commands().item(QStringLiteral("FORECOLOUR:AUTOMATIC")))
        automatic->setSwatch(Appearance::automaticSwatch(style));
}

void CommandDispatcher::chooseColour(const QString &key)
{
    if (key == QLatin1String("FORECOLOUR:CUSTOM")) {
        chooseCustomColour();
        return;
    }
    CommandRegistry &commands = m_window.commands();
    SettingsStore &settings = m_window.settings();
    const QString automatic = QStringLiteral("FORECOLOUR:AUTOMATIC");
    commands.setChecked(QStringLiteral("FORECOLOUR:CUSTOM"), false);
    if (key == automatic) {
        commands.setChecked(automatic, true);
        const QString previous = settings.value(Settings::Colour);
        if (previous != automatic)
            commands.setChecked(previous, false);
    } else {
        commands.setChecked(key, true);
        commands.setChecked(automatic, false);
    }
    settings.setValue(Settings::CustomColour, QString());
    settings.setValue(Settings::ColourChoice, key);
    settings.setValue(Settings::Colour, key);
    Appearance::ApplyAppearance(&m_window, QStringLiteral("COULEUR"), settings);
}

// The custom colour is kept as a hex text of the same form as the palette's ("&H3399"),
// which the colour rule reads.
void CommandDispatcher::chooseCustomColour()
{
    CommandRegistry &commands = m_window.commands();
    SettingsStore &settings = m_window.settings();
    const QString custom = QStringLiteral("FORECOLOUR:CUSTOM");
    const std::optional<QColor> chosen = m_window.context().interaction->chooseColour(
        &m_window, Appearance::textColour(settings));
    if (!chosen || !chosen->isValid()) {
        // Cancelled: the check mark (toggled by the pick) goes back to what is in force.
        commands.setChecked(custom, settings.value(Settings::Colour) == custom);
        return;
    }
    const QString previous = settings.value(Settings::Colour);
    if (previous != custom)
        commands.setChecked(previous, false);
    commands.setChecked(QStringLiteral("FORECOLOUR:AUTOMATIC"), false);
    commands.setChecked(custom, true);
    settings.setValue(Settings::CustomColour, Appearance::hexTextFromColour(*chosen));
    settings.setValue(Settings::ColourChoice, custom);
    settings.setValue(Settings::Colour, custom);
    Appearance::ApplyAppearance(&m_window, QStringLiteral("COULEUR"), settings);
}

void CommandDispatcher::switchLanguage(const CommandItem &item)
{
    AppContext &ctx = m_window.context();
    const PhraseFileStatus switched = LanguageFiles(m_window.applicationFolder())
                                          .switchLanguage(item.key(), item.text(), ctx.phrases,
                                                          &m_window.settings());
    if (!switched)
        QuestionBox(ctx).inform(switched.message);
    CommandBar::RefreshCommandCaptions(m_window.commands(), ctx.phrases);
    CommandBar::SetAllMonthsCaption(*m_window.monthRibbon(), ctx.phrases);
    CommandBar::RefreshMonthTooltips(*m_window.monthRibbon(), ctx.phrases);
}

void CommandDispatcher::contactAuthor()
{
    QUrl link(m_window.settings().value(Settings::AuthorContact));
    QUrlQuery query(link);
    query.addQueryItem(QStringLiteral("subject"), ApplicationTitle);
    link.setQuery(query);
    m_window.context().interaction->openUrl(link);
}
