#pragma once

#include "GridSale.h"
#include "SalesGridSource.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QHash>
#include <QStringList>
#include <QVarLengthArray>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The sales grid's rows: sales, gathered under group rows by the product type and, when a
// second grouped column is set, by that column's text. Group rows are parent rows.
//
// Built for a few million sales: a sale is a fixed 24-byte record plus, unless the model
// reads them on demand, its own texts in a shared text arena (20 bytes more to find them); type,
// product and currency texts are kept once each; display texts (the slashed date, "amount
// currency", "name, first name") are made in data(). The group tree is a vector of nodes addressed
// by index.
//
// Filled with a source (see beginFill), the model keeps only each sale's number, type,
// product and date: the other texts are read from the source when a row is shown, a page
// of rows in display order at a time, and the last pages read are kept. Ordering or
// grouping by a column whose texts are not kept reads that column of every sale once and
// keeps a rank per sale.
//
// Model columns count from 0 (grid column n is model column n - 1). The text of a cell is
// the same for the display and for the searches: a group row shows its value in the
// column it groups and is blank elsewhere.
class SalesGridModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Column
    {
        Reference = 0, // "ID"
        Type,          // "Produits"
        Date,          // "Author": yyyy/mm/dd
        Customer,      // "Raised": "Nom, Prenom" or "Prenom, Nom"
        Email,         // "Updated"
        Product,       // "Logiciel"
        Address,       // "Adresse"
        GrossAmount,   // "MontantB"
        NetAmount,     // "MontantN"
        StoredDate,    // "DateCachee", hidden: yyyymmdd
        SaleNumber,    // "CleCachee", hidden: NumVente
        ColumnCount
    };
    static const QStringList ColumnKeys;

    // An amount as typed or imported: "49,90", "359.14", "1 234,50", "1,234.50", "-3". The
    // last of "," and "." is the decimal separator unless it is repeated ("1.234.567");
    // blanks and the other separator group thousands. None for a text that is no number.
    static std::optional<double> amountValue(QStringView text);

    enum Role
    {
        IsGroupRole = Qt::UserRole + 1, // bool
        GroupLevelRole,                 // 1 outer group, 2 inner group, 0 for a sale
        SaleNumberRole,                 // qint64; 0 for a group row
        GroupCaptionRole,               // a group row's "header : value (sales)"; none for a sale
    };

    // The row colour of a product, asked once per distinct product of a fill.
    using RowColour =
        std::function<QColor(const QString &productKey, std::optional<qint64> productColour)>;

    explicit SalesGridModel(QObject *parent = nullptr);
    ~SalesGridModel() override;

    void setHeaders(const QStringList &headers);
    bool firstNameFirst() const { return m_firstNameFirst; }
    void setRowColour(RowColour rowColour) { m_rowColour = std::move(rowColour); }

    // Replaces every sale: beginFill, append each sale in order, endFill. The groups and the
    // sort are dropped; set them again with setGroupColumns. The customer column shows
    // "Prenom, Nom" when firstNameFirst, "Nom, Prenom" otherwise.
    void beginFill(bool firstNameFirst = false);
    // As beginFill, for sales appended with their keys only (SaleStore::readGridKeys): their
    // other texts come from `source`, which the model keeps until the next fill.
    void beginFill(bool firstNameFirst, std::unique_ptr<SalesGridSource> source);
    bool readsOnDemand() const { return m_source != nullptr; }
    void append(GridSale &&sale);
    void endFill();
    void clear();
    // Takes every sale of `prepared`, with its groups and sort, in one reset; `prepared` is
    // left empty. A model filled away from the window thread (no view, no row colour) is
    // handed over so: the row colours are asked here, on this model's thread.
    void takeSales(SalesGridModel &prepared);
    // A copy of the rows, groups and order as they stand, for a walk of every row away from
    // this model's thread (the sales list's print). The copy of a model filled with a source
    // reads from a source of its own: call readEveryText on the walking thread first.
    std::unique_ptr<SalesGridModel> copyForReading() const;
    // With a source, reads the texts of every sale in one pass over the base, rather than a
    // page of display rows at a time, and keeps them from then on as a model filled without
    // a source does. A sale gone since the fill keeps blank texts, as its page does. Called
    // before the model is shown; nothing is announced.
    DbStatus readEveryText();

    // Groups by outer (then inner) model column; -1 for none. Groups are ordered by their
    // text; the sales keep their order inside each group.
    void setGroupColumns(int outer, int inner = -1);
    int outerGroupColumn() const { return m_groupColumns[0]; }
    int innerGroupColumn() const { return m_groupColumns[1]; }
    // Sorts the sales inside each group by one column, ascending, stable: the sale number
    // and the two amounts compare as numbers (amountValue; an amount that is none comes
    // after the others, equal values by their text), every other column as text without
    // regard to case. Groups of an amount column follow the same order. Sorting again by
    // the same column changes nothing and tells the views nothing.
    void sortByColumn(int column);
    int sortColumn() const { return m_sortColumn; }

    qint64 saleCount() const { return qint64(m_rows.size()); }
    // Every row, group rows included, in display order (depth first).
    int displayRowCount() const { return int(m_rows.size() + m_groups.size()); }
    // Display rows count from 0 here; an invalid index for a row out of range.
    QModelIndex indexAtDisplayRow(int displayRow, int column = 0) const;
    int displayRowOf(const QModelIndex &index) const;
    // The text of a cell as the grid shows it.
    QString cellText(const QModelIndex &index) const;

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // One sale: its own texts lie one after the other in the arena from `text`.
    enum OwnText
    {
        RefText,
        DateText,
        LastNameText,
        FirstNameText,
        EmailText,
        AddressText,
        GrossText,
        NetText,
        OwnTextCount
    };
    struct Row
    {
        qint64 number;
        quint32 type;     // into m_types
        quint32 product;  // into m_products
        quint32 currency; // into m_currencies; none with a source
        quint32 date;     // with a source, into m_dates
    };
    // Where a sale's own texts lie in the arena (without a source).
    struct OwnTexts
    {
        quint32 text;
        quint16 length[OwnTextCount];
    };
    // A sale's texts that a model filled with a source reads when they are shown.
    struct PageSale
    {
        QString own[OwnTextCount];
        QString currency;
    };
    // Each distinct text once, for the ranks of a column read from the source.
    class DistinctTexts;
    struct PageCache;
    struct ProductEntry
    {
        QString key;
        QString name;
        std::optional<qint64> colour;
        QColor rowColour;
    };
    // A group row. Groups lie in display order (an outer group, then its inner groups).
    struct Group
    {
        int parent;     // -1 for an outer group
        int position;   // row under its parent
        int firstChild; // first inner group, or -1 for a group that holds sales
        int childCount; // inner groups, or sales for a group that holds sales
        int firstSale;  // first of its sales in m_order
        int displayRow;
        int saleCount; // its sales, those of its inner groups included
    };
    // What an index points at: a group or a sale.
    struct Node
    {
        int group = -1;   // >= 0 for a group row
        quint32 sale = 0; // the sale otherwise
        int position = 0; // a sale's place in m_order; a group's first sale's
    };
    using TextBuffer = QVarLengthArray<QChar, 256>;
    class TextArena;
    class Interner;

    // Stores a sale's own texts in the arena, each cut to the longest text kept.
    OwnTexts keepOwnTexts(const QStringView (&own)[OwnTextCount]);
    Node nodeOf(const QModelIndex &index) const;
    int groupColumnOf(int group) const;
    QStringView ownText(quint32 sale, OwnText which) const;
    // The cell text of a sale, in `buffer` when it has to be put together. `position`, the
    // sale's place in m_order when known, lets a model with a source read the sale's page.
    QStringView saleText(quint32 sale, int column, TextBuffer &buffer,
                         qsizetype position = -1) const;
    // The text of a column, made from a sale's own texts and its currency.
    QStringView columnText(const Row &row, int column, TextBuffer &buffer, const QStringView *own,
                           QStringView currency) const;
    // Columns whose texts a model with a source does not keep.
    static bool isPageColumn(int column);
    // The texts of a sale read from the source, each cut to the longest text kept.
    static PageSale pageSaleOf(const GridSale &read);
    // A sale's texts read from the source (its page read first when it is not kept).
    const PageSale &pageSale(quint32 sale, qsizetype position) const;
    // The sale with that number; none when the model does not hold it.
    std::optional<quint32> saleOfNumber(qint64 number) const;
    // Columns ordered by a rank per sale: type and product, and with a source the dates and
    // the page columns.
    bool isRankedColumn(int column) const;
    quint32 rankOf(quint32 sale, int column) const;
    // The rank of each sale in a ranked column's order (equal texts share a rank), made at
    // the first use; a page column's texts are read from the source then.
    const std::vector<quint32> &columnRanks(int column) const;
    int compareSales(quint32 a, quint32 b, int column) const;
    static bool isAmountColumn(int column) { return column == GrossAmount || column == NetAmount; }
    std::optional<double> amountOf(quint32 sale, int column) const;
    void sortByAmount(std::vector<quint32>::iterator first, std::vector<quint32>::iterator last,
                      int column) const;
    // A rank per type and per product in text order, for fast comparisons.
    void rankTypesAndProducts();
    void sortRange(std::vector<quint32>::iterator first, std::vector<quint32>::iterator last,
                   int column) const;
    void buildGroups();

    QStringList m_headers;
    bool m_firstNameFirst = false;
    RowColour m_rowColour;

    std::deque<Row> m_rows;          // in blocks: a million sales are never moved to grow
    std::deque<OwnTexts> m_ownTexts; // without a source
    std::vector<QString> m_dates;    // with a source
    std::unique_ptr<TextArena> m_arena;
    std::vector<QString> m_types;
    std::vector<QString> m_currencies;
    std::vector<ProductEntry> m_products;
    std::unique_ptr<Interner> m_interner;
    std::vector<quint32> m_typeRanks;
    std::vector<quint32> m_productRanks;

    int m_groupColumns[2] = {-1, -1};
    int m_sortColumn = -1;
    std::vector<quint32> m_order; // sales in display order
    std::vector<Group> m_groups;
    std::vector<int> m_outerGroups;

    std::unique_ptr<SalesGridSource> m_source;
    std::vector<quint32> m_byNumber; // with a source: the sales by number
    mutable std::array<std::vector<quint32>, ColumnCount> m_ranks;
    mutable std::unique_ptr<PageCache> m_pages;
};
