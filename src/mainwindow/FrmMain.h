#pragma once

#include "CommandServices.h"
#include "GridSale.h"

#include <QMainWindow>

#include <memory>
#include <optional>

struct AppContext;
class OrderImport;
struct DroppedMail;
struct IncomingMail;
struct OrderCandidate;
struct NotificationSender;
class CommandDispatcher;
class CommandItem;
class CommandRegistry;
class MonthRibbon;
class QFrame;
class QLabel;
class QTextBrowser;
class QTreeView;
class RowActions;
class SalesChangeFollower;
class SalesDatabase;
class SettingsStore;
class cBugList;

// The main window: the menus, the month ribbon `AAAA`, the strip `Tube`, the sales grid
// `Liste` (or in its place the notice `ListeVide`), the help pane `Web` and the status
// panel `SB`. Building it runs the load that needs no database: place and size, menus,
// fonts, colours, style, the ticks of the stored choices. loadSales() then fills the grid,
// presses the stored month and lists the years.
class FrmMain : public QMainWindow, public CommandServices
{
    Q_OBJECT
public:
    // applicationFolder: where "Langues" and "aide" lie. The database is not touched before
    // loadSales(), so that it may still be opening on another thread.
    FrmMain(AppContext &ctx, SettingsStore &settings, SalesDatabase &database,
            const QString &applicationFolder, QWidget *parent = nullptr);
    ~FrmMain() override;

    AppContext &context() const override { return m_ctx; }
    SettingsStore &settings() const override { return m_settings; }
    QString applicationFolder() const override { return m_applicationFolder; }
    CommandRegistry &commands() const override { return *m_commands; }
    CommandDispatcher &dispatcher() const { return *m_dispatcher; }
    cBugList &salesList() const override { return *m_salesList; }
    SalesDatabase &database() const override { return m_database; }
    QWidget &parentWindow() override { return *this; }

    // Fills the grid from the database, presses the stored month and lists the years.
    // InBackground (the start): the window answers while a thread reads the sales, and
    // salesLoaded() tells when the grid shows them.
    enum class Fill
    {
        Now,
        InBackground
    };
    void loadSales(Fill fill = Fill::Now);

    QFrame *ribbonPanel() const override { return m_ribbonPanel; }
    MonthRibbon *monthRibbon() const override { return m_monthRibbon; }
    QFrame *tube() const { return m_tube; }
    QTreeView *grid() const { return m_grid; }
    // Stands in the grid's place while the grid shows no sale.
    QLabel *gridNotice() const { return m_notice; }
    QTextBrowser *helpPane() const { return m_help; }
    QFrame *statusPanel() const override { return m_statusPanel; }

    QString statusText() const;
    void setStatusText(const QString &text) override;
    void showHelp(bool shown) override;
    // The ribbon panel's height, in twips.
    void setRibbonHeight(int twips) override;

    // Empties and refills the grid from the database with the chosen month, year and channel,
    // and the year list with it (a sale of a new year may have come in); a failed read is
    // shown. The month, channel and sort choices call it; the base's committed changes come
    // through salesChanges().
    void RefreshSalesGrid() override;
    // A new month from the ribbon (0..11, 12 for every month), channel (0 other sales, 1
    // the shop's, 2 all) or sort key ("TRI:1".."TRI:7"): kept, stored for the next start,
    // and the grid refilled with it.
    void chooseMonth(int month);
    void chooseChannel(int channel) override;
    void chooseSort(const QString &sortKey) override;
    // A year chosen in the ribbon's list: kept and stored; the next fill of a month uses it.
    void chooseYear(int position, const QString &year);
    // The grid follows the base's committed changes: those of one turn of the event loop
    // refill it once. showSalesChanges() refills it now when changes wait (a command that
    // reads the grid after its change); a Hold on salesChanges() gathers a burst (an inbox
    // import) into one refill at its end.
    void showSalesChanges() override;
    SalesChangeFollower &salesChanges() override;
    // The year list from the years of the stored sales, on the chosen year.
    void fillYearList();
    // This year, as the interaction seam tells it (tests fix the date).
    int currentYear() const;
    // The year a month's filter uses, and the list on it.
    QString year() const override { return m_filter.year; }
    void showYear(const QString &year) override;

    // The grid's events: what the selected row allows, and the actions menu on a right click.
    // What the row allows is worked out again after every refill too.
    void onGridSelectionChanged();
    void onGridMouseReleased(Qt::MouseButton button, const QPoint &screenPoint);
    // A click on the window's own background.
    void onBackgroundMouseReleased(Qt::MouseButton button, const QPoint &screenPoint);

    // An e-mail dropped on the window: a shop notification opens its review.
    void importDroppedMail(const DroppedMail &mail);

protected:
    void closeEvent(QCloseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

signals:
    void salesLoaded();

private:
    // What the grid's first fill decides: the commands that need sales, the order, the
    // row's actions, a failed read told.
    void salesFilled(bool filled);
    void buildWidgets();
    void applyStoredChoices();
    void updateRowActions();
    void showDatabaseFailure();
    // What the grid is filled with: the chosen filter, its year left out for every month.
    SalesFilter gridFilter() const;
    // The import's reading of a dropped mail, off the window thread (a key may come from a
    // slow DNS server), its stored sale looked for here.
    OrderCandidate readDropped(const IncomingMail &mail);

    AppContext &m_ctx;
    SettingsStore &m_settings;
    QString m_applicationFolder;
    SalesDatabase &m_database;
    CommandRegistry *m_commands = nullptr;
    std::unique_ptr<CommandDispatcher> m_dispatcher;
    cBugList *m_salesList = nullptr;
    std::unique_ptr<RowActions> m_rowActions;
    std::unique_ptr<SalesChangeFollower> m_salesChanges;

    QFrame *m_ribbonPanel = nullptr;
    MonthRibbon *m_monthRibbon = nullptr;
    QFrame *m_tube = nullptr;
    QTreeView *m_grid = nullptr;
    QLabel *m_notice = nullptr;
    QTextBrowser *m_help = nullptr;
    QFrame *m_statusPanel = nullptr;
    QLabel *m_statusLabel = nullptr;
    // The month, year and channel chosen: read from the settings once at the start, then
    // kept here and stored at each change for the next start.
    SalesFilter m_filter;
    // The filter of the grid's last refill.
    std::optional<SalesFilter> m_gridFilled;
    // The drops' import: the last notification's currency stands for a price that names
    // none. The review's title of the last drop: a drop without a caption keeps it.
    std::unique_ptr<OrderImport> m_dropImport;
    QString m_droppedCaption;
};
