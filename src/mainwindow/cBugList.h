#pragma once

#include "DbStatus.h"
#include "GridSale.h"
#include "SalesGridNotice.h"
#include "SalesGridView.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTreeView>

#include <functional>
#include <thread>

struct AppContext;
class QColor;
class QLabel;
class SalesDatabase;
class SalesGridModel;
class SettingsStore;

// Fills the main window's sales grid: the sales of the month, year and channel it is given,
// grouped by product type and then by the column of the sort key, each row in its
// product's colour. Also the grid's row access for the window and the search: rows count
// from 1 to rowCount() in display order (depth first, group rows included) and columns
// from 1 to 11.
//
// Column widths are Qt's device-independent pixels: the stored defaults (100, 80, 500...)
// were pixel widths of the grid. A column without a stored width is at least as wide as
// its header; a stored width is kept as it is.
class cBugList : public QObject, public SalesGridView
{
    Q_OBJECT
public:
    cBugList(AppContext &ctx, SettingsStore &settings, SalesDatabase &database,
             QObject *parent = nullptr);
    ~cBugList() override;

    // Takes the grid, gives it the sales model and its look, and the sort key ("TRI:1".."TRI:7")
    // the fills group by; with Indicateur 0 also the column headers (column 4's after TypeTri)
    // and the hidden columns 10 and 11.
    void Initialise(QTreeView *grd, const QString &TypeTri, int Indicateur = 0);
    // The sort key of the next fills; the column headers stay as Initialise set them.
    void setSortKey(const QString &sortKey) { m_sortKey = sortKey; }
    QString sortKey() const { return m_sortKey; }
    // The column headers, and with them the group rows' captions, from the phrase table:
    // at the start and after a language switch. Column 4's follows the sort key given to
    // Initialise.
    void refreshHeaders();
    // The label that stands in the grid's place while the grid is hidden: every fill
    // shows one of the two and gives the label its sentence (SalesGridNotice).
    void setNotice(QLabel *notice);
    // Writes the notice's sentence again from the phrase table, after a language switch.
    void refreshNoticeText();

    // Reads the sales that pass the filter into the grid and groups them. Returns whether
    // rows were found; the grid is hidden when none were (or the read failed: lastStatus()
    // then says why) and the notice says why it is.
    bool FillSalesGrid(const SalesFilter &filter);
    // As FillSalesGrid, with the sales read, grouped and sorted by the grid column sortColumn
    // (1..11; 0: left in date order) on a thread through a connection of its own, so that
    // the window answers meanwhile; filled(found) runs on this object's thread once the grid
    // shows them. A fill begun in between replaces this one: its rows are dropped and filled
    // tells what the grid shows.
    void FillSalesGridInBackground(const SalesFilter &filter, int sortColumn,
                                   std::function<void(bool found)> filled);
    // Empties the grid and fills it again.
    bool RefreshSalesGrid(const SalesFilter &filter);
    // Groups by the product type, then by the column of the sort key; expands all.
    void setGroups();
    void setDeGroups();
    void expandAllGroups();
    // Sorts the sales inside their groups by one column (1..11), ascending.
    void SortByColumn(int lCol);
    // The column of the last sort (1..11); 0 when the sales are in the order read.
    int sortColumn() const;
    // Deletes one sale from the database; the caller refreshes the grid.
    DbStatus SupprimerVente(qint64 number);
    // The database file.
    QString File() const;
    DbStatus lastStatus() const { return m_lastStatus; }
    // Why the last fill showed no sale (None when it showed some), and what it read.
    SalesGridNotice::Reason noticeReason() const { return m_noticeReason; }
    SalesFilter lastFilter() const { return m_lastFilter; }

    // Grid column grouped by a sort key: "TRI:1" 1, "TRI:2" 3, "TRI:3"/"TRI:4" 4, "TRI:5" 5,
    // "TRI:6" 6, "TRI:7" 9; 0 for any other key.
    static int groupColumnOf(const QString &sortKey);
    // The first column a grouping does not take: 3 for "TRI:1", else 1. A sale row has text
    // there, a group row has none.
    int testColumn() const;

    QTreeView *grid() const { return m_grid; }
    SalesGridModel *model() const { return m_model; }
    int rowCount() const override;
    bool isSaleRow(int row) const override;
    // NumVente of a sale row (column 11); 0 for a group row or a row out of range.
    qint64 saleNumber(int row) const override;
    QString cellText(int row, int col) const override;
    // The status bar's text for a selected row: the sale's type, product, date and customer,
    // or for a group row the current sort's caption after label 80.
    QString statusText(int row, const QString &sortCaption) const;
    // 0 when no row is selected.
    int selectedRow() const override;
    // Selects a row; 0 selects none.
    void setSelectedRow(int row);
    // Selects the row of that sale; false when the grid does not show it.
    bool selectSale(qint64 number);
    // Highlight colour of the selected row; reset gives the system's colour back.
    void setSelectionColour(const QColor &colour);
    void resetSelectionColour();

private:
    // Fills the model with the sales' keys from read(sink) (their texts are read when shown),
    // then groups and shows the rows or the notice.
    bool fillWith(const std::function<DbStatus(const std::function<void(GridSale &&)> &)> &read);
    // Expands the groups and shows the rows or the notice; whether there are rows.
    bool showFill();
    void showGridOrNotice(bool found);
    void applyColumnWidths();
    // The width of a column without a stored one, group indentation left out.
    int defaultWidth(int column) const;
    int treeMargin(int column) const;
    void storeColumnWidth(int logicalIndex, int oldSize, int newSize);

    AppContext &m_ctx;
    SettingsStore &m_settings;
    SalesDatabase &m_database;
    QPointer<QTreeView> m_grid;
    QPointer<QLabel> m_notice;
    SalesGridModel *m_model = nullptr;
    DbStatus m_lastStatus;
    QString m_sortKey;
    SalesFilter m_lastFilter;
    SalesGridNotice::Reason m_noticeReason = SalesGridNotice::Reason::None;
    bool m_applyingWidths = false;
    bool m_firstNameHeader = false; // column 4's header is label 52, not 115
    // Counts the fills begun: a background read whose number is no longer the last is stale.
    quint64 m_fillNumber = 0;
    std::thread m_reader;
};
