/*
 * Routes each command of the main window's menus to its action. The constructor fills m_table with
 * handlers keyed by exact keys, lists of keys or key prefixes, and OnCommand updates the help pane
 * before running the matching handler. Handlers read and write the window's settings, open windows
 * modally through the context's interaction object, and refresh the sales grid where a window may
 * have changed the data. m_customers points at the customers window only while that window runs
 * modally, so the envelope and purchase commands it raises through RegistryMenus can reach it. One
 * SalesListPrint serves printing, preview, PDF and envelopes alike.
 */
#include "CommandDispatcher.h"

#include "AppContext.h"
#include "Appearance.h"
#include "CcLients.h"
#include "CommandBar.h"
#include "CommandKeys.h"
#include "CommandMenus.h"
#include "CommandRegistry.h"
#include "DatabaseFileCommands.h"
#include "DocumentSending.h"
#include "FrmAP.h"
#include "FrmClients.h"
#include "FrmEtiquette.h"
#include "FrmLangue.h"
#include "FrmLicence.h"
#include "FrmMain.h"
#include "FrmMotDePasse.h"
#include "FrmProduits.h"
#include "FrmRecherche.h"
#include "FrmStats.h"
#include "FrmVente.h"
#include "Interaction.h"
#include "ItemModelList.h"
#include "LanguageFiles.h"
#include "LicenceValues.h"
#include "MailCommands.h"
#include "MailSender.h"
#include "MonthRibbon.h"
#include "QtTranslations.h"
#include "QuestionBox.h"
#include "SalesGridModel.h"
#include "SalesListLayout.h"
#include "SalesListPrint.h"
#include "SecretStore.h"
#include "SettingsStore.h"
#include "Units.h"
#include "cBugList.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTreeView>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {
// Indexes into the phrase table's MessagePhrases, used by deleteSale for the confirmation question
// and the deleted notice.
constexpr int DeleteQuestion = 20;
constexpr int SaleDeleted = 21;
} // namespace

using namespace CommandKeys;

// Registers every handler group. Each lambda captures this, so the table's entries depend on the
// dispatcher staying at one address for as long as they can run.
CommandDispatcher::CommandDispatcher(FrmMain &window) : m_window(window)
{
    addDisplayCommands();
    addSalesCommands();
    addHelpCommands();
    addProductCommands();
    addPrintCommands();
    addCustomerCommands();
}

// Out of line: the window's class is complete only here.
FrmClients *CommandDispatcher::openCustomers() const
{
    // Non-null only while the Customers command's window runs modally. The command sets it just
    // before that run and clears it right after, and the commands that need the window return
    // early when it is null.
    return m_customers;
}

void CommandDispatcher::OnCommand(CommandItem &item)
{
    // The help pane shows for its own command and hides for every other one.
    m_window.showHelp(item.key() == HelpTopics);
    // The table picks the handler for the item's key, trying exact keys before prefixes; the item
    // is passed on so a shared handler can read its key, text or check state.
    m_table.run(item);
}

// The flag is cleared before the run so that a value left true by an earlier window cannot force a
// refresh. For example, with &AppContext::CustomersChanged, a customers window that saved nothing
// leaves the flag false and the grid is not refilled.
void CommandDispatcher::runThenRefresh(bool AppContext::*changedFlag, QDialog &window)
{
    AppContext &ctx = m_window.context();
    ctx.*changedFlag = false;
    ctx.interaction->runModal(window);
    if (ctx.*changedFlag)
        m_window.RefreshSalesGrid();
}

// Fonts, colours, styles, sizes, panels, sorts and filters of the main window.
void CommandDispatcher::addDisplayCommands()
{
    m_table.add(Font, [this](CommandItem &) { chooseFont(); });
    m_table.add({Bold, Italic, Underline}, [this](CommandItem &item) { storeFontFlag(item); });
    // Every key starting with SortPrefix lands here, and the key itself carries the sort that
    // sortBy parses.
    m_table.addPrefix(SortPrefix, [this](CommandItem &item) { sortBy(item.key()); });
    m_table.add({Toolbar, Statusbar}, [this](CommandItem &item) { showPanel(item); });
    m_table.add({OtherSales, ShopSales, AllSales},
                [this](CommandItem &item) { filterChannel(item.key()); });
    m_table.addPrefix(SizePrefix, [this](CommandItem &item) { setSize(item.key()); });
    m_table.addPrefix(StylePrefix, [this](CommandItem &item) { applyStyle(item.key()); });
    m_table.addPrefix(ColourPrefix, [this](CommandItem &item) { chooseColour(item.key()); });
    // The phrase editor's key "VERSION:TOOLS" shares the languages' prefix; an exact key
    // wins over a prefix (addProductCommands).
    m_table.addPrefix(LanguagePrefix, [this](CommandItem &item) { switchLanguage(item); });
}

// The sales themselves: search, add, change, delete, and the reading of the inbox.
void CommandDispatcher::addSalesCommands()
{
    m_table.add(Find, [this](CommandItem &) { find(); });
    m_table.add(AddSale, [this](CommandItem &) { openSaleForm(0); });
    // Never on a stale row: the sale is the one selected now, and a group row names none.
    m_table.add(ModifySale, [this](CommandItem &) {
        if (const qint64 sale = m_window.salesList().selectedSaleNumber(); sale > 0)
            openSaleForm(sale);
    });
    m_table.add(DeleteSale, [this](CommandItem &) { deleteSale(); });
    // Both import keys share one handler; readInbox gets the key to tell French from English.
    m_table.add({ImportFrench, ImportEnglish},
                [this](CommandItem &item) { MailCommands::readInbox(m_window, item.key()); });
    m_table.add(MailSettingsWindow,
                [this](CommandItem &) { MailCommands::openSettings(m_window); });
}

void CommandDispatcher::addHelpCommands()
{
    // Showing the help pane (above) is the whole action.
    m_table.add(HelpTopics, [](CommandItem &) {});
    m_table.add(Exit, [this](CommandItem &) { QuestionBox(m_window.context()).AskQuit(); });
    m_table.add(Author, [this](CommandItem &) { contactAuthor(); });
    m_table.add(About, [this](CommandItem &) { FrmAP::showAbout(m_window.context(), &m_window); });
}

void CommandDispatcher::chooseFont()
{
    // The dialog opens on the stored family, or on the window's own family when none is stored.
    // The window takes that family first, so the later comparison is made against the family now
    // in use.
    SettingsStore &settings = m_window.settings();
    const QString stored = settings.isStored(Settings::FontName) ? settings.get(Settings::FontName)
                                                                 : m_window.font().family();
    QFont current = m_window.font();
    current.setFamily(stored);
    m_window.setFont(current);
    const std::optional<QFont> chosen =
        m_window.context().interaction->chooseFont(&m_window, current);
    // Cancelling, or picking the family already in use, stores and applies nothing. Only the
    // family is kept, not the size or style the dialog returned.
    if (!chosen || chosen->family() == m_window.font().family())
        return;
    settings.set(Settings::FontName, chosen->family());
    Appearance::ApplyAppearance(&m_window, u"FONT"_s, settings);
}

void CommandDispatcher::storeFontFlag(const CommandItem &item)
{
    // Any key other than Bold or Italic maps to underline; only the three keys registered with
    // this handler reach it.
    const SettingKey<bool> &flag = item.key() == Bold     ? Settings::FontBold
                                   : item.key() == Italic ? Settings::FontItalic
                                                          : Settings::FontUnderline;
    // The item's checked state at the time of the command becomes the stored flag, and
    // ApplyAppearance is then given the item's key.
    m_window.settings().set(flag, item.isChecked());
    Appearance::ApplyAppearance(&m_window, item.key(), m_window.settings());
}

void CommandDispatcher::sortBy(const QString &key)
{
    // A key that does not parse still refreshes the grid, with the sort already stored.
    m_window.setStatusText({});
    if (const std::optional<int> sort = SettingText::parseSortKey(key))
        m_window.settings().set(Settings::SortKey, *sort);
    m_window.RefreshSalesGrid();
}

void CommandDispatcher::showPanel(const CommandItem &item)
{
    // Toolbar means the ribbon panel and any other key means the status panel. The panel's
    // visibility and its stored setting both follow the item's check state.
    const bool ribbon = item.key() == Toolbar;
    (ribbon ? static_cast<QWidget *>(m_window.ribbonPanel()) : m_window.statusPanel())
        ->setVisible(item.isChecked());
    m_window.settings().set(ribbon ? Settings::ToolbarShown : Settings::StatusbarShown,
                            item.isChecked());
}

void CommandDispatcher::filterChannel(const QString &key)
{
    // Stored as 0 for other sales, 1 for shop sales and 2 for any other key. For example, AllSales
    // stores 2, and the refill then reads the new filter.
    m_window.settings().set(Settings::ChannelFilter, key == OtherSales  ? 0
                                                     : key == ShopSales ? 1
                                                                        : 2);
    m_window.RefreshSalesGrid();
}

void CommandDispatcher::setSize(const QString &key)
{
    // The height changes even when the key yields no size to store, so such a key alters the view
    // but not the stored setting.
    m_window.setRibbonHeight(Appearance::ribbonHeightByCommand(key));
    if (const std::optional<int> size = SettingText::parseRibbonSize(key))
        m_window.settings().set(Settings::RibbonSize, *size);
}

void CommandDispatcher::find()
{
    AppContext &ctx = m_window.context();
    // Search runs modally over the sales list; the grid is not refreshed afterwards.
    FrmRecherche search(ctx, m_window.settings(), m_window.salesList(), &m_window);
    ctx.interaction->runModal(search);
}

void CommandDispatcher::openSaleForm(qint64 saleNumber)
{
    AppContext &ctx = m_window.context();
    FrmVente form(ctx, m_window.settings(), m_window.database(), &m_window);
    // Zero opens an empty form for a new sale. A positive number loads that sale first, and a
    // failed load ends the command before the form is shown.
    if (saleNumber > 0 && !form.loadSale(saleNumber))
        return;
    ctx.interaction->runModal(form);
    // The modified sale is selected again, wherever the refill put it.
    if (saleNumber > 0)
        m_window.salesList().selectSale(saleNumber);
}

void CommandDispatcher::deleteSale()
{
    AppContext &ctx = m_window.context();
    cBugList &sales = m_window.salesList();
    QuestionBox box(ctx);
    // A group row (or no row) names no sale: nothing is asked, deleted or claimed.
    const qint64 number = sales.selectedSaleNumber();
    // Delete only after a yes to the question, and only for a positive sale number.
    if (number > 0 && box.ask(ctx.phrases.MessagePhrases[DeleteQuestion])) {
        // DbStatus tests true on success; on failure its message is shown in place of the deleted
        // notice, after the grid has been refilled either way.
        const DbStatus deleted = sales.SupprimerVente(number);
        m_window.RefreshSalesGrid();
        if (deleted)
            box.inform(ctx.phrases.MessagePhrases[SaleDeleted]);
        else
            box.inform(deleted.message);
    }
    // Runs whether or not anything was deleted. With one row or none left, delete and modify are
    // turned off and the status text is cleared.
    if (sales.rowCount() <= 1) {
        m_window.commands().setEnabled(DeleteSale, false);
        m_window.commands().setEnabled(ModifySale, false);
        m_window.setStatusText({});
    }
}

void CommandDispatcher::applyStyle(const QString &key)
{
    const std::optional<WindowStyle> chosen = SettingText::parseStyle(key);
    // A key that names no style changes nothing, not even the stored setting.
    if (!chosen)
        return;
    // The style's int value picks both the main style sheet and the automatic colour's swatch, so
    // the automatic item shows the colour that style gives.
    const int style = int(*chosen);
    m_window.setStyleSheet(Appearance::mainStyleSheet(style));
    m_window.settings().set(Settings::Style, *chosen);
    if (CommandItem *automatic = m_window.commands().item(AutomaticColour))
        automatic->setSwatch(Appearance::automaticSwatch(style));
}

void CommandDispatcher::chooseColour(const QString &key)
{
    if (key == CustomColour) {
        chooseCustomColour();
        return;
    }
    CommandRegistry &commands = m_window.commands();
    SettingsStore &settings = m_window.settings();
    const QString &automatic = AutomaticColour;
    // Custom is always unchecked here. A palette key is checked and automatic unchecked, while
    // choosing automatic unchecks the stored previous key instead.
    commands.setChecked(CustomColour, false);
    if (key == automatic) {
        commands.setChecked(automatic, true);
        const QString previous = Appearance::Look::read(settings).colourKey;
        if (previous != automatic)
            commands.setChecked(previous, false);
    } else {
        commands.setChecked(key, true);
        commands.setChecked(automatic, false);
    }
    // Clearing the stored custom colour means a palette or automatic choice carries no leftover
    // custom value. ColourChoice and Colour both take the key.
    settings.set(Settings::CustomColour, std::optional<quint32>());
    settings.set(Settings::ColourChoice, key);
    settings.set(Settings::Colour, key);
    Appearance::ApplyAppearance(&m_window, u"COULEUR"_s, settings);
}

// The custom colour is kept as a hex text of the same form as the palette's ("&H3399"),
// which the colour rule reads.
void CommandDispatcher::chooseCustomColour()
{
    CommandRegistry &commands = m_window.commands();
    SettingsStore &settings = m_window.settings();
    const QString &custom = CustomColour;
    // The dialog opens on the text colour now in force; an invalid colour counts as a cancel.
    const std::optional<QColor> chosen =
        m_window.context().interaction->chooseColour(&m_window, Appearance::textColour(settings));
    if (!chosen || !chosen->isValid()) {
        // Cancelled: the check mark (toggled by the pick) goes back to what is in force.
        commands.setChecked(custom, Appearance::Look::read(settings).colourKey == custom);
        return;
    }
    // The previous key is read before the new choice is stored. Unchecking it is skipped when it
    // is already custom, because custom is checked again just below.
    const QString previous = Appearance::Look::read(settings).colourKey;
    if (previous != custom)
        commands.setChecked(previous, false);
    commands.setChecked(AutomaticColour, false);
    commands.setChecked(custom, true);
    settings.set(Settings::CustomColour,
                 std::optional<quint32>(quint32(StoredColour::fromQColor(*chosen))));
    settings.set(Settings::ColourChoice, custom);
    settings.set(Settings::Colour, custom);
    Appearance::ApplyAppearance(&m_window, u"COULEUR"_s, settings);
}

void CommandDispatcher::switchLanguage(const CommandItem &item)
{
    AppContext &ctx = m_window.context();
    // The switch takes the item's key and caption and writes into the context's phrase table and
    // the stored settings.
    const PhraseFileStatus switched =
        LanguageFiles(m_window.applicationFolder())
            .switchLanguage(item.key(), item.text(), ctx.phrases, &m_window.settings());
    if (!switched) {
        // The pick ticked the new item; the language in force is still the stored one.
        m_window.commands().setChecked(item.key(), false);
        m_window.commands().setChecked(
            SettingText::formatLanguage(m_window.settings().get(Settings::Language)), true);
        QuestionBox(ctx).inform(switched.message);
    }
    // Runs even after a failed switch, so captions are redrawn from the phrase table as it stands.
    // Qt's own translations come first, then command captions, month captions and tooltips, and
    // last the grid's headers and notice text.
    QtTranslations::apply(ctx.phrases.newLabel(Labels::QtLanguage));
    CommandBar::RefreshCommandCaptions(m_window.commands(), ctx.phrases);
    CommandBar::SetAllMonthsCaption(*m_window.monthRibbon(), ctx.phrases);
    CommandBar::RefreshMonthTooltips(*m_window.monthRibbon(), ctx.phrases);
    m_window.salesList().refreshHeaders();
    m_window.salesList().refreshNoticeText();
}

void CommandDispatcher::contactAuthor()
{
    // The stored contact is parsed as a URL. The subject item is added to any query it already
    // carries, then the link is handed to the interaction object to open.
    QUrl link(m_window.settings().get(Settings::AuthorContact));
    QUrlQuery query(link);
    query.addQueryItem(u"subject"_s, ApplicationTitle);
    link.setQuery(query);
    m_window.context().interaction->openUrl(link);
}

// The products window, the database's file commands and its password.
void CommandDispatcher::addProductCommands()
{
    m_table.add(Products, [this](CommandItem &) {
        AppContext &ctx = m_window.context();
        FrmProduits products(ctx, m_window.settings(), m_window.database(), &m_window);
        // The products window opens only if its load succeeds.
        if (products.load())
            ctx.interaction->runModal(products);
    });
    // Builds a fresh DatabaseFileCommands for each command, so each use reads the context,
    // database and folder as they are at that moment.
    const auto fileCommands = [this] {
        return DatabaseFileCommands(m_window.context(), m_window.database(),
                                    m_window.applicationFolder(), &m_window);
    };
    m_table.add(NewBase, [fileCommands](CommandItem &) { fileCommands().newBase(); });
    m_table.add(OpenBase, [fileCommands](CommandItem &) { fileCommands().openBase(); });
    m_table.add(SaveBase, [fileCommands](CommandItem &) { fileCommands().saveBase(); });
    m_table.add(PhraseEditor, [this](CommandItem &) {
        AppContext &ctx = m_window.context();
        FrmLangue editor(ctx, m_window.settings(), m_window.applicationFolder(), &m_window);
        ctx.interaction->runModal(editor);
    });
    m_table.add(BasePassword, [this](CommandItem &) {
        AppContext &ctx = m_window.context();
        // A key store made just for this run of the password window.
        SecretStore keyring;
        FrmMotDePasse window(ctx, m_window.database(), keyring, m_window.settings(), &m_window);
        ctx.interaction->runModal(window);
    });
}

// Printing: the sales list on paper, in the preview and as a PDF, and the monthly chart.
void CommandDispatcher::addPrintCommands()
{
    // The printer chosen with "PAGESETUP" holds for the rest of the run.
    auto printing = std::make_shared<SalesListPrint>(m_window.context(), &m_window);
    // The grid as it stands: its rows, the year it was filled with (or the years of its
    // sales when it lists every month) and the sort that grouped it.
    auto withSalesList = [this](const std::function<void(const SalesListPrint::Source &)> &run) {
        // The grid's current model rows, and the month and year of the filter that last filled it.
        const ItemModelList rows(*m_window.salesList().model());
        const PhraseTable &phrases = m_window.context().phrases;
        const SalesFilter filled = m_window.salesList().lastFilter();
        const SalesListLayout::Title title =
            SalesListLayout::title(rows, filled.month, filled.year, phrases.LabelPhrases[112],
                                   phrases.newLabel(Labels::YearsOfSales));
        // The source handed to each print action: the rows, the title text, the years, and the
        // stored sort formatted as its command key.
        run({rows, title.text, title.years,
             SettingText::formatSortKey(m_window.settings().get(Settings::SortKey))});
    };
    m_table.add(PageSetup, [printing](CommandItem &) { printing->pageSetup(); });
    m_table.add(Print, [printing, withSalesList](CommandItem &) {
        withSalesList([&](const SalesListPrint::Source &source) { printing->print(source); });
    });
    m_table.add(PrintPreview, [printing, withSalesList](CommandItem &) {
        withSalesList([&](const SalesListPrint::Source &source) { printing->preview(source); });
    });
    m_table.add(ExportPdf, [printing, withSalesList](CommandItem &) {
        withSalesList([&](const SalesListPrint::Source &source) {
            // The PDF goes to the documents folder as QStandardPaths reports it.
            printing->exportPdf(
                source, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        });
    });
    m_table.add(Stats, [this](CommandItem &) {
        AppContext &ctx = m_window.context();
        FrmStats stats(ctx, m_window.settings(), m_window.database(), &m_window);
        ctx.interaction->runModal(stats);
        // A year chosen in the chart is the main window's next choice: its list shows it.
        m_window.fillYearList();
    });
    // Envelopes on the run's printer: the selected sale's address, or every customer's.
    m_table.add(Envelope, [this, printing](CommandItem &) {
        const qint64 sale = m_window.salesList().selectedSaleNumber();
        // A group row or an empty selection names no sale, so no envelope window opens.
        if (sale <= 0)
            return;
        AppContext &ctx = m_window.context();
        FrmEtiquette envelopes(ctx, m_window.settings(), m_window.database(),
                               FrmEtiquette::Mode::OneAddress, &m_window);
        // The envelope window prints on the shared printer, so a page setup made earlier applies
        // to it.
        envelopes.setPrinter(&printing->printer());
        // The window opens only if the sale's address loads.
        if (envelopes.ChargerAdresseVente(sale))
            ctx.interaction->runModal(envelopes);
    });
    // The customer shown in the customers window, from its fields as they stand.
    const auto shownCustomer = [](const FrmClients &customers) {
        // Each field is read from the customers window's entry widget by index and trimmed.
        const auto field = [&customers](int i) { return customers.Saisie(i)->text().trimmed(); };
        return PostalAddress{
            field(FrmClients::Company),  field(FrmClients::Name),     field(FrmClients::FirstName),
            field(FrmClients::Address1), field(FrmClients::Address2), field(FrmClients::Postcode),
            field(FrmClients::Town),     field(FrmClients::State),    field(FrmClients::Country)};
    };
    m_table.add(EnvelopeOne, [this, printing, shownCustomer](CommandItem &) {
        // Only works while the customers window is open. That window is the envelope window's
        // parent, so the envelope shows over it.
        FrmClients *customers = openCustomers();
        if (!customers)
            return;
        AppContext &ctx = m_window.context();
        FrmEtiquette envelopes(ctx, m_window.settings(), m_window.database(),
                               FrmEtiquette::Mode::OneAddress, customers);
        envelopes.setPrinter(&printing->printer());
        envelopes.RechargerInfoEtiquette2(shownCustomer(*customers));
        ctx.interaction->runModal(envelopes);
    });
    // One envelope per row of the customers list, in the list's order; the preview shows
    // the customer of the fields, as for one envelope.
    m_table.add(EnvelopeAll, [this, printing, shownCustomer](CommandItem &) {
        FrmClients *customers = openCustomers();
        if (!customers)
            return;
        AppContext &ctx = m_window.context();
        QList<qint64> sales;
        // One sale number per row, read from column 0 with SaleNumberRole in row order. A list
        // without a model gives an empty list.
        if (const QAbstractItemModel *list = customers->Liste()->model()) {
            for (int row = 0; row < list->rowCount(); ++row)
                sales << list->index(row, 0).data(CcLients::SaleNumberRole).toLongLong();
        }
        FrmEtiquette envelopes(ctx, m_window.settings(), m_window.database(),
                               FrmEtiquette::Mode::AllCustomers, customers);
        envelopes.setPrinter(&printing->printer());
        envelopes.setCustomerSales(sales);
        envelopes.RechargerInfoEtiquette2(shownCustomer(*customers));
        ctx.interaction->runModal(envelopes);
    });
}

namespace {
// The customers window's context menus show the main window's command items.
class RegistryMenus : public CommandMenus
{
public:
    // Forwards enable and popup requests from the customers window to the main window's registry,
    // so its context menus use the same items as the main menus.
    explicit RegistryMenus(CommandRegistry &commands) : m_commands(commands) {}
    void setCommandEnabled(const QString &key, bool enabled) override
    {
        m_commands.setEnabled(key, enabled);
    }
    void popup(const QString &barKey, const QPoint &screenPoint) override
    {
        m_commands.popup(barKey, screenPoint);
    }

private:
    CommandRegistry &m_commands;
};
} // namespace

// The customers window, the sending of attached files and the licence generator.
void CommandDispatcher::addCustomerCommands()
{
    m_table.add(Customers, [this](CommandItem &) {
        // The menus object and the window both live on this lambda's stack; m_customers points at
        // the window only from a successful load to the end of its run.
        RegistryMenus menus(m_window.commands());
        FrmClients window(m_window.context(), m_window.settings(), m_window.database(), &menus,
                          &m_window);
        // A failed load returns before m_customers is set, so it stays null.
        if (!window.load())
            return;
        m_customers = &window;
        runThenRefresh(&AppContext::CustomersChanged, window);
        m_customers = nullptr;
    });

    // Each sending reads the mail settings as they are now.
    auto sending = [this](const std::function<void(DocumentSending &)> &run) {
        // Builds a new sender from mail settings loaded now, and a sending object over it, for
        // each command.
        MailSender sender(m_window.context(), MailSettings::load(m_window.settings()), &m_window);
        DocumentSending documents(m_window.context(), m_window.database(), sender);
        run(documents);
    };
    const auto fileOf = [](const CommandItem &item) {
        // The two document keys give the sale's document file; any other key, meaning the licence
        // keys, gives its licence file.
        return item.key() == SendDocument || item.key() == SendPurchaseDocument
                   ? SalesDatabase::SaleFile::Document
                   : SalesDatabase::SaleFile::Licence;
    };
    m_table.add({SendDocument, SendLicence}, [this, sending, fileOf](CommandItem &item) {
        sending([&](DocumentSending &documents) {
            documents.sendFromGrid(m_window.salesList(), fileOf(item));
        });
    });
    m_table.add(SendDocumentToAll, [this, sending](CommandItem &) {
        sending(
            [&](DocumentSending &documents) { documents.SendDocumentToAll(m_window.salesList()); });
    });
    m_table.add({SendPurchaseDocument, SendPurchaseLicence},
                [this, sending, fileOf](CommandItem &item) {
                    // Purchase sends need the customers window open; otherwise the command does
                    // nothing.
                    if (m_customers)
                        sending([&](DocumentSending &documents) {
                            documents.sendFromCustomers(*m_customers, fileOf(item));
                        });
                });

    m_table.add(GenerateLicence, [this](CommandItem &) {
        const cBugList &grid = m_window.salesList();
        // The row is read before the check; cells 4 and 6 of that row go to the licence window as
        // text.
        const int row = grid.selectedRow();
        if (grid.selectedSaleNumber() <= 0)
            return;
        AppContext &ctx = m_window.context();
        ctx.LicenceSource = u"M"_s;
        FrmLicence window(ctx, m_window.settings(), LicenceValues::fromGridRow(grid, row),
                          grid.cellText(row, 4), grid.cellText(row, 6), &m_window);
        ctx.interaction->runModal(window);
    });
    m_table.add(GeneratePurchaseLicence, [this](CommandItem &) {
        // Needs the customers window open with a sale selected in it.
        if (!m_customers || m_customers->selectedSaleNumber() <= 0)
            return;
        AppContext &ctx = m_window.context();
        const auto values =
            LicenceValues::fromSale(m_window.database(), m_customers->selectedSaleNumber());
        // Reading the sale's licence values can fail; its status message is shown and no window
        // opens.
        if (!values) {
            QuestionBox(ctx).inform(values.status.message);
            return;
        }
        ctx.LicenceSource = u"C"_s;
        FrmLicence window(ctx, m_window.settings(), values.value,
                          m_customers->selectedCustomerText(), m_customers->selectedProduct(),
                          &m_window);
        // QDialog's own hide would end the customers window's modal run: only the widget
        // is hidden while the licence window is open.
        QPointer<FrmClients> customers = m_customers;
        // The QPointer turns null if the customers window is destroyed while the licence window
        // runs, so it is shown again only if it still exists.
        customers->QWidget::setVisible(false);
        ctx.interaction->runModal(window);
        if (customers)
            customers->QWidget::setVisible(true);
    });
}
