// The grid filled with its keys only (texts read from the base when shown) against the grid
// filled with every text at once, on a generated base: the same rows, groups, order, texts
// and colours.

#include "DatabaseGridSource.h"
#include "SalesDatabase.h"
#include "SalesGridModel.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QTemporaryDir>
#include <QTest>

#include <random>
#include <thread>

using namespace Qt::StringLiterals;

namespace {
using Col = SalesGridModel::Column;

// Sales whose texts try the orderings: names equal but for case or accents, amounts equal
// in value but not in text, amounts that are no number, blank and missing types and
// products, malformed dates, both channels, several years.
QList<Sale> generatedSales(int count)
{
    // The fixed seed makes every run generate the same 700 sales, so the full and on-demand grids
    // read identical data from one run to the next.
    std::mt19937 random(7);
    const auto pick = [&random](const QStringList &list) {
        // Each pick consumes one draw from the generator. Adding, removing or reordering a pick or
        // random() call therefore changes every sale generated after it.
        return list[qsizetype(random() % quint32(list.size()))];
    };
    const QStringList lastNames = {u"Dupont"_s, u"dupont"_s, u"DUPONT"_s, u"Élise"_s,
                                   u"elise"_s,  u"Zorro"_s,  QString(),   u"O'Neil"_s};
    const QStringList firstNames = {u"Anne"_s, u"anne"_s, u"Luc"_s, QString(), u"Émile"_s};
    const QStringList amounts = {u"49,90"_s, u"49.90"_s, u"1 234,50"_s, u"1,234.50"_s, u"-3"_s,
                                 u"abc"_s,   QString(),  u"10"_s,       u"9.5"_s,      u"0"_s};
    const QStringList currencies = {u"EUR"_s, u"eur"_s, u"CHF"_s, QString()};
    const QStringList types = {u"1"_s, u"2"_s, u"3"_s, QString(), u"99"_s};
    const QStringList products = {u"1"_s, u" 2"_s, u"3"_s, u"4"_s, u"77"_s, QString()};
    QList<Sale> sales;
    for (int i = 0; i < count; ++i) {
        Sale sale;
        // Years are only 2023 or 2024, and months only 1 to 3. Days stop at 28, so every generated
        // day exists in every month.
        const int year = 2023 + int(random() % 2);
        const int month = 1 + int(random() % 3);
        const int day = 1 + int(random() % 28);
        // One sale in fifty gets a seven-digit date. The others get eight digits, such as year
        // 2024, month 3, day 5 giving "20240305".
        sale[Sale::DateAchat] =
            random() % 50 == 0
                ? u"2024013"_s
                : u"%1%2%3"_s.arg(year).arg(month, 2, 10, QChar(u'0')).arg(day, 2, 10, QChar(u'0'));
        // One sale in ten gets a lower-case "r" reference drawn from seven values. These collide
        // with the upper-case ones, for example "r3" against another sale's "R3".
        sale[Sale::ReferenceVente] =
            random() % 10 == 0 ? u"r%1"_s.arg(i % 7) : u"R%1"_s.arg(i % 97);
        sale[Sale::Nom] = pick(lastNames);
        sale[Sale::Prenom] = pick(firstNames);
        // The e-mail comes from its own pick, so it need not match the sale's last name. A blank
        // pick gives just "@exemple.fr".
        sale[Sale::EmailDuClient] = pick(lastNames).toLower() + u"@exemple.fr"_s;
        sale[Sale::Adresse1] = u"%1 rue Haute"_s.arg(random() % 5);
        sale[Sale::Ville] = random() % 2 ? u"Paris"_s : QString();
        sale[Sale::PrixUnitEnDevise] = pick(amounts);
        sale[Sale::NetARecevoir] = pick(amounts);
        sale[Sale::MonnaieVente] = pick(currencies);
        sale[Sale::TypeProduit] = pick(types);
        sale[Sale::DesignationProduit] = pick(products);
        // Partner "0" comes up about one time in three and "1" otherwise, so both channels are
        // present.
        sale[Sale::Partenaire] = random() % 3 == 0 ? u"0"_s : u"1"_s;
        sales << sale;
    }
    return sales;
}

// A stored colour is used as an RGB value. Without one, the colour comes from the product key's
// hash, cut to 24 bits and written as six zero-padded hex digits. Both grids call this same
// function within one run, so they agree whatever the hash gives.
QColor rowColour(const QString &productKey, std::optional<qint64> colour)
{
    return colour ? QColor::fromRgb(QRgb(*colour))
                  : QColor(u"#%1"_s.arg(qHash(productKey) & 0xFFFFFF, 6, 16, QChar(u'0')));
}

// Inner is the column passed to setGroupColumns, and a row may pass -1. The sorts are applied in
// list order.
struct Arrangement
{
    int inner;
    QList<int> sorts; // one after the other
};

void arrange(SalesGridModel &model, const Arrangement &arrangement)
{
    // Grouping is skipped when the grid holds no sales, as in the row for a month without sales.
    if (model.saleCount() > 0)
        model.setGroupColumns(Col::Type, arrangement.inner);
    for (const int column : arrangement.sorts)
        model.sortByColumn(column);
}

// Every display row: its kind, level, number, caption, colour and every cell.
QStringList describe(const SalesGridModel &model)
{
    QStringList rows;
    for (int r = 0; r < model.displayRowCount(); ++r) {
        // Column 0 carries the row-level roles: group flag, level, sale number, caption and
        // background.
        const QModelIndex first = model.indexAtDisplayRow(r, 0);
        QStringList cells{first.data(SalesGridModel::IsGroupRole).toString(),
                          first.data(SalesGridModel::GroupLevelRole).toString(),
                          first.data(SalesGridModel::SaleNumberRole).toString(),
                          first.data(SalesGridModel::GroupCaptionRole).toString(),
                          first.data(Qt::BackgroundRole).value<QBrush>().color().name()};
        for (int c = 0; c < SalesGridModel::ColumnCount; ++c)
            cells << model.cellText(model.indexAtDisplayRow(r, c));
        // One joined string per row lets QCOMPARE report the first row that differs.
        rows << cells.join(u'|');
    }
    return rows;
}
} // namespace

class TestSalesGridOnDemand : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sameRowsAsAFullRead_data();
    void sameRowsAsAFullRead();
    void saleGoneSinceTheFillShowsBlank();

private:
    // The temporary folder holds the base shared by every row of sameRowsAsAFullRead. It is
    // removed along with the test object.
    QTemporaryDir m_folder;
    std::unique_ptr<SalesDatabase> m_db;
};

void TestSalesGridOnDemand::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_db = std::make_unique<SalesDatabase>(m_folder.path());
    QVERIFY(m_db->OpenSalesDatabase());
    // The last type name keeps its surrounding blanks. Generated sales also use type keys "99" and
    // blank.
    for (const QString &name : {u"logiciel"_s, u"Jeu"_s, u"  utilitaire "_s})
        QVERIFY(m_db->catalogue().addType(name));
    // Two product names differ only in case and have their own colours. A third product has no
    // colour and a fourth has an empty name. Generated sales also use product keys " 2", "77" and
    // blank.
    QVERIFY(m_db->catalogue().addProduct(u"Agenda"_s, 0xE0F0E0));
    QVERIFY(m_db->catalogue().addProduct(u"agenda"_s, 0xC0C0F0));
    QVERIFY(m_db->catalogue().addProduct(u"Zèbre"_s));
    QVERIFY(m_db->catalogue().addProduct(QString()));
    // Over four pages of rows, so that rows come from several reads.
    QVERIFY(m_db->sales().addSales(generatedSales(700)));
}

void TestSalesGridOnDemand::sameRowsAsAFullRead_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("firstNameFirst");
    QTest::addColumn<int>("inner");
    QTest::addColumn<QList<int>>("sorts");
    // The sort keys' groupings, then sorts by the columns whose texts are read when shown.
    QTest::newRow("all, by product, date sort")
        << 12 << 2 << false << int(Col::Product) << QList<int>{Col::StoredDate};
    QTest::newRow("all, by customer, first name first")
        << 12 << 2 << true << int(Col::Customer) << QList<int>{Col::StoredDate, Col::Email};
    QTest::newRow("all, by reference, then address")
        << 12 << 2 << false << int(Col::Reference) << QList<int>{Col::Address, Col::Customer};
    QTest::newRow("all, by net amount, then gross")
        << 12 << 2 << false << int(Col::NetAmount) << QList<int>{Col::GrossAmount};
    QTest::newRow("web shop, by e-mail, then net")
        << 12 << 1 << false << int(Col::Email) << QList<int>{Col::NetAmount, Col::Reference};
    QTest::newRow("February, by date")
        << 1 << 2 << false << int(Col::Date) << QList<int>{Col::SaleNumber};
    QTest::newRow("January, other sales, flat by type")
        << 0 << 0 << false << -1 << QList<int>{Col::Customer};
    QTest::newRow("a month without sales") << 11 << 2 << false << int(Col::Product) << QList<int>{};
}

void TestSalesGridOnDemand::sameRowsAsAFullRead()
{
    QFETCH(int, month);
    QFETCH(int, channel);
    QFETCH(bool, firstNameFirst);
    QFETCH(int, inner);
    QFETCH(QList<int>, sorts);
    SalesFilter filter;
    filter.month = month;
    // Every row filters on the year 2024, so sales dated 2023 never reach either grid.
    filter.year = u"2024"_s;
    filter.channel = channel;
    const Arrangement arrangement{inner, sorts};

    // The reference grid has no source. Every text arrives through readGridSales while it is
    // filled.
    SalesGridModel full;
    full.setRowColour(rowColour);
    // Appends must fall between beginFill and endFill. Grouping and sorting happen only after
    // endFill.
    full.beginFill(firstNameFirst);
    QVERIFY(m_db->sales().readGridSales(filter,
                                        [&](GridSale &&sale) { full.append(std::move(sale)); }));
    full.endFill();
    arrange(full, arrangement);

    SalesGridModel onDemand;
    onDemand.setRowColour(rowColour);
    // The tester checks the model's invariants through the fill and the arrangement, failing the
    // test through QtTest.
    QAbstractItemModelTester tester(&onDemand,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    onDemand.beginFill(firstNameFirst,
                       std::make_unique<DatabaseGridSource>(m_db->readers(), filter));
    QVERIFY(m_db->sales().readGridKeys(filter,
                                       [&](GridSale &&sale) { onDemand.append(std::move(sale)); }));
    onDemand.endFill();
    // This confirms the keys-only path is actually in use. Otherwise the comparison would be
    // between two full reads.
    QVERIFY(onDemand.readsOnDemand());
    arrange(onDemand, arrangement);

    QCOMPARE(onDemand.saleCount(), full.saleCount());
    QCOMPARE(describe(onDemand), describe(full));

    // The print's copies, whose texts are read in one pass on the drawing thread.
    for (const SalesGridModel *grid : {&onDemand, &full}) {
        // Both copies are compared with the full grid, so the fully read grid must also survive a
        // copy and a re-read.
        const std::unique_ptr<SalesGridModel> copy = grid->copyForReading();
        DbStatus read;
        // The lambda captures by reference. The join completes before read is checked.
        std::thread([&] { read = copy->readEveryText(); }).join();
        QVERIFY(read);
        QVERIFY(!copy->readsOnDemand());
        QCOMPARE(describe(*copy), describe(full));
    }
}

void TestSalesGridOnDemand::saleGoneSinceTheFillShowsBlank()
{
    // A separate base file in the same folder keeps the deletion below away from the shared base.
    SalesDatabase db(m_folder.path() + u"/gone.ven"_s);
    QVERIFY(db.sales().addSales(generatedSales(5)));
    SalesGridModel model;
    model.beginFill(false, std::make_unique<DatabaseGridSource>(db.readers(), SalesFilter{}));
    QVERIFY(db.sales().readGridKeys({}, [&](GridSale &&sale) { model.append(std::move(sale)); }));
    model.endFill();
    QCOMPARE(model.saleCount(), 5);
    // Row 0's sale number is kept so it can be found again after the sort.
    const qint64 gone =
        model.indexAtDisplayRow(0).data(SalesGridModel::SaleNumberRole).toLongLong();
    // The sale is deleted after the fill, so the model still holds its key but the base no longer
    // holds its texts.
    QVERIFY(db.sales().SupprimerVente(gone));

    // The row stays until the next fill, without its texts; the others keep theirs, and a
    // sort by a column read from the base still places every row.
    QCOMPARE(model.cellText(model.indexAtDisplayRow(0, Col::Reference)), QString());
    // Row 1 still reads its reference from the base.
    QVERIFY(!model.cellText(model.indexAtDisplayRow(1, Col::Reference)).isEmpty());
    model.sortByColumn(Col::Reference);
    // The gone sale's blank reference places it first after the sort by reference.
    QCOMPARE(model.indexAtDisplayRow(0).data(SalesGridModel::SaleNumberRole).toLongLong(), gone);
    QCOMPARE(model.displayRowCount(), 5);

    // The print's copy too.
    const std::unique_ptr<SalesGridModel> copy = model.copyForReading();
    // readEveryText still succeeds when one key has no sale behind it.
    QVERIFY(copy->readEveryText());
    QCOMPARE(copy->displayRowCount(), 5);
    QCOMPARE(copy->cellText(copy->indexAtDisplayRow(0, Col::Reference)), QString());
    QCOMPARE(copy->cellText(copy->indexAtDisplayRow(1, Col::Reference)),
             model.cellText(model.indexAtDisplayRow(1, Col::Reference)));
}

// This builds a QCoreApplication main with no GUI, which runs the slots above in order.
QTEST_GUILESS_MAIN(TestSalesGridOnDemand)
#include "tst_salesgridondemand.moc"
