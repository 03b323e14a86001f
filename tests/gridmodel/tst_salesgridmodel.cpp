/*
 * Tests SalesGridModel, which shows GridSale rows as a tree that can be grouped by an outer and an
 * inner column, sorted inside its groups, laid out as flat display rows and handed over from
 * another model. sale() derives every field from a few arguments, fill() adds five sales between
 * beginFill and endFill, and rows() walks the display rows, marking group rows with "#". The
 * checks cover the QAbstractItemModelTester contract, cell formatting, group order and captions,
 * stable sorting with persistent indexes, amount parsing, display-row round trips and takeSales.
 */
#include "SalesGridModel.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
using Col = SalesGridModel::Column;

GridSale sale(qint64 number, const QString &type, const QString &date, const QString &lastName,
              const QString &productName, const QString &reference = {})
{
    GridSale s;
    s.number = number;
    // Only a null reference gets the "R" default; an empty but non-null one is kept as empty.
    s.reference = reference.isNull() ? u"R%1"_s.arg(number) : reference;
    s.typeName = type;
    s.date = date;
    s.lastName = lastName;
    s.firstName = u"Jean"_s;
    s.email = lastName.toLower() + u"@example.org"_s;
    // The key is the name's length as text, so "Kadrun", "Tetris" and "Agenda" all get "6", and a
    // missing product gets a null key.
    s.productKey = productName.isEmpty() ? QString() : QString::number(productName.size());
    s.productName = productName;
    s.address = u"1 rue Haute 75001 Paris  France"_s;
    s.grossAmount = u"%1.00"_s.arg(number);
    s.netAmount = u"%1.50"_s.arg(number);
    s.currency = u"EUR"_s;
    return s;
}

// Sales in date order, as the database gives them.
void fill(SalesGridModel &model, bool firstNameFirst = false)
{
    model.beginFill(firstNameFirst);
    model.append(sale(1, u"Logiciels"_s, u"20050103"_s, u"Dupont"_s, u"Kadrun"_s));
    model.append(sale(2, u"Jeux"_s, u"20050104"_s, u"Martin"_s, u"Tetris"_s));
    model.append(sale(10, u"Logiciels"_s, u"20050105"_s, u"Albert"_s, u"Agenda"_s));
    model.append(sale(9, u"Logiciels"_s, u"20050106"_s, u"dupont"_s, u"Kadrun"_s));
    // Sale 5 has no type and no product, to make blank groups, and a seven-character date that
    // must not be reformatted.
    model.append(sale(5, QString(), u"2005016"_s, u"Zorro"_s, QString()));
    model.endFill();
}

// Every row in display order: the text of one column, a group row marked with "#".
QStringList rows(const SalesGridModel &model, int column)
{
    QStringList texts;
    // displayRowCount counts group rows and sales together, in the order they are shown.
    for (int r = 0; r < model.displayRowCount(); ++r) {
        const QModelIndex index = model.indexAtDisplayRow(r, column);
        const QString mark = index.data(SalesGridModel::IsGroupRole).toBool() ? u"#"_s : QString();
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
    void readsAmounts_data();
    void readsAmounts();
    void sortsAndGroupsAmountsAsNumbers();
    void displayRowsRoundTrip();
    void takesPreparedSales();
};

// -1 means no grouping at that level. References are unique, so grouping by them makes one group
// per sale; net amounts are grouped by their numeric value.
void TestSalesGridModel::passesTheModelTester_data()
{
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("inner");
    QTest::newRow("flat") << -1 << -1;
    QTest::newRow("type") << int(Col::Type) << -1;
    QTest::newRow("type, product") << int(Col::Type) << int(Col::Product);
    QTest::newRow("type, reference: a group per sale") << int(Col::Type) << int(Col::Reference);
    QTest::newRow("type, net amount") << int(Col::Type) << int(Col::NetAmount);
}

// The tester watches every signal while the model is filled, grouped, sorted twice, ungrouped and
// cleared, and fails the test on any broken model rule.
void TestSalesGridModel::passesTheModelTester()
{
    QFETCH(int, outer);
    QFETCH(int, inner);
    SalesGridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fill(model);
    model.setGroupColumns(outer, inner);
    model.sortByColumn(Col::SaleNumber);
    model.sortByColumn(Col::Customer);
    model.setGroupColumns(-1, -1);
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

// The display date turns the eight stored digits into yyyy/mm/dd, and the customer is "last,
// first" unless first names come first. Amounts get a blank and the currency, and SaleNumberRole
// gives the number as an integer.
void TestSalesGridModel::cellTexts()
{
    SalesGridModel model;
    fill(model);
    // Row 4 (sale 5): no type, no product, a seven-character date.
    const auto text = [&](int row, int column) { return model.cellText(model.index(row, column)); };
    QCOMPARE(text(0, Col::Date), u"2005/01/03"_s);
    QCOMPARE(text(0, Col::StoredDate), u"20050103"_s);
    QCOMPARE(text(4, Col::Date), u"2005016"_s);
    QCOMPARE(text(4, Col::Type), QString());
    QCOMPARE(text(4, Col::Product), QString());
    QCOMPARE(text(0, Col::Customer), u"Dupont, Jean"_s);
    QCOMPARE(text(0, Col::GrossAmount), u"1.00 EUR"_s);
    QCOMPARE(text(0, Col::NetAmount), u"1.50 EUR"_s);
    QCOMPARE(text(2, Col::SaleNumber), u"10"_s);
    QCOMPARE(model.index(2, 0).data(SalesGridModel::SaleNumberRole).toLongLong(), 10);

    // A new fill replaces the old rows, so row 0 is again Dupont, now written first name first.
    fill(model, true);
    QCOMPARE(text(0, Col::Customer), u"Jean, Dupont"_s);

    // An empty amount still shows its currency.
    GridSale noAmount = sale(7, u"Jeux"_s, u"20050101"_s, u"X"_s, u"Y"_s);
    noAmount.grossAmount.clear();
    model.beginFill();
    model.append(std::move(noAmount));
    model.endFill();
    QCOMPARE(text(0, Col::GrossAmount), u" EUR"_s);
}

// Type as outer and product as inner give 12 display rows: three type groups, four product groups
// and five sales.
void TestSalesGridModel::groupsByTypeThenColumn()
{
    SalesGridModel model;
    fill(model);
    model.setGroupColumns(Col::Type, Col::Product);
    // Groups in text order, the blank type first; sales keep their date order; a group row
    // shows its value in its own column only.
    QCOMPARE(rows(model, Col::Type),
             (QStringList{u"#"_s, u"#"_s, u""_s, u"#Jeux"_s, u"#"_s, u"Jeux"_s, u"#Logiciels"_s,
                          u"#"_s, u"Logiciels"_s, u"#"_s, u"Logiciels"_s, u"Logiciels"_s}));
    QCOMPARE(rows(model, Col::Product),
             (QStringList{u"#"_s, u"#"_s, u""_s, u"#"_s, u"#Tetris"_s, u"Tetris"_s, u"#"_s,
                          u"#Agenda"_s, u"Agenda"_s, u"#Kadrun"_s, u"Kadrun"_s, u"Kadrun"_s}));
    QCOMPARE(rows(model, Col::Reference),
             (QStringList{u"#"_s, u"#"_s, u"R5"_s, u"#"_s, u"#"_s, u"R2"_s, u"#"_s, u"#"_s,
                          u"R10"_s, u"#"_s, u"R1"_s, u"R9"_s}));

    // Top-level row 2 is the Logiciels group at level 1, its children are product groups at level
    // 2, and a sale reports the level of the group that holds it.
    const QModelIndex logiciels = model.index(2, 0);
    QCOMPARE(logiciels.data(SalesGridModel::GroupLevelRole).toInt(), 1);
    QCOMPARE(model.index(1, 0, logiciels).data(SalesGridModel::GroupLevelRole).toInt(), 2);
    QCOMPARE(model.index(0, 0, model.index(1, 0, logiciels))
                 .data(SalesGridModel::GroupLevelRole)
                 .toInt(),
             2);

    // Each group row's caption names its column and value and counts its sales, whatever
    // the column of the index; a sale has none.
    model.setHeaders({u"Référence"_s, u"Type de Produit "_s, u"Date"_s, u"Client"_s, u"Email"_s,
                      u"Produit"_s, u"Adresse"_s, u"Montant"_s, u"Net"_s, u"Net"_s, u"Net"_s});
    QStringList captions;
    for (int r = 0; r < model.displayRowCount(); ++r)
        captions << model.indexAtDisplayRow(r, Col::Reference)
                        .data(SalesGridModel::GroupCaptionRole)
                        .toString();
    // The count covers every sale below the group, including those inside its inner groups, so
    // Logiciels shows 3.
    QCOMPARE(captions,
             (QStringList{u"Type de Produit : (1)"_s, u"Produit : (1)"_s, u""_s,
                          u"Type de Produit : Jeux (1)"_s, u"Produit : Tetris (1)"_s, u""_s,
                          u"Type de Produit : Logiciels (3)"_s, u"Produit : Agenda (1)"_s, u""_s,
                          u"Produit : Kadrun (2)"_s, u""_s, u""_s}));

    // "Dupont" and "dupont" are two names: two groups, next to each other.
    model.setGroupColumns(Col::Type, Col::Customer);
    // mid(6) skips the blank type group and the Jeux group, three rows each. Case-sensitive order
    // puts "Dupont" right before "dupont".
    QCOMPARE(rows(model, Col::Customer).mid(6),
             (QStringList{u"#"_s, u"#Albert, Jean"_s, u"Albert, Jean"_s, u"#Dupont, Jean"_s,
                          u"Dupont, Jean"_s, u"#dupont, Jean"_s, u"dupont, Jean"_s}));
}

// Grouped by type only. A persistent index on sale 1 and the Logiciels group row are followed
// through two sorts, which must reorder sales only inside their groups.
void TestSalesGridModel::sortsInsideGroupsAndKeepsTheSelection()
{
    SalesGridModel model;
    fill(model);
    model.setGroupColumns(Col::Type);
    const QModelIndex logiciels = model.index(2, 0);
    QCOMPARE(logiciels.data().toString(), QString()); // caption in the type column
    QCOMPARE(model.index(2, Col::Type).data().toString(), u"Logiciels"_s);
    const QPersistentModelIndex sale1 = model.index(0, Col::Reference, logiciels);
    QCOMPARE(model.cellText(sale1), u"R1"_s);

    // Numbers compare as numbers: 1, 9, 10.
    model.sortByColumn(Col::SaleNumber);
    // As text, "10" would sort before "9".
    QCOMPARE(rows(model, Col::Reference),
             (QStringList{u"#"_s, u"R5"_s, u"#"_s, u"R2"_s, u"#"_s, u"R1"_s, u"R9"_s, u"R10"_s}));
    QCOMPARE(sale1.row(), 0);
    QCOMPARE(model.cellText(sale1), u"R1"_s);

    // Names without regard to case, equal ones in their previous order.
    model.sortByColumn(Col::Customer);
    // Ignoring case, Albert comes first; Dupont (sale 1) and dupont (sale 9) are equal and keep
    // their order from the previous sort.
    QCOMPARE(rows(model, Col::Reference),
             (QStringList{u"#"_s, u"R5"_s, u"#"_s, u"R2"_s, u"#"_s, u"R10"_s, u"R1"_s, u"R9"_s}));
    QCOMPARE(sale1.row(), 1);
    QCOMPARE(model.cellText(sale1), u"R1"_s);
    QCOMPARE(logiciels.row(), 2);
}

// amountValue takes a comma or a point as the decimal mark. It allows blanks, no-break blanks,
// commas or points as group separators, and "1.234.567" shows that repeated points are groups.
// Empty text, words, or a mix it cannot resolve give no value.
void TestSalesGridModel::readsAmounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    QTest::newRow("comma") << u"49,90"_s << true << 49.9;
    QTest::newRow("point") << u"359.14"_s << true << 359.14;
    QTest::newRow("whole") << u"120"_s << true << 120.0;
    QTest::newRow("negative") << u"-3,5"_s << true << -3.5;
    QTest::newRow("blanks group") << u" 1 234,50 "_s << true << 1234.5;
    QTest::newRow("no-break blank groups") << u"1\u00A0234,50"_s << true << 1234.5;
    QTest::newRow("commas group, point decimal") << u"1,234.50"_s << true << 1234.5;
    QTest::newRow("points group, comma decimal") << u"1.234,50"_s << true << 1234.5;
    QTest::newRow("repeated point groups") << u"1.234.567"_s << true << 1234567.0;
    QTest::newRow("empty") << QString() << false << 0.0;
    QTest::newRow("words") << u"gratuit"_s << false << 0.0;
    QTest::newRow("two decimal commas") << u"1,2.3,4"_s << false << 0.0;
}

// QCOMPARE on doubles is a fuzzy comparison, so 49.9 and similar values match.
void TestSalesGridModel::readsAmounts()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    const std::optional<double> read = SalesGridModel::amountValue(text);
    QCOMPARE(read.has_value(), isNumber);
    if (isNumber)
        QCOMPARE(*read, value);
}

// Seven net amounts in mixed notations. Sorting must order them as numbers, with "49,90" (added
// second) before "49.90" (added sixth) since their values are equal. The blank amount comes last.
void TestSalesGridModel::sortsAndGroupsAmountsAsNumbers()
{
    // Typed by hand with a comma, imported with a point: one order of numbers; what is no
    // number comes last; an equal value keeps its own text's group.
    const QStringList amounts = {u"359.14"_s, u"49,90"_s, u"1 200,00"_s, u"9.5"_s,
                                 QString(),   u"49.90"_s, u"100"_s};
    SalesGridModel model;
    model.beginFill();
    for (int i = 0; i < amounts.size(); ++i) {
        GridSale s = sale(i + 1, u"Logiciels"_s, u"2026010%1"_s.arg(i + 1), u"Nom"_s, u"P"_s);
        s.netAmount = amounts[i];
        model.append(std::move(s));
    }
    model.endFill();
    const QStringList byNumber = {u"9.5 EUR"_s,    u"49,90 EUR"_s,    u"49.90 EUR"_s, u"100 EUR"_s,
                                  u"359.14 EUR"_s, u"1 200,00 EUR"_s, u" EUR"_s};
    model.sortByColumn(Col::NetAmount);
    QCOMPARE(rows(model, Col::NetAmount), byNumber);

    // "TRI:7": the groups of the net amount in the same order, in the grid as in the list
    // printed from it and in kadrun-tool's.
    model.setGroupColumns(Col::Type, Col::NetAmount);
    QStringList groups;
    // Keeps only the net-amount group rows: the type group row shows only "#" in this column, so
    // the size test drops it.
    for (const QString &text : rows(model, Col::NetAmount)) {
        if (text.startsWith(u'#') && text.size() > 1)
            groups << text.mid(1);
    }
    QCOMPARE(groups, byNumber);
}

// For each grouping, every display row maps to an index and back to the same row; column 3 is just
// one column in the middle.
void TestSalesGridModel::displayRowsRoundTrip()
{
    SalesGridModel model;
    fill(model);
    for (const auto &[outer, inner] :
         {std::pair{-1, -1}, {int(Col::Type), -1}, {int(Col::Type), int(Col::Product)}}) {
        model.setGroupColumns(outer, inner);
        for (int r = 0; r < model.displayRowCount(); ++r)
            QCOMPARE(model.displayRowOf(model.indexAtDisplayRow(r, 3)), r);
        // Both ends out of range give an invalid index instead of wrapping or clamping.
        QVERIFY(!model.indexAtDisplayRow(model.displayRowCount()).isValid());
        QVERIFY(!model.indexAtDisplayRow(-1).isValid());
    }
}

// A model filled, grouped and sorted on another thread hands its rows over in one step:
// the same rows as a model that did it all itself, the row colours asked of the taker, the
// giver left empty.
void TestSalesGridModel::takesPreparedSales()
{
    // Both models go through the same steps, so `expected` shows what `prepared` should look like
    // once taken over.
    const auto prepare = [](SalesGridModel &model) {
        fill(model, true);
        model.setGroupColumns(Col::Type, Col::Product);
        model.sortByColumn(Col::Customer);
    };
    SalesGridModel expected;
    prepare(expected);
    SalesGridModel prepared;
    prepare(prepared);

    SalesGridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fill(model);
    QStringList asked;
    // The callback gets a product key and an optional number and returns the background colour for
    // sale rows; `asked` records each key it receives.
    model.setRowColour([&asked](const QString &productKey, std::optional<qint64>) {
        asked << productKey;
        return QColor(Qt::red);
    });
    const QPersistentModelIndex before = model.index(0, 0);
    // takeSales replaces the taker's rows and settings with the giver's, invalidating the old
    // persistent indexes and leaving the giver empty.
    model.takeSales(prepared);

    QVERIFY(!before.isValid());
    for (int column = 0; column < Col::ColumnCount; ++column)
        QCOMPARE(rows(model, column), rows(expected, column));
    QVERIFY(model.firstNameFirst());
    QCOMPARE(model.innerGroupColumn(), int(Col::Product));
    QCOMPARE(model.sortColumn(), int(Col::Customer));
    // Sales 1, 2, 9 and 10 all have the key "6" and sale 5 an empty one, so the four calls are not
    // one per distinct key.
    QCOMPARE(asked.size(), 4); // once per product, the missing one included
    // Display rows 0 and 1 are the blank type and blank product groups, so row 2 is a sale and
    // must have the red background.
    const QModelIndex sale = model.indexAtDisplayRow(2, Col::Email);
    QVERIFY(!sale.data(SalesGridModel::IsGroupRole).toBool());
    QCOMPARE(sale.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
    QCOMPARE(prepared.saleCount(), 0);
    QCOMPARE(prepared.rowCount(), 0);
}

QTEST_MAIN(TestSalesGridModel)
#include "tst_salesgridmodel.moc"
