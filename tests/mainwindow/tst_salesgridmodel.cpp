/*
 * Checks SalesGridModel on its own, without a view or a database. Sales built in memory are
 * appended between beginFill and endFill, then grouped with setGroupColumns, sorted with
 * sortByColumn and read back through cellText, item roles and display-row lookups. The sample
 * sales are chosen so that numeric and case-insensitive sorting, blank types and products, a
 * malformed date, and two last names differing only in case each show up. Display rows count group
 * rows and sales together, in display order.
 */
#include "SalesGridModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace {
using Col = SalesGridModel::Column;

// The reference defaults to "R" plus the number, and the gross and net amounts come from the
// number too, for example 10.00 and 10.50 for sale 10. The product key is the name's length, or
// empty when there is no product.
GridSale sale(qint64 number, const QString &type, const QString &date, const QString &lastName,
              const QString &productName, const QString &reference = {})
{
    GridSale s;
    s.number = number;
    s.reference = reference.isNull() ? QStringLiteral("R%1").arg(number) : reference;
    s.typeName = type;
    s.date = date;
    s.lastName = lastName;
    s.firstName = QStringLiteral("Jean");
    s.email = lastName.toLower() + QStringLiteral("@example.org");
    s.productKey = productName.isEmpty() ? QString() : QString::number(productName.size());
    s.productName = productName;
    s.address = QStringLiteral("1 rue Haute 75001 Paris  France");
    s.grossAmount = QStringLiteral("%1.00").arg(number);
    s.netAmount = QStringLiteral("%1.50").arg(number);
    s.currency = QStringLiteral("EUR");
    return s;
}

// Sales in date order, as the database gives them.
void fill(SalesGridModel &model, bool firstNameFirst = false)
{
    // beginFill starts from an empty model, as the later refills in cellTexts show; its flag sets
    // the name order of the customer column.
    model.beginFill(firstNameFirst);
    // Numbers 1, 2, 10, 9 and 5 are out of order so that a numeric sort differs from both
    // insertion order and text order; sale 5 has no type, no product and a seven-character date.
    model.append(sale(1, QStringLiteral("Logiciels"), QStringLiteral("20050103"), QStringLiteral("Dupont"), QStringLiteral("Kadrun")));
    model.append(sale(2, QStringLiteral("Jeux"), QStringLiteral("20050104"), QStringLiteral("Martin"), QStringLiteral("Tetris")));
    model.append(sale(10, QStringLiteral("Logiciels"), QStringLiteral("20050105"), QStringLiteral("Albert"), QStringLiteral("Agenda")));
    model.append(sale(9, QStringLiteral("Logiciels"), QStringLiteral("20050106"), QStringLiteral("dupont"), QStringLiteral("Kadrun")));
    model.append(sale(5, QString(), QStringLiteral("2005016"), QStringLiteral("Zorro"), QString()));
    model.endFill();
}

// Every row in display order: the text of one column, a group row marked with "#".
QStringList rows(const SalesGridModel &model, int column)
{
    QStringList texts;
    for (int r = 0; r < model.displayRowCount(); ++r) {
        const QModelIndex index = model.indexAtDisplayRow(r, column);
        const QString mark = index.data(SalesGridModel::IsGroupRole).toBool() ? QStringLiteral("#") : QString();
        texts << mark + model.cellText(index);
    }
    return texts;
}
} // namespace

class TestSalesGridModel : public QObject
{
    Q_OBJECT
private slots:
    void passesTheModelTester_data();
    void passesTheModelTester();
    void cellTexts();
    void groupsByTypeThenColumn();
    void sortsInsideGroupsAndKeepsTheSelection();
    void displayRowsRoundTrip();
};

void TestSalesGridModel::passesTheModelTester_data()
{
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("inner");
    // -1 means no grouping at that level.
    QTest::newRow("flat") << -1 << -1;
    QTest::newRow("type") << int(Col::Type) << -1;
    QTest::newRow("type, product") << int(Col::Type) << int(Col::Product);
    QTest::newRow("type, reference: a group per sale") << int(Col::Type) << int(Col::Reference);
    QTest::newRow("type, net amount") << int(Col::Type) << int(Col::NetAmount);
}

void TestSalesGridModel::passesTheModelTester()
{
    QFETCH(int, outer);
    QFETCH(int, inner);
    SalesGridModel model;
    // The tester checks the model's consistency through every change that follows and reports
    // failures through QtTest.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fill(model);
    model.setGroupColumns(outer, inner);
    // Two sorts, then ungrouping before clear, put each layout change through the tester while the
    // model is still grouped.
    model.sortByColumn(Col::SaleNumber);
    model.sortByColumn(Col::Customer);
    model.setGroupColumns(-1, -1);
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

void TestSalesGridModel::cellTexts()
{
    SalesGridModel model;
    fill(model);
    // Row 4 (sale 5): no type, no product, a seven-character date.
    const auto text = [&](int row, int column) { return model.cellText(model.index(row, column)); };
    // Date shows an eight-digit stored date with slashes, StoredDate keeps it as stored, and a
    // seven-character date is shown unchanged.
    QCOMPARE(text(0, Col::Date), QStringLiteral("2005/01/03"));
    QCOMPARE(text(0, Col::StoredDate), QStringLiteral("20050103"));
    QCOMPARE(text(4, Col::Date), QStringLiteral("2005016"));
    QCOMPARE(text(4, Col::Type), QString());
    QCOMPARE(text(4, Col::Product), QString());
    QCOMPARE(text(0, Col::Customer), QStringLiteral("Dupont, Jean"));
    QCOMPARE(text(0, Col::GrossAmount), QStringLiteral("1.00 EUR"));
    QCOMPARE(text(0, Col::NetAmount), QStringLiteral("1.50 EUR"));
    // With no grouping, rows are the sales in the order appended, so row 2 is sale 10.
    QCOMPARE(text(2, Col::SaleNumber), QStringLiteral("10"));
    QCOMPARE(model.index(2, 0).data(SalesGridModel::SaleNumberRole).toLongLong(), 10);

    // Refilling with firstNameFirst set swaps the customer's name order.
    fill(model, true);
    QCOMPARE(text(0, Col::Customer), QStringLiteral("Jean, Dupont"));

    // An empty amount still shows its currency.
    GridSale noAmount = sale(7, QStringLiteral("Jeux"), QStringLiteral("20050101"), QStringLiteral("X"), QStringLiteral("Y"));
    noAmount.grossAmount.clear();
    model.beginFill();
    model.append(std::move(noAmount));
    model.endFill();
    QCOMPARE(text(0, Col::GrossAmount), QStringLiteral(" EUR"));
}

void TestSalesGridModel::groupsByTypeThenColumn()
{
    SalesGridModel model;
    fill(model);
    // Three outer groups appear with the blank type first, each holding product groups and then
    // sales; the blank type therefore gives group, group, sale, and Logiciels holds Agenda before
    // Kadrun, whose sales R1 and R9 keep their date order.
    model.setGroupColumns(Col::Type, Col::Product);
    // Groups in text order, the blank type first; sales keep their date order; a group row
    // shows its value in its own column only.
    QCOMPARE(rows(model, Col::Type),
             (QStringList{"#", "#", "", "#Jeux", "#", "Jeux", "#Logiciels", "#", "Logiciels",
                          "#", "Logiciels", "Logiciels"}));
    QCOMPARE(rows(model, Col::Product),
             (QStringList{"#", "#", "", "#", "#Tetris", "Tetris", "#", "#Agenda", "Agenda",
                          "#Kadrun", "Kadrun", "Kadrun"}));
    QCOMPARE(rows(model, Col::Reference),
             (QStringList{"#", "#", "R5", "#", "#", "R2", "#", "#", "R10", "#", "R1", "R9"}));

    const QModelIndex logiciels = model.index(2, 0);
    // The type group is at level 1 and the product group below it at level 2; the sale inside that
    // product group also reports 2.
    QCOMPARE(logiciels.data(SalesGridModel::GroupLevelRole).toInt(), 1);
    QCOMPARE(model.index(1, 0, logiciels).data(SalesGridModel::GroupLevelRole).toInt(), 2);
    QCOMPARE(model.index(0, 0, model.index(1, 0, logiciels)).data(SalesGridModel::GroupLevelRole).toInt(), 2);

    // Each group row's caption names its column and value and counts its sales, whatever
    // the column of the index; a sale has none.
    model.setHeaders({"Référence", "Type de Produit ", "Date", "Client", "Email", "Produit",
                      "Adresse", "Montant", "Net", "Net", "Net"});
    QStringList captions;
    for (int r = 0; r < model.displayRowCount(); ++r)
        captions << model.indexAtDisplayRow(r, Col::Reference).data(SalesGridModel::GroupCaptionRole).toString();
    QCOMPARE(captions,
             (QStringList{"Type de Produit : (1)", "Produit : (1)", "", "Type de Produit : Jeux (1)",
                          "Produit : Tetris (1)", "", "Type de Produit : Logiciels (3)",
                          "Produit : Agenda (1)", "", "Produit : Kadrun (2)", "", ""}));

    // "Dupont" and "dupont" are two names: two groups, next to each other.
    model.setGroupColumns(Col::Type, Col::Customer);
    // mid(6) skips the blank-type and Jeux sections, three rows each.
    QCOMPARE(rows(model, Col::Customer).mid(6),
             (QStringList{"#", "#Albert, Jean", "Albert, Jean", "#Dupont, Jean", "Dupont, Jean",
                          "#dupont, Jean", "dupont, Jean"}));
}

void TestSalesGridModel::sortsInsideGroupsAndKeepsTheSelection()
{
    SalesGridModel model;
    fill(model);
    // With only the outer level, top-level rows 0 to 2 are the blank, Jeux and Logiciels groups.
    model.setGroupColumns(Col::Type);
    const QModelIndex logiciels = model.index(2, 0);
    QCOMPARE(logiciels.data().toString(), QString()); // caption in the type column
    QCOMPARE(model.index(2, Col::Type).data().toString(), QStringLiteral("Logiciels"));
    // A persistent index lets the test follow sale 1 across the sorts.
    const QPersistentModelIndex sale1 = model.index(0, Col::Reference, logiciels);
    QCOMPARE(model.cellText(sale1), QStringLiteral("R1"));

    // Numbers compare as numbers: 1, 9, 10.
    model.sortByColumn(Col::SaleNumber);
    // Group rows stay in place; only the sales inside each group move.
    QCOMPARE(rows(model, Col::Reference), (QStringList{"#", "R5", "#", "R2", "#", "R1", "R9", "R10"}));
    QCOMPARE(sale1.row(), 0);
    QCOMPARE(model.cellText(sale1), QStringLiteral("R1"));

    // Names without regard to case, equal ones in their previous order.
    model.sortByColumn(Col::Customer);
    // Albert comes first; Dupont and dupont compare equal and keep the R1, R9 order of the
    // previous sort, so sale 1 moves to row 1 while the Logiciels group stays at row 2.
    QCOMPARE(rows(model, Col::Reference), (QStringList{"#", "R5", "#", "R2", "#", "R10", "R1", "R9"}));
    QCOMPARE(sale1.row(), 1);
    QCOMPARE(model.cellText(sale1), QStringLiteral("R1"));
    QCOMPARE(logiciels.row(), 2);
}

void TestSalesGridModel::displayRowsRoundTrip()
{
    SalesGridModel model;
    fill(model);
    for (const auto &[outer, inner] : {std::pair{-1, -1}, {int(Col::Type), -1}, {int(Col::Type), int(Col::Product)}}) {
        model.setGroupColumns(outer, inner);
        for (int r = 0; r < model.displayRowCount(); ++r)
            QCOMPARE(model.displayRowOf(model.indexAtDisplayRow(r, 3)), r);
        QVERIFY(!model.indexAtDisplayRow(model.displayRowCount()).isValid());
        QVERIFY(!model.indexAtDisplayRow(-1).isValid());
    }
}

QTEST_MAIN(TestSalesGridModel)
#include "tst_salesgridmodel.moc"
