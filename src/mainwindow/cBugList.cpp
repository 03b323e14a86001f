#include "cBugList.h"

#include "AppContext.h"
#include "DatabaseGridSource.h"
#include "GroupRowDelegate.h"
#include "PlainText.h"
#include "SalesDatabase.h"
#include "SalesGridModel.h"
#include "SettingsStore.h"
#include "Units.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {
// Red 225, green 237, blue 226: the colour of a sale whose product has none.
const QColor DefaultRowColour(225, 237, 226);
const QString LineColourSection = u"LineBackcolor"_s;
constexpr int WidthColumns = 8; // "Liste"/"W1".."W8"
} // namespace

cBugList::cBugList(AppContext &ctx, SettingsStore &settings, SalesDatabase &database,
                   QObject *parent)
    : QObject(parent), m_ctx(ctx), m_settings(settings), m_database(database),
      m_model(new SalesGridModel(this))
{
    // The product's colour, unless the seller gave the product another one.
    m_model->setRowColour([this](const QString &productKey, std::optional<qint64> productColour) {
        const QColor productRowColour =
            productColour ? StoredColour::toQColor(*productColour) : DefaultRowColour;
        const QString stored =
            m_settings.value(LineColourSection, productKey.trimmed().toLower()).trimmed();
        bool ok = false;
        const qint64 value = stored.toLongLong(&ok);
        return ok && value >= 0 ? StoredColour::toQColor(value) : productRowColour;
    });
}

cBugList::~cBugList()
{
    if (m_reader.joinable())
        m_reader.join();
}

void cBugList::Initialise(QTreeView *grd, const QString &TypeTri, int Indicateur)
{
    m_grid = grd;
    m_sortKey = TypeTri;
    grd->setModel(m_model);
    grd->setItemDelegate(new GroupRowDelegate(grd));
    grd->setUniformRowHeights(true); // what keeps a million rows fast
    grd->setSelectionBehavior(QAbstractItemView::SelectRows);
    grd->setSelectionMode(QAbstractItemView::SingleSelection);
    grd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd->setAllColumnsShowFocus(true);
    grd->setSortingEnabled(false);
    grd->setExpandsOnDoubleClick(false);
    grd->setTextElideMode(Qt::ElideRight);
    grd->setWordWrap(false);
    QPalette palette = grd->palette();
    palette.setColor(QPalette::Base, Qt::white);
    grd->setPalette(palette);
    grd->header()->setStretchLastSection(true); // column 9 takes the grid's remaining width
    grd->header()->setSectionsMovable(false);

    if (Indicateur == 0) {
        m_firstNameHeader = TypeTri == u"TRI:3"_s;
        refreshHeaders();
        grd->setColumnHidden(SalesGridModel::StoredDate, true);
        grd->setColumnHidden(SalesGridModel::SaleNumber, true);
    }
    connect(grd->header(), &QHeaderView::sectionResized, this, &cBugList::storeColumnWidth,
            Qt::UniqueConnection);
}

void cBugList::refreshHeaders()
{
    const PhraseTable &phrases = m_ctx.phrases;
    const QString net = phrases.LabelPhrases[Labels::NetAmount];
    m_model->setHeaders({phrases.LabelPhrases[Labels::Reference],
                         phrases.LabelPhrases[Labels::ProductType],
                         phrases.LabelPhrases[Labels::SaleDate],
                         phrases.LabelPhrases[m_firstNameHeader ? Labels::CustomerFirstLast
                                                                : Labels::CustomerLastFirst],
                         phrases.LabelPhrases[Labels::Email], phrases.LabelPhrases[Labels::Product],
                         phrases.LabelPhrases[Labels::Address],
                         phrases.LabelPhrases[Labels::GrossAmount], net, net, net});
    // A column without a stored width is as wide as its new header at least.
    applyColumnWidths();
}

void cBugList::setNotice(QLabel *notice)
{
    m_notice = notice;
}

void cBugList::refreshNoticeText()
{
    if (m_notice) {
        PlainText::setText(m_notice,
                           SalesGridNotice::text(m_ctx.phrases, m_noticeReason, m_lastFilter,
                                                 m_lastStatus.message.text(m_ctx.phrases)));
    }
}

int cBugList::groupColumnOf(const QString &sortKey)
{
    static const QHash<QString, int> columns = {{u"TRI:1"_s, 1}, {u"TRI:2"_s, 3}, {u"TRI:3"_s, 4},
                                                {u"TRI:4"_s, 4}, {u"TRI:5"_s, 5}, {u"TRI:6"_s, 6},
                                                {u"TRI:7"_s, 9}};
    return columns.value(sortKey, 0);
}

int cBugList::testColumn() const
{
    return sortKey() == u"TRI:1"_s ? 3 : 1;
}

bool cBugList::FillSalesGrid(const SalesFilter &filter)
{
    ++m_fillNumber; // a background read still under way is now stale
    m_lastFilter = filter;
    return fillWith([this](const std::function<void(GridSale &&)> &sink) {
        return m_database.sales().readGridKeys(m_lastFilter, sink);
    });
}

void cBugList::FillSalesGridInBackground(const SalesFilter &filter, int sortColumn,
                                         std::function<void(bool found)> filled)
{
    if (m_reader.joinable())
        m_reader.join();
    const quint64 fill = ++m_fillNumber;
    m_lastFilter = filter;
    const QString key = sortKey();
    // The thread fills, groups and sorts a model of its own that no view shows and that
    // nothing else touches until it is handed back; the grid's model takes its rows in one
    // step. The window's database object stays the window thread's: the thread opens the
    // same file through a connection of its own, from the base's reader factory. The model
    // reads only the sales' keys; its source reads the rest when rows are shown, through
    // another connection of the same factory.
    auto prepared = std::make_unique<SalesGridModel>();
    m_reader = std::thread([this, fill, filled = std::move(filled), prepared = std::move(prepared),
                            filter = m_lastFilter, firstNameFirst = key == u"TRI:3"_s,
                            innerColumn = groupColumnOf(key) - 1, sortColumn,
                            openReader = m_database.readers()]() mutable {
        DbStatus status;
        {
            const std::unique_ptr<SalesDatabase> database = openReader();
            prepared->beginFill(firstNameFirst,
                                std::make_unique<DatabaseGridSource>(openReader, filter));
            status = database->sales().readGridKeys(
                filter, [&prepared](GridSale &&sale) { prepared->append(std::move(sale)); });
            prepared->endFill();
        }
        if (!status) {
            prepared->clear(); // never a part of the sales
        } else if (prepared->saleCount() > 0) {
            prepared->setGroupColumns(SalesGridModel::Type, innerColumn);
            if (sortColumn > 0)
                prepared->sortByColumn(sortColumn - 1);
        }
        // The model now belongs to the posted call: it is freed on the window thread.
        QMetaObject::invokeMethod(
            this,
            [this, fill, filled = std::move(filled),
             rows = std::shared_ptr<SalesGridModel>(std::move(prepared)), status] {
                if (fill != m_fillNumber) { // a later fill's rows stay
                    filled(m_model->saleCount() > 0);
                    return;
                }
                if (m_grid)
                    m_grid->setUpdatesEnabled(false);
                m_model->takeSales(*rows);
                m_lastStatus = status;
                filled(showFill());
            },
            Qt::QueuedConnection);
    });
}

bool cBugList::fillWith(
    const std::function<DbStatus(const std::function<void(GridSale &&)> &)> &read)
{
    if (m_grid)
        m_grid->setUpdatesEnabled(false);
    // The sales' keys only: their texts are read when shown, through a connection of the
    // grid's own.
    m_model->beginFill(sortKey() == u"TRI:3"_s,
                       std::make_unique<DatabaseGridSource>(m_database.readers(), m_lastFilter));
    m_lastStatus = read([this](GridSale &&sale) { m_model->append(std::move(sale)); });
    m_model->endFill();
    if (!m_lastStatus)
        m_model->clear(); // never a part of the sales
    if (m_model->saleCount() > 0)
        m_model->setGroupColumns(SalesGridModel::Type, groupColumnOf(sortKey()) - 1);
    return showFill();
}

bool cBugList::showFill()
{
    const bool found = m_model->saleCount() > 0;
    if (found)
        expandAllGroups();
    showGridOrNotice(found);
    applyColumnWidths();
    return found;
}

void cBugList::showGridOrNotice(bool found)
{
    using Reason = SalesGridNotice::Reason;
    if (found) {
        m_noticeReason = Reason::None;
    } else if (!m_lastStatus) {
        m_noticeReason = Reason::ReadFailed;
    } else if (m_lastFilter.month == 12 && m_lastFilter.channel == 2) {
        m_noticeReason = Reason::NoSaleYet; // nothing filtered: there is no sale at all
    } else {
        const DbResult<qint64> next = m_database.sales().nextSaleNumber();
        m_noticeReason = next && next.value == 1 ? Reason::NoSaleYet : Reason::NoSaleSelected;
    }
    refreshNoticeText();
    if (m_notice)
        m_notice->setVisible(!found);
    if (m_grid) {
        // Updates go back on before the grid leaves: a widget hidden while its updates are
        // off leaves its last picture on the screen until something else paints there.
        m_grid->setUpdatesEnabled(true);
        m_grid->setVisible(found);
    }
}

bool cBugList::RefreshSalesGrid(const SalesFilter &filter)
{
    m_model->clear();
    setDeGroups();
    return FillSalesGrid(filter); // groups and expands again
}

void cBugList::setGroups()
{
    m_model->setGroupColumns(SalesGridModel::Type, groupColumnOf(sortKey()) - 1);
    expandAllGroups();
}

void cBugList::setDeGroups()
{
    m_model->setGroupColumns(-1, -1);
}

void cBugList::expandAllGroups()
{
    if (!m_grid)
        return;
    m_grid->expandAll();
    // A group row is one caption across the row.
    const QModelIndex root;
    for (int outer = 0; outer < m_model->rowCount(root); ++outer) {
        m_grid->setFirstColumnSpanned(outer, root, true);
        const QModelIndex group = m_model->index(outer, 0, root);
        if (m_model->innerGroupColumn() < 0)
            continue;
        for (int inner = 0; inner < m_model->rowCount(group); ++inner)
            m_grid->setFirstColumnSpanned(inner, group, true);
    }
}

void cBugList::SortByColumn(int lCol)
{
    m_model->sortByColumn(lCol - 1);
}

int cBugList::sortColumn() const
{
    return m_model->sortColumn() + 1;
}

DbStatus cBugList::SupprimerVente(qint64 number)
{
    return m_database.sales().SupprimerVente(number);
}

QString cBugList::File() const
{
    return m_database.filePath();
}

void cBugList::applyColumnWidths()
{
    if (!m_grid)
        return;
    m_applyingWidths = true;
    for (int column = 0; column < WidthColumns; ++column) {
        bool ok = false;
        const int stored =
            m_settings.value(u"Liste"_s, u"W%1"_s.arg(column + 1)).trimmed().toInt(&ok);
        const int width = ok && stored > 0 && stored < 100000 ? stored : defaultWidth(column);
        m_grid->setColumnWidth(column, width + treeMargin(column));
    }
    m_applyingWidths = false;
}

int cBugList::defaultWidth(int column) const
{
    // At least the header's width at the grid's font: a larger font or a longer phrase
    // would cut it at the fixed default.
    return qMax(Settings::GridColumnWidthDefaults[column],
                m_grid->header()->sectionSizeHint(column));
}

void cBugList::storeColumnWidth(int logicalIndex, int, int newSize)
{
    // Column 9 follows the grid's width; only the user's own widths are kept.
    if (m_applyingWidths || logicalIndex < 0 || logicalIndex >= WidthColumns || newSize <= 0)
        return;
    m_settings.setValue(u"Liste"_s, u"W%1"_s.arg(logicalIndex + 1),
                        QString::number(qMax(1, newSize - treeMargin(logicalIndex))));
}

int cBugList::treeMargin(int column) const
{
    // The first column also holds the indentation of the two group levels; the stored width
    // is that of the text, as the other columns' are.
    return column == 0 && m_grid ? 2 * m_grid->indentation() : 0;
}

int cBugList::rowCount() const
{
    return m_model->displayRowCount();
}

bool cBugList::isSaleRow(int row) const
{
    const QModelIndex index = m_model->indexAtDisplayRow(row - 1);
    return index.isValid() && !index.data(SalesGridModel::IsGroupRole).toBool();
}

qint64 cBugList::saleNumber(int row) const
{
    return m_model->indexAtDisplayRow(row - 1).data(SalesGridModel::SaleNumberRole).toLongLong();
}

QString cBugList::cellText(int row, int col) const
{
    return m_model->cellText(m_model->indexAtDisplayRow(row - 1, col - 1));
}

QString cBugList::statusText(int row, const QString &sortCaption) const
{
    if (isSaleRow(row)) {
        return u' ' + cellText(row, 2) + u" : "_s + cellText(row, 6) + u" ==> "_s +
               cellText(row, 3) + u" - "_s + cellText(row, 4);
    }
    return u' ' + m_ctx.phrases.LabelPhrases[Labels::Sort].trimmed() + u' ' + sortCaption.trimmed();
}

int cBugList::selectedRow() const
{
    if (!m_grid || !m_grid->selectionModel())
        return 0;
    return m_model->displayRowOf(m_grid->selectionModel()->currentIndex()) + 1;
}

void cBugList::setSelectedRow(int row)
{
    if (!m_grid)
        return;
    if (row == 0) { // none
        m_grid->selectionModel()->clear();
        return;
    }
    const QModelIndex index = m_model->indexAtDisplayRow(row - 1);
    if (!index.isValid())
        return;
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
}

bool cBugList::selectSale(qint64 number)
{
    for (int row = 1; row <= rowCount(); ++row) {
        if (isSaleRow(row) && saleNumber(row) == number) {
            setSelectedRow(row);
            return true;
        }
    }
    return false;
}

void cBugList::setSelectionColour(const QColor &colour)
{
    if (!m_grid)
        return;
    // The grid keeps its colour when the search window has the focus.
    QPalette palette = m_grid->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Highlight, colour);
    m_grid->setPalette(palette);
}

void cBugList::resetSelectionColour()
{
    if (!m_grid)
        return;
    QPalette palette = m_grid->palette();
    const QPalette system = QApplication::palette(m_grid);
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Highlight, system.color(group, QPalette::Highlight));
    m_grid->setPalette(palette);
}
