#include "FrmMain.h"

#include "AccessibleName.h"
#include "AppContext.h"
#include "Appearance.h"
#include "CommandBar.h"
#include "CommandDispatcher.h"
#include "CommandKeys.h"
#include "CommandRegistry.h"
#include "DroppedMail.h"
#include "FrmWorking.h"
#include "Interaction.h"
#include "MailSettings.h"
#include "MonthRibbon.h"
#include "OrderImport.h"
#include "PlainText.h"
#include "ProgressWindow.h"
#include "QuestionBox.h"
#include "RowActions.h"
#include "SalesChangeFollower.h"
#include "SalesDatabase.h"
#include "SalesYears.h"
#include "SettingsStore.h"
#include "Units.h"
#include "WindowGeometry.h"
#include "cBugList.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBrowser>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The window's design size and smallest size, in twips.
constexpr int DesignWidth = 12000;
constexpr int DesignHeight = 8000;
// Heights of the strip under the ribbon and of the status panel, and the gaps around the
// grid, in twips.
constexpr int TubeHeight = 230;
constexpr int StatusHeight = 375;
constexpr int GridGap = 100;
constexpr int GridSideMargin = 60;

const QString Channels[3] = {u"VENTENORURODED"_s, u"VENTERURODED"_s, u"VENTETOUS"_s};
// The grid's hidden "yyyymmdd" date: the order the sales first show in.
constexpr int StoredDateColumn = 10;
} // namespace

FrmMain::FrmMain(AppContext &ctx, SettingsStore &settings, SalesDatabase &database,
                 const QString &applicationFolder, QWidget *parent)
    : QMainWindow(parent), m_ctx(ctx), m_settings(settings), m_applicationFolder(applicationFolder),
      m_database(database)
{
    setObjectName(u"FrmMain"_s);
    m_ctx.mainWindow = this;
    m_ctx.DressWindow = [this](QWidget *window) {
        Appearance::DressWindow(window, Appearance::Look::read(m_settings));
    };
    // Every committed change of the base, whichever window made it, shows in the grid.
    m_salesChanges =
        std::make_unique<SalesChangeFollower>(database.changes(), [this](SalesChanges) {
            if (m_salesList)
                RefreshSalesGrid();
        });
    setAcceptDrops(true);
    const int month = m_settings.get(Settings::Month);
    m_filter.month =
        month >= 0 && month < MonthRibbon::ButtonCount ? month : MonthRibbon::AllMonths;
    const int channel = m_settings.get(Settings::ChannelFilter);
    m_filter.channel = channel == 0 || channel == 1 ? channel : 2;
    m_filter.year = SalesYears::chosenYear(m_settings, currentYear());
    buildWidgets();

    // Place and size: the design size first, so that a window leaving the maximised
    // state, or one stored without a size, has it.
    resize(Twips::toPixels(DesignWidth, this), Twips::toPixels(DesignHeight, this));
    WindowGeometry::restoreMainWindow(this, m_settings);
    FitToScreen(this, false);
    setWindowTitle(ApplicationTitle);

    m_commands = new CommandRegistry(this);
    CommandBar::BuildCommandBar(*m_commands, m_ctx.phrases, m_settings, m_applicationFolder);
    m_dispatcher = std::make_unique<CommandDispatcher>(*this);
    connect(m_commands, &CommandRegistry::picked, this,
            [this](CommandItem *item) { m_dispatcher->OnCommand(*item); });

    applyStoredChoices();

    auto *menuBar = new QMenuBar(this);
    menuBar->setObjectName(u"cmdBar"_s);
    for (const QString &key : m_commands->barItems(u"MENU"_s))
        menuBar->addAction(m_commands->item(key));
    setMenuBar(menuBar);

    HookMinimumSize(this, DesignWidth, DesignHeight);

    const QString helpPage = m_applicationFolder + u"/aide/index.htm"_s;
    if (QFileInfo::exists(helpPage))
        m_help->setSource(QUrl::fromLocalFile(helpPage));
    else
        m_help->setHtml(u"<p>Page introuvable : "_s + helpPage.toHtmlEscaped() + u"</p>"_s);
}

FrmMain::~FrmMain()
{
    // The grid filler and what the row allows go before the window's children do.
    m_salesChanges.reset();
    m_rowActions.reset();
    delete m_salesList;
    m_salesList = nullptr;
    if (m_ctx.mainWindow == this) {
        m_ctx.mainWindow = nullptr;
        m_ctx.DressWindow = nullptr;
    }
}

void FrmMain::buildWidgets()
{
    auto *centre = new QWidget(this);
    centre->setObjectName(u"FrmMainCentre"_s);
    auto *column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_ribbonPanel = new QFrame(centre);
    m_ribbonPanel->setObjectName(u"AAAA"_s);
    auto *ribbonLayout = new QHBoxLayout(m_ribbonPanel);
    ribbonLayout->setContentsMargins(0, 0, 0, 0);
    m_monthRibbon = new MonthRibbon(m_filter.month, m_ribbonPanel);
    ribbonLayout->addWidget(m_monthRibbon);
    column->addWidget(m_ribbonPanel);

    m_tube = new QFrame(centre);
    m_tube->setObjectName(u"Tube"_s);
    m_tube->setFixedHeight(Twips::toPixels(TubeHeight, this));
    column->addWidget(m_tube);

    // The grid fills what the panels leave; the help pane, when shown, takes its place.
    auto *listArea = new QWidget(centre);
    auto *listLayout = new QGridLayout(listArea);
    const int side = Twips::toPixels(GridSideMargin, this);
    const int gap = Twips::toPixels(GridGap, this);
    listLayout->setContentsMargins(side, gap, side, gap);
    m_grid = new QTreeView(listArea);
    m_grid->setObjectName(u"Liste"_s);
    m_grid->viewport()->installEventFilter(this);
    listLayout->addWidget(m_grid, 0, 0);
    // In the grid's place while the grid shows no sale: what is filtered, or how sales
    // come in.
    m_notice = PlainText::label({}, listArea);
    m_notice->setObjectName(u"ListeVide"_s);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_notice->setMargin(Twips::toPixels(600, this));
    m_notice->hide();
    listLayout->addWidget(m_notice, 0, 0);
    m_help = new QTextBrowser(listArea);
    m_help->setObjectName(u"Web"_s);
    m_help->setOpenExternalLinks(false);
    m_help->hide();
    listLayout->addWidget(m_help, 0, 0);
    AccessibleName::set(m_grid, m_ctx.phrases.newLabel(Labels::SalesListName));
    AccessibleName::set(m_help, m_ctx.phrases.LabelPhrases[Labels::Help]); // "Aide"
    column->addWidget(listArea, 1);

    m_statusPanel = new QFrame(centre);
    m_statusPanel->setObjectName(u"SB"_s);
    HookFixedHeight(m_statusPanel, StatusHeight);
    auto *statusLayout = new QHBoxLayout(m_statusPanel);
    statusLayout->setContentsMargins(6, 0, 6, 0);
    m_statusLabel = PlainText::label({}, m_statusPanel);
    m_statusLabel->setObjectName(u"SBText"_s);
    // A sale's line of any length: it does not widen the window's smallest size.
    m_statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusLayout->addWidget(m_statusLabel);
    column->addWidget(m_statusPanel);

    setCentralWidget(centre);

    connect(m_monthRibbon, &MonthRibbon::monthChosen, this, &FrmMain::chooseMonth);
    connect(m_monthRibbon, &MonthRibbon::yearChosen, this, &FrmMain::chooseYear);
    connect(m_monthRibbon, &MonthRibbon::hideHelpRequested, this, [this] { showHelp(false); });
}

// The stored choices, read once and shown as they are: nothing is run as if picked, and
// nothing is written back.
void FrmMain::applyStoredChoices()
{
    CommandRegistry &commands = *m_commands;
    const Appearance::Look look = Appearance::Look::read(m_settings);
    for (const QString &key : {u"FONT"_s, u"BOLD"_s, u"ITALIC"_s, u"UNDERLINE"_s})
        Appearance::ApplyAppearance(this, key, look);
    commands.setChecked(u"BOLD"_s, look.bold);
    commands.setChecked(u"ITALIC"_s, look.italic);
    commands.setChecked(u"UNDERLINE"_s, look.underline);
    commands.setChecked(SettingText::formatSortKey(m_settings.get(Settings::SortKey)), true);
    commands.setChecked(SettingText::formatLanguage(m_settings.get(Settings::Language)), true);
    CommandBar::SetAllMonthsCaption(*m_monthRibbon, m_ctx.phrases);

    // One colour item ticked: the automatic one, a palette colour or the custom one.
    const bool automatic = look.colourKey == CommandKeys::AutomaticColour;
    commands.setChecked(CommandKeys::AutomaticColour, automatic);
    commands.setChecked(CommandKeys::CustomColour, look.colourKey == CommandKeys::CustomColour);
    if (!automatic && look.colourKey != CommandKeys::CustomColour)
        commands.setChecked(look.colourKey, true);
    Appearance::ApplyAppearance(this, u"COULEUR"_s, look);

    commands.setChecked(SettingText::formatRibbonSize(look.ribbonSize), true);
    setRibbonHeight(Appearance::ribbonHeightAtStart(look.ribbonSize));

    const int style = int(look.style);
    setStyleSheet(Appearance::mainStyleSheet(style));
    if (CommandItem *automaticItem = commands.item(CommandKeys::AutomaticColour))
        automaticItem->setSwatch(Appearance::automaticSwatch(style));
    commands.setChecked(SettingText::formatStyle(look.style), true);

    commands.setChecked(u"STANDARD"_s, look.toolbarShown);
    m_ribbonPanel->setVisible(look.toolbarShown);
    commands.setChecked(u"STATUSBAR"_s, look.statusbarShown);
    m_statusPanel->setVisible(look.statusbarShown);

    const int channel = m_settings.get(Settings::ChannelFilter);
    if (channel >= 0 && channel <= 2)
        commands.setChecked(Channels[channel], true);
}

void FrmMain::loadSales(Fill fill)
{
    m_salesList = new cBugList(m_ctx, m_settings, m_database, this);
    m_salesList->Initialise(m_grid, SettingText::formatSortKey(m_settings.get(Settings::SortKey)),
                            0);
    m_salesList->setNotice(m_notice);
    m_rowActions = std::make_unique<RowActions>(*m_salesList, *m_commands, m_database);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FrmMain::onGridSelectionChanged);
    m_gridFilled = gridFilter();
    if (fill == Fill::InBackground) {
        m_commands->setEnabled(CommandKeys::SendDocumentToAll, false);
        m_commands->setEnabled(CommandKeys::Print, false);
        m_grid->setCursor(Qt::BusyCursor);
        m_salesList->FillSalesGridInBackground(gridFilter(), StoredDateColumn, [this](bool filled) {
            m_grid->unsetCursor();
            salesFilled(filled);
        });
    } else {
        salesFilled(m_salesList->FillSalesGrid(gridFilter()));
    }

    // The month is written at the first start, so that it is found in the settings after.
    if (m_settings.storedText(Settings::Month).isEmpty() || !m_settings.isStored(Settings::Month))
        m_settings.set(Settings::Month, Settings::Month.defaultValue);
    m_monthRibbon->pressMonth(m_filter.month);
    CommandBar::RefreshMonthTooltips(*m_monthRibbon, m_ctx.phrases);
    fillYearList();
}

int FrmMain::currentYear() const
{
    return m_ctx.interaction ? m_ctx.interaction->now().date().year() : QDate::currentDate().year();
}

void FrmMain::fillYearList()
{
    // A base that cannot be read lists the year alone.
    m_monthRibbon->fillYears(m_database.counts().FillYearList(currentYear()).value, m_filter.year);
}

void FrmMain::showYear(const QString &year)
{
    m_filter.year = year;
    fillYearList();
}

SalesFilter FrmMain::gridFilter() const
{
    SalesFilter filter = m_filter;
    if (filter.month == MonthRibbon::AllMonths)
        filter.year.clear();
    return filter;
}

void FrmMain::salesFilled(bool filled)
{
    m_commands->setEnabled(CommandKeys::SendDocumentToAll, filled);
    m_commands->setEnabled(CommandKeys::Print, filled);
    if (filled && m_salesList->sortColumn() != StoredDateColumn) {
        // A background fill comes sorted and expanded already.
        m_salesList->SortByColumn(StoredDateColumn);
        m_salesList->expandAllGroups();
    } else if (!filled && !m_salesList->lastStatus()) {
        // Tell once the window is up: a box before it would stand alone on the screen.
        QMetaObject::invokeMethod(this, &FrmMain::showDatabaseFailure, Qt::QueuedConnection);
    }
    updateRowActions();
    emit salesLoaded();
}

void FrmMain::showDatabaseFailure()
{
    QuestionBox(m_ctx).inform(m_salesList->lastStatus().message.text(m_ctx.phrases));
}

QString FrmMain::statusText() const
{
    return m_statusLabel->text();
}

void FrmMain::setStatusText(const QString &text)
{
    PlainText::setText(m_statusLabel, text);
}

void FrmMain::showHelp(bool shown)
{
    m_help->setVisible(shown);
    if (shown)
        m_help->raise();
}

void FrmMain::setRibbonHeight(int twips)
{
    HookFixedHeight(m_ribbonPanel, twips);
}

void FrmMain::chooseMonth(int month)
{
    if (month != m_filter.month) {
        m_filter.month = month;
        m_settings.set(Settings::Month, month);
    }
    // The month shown clicked again refills only when a year was chosen meanwhile.
    if (!m_gridFilled || !(*m_gridFilled == gridFilter()))
        RefreshSalesGrid();
}

void FrmMain::chooseYear(int position, const QString &year)
{
    m_settings.set(Settings::YearPosition, position);
    if (const std::optional<int> stored = SettingText::parseYear(year)) {
        m_settings.set(Settings::YearText, *stored);
        m_filter.year = year;
    }
}

void FrmMain::chooseChannel(int channel)
{
    m_filter.channel = channel;
    m_settings.set(Settings::ChannelFilter, channel);
    RefreshSalesGrid();
}

void FrmMain::chooseSort(const QString &sortKey)
{
    if (const std::optional<int> sort = SettingText::parseSortKey(sortKey))
        m_settings.set(Settings::SortKey, *sort);
    m_salesList->setSortKey(sortKey);
    RefreshSalesGrid();
}

void FrmMain::RefreshSalesGrid()
{
    m_gridFilled = gridFilter();
    m_salesList->RefreshSalesGrid(*m_gridFilled);
    fillYearList();
    // A refill leaves no row selected and sends no selection change: what the old row
    // allowed must not outlive it.
    updateRowActions();
    if (!m_salesList->lastStatus())
        showDatabaseFailure();
}

void FrmMain::showSalesChanges()
{
    m_salesChanges->flush();
}

SalesChangeFollower &FrmMain::salesChanges()
{
    return *m_salesChanges;
}

void FrmMain::updateRowActions()
{
    setStatusText(m_rowActions->update());
}

void FrmMain::onGridSelectionChanged()
{
    updateRowActions();
}

void FrmMain::onGridMouseReleased(Qt::MouseButton button, const QPoint &screenPoint)
{
    updateRowActions();
    if (button == Qt::RightButton)
        m_commands->popup(CommandKeys::SaleActionsMenu, screenPoint);
}

void FrmMain::onBackgroundMouseReleased(Qt::MouseButton button, const QPoint &screenPoint)
{
    m_rowActions->updateForBackground();
    if (button == Qt::RightButton)
        m_commands->popup(CommandKeys::SaleActionsMenu, screenPoint);
}

void FrmMain::mouseReleaseEvent(QMouseEvent *event)
{
    onBackgroundMouseReleased(event->button(), event->globalPosition().toPoint());
}

bool FrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        onGridMouseReleased(mouse->button(), mouse->globalPosition().toPoint());
    }
    return QMainWindow::eventFilter(watched, event);
}

void FrmMain::dragEnterEvent(QDragEnterEvent *event)
{
    // Passing over the window opens nothing: the import waits for the drop.
    if (canAcceptDrop(*event->mimeData()))
        event->acceptProposedAction();
}

void FrmMain::dropEvent(QDropEvent *event)
{
    // The data goes with the event; the review opens once the drag is over, so that the
    // program the mail came from is not held by a modal window.
    auto mail = std::make_shared<DroppedMail>(readDroppedMail(*event->mimeData()));
    event->acceptProposedAction();
    QMetaObject::invokeMethod(
        this, [this, mail] { importDroppedMail(*mail); }, Qt::QueuedConnection);
}

void FrmMain::importDroppedMail(const DroppedMail &dropped)
{
    if (!dropped.error.isEmpty()) {
        QuestionBox(m_ctx).inform(dropped.error.in(m_ctx.phrases));
    } else if (dropped.hasText) {
        const OrderCandidate candidate = readDropped(dropped.mail);
        if (!candidate.unreadable.isEmpty()) {
            const PhraseText why =
                dropped.mail.name.isEmpty()
                    ? candidate.unreadable
                    : PhraseText::message(Messages::NamedFailure,
                                          {dropped.mail.name, candidate.unreadable});
            QuestionBox(m_ctx).inform(why.in(m_ctx.phrases));
        }
        if (const QString caption = droppedCaption(candidate); !caption.isEmpty())
            m_droppedCaption = caption;
        if (candidate.isOrder()) {
            FrmWorking review(m_ctx, m_settings, m_database, *m_dropImport, candidate,
                              m_droppedCaption, this);
            review.prepareForDrop();
            m_ctx.interaction->runModal(review);
        }
    }
    showSalesChanges();
    m_commands->setEnabled(CommandKeys::SendDocumentToAll, m_salesList->rowCount() > 0);
}

OrderCandidate FrmMain::readDropped(const IncomingMail &mail)
{
    if (!m_dropImport)
        m_dropImport = std::make_unique<OrderImport>(m_database, m_ctx.phrases, nullptr);
    // The mail settings may have changed since the last drop.
    m_dropImport->setVerifier(MailSettings::load(m_settings).senderVerifier());
    ProgressWindow checking(m_ctx, this,
                            m_ctx.phrases.MessagePhrases[Messages::CheckingDroppedMail]);
    OrderCandidate candidate =
        checking.run([this, &mail](Progress &) { return m_dropImport->examine(mail); });
    return m_dropImport->findStored(std::move(candidate));
}

void FrmMain::closeEvent(QCloseEvent *event)
{
    // The other windows close first; they stay closed whatever the answer.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible() && !qobject_cast<QMenu *>(window))
            window->close();
    }
    // The place and size are kept only when the window really closes.
    if (QuestionBox(m_ctx).ConfirmClose() == 0) {
        WindowGeometry::saveMainWindow(this, m_settings);
        event->accept();
    } else {
        event->ignore();
    }
}
