/*
 * Presents the sales as a tree model with up to two levels of group rows. It is filled between
 * beginFill and endFill, one append per sale. Without a source, each sale's eight texts are copied
 * into a chunked arena. With a source, only the number, date, type and product are kept, and the
 * other texts are read on demand a page at a time, or once per column to rank sales for sorting.
 * buildGroups turns m_order into the display order and m_groups into the flat list of group rows,
 * and internalId carries a parent group's id plus one, with 0 for the top level.
 */
#include "SalesGridModel.h"

#include "SaleStore.h"

#include <QBrush>
#include <QFont>

#include <algorithm>
#include <deque>
#include <numeric>

using namespace Qt::StringLiterals;

// These are the headers shown until setHeaders replaces them. m_headers is indexed by column
// number, so this list's order is the columns' order.
const QStringList SalesGridModel::ColumnKeys = {
    u"ID"_s,      u"Produits"_s, u"Author"_s,   u"Raised"_s,     u"Updated"_s,  u"Logiciel"_s,
    u"Adresse"_s, u"MontantB"_s, u"MontantN"_s, u"DateCachee"_s, u"CleCachee"_s};

// The sales' own texts, back to back in chunks of 1 Mi characters. A chunk never moves, so
// filling never copies what is already there; one sale's texts never straddle two chunks.
class SalesGridModel::TextArena
{
public:
    // An offset packs the chunk index above bit 20 and the position inside the chunk below it:
    // chunk 2, position 5 gives (2 << 20) | 5 = 2097157.
    static constexpr int ChunkBits = 20;
    static constexpr quint32 ChunkSize = 1u << ChunkBits;

    // Room for `length` characters (at most ChunkSize); `offset` addresses it later.
    QChar *allocate(quint32 length, quint32 *offset)
    {
        // A request that does not fit in what is left of the current chunk starts a new chunk and
        // leaves that tail unused. This is what keeps each allocation inside one chunk, so at()
        // plus a length addresses it without crossing a boundary.
        if (m_chunks.empty() || m_used + length > ChunkSize) {
            m_chunks.emplace_back(new QChar[ChunkSize]);
            m_used = 0;
        }
        *offset = (quint32(m_chunks.size() - 1) << ChunkBits) | m_used;
        QChar *room = m_chunks.back().get() + m_used;
        m_used += length;
        return room;
    }
    const QChar *at(quint32 offset) const
    {
        // The high bits pick the chunk and the low 20 bits give the position in it, which reverses
        // the packing done in allocate.
        return m_chunks[offset >> ChunkBits].get() + (offset & (ChunkSize - 1));
    }

private:
    std::vector<std::unique_ptr<QChar[]>> m_chunks;
    quint32 m_used = 0;
};

// Each distinct type, product and currency text is kept once.
class SalesGridModel::Interner
{
public:
    // Two products count as the same only when their key, name and colour all match. A missing
    // colour hashes like -1, but it still compares unequal to a colour of -1.
    struct ProductId
    {
        QString key;
        QString name;
        std::optional<qint64> colour;
        friend bool operator==(const ProductId &, const ProductId &) = default;
        friend size_t qHash(const ProductId &id, size_t seed = 0)
        {
            return qHashMulti(seed, id.key, id.name, id.colour.value_or(-1));
        }
    };

    // Returns the id of value, adding it to texts the first time it is seen. Ids are positions in
    // texts, so texts[id] gives the text back.
    static quint32 text(QHash<QString, quint32> &known, std::vector<QString> &texts,
                        QString &&value)
    {
        const auto found = known.constFind(value);
        if (found != known.cend())
            return *found;
        const quint32 id = quint32(texts.size());
        known.insert(value, id);
        texts.push_back(std::move(value));
        return id;
    }

    // Each map takes a text to its id, and that id is a position in m_types, m_currencies, m_dates
    // or m_products.
    QHash<QString, quint32> types;
    QHash<QString, quint32> currencies;
    QHash<QString, quint32> dates;
    QHash<ProductId, quint32> products;
};

// Each distinct text once, in an arena, found again through an open hash table.
class SalesGridModel::DistinctTexts
{
public:
    quint32 add(QStringView value)
    {
        // The table is kept at least twice as large as the entries plus one, so at least half its
        // slots are free and the probe loop always reaches a free slot.
        if (m_table.size() < 2 * (m_entries.size() + 1))
            grow();
        // The table size starts at 1024 and only ever doubles, so it stays a power of two and
        // masking the hash takes the place of a modulo.
        const size_t mask = m_table.size() - 1;
        size_t slot = qHash(value) & mask;
        // A slot holds id + 1, so 0 marks a free one. Linear probing goes on until it finds the
        // same text, which returns its existing id, or a free slot, where the new text goes.
        while (const quint32 known = m_table[slot]) {
            if (text(known - 1) == value)
                return known - 1;
            slot = (slot + 1) & mask;
        }
        const quint32 id = quint32(m_entries.size());
        Entry entry{0, quint32(value.size())};
        QChar *room = m_arena.allocate(entry.length, &entry.offset);
        std::copy_n(value.data(), value.size(), room);
        m_entries.push_back(entry);
        m_table[slot] = id + 1;
        return id;
    }
    QStringView text(quint32 id) const
    {
        const Entry &entry = m_entries[id];
        return QStringView(m_arena.at(entry.offset), entry.length);
    }
    quint32 size() const { return quint32(m_entries.size()); }

private:
    struct Entry
    {
        quint32 offset;
        quint32 length;
    };
    void grow()
    {
        // Rebuilds the table at twice the size, or at 1024 the first time, and puts every existing
        // entry back by its hash; the texts themselves stay in the arena.
        std::vector<quint32> table(std::max<size_t>(1024, m_table.size() * 2));
        const size_t mask = table.size() - 1;
        for (quint32 id = 0; id < m_entries.size(); ++id) {
            size_t slot = qHash(text(id)) & mask;
            while (table[slot])
                slot = (slot + 1) & mask;
            table[slot] = id + 1;
        }
        m_table = std::move(table);
    }

    TextArena m_arena;
    std::vector<Entry> m_entries;
    std::vector<quint32> m_table; // id + 1; 0 for a free slot
};

// The texts of the sales of the last pages read from the source, oldest page first.
struct SalesGridModel::PageCache
{
    // At most 64 pages of at most 128 sales are kept, so no more than 8192 sales' texts are held
    // from page reads at any time.
    static constexpr qsizetype PageSize = 128;
    static constexpr size_t MaxPages = 64;
    // sales maps a sale's row index to its texts. pages lists the row indexes that each read
    // brought in, oldest first, so that eviction knows which entries go with which page.
    QHash<quint32, PageSale> sales;
    std::deque<std::vector<quint32>> pages;
};

namespace {
// Own text lengths are kept as quint16, so each own text is cut at 65535 characters.
constexpr int MaxOwnTextLength = 0xFFFF;

int compareTexts(QStringView a, QStringView b)
{
    // Case-insensitive order comes first and case-sensitive order breaks ties, so only identical
    // texts compare equal. "Abc" and "abc" sort next to each other but stay distinct.
    if (const int order = a.compare(b, Qt::CaseInsensitive))
        return order;
    return a.compare(b, Qt::CaseSensitive);
}

// Ranks of texts in text order; equal texts share a rank.
std::vector<quint32> ranksOf(const std::vector<QStringView> &texts)
{
    // Sorts the indexes by text, then gives equal neighbours the same rank. {"b", "A", "a"} sorts
    // as "A", "a", "b", because case breaks the tie, so the ranks come out as {2, 0, 1}.
    std::vector<quint32> byText(texts.size());
    std::iota(byText.begin(), byText.end(), 0u);
    std::sort(byText.begin(), byText.end(),
              [&](quint32 a, quint32 b) { return compareTexts(texts[a], texts[b]) < 0; });
    std::vector<quint32> ranks(texts.size());
    quint32 rank = 0;
    for (size_t i = 0; i < byText.size(); ++i) {
        if (i > 0 && compareTexts(texts[byText[i - 1]], texts[byText[i]]) != 0)
            ++rank;
        ranks[byText[i]] = rank;
    }
    return ranks;
}
} // namespace

// The arena and the interner exist from the start, so append works even without a fill.
SalesGridModel::SalesGridModel(QObject *parent)
    : QAbstractItemModel(parent), m_arena(std::make_unique<TextArena>()),
      m_interner(std::make_unique<Interner>())
{
    m_headers = ColumnKeys;
}

SalesGridModel::~SalesGridModel() = default;

void SalesGridModel::setHeaders(const QStringList &headers)
{
    // Extra headers are ignored, and columns the list does not reach keep their current header.
    for (int i = 0; i < ColumnCount && i < headers.size(); ++i)
        m_headers[i] = headers[i];
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // A group row's caption starts with its column's header.
    for (const Group &group : m_groups) {
        const QModelIndex row =
            group.parent < 0
                ? index(group.position, 0)
                : index(group.position, 0, index(m_groups[size_t(group.parent)].position, 0));
        emit dataChanged(row, row.siblingAtColumn(ColumnCount - 1), {GroupCaptionRole});
    }
}

void SalesGridModel::beginFill(bool firstNameFirst, std::unique_ptr<SalesGridSource> source)
{
    beginFill(firstNameFirst);
    // The source is set only after the reset inside beginFill(bool), which clears m_source; set
    // before it, the source would be lost.
    m_source = std::move(source);
}

// Starts a model reset that endFill finishes; only append should be called in between. Memory from
// the previous fill is released rather than just cleared.
void SalesGridModel::beginFill(bool firstNameFirst)
{
    beginResetModel();
    m_source.reset();
    m_byNumber.clear();
    m_byNumber.shrink_to_fit();
    // Swapping with an empty vector frees each cached column's ranks, which clear alone would not
    // do.
    for (std::vector<quint32> &ranks : m_ranks)
        std::vector<quint32>().swap(ranks);
    m_pages.reset();
    m_firstNameFirst = firstNameFirst;
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_arena = std::make_unique<TextArena>();
    m_ownTexts.clear();
    m_ownTexts.shrink_to_fit();
    m_dates.clear();
    m_interner = std::make_unique<Interner>();
    m_types.clear();
    m_currencies.clear();
    m_products.clear();
    m_typeRanks.clear();
    m_productRanks.clear();
    m_order.clear();
    m_groups.clear();
    m_outerGroups.clear();
    m_groupColumns[0] = m_groupColumns[1] = -1;
    m_sortColumn = -1;
}

void SalesGridModel::append(GridSale &&sale)
{
    Row row{};
    row.number = sale.number;
    // With a source, only the keys are kept; the date goes into m_dates because grouping and
    // sorting by date need it without reading the source.
    if (m_source) {
        // Its keys only: the date is kept once per distinct day.
        row.date = Interner::text(m_interner->dates, m_dates, std::move(sale.date));
    } else {
        const QStringView own[OwnTextCount] = {sale.reference,   sale.date,     sale.lastName,
                                               sale.firstName,   sale.email,    sale.address,
                                               sale.grossAmount, sale.netAmount};
        // Without a source, the eight own texts go into the arena, and the currency is interned
        // because amounts show it.
        m_ownTexts.push_back(keepOwnTexts(own));
        row.currency =
            Interner::text(m_interner->currencies, m_currencies, std::move(sale.currency));
    }

    row.type = Interner::text(m_interner->types, m_types, std::move(sale.typeName));
    Interner::ProductId product{std::move(sale.productKey), std::move(sale.productName),
                                sale.productColour};
    // A product's row colour is worked out through m_rowColour once per distinct product, not once
    // per sale.
    const auto known = m_interner->products.constFind(product);
    if (known != m_interner->products.cend()) {
        row.product = *known;
    } else {
        row.product = quint32(m_products.size());
        const QColor colour = m_rowColour ? m_rowColour(product.key, product.colour) : QColor();
        m_interner->products.insert(product, row.product);
        m_products.push_back({product.key, product.name, product.colour, colour});
    }
    m_rows.push_back(row);
}

SalesGridModel::OwnTexts SalesGridModel::keepOwnTexts(const QStringView (&own)[OwnTextCount])
{
    OwnTexts texts{};
    quint32 total = 0;
    for (int i = 0; i < OwnTextCount; ++i) {
        // Each text is cut so that its length fits a quint16. Eight texts of at most 65535
        // characters add up to 524280 at most, which fits in one 1 Mi chunk.
        texts.length[i] = quint16(std::min<qsizetype>(own[i].size(), MaxOwnTextLength));
        total += texts.length[i];
    }
    // The texts of one sale go back to back in one allocation; ownText finds the i-th text by
    // adding up the lengths before it.
    QChar *room = m_arena->allocate(total, &texts.text);
    for (int i = 0; i < OwnTextCount; ++i) {
        std::copy_n(own[i].data(), texts.length[i], room);
        room += texts.length[i];
    }
    return texts;
}

void SalesGridModel::endFill()
{
    m_rows.shrink_to_fit();
    // Only a source model needs m_byNumber: it holds the sale indexes sorted by sale number, so
    // that saleOfNumber can find, by binary search, the row that a read returned by number.
    if (m_source) {
        m_byNumber.resize(m_rows.size());
        std::iota(m_byNumber.begin(), m_byNumber.end(), 0u);
        std::sort(m_byNumber.begin(), m_byNumber.end(),
                  [this](quint32 a, quint32 b) { return m_rows[a].number < m_rows[b].number; });
    }
    // Ranks come before the groups because buildGroups sorts by type and product through those
    // ranks.
    rankTypesAndProducts();
    buildGroups();
    endResetModel();
}

// Takes over a model filled elsewhere by swapping, so the work of the fill is not copied. Headers
// and m_rowColour stay this model's own, which is why the product colours are worked out again
// with this model's colouring.
void SalesGridModel::takeSales(SalesGridModel &prepared)
{
    beginResetModel();
    m_firstNameFirst = prepared.m_firstNameFirst;
    std::swap(m_rows, prepared.m_rows);
    std::swap(m_arena, prepared.m_arena);
    std::swap(m_ownTexts, prepared.m_ownTexts);
    std::swap(m_dates, prepared.m_dates);
    std::swap(m_types, prepared.m_types);
    std::swap(m_currencies, prepared.m_currencies);
    std::swap(m_products, prepared.m_products);
    std::swap(m_interner, prepared.m_interner);
    std::swap(m_typeRanks, prepared.m_typeRanks);
    std::swap(m_productRanks, prepared.m_productRanks);
    std::swap(m_groupColumns, prepared.m_groupColumns);
    std::swap(m_sortColumn, prepared.m_sortColumn);
    std::swap(m_order, prepared.m_order);
    std::swap(m_groups, prepared.m_groups);
    std::swap(m_outerGroups, prepared.m_outerGroups);
    std::swap(m_source, prepared.m_source);
    std::swap(m_byNumber, prepared.m_byNumber);
    std::swap(m_ranks, prepared.m_ranks);
    std::swap(m_pages, prepared.m_pages);
    for (ProductEntry &product : m_products)
        product.rowColour = m_rowColour ? m_rowColour(product.key, product.colour) : QColor();
    endResetModel();
    // The data swapped into prepared is this model's old data, and it is dropped there inside a
    // reset of prepared.
    prepared.clear();
}

// Builds an independent copy that can be read apart from this model. A source model's copy gets
// its own source through another(). The column ranks and the page cache are left to be rebuilt on
// demand.
std::unique_ptr<SalesGridModel> SalesGridModel::copyForReading() const
{
    auto copy = std::make_unique<SalesGridModel>();
    copy->m_headers = m_headers;
    copy->m_firstNameFirst = m_firstNameFirst;
    copy->m_rows = m_rows;
    copy->m_dates = m_dates;
    copy->m_types = m_types;
    copy->m_currencies = m_currencies;
    copy->m_products = m_products;
    copy->m_typeRanks = m_typeRanks;
    copy->m_productRanks = m_productRanks;
    copy->m_groupColumns[0] = m_groupColumns[0];
    copy->m_groupColumns[1] = m_groupColumns[1];
    copy->m_sortColumn = m_sortColumn;
    copy->m_order = m_order;
    copy->m_groups = m_groups;
    copy->m_outerGroups = m_outerGroups;
    copy->m_byNumber = m_byNumber;
    if (m_source)
        copy->m_source = m_source->another();
    // The own texts are copied into a fresh arena, sale by sale, so the copy shares no memory with
    // this model. In a source model m_ownTexts is empty and the loop does nothing.
    for (quint32 sale = 0; sale < m_ownTexts.size(); ++sale) {
        QStringView own[OwnTextCount];
        for (int i = 0; i < OwnTextCount; ++i)
            own[i] = ownText(sale, OwnText(i));
        copy->m_ownTexts.push_back(copy->keepOwnTexts(own));
    }
    return copy;
}

// Turns a source model into one holding every text itself: it reads all six text parts of every
// sale in one pass, then drops everything that only reading through the source needed.
DbStatus SalesGridModel::readEveryText()
{
    if (!m_source)
        return DbStatus::success();
    // Read aside: a failed read leaves the model reading page by page, as it was.
    constexpr quint32 Unread = ~0u;
    // A currency id of ~0 marks a sale the read has not returned yet, so a sale returned twice is
    // kept only the first time.
    std::vector<quint32> currencies(m_rows.size(), Unread);
    std::deque<OwnTexts> ownTexts(m_rows.size());
    const auto keep = [&](quint32 sale, const GridSale &texts) {
        // The date comes from m_dates, because a source model already holds it there and the parts
        // read do not include it.
        const QStringView own[OwnTextCount] = {texts.reference,   m_dates[m_rows[sale].date],
                                               texts.lastName,    texts.firstName,
                                               texts.email,       texts.address,
                                               texts.grossAmount, texts.netAmount};
        ownTexts[sale] = keepOwnTexts(own);
        currencies[sale] =
            Interner::text(m_interner->currencies, m_currencies, QString(texts.currency));
    };
    const unsigned everyPart = SaleStore::ReferencePart | SaleStore::NamesPart |
                               SaleStore::EmailPart | SaleStore::AddressPart |
                               SaleStore::GrossPart | SaleStore::NetPart;
    const DbStatus status = m_source->readParts(everyPart, [&](GridSale &&texts) {
        const std::optional<quint32> sale = saleOfNumber(texts.number);
        if (sale && currencies[*sale] == Unread)
            keep(*sale, texts);
    });
    if (!status)
        return status;
    // A sale the read did not return, for instance one deleted since the fill, gets blank texts
    // from an empty GridSale, and keeps only its date.
    for (quint32 sale = 0; sale < m_rows.size(); ++sale) {
        if (currencies[sale] == Unread)
            keep(sale, GridSale{});
        m_rows[sale].currency = currencies[sale];
    }
    // Without a source, isRankedColumn is false for page and date columns, so the ranks, the page
    // cache, m_byNumber and m_dates are no longer read and are freed.
    m_ownTexts = std::move(ownTexts);
    m_source.reset();
    std::vector<quint32>().swap(m_byNumber);
    m_dates.clear();
    for (std::vector<quint32> &ranks : m_ranks)
        std::vector<quint32>().swap(ranks);
    m_pages.reset();
    return status;
}

// An empty fill: beginFill drops the source, so the model is left empty with no source.
void SalesGridModel::clear()
{
    beginFill(m_firstNameFirst);
    endFill();
}

void SalesGridModel::setGroupColumns(int outer, int inner)
{
    // A missing outer column moves the inner one up: (-1, 3) becomes (3, -1), (2, 2) becomes (2,
    // -1), and (20, 40) becomes (-1, -1), which means no grouping.
    if (outer < 0 || outer >= ColumnCount) {
        outer = inner;
        inner = -1;
    }
    if (outer < 0 || outer >= ColumnCount)
        outer = -1;
    if (inner < 0 || inner >= ColumnCount || inner == outer)
        inner = -1;
    beginResetModel();
    m_groupColumns[0] = outer;
    m_groupColumns[1] = inner;
    buildGroups();
    endResetModel();
}

QStringView SalesGridModel::ownText(quint32 sale, OwnText which) const
{
    const OwnTexts &texts = m_ownTexts[sale];
    // The start is the sale's offset plus the lengths of the texts before it: with lengths 5 and
    // 8, the third text starts at text + 13. This works because a sale's texts never straddle a
    // chunk.
    quint32 start = texts.text;
    for (int i = 0; i < which; ++i)
        start += texts.length[i];
    return QStringView(m_arena->at(start), texts.length[which]);
}

// The returned view may point into buffer or into page cache entries, so the caller must keep
// buffer unchanged and make no further page reads while using it. position is the sale's place in
// m_order, so that a cache miss can load the whole page around it.
QStringView SalesGridModel::saleText(quint32 sale, int column, TextBuffer &buffer,
                                     qsizetype position) const
{
    const Row &row = m_rows[sale];
    QStringView own[OwnTextCount];
    // With a source, the page columns come from the page cache, while the date, type, product and
    // number come from the keys kept at fill; the currency stays empty for those because no key
    // column shows it.
    if (m_source && isPageColumn(column)) {
        const PageSale &page = pageSale(sale, position);
        for (int i = 0; i < OwnTextCount; ++i)
            own[i] = page.own[i];
        return columnText(row, column, buffer, own, page.currency);
    }
    if (m_source) {
        own[DateText] = m_dates[row.date];
        return columnText(row, column, buffer, own, {});
    }
    const OwnTexts &texts = m_ownTexts[sale];
    quint32 start = texts.text;
    for (int i = 0; i < OwnTextCount; ++i) {
        own[i] = QStringView(m_arena->at(start), texts.length[i]);
        start += texts.length[i];
    }
    return columnText(row, column, buffer, own, m_currencies[row.currency]);
}

QStringView SalesGridModel::columnText(const Row &row, int column, TextBuffer &buffer,
                                       const QStringView *own, QStringView currency) const
{
    // Each joined text is built in buffer, so the view stays valid only until buffer is next
    // changed.
    const auto joined = [&buffer](QStringView a, QStringView separator, QStringView b) {
        buffer.clear();
        buffer.append(a.data(), a.size());
        buffer.append(separator.data(), separator.size());
        buffer.append(b.data(), b.size());
        return QStringView(buffer.constData(), buffer.size());
    };
    switch (column) {
    case Reference:
        return own[RefText];
    case Type:
        return m_types[row.type];
    case Date: {
        const QStringView date = own[DateText];
        // A stored date of eight characters, "yyyymmdd", is shown as "yyyy/mm/dd"; any other
        // length is shown unchanged.
        if (date.size() != 8)
            return date;
        buffer.clear();
        buffer.append(date.data(), 4);
        buffer.append(u'/');
        buffer.append(date.data() + 4, 2);
        buffer.append(u'/');
        buffer.append(date.data() + 6, 2);
        return QStringView(buffer.constData(), buffer.size());
    }
    case Customer:
        return m_firstNameFirst ? joined(own[FirstNameText], u", ", own[LastNameText])
                                : joined(own[LastNameText], u", ", own[FirstNameText]);
    case Email:
        return own[EmailText];
    case Product:
        return m_products[row.product].name;
    case Address:
        return own[AddressText];
    // The currency follows after one blank; an empty currency leaves a trailing blank.
    case GrossAmount:
        return joined(own[GrossText], u" ", currency);
    case NetAmount:
        return joined(own[NetText], u" ", currency);
    case StoredDate:
        return own[DateText];
    case SaleNumber: {
        buffer.clear();
        const QString number = QString::number(row.number);
        buffer.append(number.constData(), number.size());
        return QStringView(buffer.constData(), buffer.size());
    }
    default:
        return {};
    }
}

bool SalesGridModel::isPageColumn(int column)
{
    // These are the columns whose texts a source model does not keep, so they are read a page at a
    // time.
    switch (column) {
    case Reference:
    case Customer:
    case Email:
    case Address:
    case GrossAmount:
    case NetAmount:
        return true;
    default:
        return false;
    }
}

std::optional<quint32> SalesGridModel::saleOfNumber(qint64 number) const
{
    // Binary search over m_byNumber, which endFill sorted by number. Without a source m_byNumber
    // is empty, so every look-up gives nullopt.
    const auto found = std::lower_bound(
        m_byNumber.begin(), m_byNumber.end(), number,
        [this](quint32 sale, qint64 wanted) { return m_rows[sale].number < wanted; });
    if (found == m_byNumber.end() || m_rows[*found].number != number)
        return std::nullopt;
    return *found;
}

SalesGridModel::PageSale SalesGridModel::pageSaleOf(const GridSale &read)
{
    // Page texts are cut at the same length as own texts, so a sale shows the same text whichever
    // way it is held; the currency is not cut.
    const auto ownCopy = [](const QString &text) {
        return text.size() > MaxOwnTextLength ? text.left(MaxOwnTextLength) : text;
    };
    PageSale page;
    page.own[RefText] = ownCopy(read.reference);
    page.own[DateText] = ownCopy(read.date);
    page.own[LastNameText] = ownCopy(read.lastName);
    page.own[FirstNameText] = ownCopy(read.firstName);
    page.own[EmailText] = ownCopy(read.email);
    page.own[AddressText] = ownCopy(read.address);
    page.own[GrossText] = ownCopy(read.grossAmount);
    page.own[NetText] = ownCopy(read.netAmount);
    page.currency = read.currency;
    return page;
}

const SalesGridModel::PageSale &SalesGridModel::pageSale(quint32 sale, qsizetype position) const
{
    // The cache is created on first use, inside a const method, so painting can fill it.
    if (!m_pages)
        m_pages = std::make_unique<PageCache>();
    QHash<quint32, PageSale> &kept = m_pages->sales;
    if (const auto found = kept.constFind(sale); found != kept.cend())
        return *found;

    // The sales of the page of display rows that holds this one, those not kept already.
    std::vector<quint32> wanted;
    // The page around position is loaded only when m_order really has this sale there. Position
    // 300 loads display positions 256 to 383, or fewer at the end of m_order; a wrong or missing
    // position loads this sale alone.
    if (position >= 0 && size_t(position) < m_order.size() && m_order[size_t(position)] == sale) {
        const qsizetype first = position - position % PageCache::PageSize;
        const qsizetype last = std::min(first + PageCache::PageSize, qsizetype(m_order.size()));
        for (qsizetype at = first; at < last; ++at) {
            if (!kept.contains(m_order[size_t(at)]))
                wanted.push_back(m_order[size_t(at)]);
        }
    } else {
        wanted.push_back(sale);
    }
    // Old pages are evicted before the new sales go in. None of the wanted sales is kept yet, so
    // eviction cannot remove the entry that is about to be returned.
    while (m_pages->pages.size() >= PageCache::MaxPages) {
        for (const quint32 old : m_pages->pages.front())
            kept.remove(old);
        m_pages->pages.pop_front();
    }

    // A sale that cannot be read is kept blank: it is not asked for again at every paint.
    QList<qint64> numbers;
    numbers.reserve(qsizetype(wanted.size()));
    for (const quint32 one : wanted) {
        numbers.append(m_rows[one].number);
        // The blank entry goes in before the read, so a failed read or a sale not returned leaves
        // a blank, and the callback fills only entries that exist.
        kept.insert(one, PageSale{});
    }
    m_source->readSales(numbers, [&](GridSale &&read) {
        const std::optional<quint32> one = saleOfNumber(read.number);
        if (!one || !kept.contains(*one))
            return;
        kept[*one] = pageSaleOf(read);
    });
    m_pages->pages.push_back(std::move(wanted));
    // The sale is sure to be present: it was already kept, or it was in wanted and got a blank
    // entry. The reference is valid only until the next call that changes the cache.
    return *kept.constFind(sale);
}

quint32 SalesGridModel::rankOf(quint32 sale, int column) const
{
    switch (column) {
    case Type:
        // Types and products are ranked once per distinct entry at endFill, so the row's id leads
        // straight to its rank.
        return m_typeRanks[m_rows[sale].type];
    case Product:
        return m_productRanks[m_rows[sale].product];
    default:
        return columnRanks(column)[sale];
    }
}

bool SalesGridModel::isRankedColumn(int column) const
{
    if (column == Type || column == Product)
        return true;
    // Type and product always compare by rank. In a source model the page and date columns do too,
    // because their texts are not kept in memory and ranks avoid reading pages during a sort.
    return m_source && (isPageColumn(column) || column == Date || column == StoredDate);
}

// A column's ranks are computed on first need and then cached in m_ranks until the next fill or
// readEveryText. For a page column, this reads that part of every sale from the source in one
// pass.
const std::vector<quint32> &SalesGridModel::columnRanks(int column) const
{
    std::vector<quint32> &ranks = m_ranks[size_t(column)];
    if (!ranks.empty() || m_rows.empty())
        return ranks;
    unsigned parts = 0;
    switch (column) {
    case Reference:
        parts = SaleStore::ReferencePart;
        break;
    case Customer:
        parts = SaleStore::NamesPart;
        break;
    case Email:
        parts = SaleStore::EmailPart;
        break;
    case Address:
        parts = SaleStore::AddressPart;
        break;
    case GrossAmount:
        parts = SaleStore::GrossPart;
        break;
    case NetAmount:
        parts = SaleStore::NetPart;
        break;
    default:
        break;
    }

    // Each sale's text in the column, kept once per distinct value. An amount is kept as
    // "amount \0 currency": its value is that of the amount alone.
    const bool amount = isAmountColumn(column);
    const OwnText amountText = column == GrossAmount ? GrossText : NetText;
    DistinctTexts texts;
    constexpr quint32 Unread = ~0u;
    std::vector<quint32> ids(m_rows.size(), Unread);
    TextBuffer buffer;
    const auto add = [&](quint32 sale, const PageSale &page) {
        if (amount) {
            buffer.clear();
            const QString &value = page.own[amountText];
            buffer.append(value.constData(), value.size());
            buffer.append(QChar(0));
            buffer.append(page.currency.constData(), page.currency.size());
            ids[sale] = texts.add(QStringView(buffer.constData(), buffer.size()));
            return;
        }
        QStringView own[OwnTextCount];
        for (int i = 0; i < OwnTextCount; ++i)
            own[i] = page.own[i];
        ids[sale] = texts.add(columnText(m_rows[sale], column, buffer, own, page.currency));
    };
    // Non-page columns, the date columns in a source model, already have their texts in the keys,
    // so nothing is read.
    if (!isPageColumn(column)) {
        for (quint32 sale = 0; sale < ids.size(); ++sale)
            ids[sale] = texts.add(saleText(sale, column, buffer));
    } else {
        m_source->readParts(parts, [&](GridSale &&read) {
            const std::optional<quint32> sale = saleOfNumber(read.number);
            if (!sale)
                return;
            add(*sale, pageSaleOf(read));
        });
    }
    // A sale gone since the fill shows blank texts, as its page does.
    for (quint32 sale = 0; sale < ids.size(); ++sale) {
        if (ids[sale] == Unread)
            add(sale, PageSale{});
    }

    // The distinct values in the column's order, as sortRange orders texts.
    std::vector<quint32> byText(texts.size());
    std::iota(byText.begin(), byText.end(), 0u);
    // An amount's value is parsed from the text before the \0, so the currency does not affect it.
    std::vector<std::optional<double>> values;
    if (amount) {
        values.reserve(texts.size());
        for (quint32 id = 0; id < texts.size(); ++id)
            values.push_back(amountValue(texts.text(id).left(texts.text(id).indexOf(QChar(0)))));
    }
    const auto display = [&](quint32 id, TextBuffer &shown) {
        const QStringView text = texts.text(id);
        if (!amount)
            return text;
        shown.clear();
        shown.append(text.data(), text.size());
        // \0 becomes a blank, so the text compared matches what the amount column shows, "amount
        // currency".
        shown[text.indexOf(QChar(0))] = u' ';
        return QStringView(shown.constData(), shown.size());
    };
    // Amounts go in the same order as sortByAmount: numbers first by value, then by text. Other
    // texts go in the same order as sortRange: case-folded characters one by one, a shorter prefix
    // first, then the exact texts.
    const auto less = [&](quint32 a, quint32 b) {
        TextBuffer aText, bText;
        const QStringView x = display(a, aText);
        const QStringView y = display(b, bText);
        if (amount) {
            const std::optional<double> &u = values[a];
            const std::optional<double> &v = values[b];
            if (u.has_value() != v.has_value())
                return u.has_value();
            if (u && *u != *v)
                return *u < *v;
            return compareTexts(x, y) < 0;
        }
        const qsizetype common = std::min(x.size(), y.size());
        for (qsizetype i = 0; i < common; ++i) {
            const char16_t p = x[i].toCaseFolded().unicode();
            const char16_t q = y[i].toCaseFolded().unicode();
            if (p != q)
                return p < q;
        }
        if (x.size() != y.size())
            return x.size() < y.size();
        return x.compare(y, Qt::CaseSensitive) < 0;
    };
    std::sort(byText.begin(), byText.end(), less);
    std::vector<quint32> rankOf(texts.size());
    quint32 rank = 0;
    for (size_t i = 0; i < byText.size(); ++i) {
        // byText is sorted, so a neighbour that is not less is equal, and the two share a rank.
        if (i > 0 && less(byText[i - 1], byText[i]))
            ++rank;
        rankOf[byText[i]] = rank;
    }
    ranks.resize(m_rows.size());
    for (size_t sale = 0; sale < ranks.size(); ++sale)
        ranks[sale] = rankOf[ids[sale]];
    return ranks;
}

// Parses an amount written with either separator. In "1 234,56" the blanks go and the comma is
// decimal, giving 1234.56; in "1.234.567" the point repeats, so it groups, giving 1234567; in
// "1,234.5" the last one is decimal and the other groups, giving 1234.5. A single "1,234" counts
// as decimal, giving 1.234.
std::optional<double> SalesGridModel::amountValue(QStringView text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace() && c != QChar(0x202F)) // blanks, no-break ones included, group
            digits.append(c);
    }
    const qsizetype comma = digits.lastIndexOf(u',');
    const qsizetype point = digits.lastIndexOf(u'.');
    const qsizetype last = qMax(comma, point);
    if (last >= 0) {
        const QChar separator = digits[last];
        const bool both = comma >= 0 && point >= 0;
        const bool repeated = digits.count(separator) > 1;
        const bool decimal = both || !repeated;
        const QChar grouping = separator == u',' ? u'.' : u',';
        if (decimal) {
            // The decimal separator is marked with '#' so that removing the grouping character
            // cannot touch it. If another copy of the decimal separator is still left, the text is
            // no number.
            digits[last] = u'#';
            digits.remove(grouping);
            if (digits.contains(separator))
                return std::nullopt;
            digits.replace(u'#', u'.');
        } else {
            if (both)
                return std::nullopt;
            digits.remove(separator);
        }
    }
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        if (!c.isDigit() && c != u'.' && c != u'-' && c != u'+')
            return std::nullopt;
    }
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Reads the own texts, so only a model without a source reaches it; with a source the amount
// columns are ranked, and compareSales and sortRange never call it.
std::optional<double> SalesGridModel::amountOf(quint32 sale, int column) const
{
    return amountValue(ownText(sale, column == GrossAmount ? GrossText : NetText));
}

// Gives -1, 0 or 1. runsOf forms groups from runs where this returns 0, and text columns return 0
// only for identical texts, so "Paris" and "paris" sort side by side but make two groups.
int SalesGridModel::compareSales(quint32 a, quint32 b, int column) const
{
    const auto compareNumbers = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
    if (isRankedColumn(column))
        return compareNumbers(rankOf(a, column), rankOf(b, column));
    if (isAmountColumn(column)) {
        const std::optional<double> x = amountOf(a, column);
        const std::optional<double> y = amountOf(b, column);
        if (x.has_value() != y.has_value())
            return x ? -1 : 1; // what is no number comes last
        if (x && *x != *y)
            return *x < *y ? -1 : 1;
        TextBuffer first, second; // equal values: "49,90" and "49.90" stay apart
        return compareTexts(saleText(a, column, first), saleText(b, column, second));
    }
    switch (column) {
    case SaleNumber:
        return compareNumbers(m_rows[a].number, m_rows[b].number);
    default:
        break;
    }
    TextBuffer first, second;
    return compareTexts(saleText(a, column, first), saleText(b, column, second));
}

// Products are ranked by name alone, so two products that share a name but differ in key or colour
// share a rank, and with it a group.
void SalesGridModel::rankTypesAndProducts()
{
    m_typeRanks = ranksOf(std::vector<QStringView>(m_types.begin(), m_types.end()));
    std::vector<QStringView> names;
    names.reserve(m_products.size());
    for (const ProductEntry &product : m_products)
        names.push_back(product.name);
    m_productRanks = ranksOf(names);
}

// Sorts the sale indexes in [first, last) by column. Stable sorts keep the fill order among equal
// sales, and an already-sorted range is left as it is.
void SalesGridModel::sortRange(std::vector<quint32>::iterator first,
                               std::vector<quint32>::iterator last, int column) const
{
    if (last - first < 2)
        return;
    if (isRankedColumn(column)) {
        // By a rank per sale, kept beside the sale: the sort reads no row.
        const std::vector<quint32> *ranks =
            column == Type || column == Product ? nullptr : &columnRanks(column);
        std::vector<std::pair<quint32, quint32>> keyed;
        keyed.reserve(size_t(last - first));
        for (auto sale = first; sale != last; ++sale)
            keyed.emplace_back(ranks ? (*ranks)[*sale] : rankOf(*sale, column), *sale);
        const auto less = [](const auto &a, const auto &b) { return a.first < b.first; };
        // Sales come in date order: sorting by date usually finds nothing to do.
        if (std::is_sorted(keyed.begin(), keyed.end(), less))
            return;
        std::stable_sort(keyed.begin(), keyed.end(), less);
        for (const auto &key : keyed)
            *first++ = key.second;
        return;
    }
    if (column == SaleNumber) {
        const auto less = [&](quint32 a, quint32 b) { return compareSales(a, b, column) < 0; };
        // Sales come in date order: sorting by date usually finds nothing to do.
        if (!std::is_sorted(first, last, less))
            std::stable_sort(first, last, less);
        return;
    }
    if (isAmountColumn(column)) {
        sortByAmount(first, last, column);
        return;
    }
    // Each sale's text is put together and folded to one case once, not at every comparison.
    struct Key
    {
        // offset and length locate the sale's case-folded text in folded, one shared vector for
        // the whole range.
        quint32 sale;
        quint32 offset;
        quint32 length;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(last - first));
    std::vector<QChar> folded;
    TextBuffer buffer;
    for (auto sale = first; sale != last; ++sale) {
        const QStringView text = saleText(*sale, column, buffer);
        keys.push_back({*sale, quint32(folded.size()), quint32(text.size())});
        for (const QChar c : text)
            folded.push_back(c.toCaseFolded());
    }
    const auto less = [&](const Key &a, const Key &b) {
        const QStringView x(folded.data() + a.offset, a.length);
        const QStringView y(folded.data() + b.offset, b.length);
        if (const int order = x.compare(y, Qt::CaseSensitive))
            return order < 0;
        TextBuffer aText, bText; // equal but for case: the exact texts decide
        return saleText(a.sale, column, aText)
                   .compare(saleText(b.sale, column, bText), Qt::CaseSensitive) < 0;
    };
    if (std::is_sorted(keys.begin(), keys.end(), less))
        return;
    std::stable_sort(keys.begin(), keys.end(), less);
    for (const Key &key : keys)
        *first++ = key.sale;
}

// Sales whose amount is a number come first, in value order, and the rest follow. Ties fall back
// to the shown text, so "49,90" and "49.90" keep a fixed order.
void SalesGridModel::sortByAmount(std::vector<quint32>::iterator first,
                                  std::vector<quint32>::iterator last, int column) const
{
    // Each amount is read once, not at every comparison.
    struct Key
    {
        quint32 sale;
        bool isNumber;
        double value;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(last - first));
    for (auto sale = first; sale != last; ++sale) {
        const std::optional<double> value = amountOf(*sale, column);
        // For a text that is no number, value_or gives 0.0, which is never compared, because
        // isNumber decides first.
        keys.push_back({*sale, value.has_value(), value.value_or(0.0)});
    }
    const auto less = [&](const Key &a, const Key &b) {
        if (a.isNumber != b.isNumber)
            return a.isNumber;
        if (a.value != b.value)
            return a.value < b.value;
        TextBuffer aText, bText;
        return compareTexts(saleText(a.sale, column, aText), saleText(b.sale, column, bText)) < 0;
    };
    if (std::is_sorted(keys.begin(), keys.end(), less))
        return;
    std::stable_sort(keys.begin(), keys.end(), less);
    for (const Key &key : keys)
        *first++ = key.sale;
}

// Resets m_order to the fill order and rebuilds the groups. m_groups lists the group rows in
// display order, each outer group followed by its inner groups. displayRow counts rows as in a
// fully expanded tree: outer runs of 3 and 2 sales with no inner grouping give group rows at 0 and
// 4, and sales at 1 to 3 and 5 to 6.
void SalesGridModel::buildGroups()
{
    m_order.resize(m_rows.size());
    std::iota(m_order.begin(), m_order.end(), 0u);
    m_groups.clear();
    m_outerGroups.clear();

    const int outer = m_groupColumns[0];
    const int inner = m_groupColumns[1];
    if (outer < 0) {
        if (m_sortColumn >= 0)
            sortRange(m_order.begin(), m_order.end(), m_sortColumn);
        return;
    }

    // Runs of equal text in a sorted range: [begin, end) pairs.
    const auto runsOf = [this](int from, int to, int column) {
        std::vector<std::pair<int, int>> runs;
        for (int start = from; start < to;) {
            int end = start + 1;
            while (end < to && compareSales(m_order[start], m_order[end], column) == 0)
                ++end;
            runs.emplace_back(start, end);
            start = end;
        }
        return runs;
    };

    const int total = int(m_order.size());
    sortRange(m_order.begin(), m_order.end(), outer);
    int displayRow = 0;
    for (const auto &[from, to] : runsOf(0, total, outer)) {
        const int outerId = int(m_groups.size());
        // An outer group's childCount is set below: it counts its sales when there is no inner
        // grouping, and its inner groups otherwise.
        m_groups.push_back({-1, int(m_outerGroups.size()), -1, 0, from, displayRow++, to - from});
        m_outerGroups.push_back(outerId);
        if (inner < 0) {
            if (m_sortColumn >= 0)
                sortRange(m_order.begin() + from, m_order.begin() + to, m_sortColumn);
            m_groups[outerId].childCount = to - from;
            displayRow += to - from;
            continue;
        }
        sortRange(m_order.begin() + from, m_order.begin() + to, inner);
        const auto innerRuns = runsOf(from, to, inner);
        m_groups[outerId].firstChild = int(m_groups.size());
        m_groups[outerId].childCount = int(innerRuns.size());
        int position = 0;
        for (const auto &[innerFrom, innerTo] : innerRuns) {
            if (m_sortColumn >= 0)
                sortRange(m_order.begin() + innerFrom, m_order.begin() + innerTo, m_sortColumn);
            // An inner group's children are its sales, so its childCount and its sale count are
            // the same.
            m_groups.push_back({outerId, position++, -1, innerTo - innerFrom, innerFrom,
                                displayRow++, innerTo - innerFrom});
            displayRow += innerTo - innerFrom;
        }
    }
}

void SalesGridModel::sortByColumn(int column)
{
    // Asking again for the current column does nothing; there is no descending order.
    if (column < 0 || column >= ColumnCount || column == m_sortColumn)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Sorting moves sales inside their groups only: group rows keep their place.
    const QModelIndexList persistent = persistentIndexList();
    // The sale behind each persistent index is noted before the sort, so its new row can be found
    // after it.
    std::vector<Node> before;
    before.reserve(persistent.size());
    for (const QModelIndex &index : persistent)
        before.push_back(nodeOf(index));

    m_sortColumn = column;
    if (m_groups.empty()) {
        sortRange(m_order.begin(), m_order.end(), column);
    } else {
        // Only leaf groups hold sales directly: outer groups without inner ones, and inner groups.
        // Sorting each of their ranges leaves every group's set of sales the same.
        for (const Group &group : m_groups) {
            if (group.firstChild < 0)
                sortRange(m_order.begin() + group.firstSale,
                          m_order.begin() + group.firstSale + group.childCount, column);
        }
    }

    QModelIndexList after;
    after.reserve(persistent.size());
    for (int i = 0; i < persistent.size(); ++i) {
        const QModelIndex &old = persistent[i];
        if (before[size_t(i)].group >= 0) {
            after.append(old);
            continue;
        }
        // The sale's new row inside the same parent.
        const quintptr parentId = old.internalId();
        // internalId 0 means the top level, which spans all of m_order; otherwise it names the
        // parent group plus one, whose sales start at firstSale. This holds because only leaf
        // groups have sale children.
        const int first = parentId == 0 ? 0 : m_groups[parentId - 1].firstSale;
        const int count = parentId == 0 ? int(m_order.size()) : m_groups[parentId - 1].childCount;
        const auto begin = m_order.begin() + first;
        // A linear search for each persistent index finds the row where the sale now sits.
        const int row = int(std::find(begin, begin + count, before[size_t(i)].sale) - begin);
        after.append(createIndex(row, old.column(), parentId));
    }
    changePersistentIndexList(persistent, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Maps an index to a group id with that group's first sale position, or to a sale with its
// position in m_order. With groups, the top-level rows are the outer groups, in order.
SalesGridModel::Node SalesGridModel::nodeOf(const QModelIndex &index) const
{
    const quintptr id = index.internalId();
    if (id == 0) {
        if (m_groups.empty())
            return {-1, m_order[size_t(index.row())], index.row()};
        const int outer = m_outerGroups[size_t(index.row())];
        return {outer, 0, m_groups[size_t(outer)].firstSale};
    }
    const Group &group = m_groups[id - 1];
    if (group.firstChild >= 0) {
        const int inner = group.firstChild + index.row();
        return {inner, 0, m_groups[size_t(inner)].firstSale};
    }
    const int position = group.firstSale + index.row();
    return {-1, m_order[size_t(position)], position};
}

int SalesGridModel::groupColumnOf(int group) const
{
    return m_groups[size_t(group)].parent < 0 ? m_groupColumns[0] : m_groupColumns[1];
}

// Only column 0 of a group row has children, and their internalId is that group's id plus one.
QModelIndex SalesGridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= ColumnCount)
        return {};
    if (!parent.isValid()) {
        const size_t count = m_groups.empty() ? m_order.size() : m_outerGroups.size();
        return size_t(row) < count ? createIndex(row, column, quintptr(0)) : QModelIndex();
    }
    if (parent.column() != 0)
        return {};
    const Node node = nodeOf(parent);
    if (node.group < 0 || row >= m_groups[size_t(node.group)].childCount)
        return {};
    return createIndex(row, column, quintptr(node.group + 1));
}

QModelIndex SalesGridModel::parent(const QModelIndex &child) const
{
    const quintptr id = child.internalId();
    if (!child.isValid() || id == 0)
        return {};
    const Group &group = m_groups[id - 1];
    // A group row's parent is its outer group, or the top level for an outer group, at the row
    // stored in position.
    return createIndex(group.position, 0, quintptr(group.parent < 0 ? 0 : group.parent + 1));
}

int SalesGridModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_groups.empty() ? m_order.size() : m_outerGroups.size());
    if (parent.column() != 0)
        return 0;
    const Node node = nodeOf(parent);
    return node.group < 0 ? 0 : m_groups[size_t(node.group)].childCount;
}

int SalesGridModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

bool SalesGridModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QString SalesGridModel::cellText(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    const Node node = nodeOf(index);
    TextBuffer buffer;
    if (node.group >= 0) {
        // A group row shows text only in the column it groups by.
        if (index.column() != groupColumnOf(node.group))
            return {};
        // Every sale of a group has its text in the grouped column: the first one's is read.
        return saleText(m_order[size_t(node.position)], index.column(), buffer, node.position)
            .toString();
    }
    return saleText(node.sale, index.column(), buffer, node.position).toString();
}

QVariant SalesGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index);
    case Qt::BackgroundRole: {
        const Node node = nodeOf(index);
        // Group rows and the columns after NetAmount get no product colour.
        if (node.group >= 0 || index.column() > NetAmount)
            return {};
        const QColor &colour = m_products[m_rows[node.sale].product].rowColour;
        return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
    }
    case Qt::FontRole: {
        if (nodeOf(index).group < 0)
            return {};
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::AccessibleTextRole:
        // A group row reads as the caption drawn across it, from its first cell.
        if (index.column() == 0 && nodeOf(index).group >= 0)
            return data(index, GroupCaptionRole);
        return {};
    case IsGroupRole:
        return nodeOf(index).group >= 0;
    case GroupLevelRole: {
        const Node node = nodeOf(index);
        if (node.group >= 0)
            return m_groups[size_t(node.group)].parent < 0 ? 1 : 2;
        // A sale stands at the level of the group that holds it.
        const quintptr parentId = index.internalId();
        if (parentId == 0)
            return 0;
        return m_groups[parentId - 1].parent < 0 ? 1 : 2;
    }
    case SaleNumberRole: {
        const Node node = nodeOf(index);
        return node.group >= 0 ? qint64(0) : m_rows[node.sale].number;
    }
    case GroupCaptionRole: {
        const Node node = nodeOf(index);
        if (node.group < 0)
            return {};
        // Read from the row's start, so that the grouped column may lie anywhere.
        const int column = groupColumnOf(node.group);
        // The caption reads the header, the value and the sale count: header "Ville", value "Lyon"
        // and 12 sales give "Ville : Lyon (12)", and an empty value gives "Ville : (12)".
        const QString value = cellText(this->index(index.row(), column, index.parent())).trimmed();
        QStringList parts{m_headers.value(column).trimmed() + u" :"_s};
        if (!value.isEmpty())
            parts << value;
        parts << u"(%1)"_s.arg(m_groups[size_t(node.group)].saleCount);
        return parts.join(u' ');
    }
    default:
        return {};
    }
}

QVariant SalesGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return {};
    return m_headers[section];
}

Qt::ItemFlags SalesGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (nodeOf(index).group < 0)
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

QModelIndex SalesGridModel::indexAtDisplayRow(int displayRow, int column) const
{
    if (displayRow < 0 || displayRow >= displayRowCount() || column < 0 || column >= ColumnCount)
        return {};
    if (m_groups.empty())
        return createIndex(displayRow, column, quintptr(0));
    // The groups are in displayRow order, so upper_bound finds the last group starting at or
    // before the row. An outer group that has inner groups is never that last group for one of its
    // sales, because an inner group starts later. In the example of buildGroups, display row 3 is
    // row 2 under the first group.
    const auto after =
        std::upper_bound(m_groups.begin(), m_groups.end(), displayRow,
                         [](int row, const Group &group) { return row < group.displayRow; });
    const int groupId = int(after - m_groups.begin()) - 1;
    const Group &group = m_groups[size_t(groupId)];
    if (displayRow == group.displayRow)
        return createIndex(group.position, column,
                           quintptr(group.parent < 0 ? 0 : group.parent + 1));
    return createIndex(displayRow - group.displayRow - 1, column, quintptr(groupId + 1));
}

int SalesGridModel::displayRowOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    const Node node = nodeOf(index);
    if (node.group >= 0)
        return m_groups[size_t(node.group)].displayRow;
    const quintptr parentId = index.internalId();
    if (parentId == 0)
        return index.row();
    // This is the inverse of indexAtDisplayRow: a sale comes right after its group's row, one
    // display row per place.
    return m_groups[parentId - 1].displayRow + 1 + index.row();
}
