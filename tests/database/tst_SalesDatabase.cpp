/*
 * Exercises the sales database's sale, customer, catalogue and count accessors against a real
 * file. init makes a new temporary folder and a SalesDatabase on it before every test slot, and
 * cleanup destroys the database before the folder is removed. Tests build rows with the makeSale,
 * addAll and gridReferences helpers, and several close the connection before reading so results
 * come back from the file. They cover numbering, exact round trips of text and nulls, filtered
 * grid rows with looked-up names, all-or-nothing writes with a single change announcement, and
 * proper-case text.
 */
#include "SaleFixtures.h"

#include "ProperCase.h"
#include "SalesDatabase.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// What the sales database reads and writes, on a fresh file per test.
class TestSalesDatabase : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    // Built from the folder path only; the tests expect the file Vente.ven inside it, created on
    // the first OpenSalesDatabase.
    std::unique_ptr<SalesDatabase> m_db;

    // Dereferences without a check, so it is valid only between init and cleanup.
    SalesDatabase &db() { return *m_db; }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_db = std::make_unique<SalesDatabase>(m_folder->path());
    }
    void cleanup()
    {
        m_db.reset();
        m_folder.reset();
    }

    void missingFileIsCreatedEmptyInTheFolder()
    {
        // Opening a folder with no file succeeds and creates it; with no rows every next number
        // starts at 1.
        QVERIFY(db().OpenSalesDatabase());
        QCOMPARE(db().filePath(), m_folder->filePath(u"Vente.ven"_s));
        QVERIFY(QFile::exists(db().filePath()));
        QCOMPARE(db().sales().nextSaleNumber().value, 1);
        QCOMPARE(db().catalogue().nextProductNumber().value, 1);
        QCOMPARE(db().catalogue().nextTypeNumber().value, 1);
    }

    void nextNumbersFollowTheMaximum()
    {
        // The next number is the current maximum plus one: after 1, 2, 3, deleting 2 still gives
        // 4, while deleting 3 leaves maximum 1 and gives 2 again.
        const QList<qint64> numbers = addAll(db(), {makeSale({}), makeSale({}), makeSale({})});
        QCOMPARE(numbers, (QList<qint64>{1, 2, 3}));
        QVERIFY(db().sales().SupprimerVente(2));
        QCOMPARE(db().sales().nextSaleNumber().value, 4); // a gap is not reused
        QVERIFY(db().sales().SupprimerVente(3));
        QCOMPARE(db().sales().nextSaleNumber().value, 2);

        // Products and types are numbered independently, each from 1.
        QCOMPARE(db().catalogue().addProduct(u"Alpha"_s).value, 1);
        QCOMPARE(db().catalogue().addProduct(u"Beta"_s).value, 2);
        QCOMPARE(db().catalogue().nextProductNumber().value, 3);
        QCOMPARE(db().catalogue().addType(u"Logiciel"_s).value, 1);
        QCOMPARE(db().catalogue().nextTypeNumber().value, 2);
    }

    void saleRoundTripKeepsEveryColumn()
    {
        Sale sale;
        // Fills every column from 1 up with accents, guillemets and apostrophes, so any quoting or
        // encoding loss shows in the comparison.
        for (int c = 1; c < Sale::ColumnCount; ++c)
            sale[c] = u"valeur %1 « é » d'O'Neil"_s.arg(Sale::columnName(c));
        // The type is set to digits because a non-numeric type is refused, as
        // aFailedChangeWritesNothing shows.
        sale[Sale::TypeProduit] = u"7"_s;
        sale[Sale::Heure] = QString(); // null stays null
        sale[Sale::Societe] = u""_s;   // empty stays empty
        sale[Sale::Adresse2] = u" "_s; // a single blank stays a blank

        const DbResult<qint64> added = db().sales().addSale(sale);
        QVERIFY2(added, qPrintable(added.status.message.defaultText()));
        // The assigned number is copied in so the expected sale matches what is read back.
        sale.setNumber(added.value);

        db().close(); // read back through a new connection: nothing lives only in memory
        const DbResult<std::optional<Sale>> read = db().sales().readSale(added.value);
        QVERIFY(read);
        QVERIFY(read.value.has_value());
        QCOMPARE(read.value->fields, sale.fields);
        // QString equality treats null and empty as equal, so the field comparison above cannot
        // tell them apart; these two checks can.
        QVERIFY(read.value->fields[Sale::Heure].isNull());
        QVERIFY(!read.value->fields[Sale::Societe].isNull());

        sale[Sale::Ville] = u"Lyon"_s;
        // An update must also be able to write null into the type.
        sale[Sale::TypeProduit] = QString();
        QVERIFY(db().sales().updateSale(sale));
        QCOMPARE(db().sales().readSale(added.value).value->fields, sale.fields);

        QList<Sale> all;
        // readAllSales hands each row to the callback by rvalue, and the lambda copies it into the
        // list.
        QVERIFY(db().sales().readAllSales([&](Sale &&s) { all << s; }));
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first().value(u"VILLE"), u"Lyon"_s); // names without regard to case
    }

    void valuesAreStoredAndMatchedAsTyped()
    {
        // Apostrophes and quote-like text reach the file unchanged and match only themselves.
        const qint64 oneil = db().sales()
                                 .addSale(makeSale({.date = u"20050110"_s,
                                                    .lastName = u"O'Neil"_s,
                                                    .firstName = u"Shaquille"_s,
                                                    .email = u"o'neil@example.com"_s,
                                                    .reference = u"R'1"_s}))
                                 .value;
        // A last name holding quotes and an OR clause is stored as one more sale; every lookup
        // below must treat it as plain text.
        addAll(db(), {makeSale({.date = u"20050111"_s, .lastName = u"x' OR '1'='1"_s})});

        QCOMPARE(db().sales().readSale(oneil).value->fields[Sale::Nom], u"O'Neil"_s);
        // Names match exactly: a blank in place of the apostrophe finds nothing.
        QCOMPARE(db().customers().customerSaleNumbers(u"O'Neil"_s, u"Shaquille"_s).value,
                 QList<qint64>{oneil});
        QCOMPARE(db().customers().customerSaleNumbers(u"O Neil"_s, u"Shaquille"_s).value,
                 QList<qint64>{});
        // Only the one sale carrying that text as its last name matches, though two sales exist.
        QCOMPARE(db().customers().customerSaleNumbers(u"x' OR '1'='1"_s, u"Anne"_s).value.size(),
                 1);
        // The second sale was given no reference, and its grid cell is a null string.
        QCOMPARE(gridReferences(db(), {}), (QStringList{u"R'1"_s, QString()}));

        const qint64 product = db().catalogue().addProduct(u"L'Atelier"_s).value;
        QCOMPARE(db().catalogue().productByName(u"L'Atelier"_s).value->number, product);
        QVERIFY(!db().catalogue().productByName(u"L Atelier"_s).value.has_value());
    }

    void yearList_data()
    {
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("years");
        // With no usable date the list holds only the year passed in; 2031 appears in no row's
        // date, so seeing it shows the fallback.
        QTest::newRow("no sale: the current year") << QStringList{} << QStringList{u"2031"_s};
        // A date contributes its first four characters only when it is longer than four, so "2005"
        // alone gives nothing, yet "19990" below gives 1999; years come out ascending, each once.
        QTest::newRow("only short or empty dates")
            << QStringList{u"2005"_s, u"abc"_s, QString(), u""_s, u" "_s} << QStringList{u"2031"_s};
        QTest::newRow("one year once")
            << QStringList{u"20051231"_s, u"20050101"_s, u"20050101"_s} << QStringList{u"2005"_s};
        QTest::newRow("short dates between years")
            << QStringList{u"2005"_s, u"20070301"_s, u"20050101"_s, u"2006"_s, u"19990"_s}
            << QStringList{u"1999"_s, u"2005"_s, u"2007"_s};
    }
    void yearList()
    {
        QFETCH(QStringList, dates);
        QFETCH(QStringList, years);
        for (const QString &date : dates)
            addAll(db(), {makeSale({.date = date})});
        const DbResult<QStringList> list = db().counts().FillYearList(2031);
        QVERIFY(list);
        QCOMPARE(list.value, years);
    }

    void distinctLists_data()
    {
        QTest::addColumn<int>("member");
        QTest::addColumn<int>("column");
        QTest::newRow("titles") << int(SalesDatabase::DistinctColumn::Titles)
                                << int(Sale::CiviliteClient);
        QTest::newRow("currencies")
            << int(SalesDatabase::DistinctColumn::CustomerCurrencies) << int(Sale::MonnaieClient);
        QTest::newRow("cities") << int(SalesDatabase::DistinctColumn::Cities) << int(Sale::Ville);
        QTest::newRow("countries")
            << int(SalesDatabase::DistinctColumn::Countries) << int(Sale::Pays);
    }
    void distinctLists()
    {
        QFETCH(int, member);
        QFETCH(int, column);
        QList<Sale> sales;
        // Values cover a duplicate, null, empty, a lone blank and a case-and-blank variant; only
        // Alpha and Zeta remain, in order, so blanks are dropped and "zeta " adds no entry of its
        // own.
        for (const QString &value :
             {u"Zeta"_s, QString(), u""_s, u" "_s, u"Alpha"_s, u"Zeta"_s, u"zeta "_s}) {
            Sale sale;
            for (int c = 1; c < Sale::ColumnCount; ++c)
                sale[c] = u"autre"_s; // every other column holds something else
            // A numeric type keeps addSales from refusing the batch.
            sale[Sale::TypeProduit] = u"1"_s;
            sale[column] = value;
            sales << sale;
        }
        QVERIFY(db().sales().addSales(sales));
        const DbResult<QStringList> list =
            db().customers().FillDistinctList(SalesDatabase::DistinctColumn(member));
        QVERIFY(list);
        QCOMPARE(list.value, (QStringList{u"Alpha"_s, u"Zeta"_s}));
    }

    void productValueListsSkipBlanks()
    {
        for (const QString &name : {u"A"_s, u"B"_s, u"C"_s, u"D"_s})
            db().catalogue().addProduct(name);
        // products() comes back in name order, so indexes 0..3 are A..D; D keeps the version and
        // licence it was added with.
        QList<Product> products = db().catalogue().products().value;
        products[0].version = u"1.0"_s;
        products[0].licence = u"Mono-poste"_s;
        products[1].version = u" "_s; // cleared
        products[1].licence = u"Site"_s;
        products[2].version = u"1.0"_s;
        for (const Product &p : products)
            QVERIFY(db().catalogue().updateProduct(p));
        // 1.0 appears once though A and C both hold it, and B's blank version is left out.
        QCOMPARE(db().catalogue().FillProductValueList(SalesDatabase::ProductValue::Version).value,
                 QStringList{u"1.0"_s});
        QCOMPARE(db().catalogue().FillProductValueList(SalesDatabase::ProductValue::Licence).value,
                 (QStringList{u"Mono-poste"_s, u"Site"_s}));
    }

    void readSaleFile_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("path trimmed") << u"  /home/a/doc.pdf "_s << u"/home/a/doc.pdf"_s;
        // A lone blank reads as null, not as an empty path.
        QTest::newRow("null") << QString() << QString();
        QTest::newRow("blank") << u" "_s << QString();
    }
    void readSaleFile()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        Sale sale = makeSale({});
        sale[Sale::Document] = stored;
        sale[Sale::Licence] = u"/home/a/licence.key"_s;
        const qint64 number = db().sales().addSale(sale).value;
        // The Licence column is checked on every row to show that each kind reads its own column.
        QCOMPARE(db().sales().ReadSaleFile(number, SalesDatabase::SaleFile::Document).value,
                 expected);
        QCOMPARE(db().sales().ReadSaleFile(number, SalesDatabase::SaleFile::Licence).value,
                 u"/home/a/licence.key"_s);
        QCOMPARE(db().sales().ReadSaleFile(number + 1).value, QString()); // no such sale
    }

    void deletingAndEmptying()
    {
        addAll(db(), {makeSale({.reference = u"a"_s}), makeSale({.reference = u"b"_s})});
        db().catalogue().addProduct(u"Alpha"_s);
        db().catalogue().addType(u"Logiciel"_s);

        QVERIFY(db().sales().SupprimerVente(
            99)); // a missing number is not a failure and changes nothing
        QCOMPARE(gridReferences(db(), {}), (QStringList{u"a"_s, u"b"_s}));
        QVERIFY(db().sales().SupprimerVente(1));
        QCOMPARE(gridReferences(db(), {}), QStringList{u"b"_s});

        // emptySales removes every sale but, as the check below shows, not the catalogue.
        QVERIFY(db().sales().emptySales());
        QCOMPARE(gridReferences(db(), {}), QStringList{});
        QCOMPARE(db().catalogue().products().value.size(), 1); // products and types stay
        QCOMPARE(db().catalogue().types().value.size(), 1);
    }

    void gridFilters_data()
    {
        // Month counts from 0 for January to 11 for December, and 12 with an empty year selects
        // every date; channel 1 keeps web-shop sales, 0 the others and 2 both.
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QStringList>("references");
        // Fixture (reference: date, channel): dec 20041231 1; jan0 20050100 1; jan1 20050101 0;
        // jan31 20050131 1; jan32 20050132 1; feb 20050201 0; old 20040115 1.
        QTest::newRow("all") << 12 << QString() << 2
                             << QStringList{u"old"_s,   u"dec"_s,   u"jan0"_s, u"jan1"_s,
                                            u"jan31"_s, u"jan32"_s, u"feb"_s};
        QTest::newRow("web shop") << 12 << QString() << 1
                                  << QStringList{u"old"_s, u"dec"_s, u"jan0"_s, u"jan31"_s,
                                                 u"jan32"_s};
        QTest::newRow("other channel") << 12 << QString() << 0 << QStringList{u"jan1"_s, u"feb"_s};
        // 20050100 and 20050132 share January's prefix but are left out, so the month filter keeps
        // only real days, while "all" still lists them.
        QTest::newRow("january 2005") << 0 << u"2005"_s << 2 << QStringList{u"jan1"_s, u"jan31"_s};
        QTest::newRow("january 2005, web shop") << 0 << u"2005"_s << 1 << QStringList{u"jan31"_s};
        QTest::newRow("january 2004") << 0 << u"2004"_s << 2 << QStringList{u"old"_s};
        // December 2004 holds dec, but dec is on channel 1, so the other-channel filter leaves
        // nothing.
        QTest::newRow("december 2004") << 11 << u"2004"_s << 0 << QStringList{};
    }
    void gridFilters()
    {
        QFETCH(int, month);
        QFETCH(QString, year);
        QFETCH(int, channel);
        QFETCH(QStringList, references);
        // Rows are inserted newest first, yet every expected list runs from old to feb, so the
        // grid orders rows by date rather than by number.
        const QList<std::pair<QString, QString>> fixture = {
            {u"feb"_s, u"20050201"_s},  {u"jan31"_s, u"20050131"_s}, {u"jan1"_s, u"20050101"_s},
            {u"jan0"_s, u"20050100"_s}, {u"jan32"_s, u"20050132"_s}, {u"dec"_s, u"20041231"_s},
            {u"old"_s, u"20040115"_s}};
        for (const auto &[reference, date] : fixture) {
            const QString web = (reference == u"jan1" || reference == u"feb") ? u"0"_s : u"1"_s;
            addAll(db(), {makeSale({.date = date, .channel = web, .reference = reference})});
        }
        QCOMPARE(gridReferences(db(), {month, year, channel}), references);
    }

    void gridRowsCarryLookedUpNames()
    {
        // The type name is stored padded and in mixed case; the grid shows it trimmed and in
        // proper case.
        const qint64 logiciel = db().catalogue().addType(u"  logiciel de GESTION "_s).value;
        // The first product gets an explicit colour; the second is stored with the default and
        // then has it removed, giving a row with no colour.
        const qint64 coloured = db().catalogue().addProduct(u"Compta Pro"_s, 0x123456).value;
        const qint64 plain = db().catalogue().addProduct(u"Sans Couleur"_s).value;
        Product noColour = *db().catalogue().product(plain).value;
        noColour.colour.reset();
        QVERIFY(db().catalogue().updateProduct(noColour));

        // The product key is padded with blanks, yet it still finds the product and the grid
        // reports the key trimmed.
        Sale full = makeSale({.date = u"20050102"_s,
                              .lastName = u"Durand"_s,
                              .firstName = u"Luc"_s,
                              .email = u"luc@example.com"_s,
                              .product = u" %1 "_s.arg(coloured),
                              .type = QString::number(logiciel),
                              .reference = u"full"_s});
        full[Sale::Adresse1] = u"1 rue A"_s;
        full[Sale::Adresse2] = QString();
        full[Sale::CodePostal] = u"75001"_s;
        full[Sale::Ville] = u"Paris"_s;
        full[Sale::EtatProvince] = QString();
        full[Sale::Pays] = u"France"_s;
        full[Sale::PrixUnitEnDevise] = u"10,00"_s;
        full[Sale::NetARecevoir] = u"8,50"_s;
        full[Sale::MonnaieVente] = u"EUR"_s;
        const Sale uncoloured = makeSale({.date = u"20050103"_s,
                                          .product = QString::number(plain),
                                          .type = QString(),
                                          .reference = u"plain"_s});
        // Numbers 999 and 42 match no product or type, so both names come back null.
        const Sale unknown = makeSale({.date = u"20050104"_s,
                                       .product = u"999"_s,
                                       .type = u"42"_s,
                                       .reference = u"unknown"_s});
        // A key that starts with a product's digits but ends in letters must not match that
        // product.
        const Sale notANumber = makeSale(
            {.date = u"20050105"_s, .product = u"%1abc"_s.arg(coloured), .reference = u"text"_s});
        addAll(db(), {full, uncoloured, unknown, notANumber});

        QList<GridSale> rows;
        // An empty filter visits every row; dates here rise with numbers, so rows[0] is sale 1.
        QVERIFY(db().sales().readGridSales({}, [&](GridSale &&row) { rows << row; }));
        QCOMPARE(rows.size(), 4);
        const GridSale &first = rows[0];
        QCOMPARE(first.number, 1);
        QCOMPARE(first.typeName, u"Logiciel De Gestion"_s);
        QCOMPARE(first.date, u"20050102"_s);
        QCOMPARE(first.lastName, u"Durand"_s);
        QCOMPARE(first.firstName, u"Luc"_s);
        QCOMPARE(first.email, u"luc@example.com"_s);
        QCOMPARE(first.productKey, QString::number(coloured));
        QCOMPARE(first.productName, u"Compta Pro"_s);
        QCOMPARE(first.productColour, std::optional<qint64>(0x123456));
        // The address joins address 1, address 2, postal code, city, state and country with single
        // blanks, so the two nulls leave doubled blanks.
        QCOMPARE(first.address, u"1 rue A  75001 Paris  France"_s); // nulls as empty texts
        QCOMPARE(first.grossAmount, u"10,00"_s);
        QCOMPARE(first.netAmount, u"8,50"_s);
        QCOMPARE(first.currency, u"EUR"_s);

        QCOMPARE(rows[1].productName, u"Sans Couleur"_s);
        QCOMPARE(rows[1].productColour, std::nullopt);
        QCOMPARE(rows[1].typeName, QString());
        QCOMPARE(rows[2].productName, QString()); // product and type missing
        QCOMPARE(rows[2].typeName, QString());
        QCOMPARE(rows[3].productName, QString()); // "1abc" names no product
    }

    void storedSaleIsFoundByItsIdentity()
    {
        // The identity is e-mail, date, time and product; each case below changes one of them.
        Sale sale =
            makeSale({.date = u"20050110"_s, .email = u"Anne@Example.com"_s, .product = u"3"_s});
        sale[Sale::Heure] = u"10:15"_s;
        const qint64 number = db().sales().addSale(sale).value;

        struct Case
        {
            QString email, date, time, product;
            bool found;
        };
        const QList<Case> cases = {
            {u"anne@example.com"_s, u"20050110"_s, u"10:15"_s, u"3"_s, true}, // e-mail in any case
            {u"anne@example.com"_s, u"20050110"_s, u"10:16"_s, u"3"_s, false},
            {u"anne@example.com"_s, u"20050111"_s, u"10:15"_s, u"3"_s, false},
            {u"anne@example.com"_s, u"20050110"_s, u"10:15"_s, u"4"_s, false},
            {u"bob@example.com"_s, u"20050110"_s, u"10:15"_s, u"3"_s, false},
        };
        for (const Case &c : cases) {
            // A lookup that matches nothing still succeeds, with an empty optional.
            const auto imported = db().sales().findImportedSale(c.email, c.date, c.time, c.product);
            QVERIFY(imported);
            QCOMPARE(imported.value.has_value(), c.found);
            if (c.found)
                QCOMPARE(imported.value->number(), number);
        }
    }

    void customerQueries()
    {
        addAll(
            db(),
            {makeSale({.lastName = u"Martin"_s, .firstName = u"Anne"_s, .product = u"2"_s}),
             makeSale(
                 {.lastName = u"Durand"_s, .firstName = u"Luc"_s, .email = u"luc@example.com"_s}),
             makeSale({.lastName = u"MARTIN"_s, .firstName = u"anne"_s, .product = u"5"_s}),
             makeSale({.lastName = u"Martin"_s,
                       .firstName = u"Anne"_s,
                       .email = u"autre@example.com"_s})});
        // Names group without regard to case, so the three Martin rows give one entry and the list
        // has two, Durand first.
        const QList<CustomerName> byName =
            db().customers().customerNames(SalesDatabase::NameOrder::ByLastName).value;
        QCOMPARE(byName.size(), 2);
        QCOMPARE(byName[0].lastName, u"Durand"_s);
        QCOMPARE(db().customers()
                     .customerNames(SalesDatabase::NameOrder::ByFirstName)
                     .value.first()
                     .firstName,
                 u"Anne"_s);

        // Sales 1, 3 and 4 match Martin/Anne in any case; each purchase pairs a sale with its
        // product, and sale 4, given no product, shows product 1.
        QCOMPARE(db().customers().customerSaleNumbers(u"Martin"_s, u"Anne"_s).value,
                 (QList<qint64>{1, 3, 4}));
        QCOMPARE(db().customers().customerPurchases(u"Martin"_s, u"Anne"_s).value,
                 (QList<Purchase>{{1, u"2"_s}, {3, u"5"_s}, {4, u"1"_s}}));
        // Adding the e-mail drops sale 4, which has another address, leaving sales 1 and 3.
        const QList<Sale> sales =
            db().customers().customerSales(u"Martin"_s, u"Anne"_s, u"anne@example.com"_s).value;
        QCOMPARE(sales.size(), 2);
        QCOMPARE(sales[1].number(), 3);
    }

    void productCountsByPeriod()
    {
        addAll(db(), {makeSale({.date = u"20050105"_s, .product = u"1"_s}),
                      makeSale({.date = u"20050131"_s, .product = u"1"_s}),
                      makeSale({.date = u"20051231"_s, .product = u"1"_s}),
                      makeSale({.date = u"20060101"_s, .product = u"1"_s}),
                      makeSale({.date = u"20050106"_s, .product = u"2"_s})});
        // Without a month all of 2005 counts: 3; month 0, January, gives 2, with the padded " 1 "
        // trimmed; month 1, February, gives 0.
        QCOMPARE(db().counts().countProductSales(u"1"_s, u"2005"_s).value, 3);
        QCOMPARE(db().counts().countProductSales(u" 1 "_s, u"2005"_s, 0).value, 2);
        QCOMPARE(db().counts().countProductSales(u"1"_s, u"2005"_s, 1).value, 0);
        QCOMPARE(db().counts().countProductSales(u"3"_s, u"2005"_s).value, 0);
        // Each product key maps to its January 2005 count.
        const QHash<QString, qint64> counts = db().counts().countSalesByProduct(u"2005"_s, 0).value;
        QCOMPARE(counts.value(u"1"_s), 2);
        QCOMPARE(counts.value(u"2"_s), 1);
    }

    void productsAndTypes()
    {
        // Beta is added first so number order and name order differ, which shows the product list
        // is sorted by name.
        const qint64 beta = db().catalogue().addProduct(u"Beta"_s).value;
        const qint64 alpha = db().catalogue().addProduct(u"Alpha"_s, 0xFF).value;
        Product stored = *db().catalogue().product(beta).value;
        // A product added without a colour gets Product::DefaultColour and null version and
        // licence.
        QCOMPARE(stored, (Product{beta, u"Beta"_s, Product::DefaultColour, QString(), QString()}));
        stored.colour = 0x00FF00;
        stored.licence = u"Site"_s;
        stored.version = u" "_s;
        QVERIFY(db().catalogue().updateProduct(stored));
        // Lookup by name ignores case: "beta" finds Beta.
        QCOMPARE(*db().catalogue().productByName(u"beta"_s).value, stored);
        QCOMPARE(db().catalogue().products().value.first().number, alpha); // ordered by name

        Product gone = stored;
        gone.number = 77;
        // Updating a number with no row fails, and its message names the number.
        const DbStatus missing = db().catalogue().updateProduct(gone);
        QVERIFY(!missing);
        QVERIFY(missing.message.defaultText().contains(u"77"));

        db().catalogue().addType(u"Utilitaire"_s);
        const qint64 jeu = db().catalogue().addType(u"Jeu"_s).value;
        // Types are in name order too: Jeu before Utilitaire.
        QCOMPARE(db().catalogue().types().value.first(), (ProductType{jeu, u"Jeu"_s}));
        QCOMPARE(db().catalogue().type(jeu).value->name, u"Jeu"_s);
        QVERIFY(!db().catalogue().type(99).value.has_value());
    }

    void aFailedChangeWritesNothing()
    {
        addAll(db(), {makeSale({.reference = u"kept"_s})});
        Sale bad = makeSale({.reference = u"bad"_s});
        bad[Sale::TypeProduit] = u"Logiciel"_s; // must be a number
        // The good sale comes first, so the failure on bad must undo it: addSales writes all or
        // nothing, and its message quotes the refused value.
        const DbResult<qint64> added =
            db().sales().addSales({makeSale({.reference = u"good"_s}), bad});
        QVERIFY(!added);
        QVERIFY(added.status.message.defaultText().contains(u"Logiciel"));

        Sale changed = *db().sales().readSale(1).value;
        changed[Sale::ReferenceVente] = u"changed"_s;
        Sale vanished = changed;
        // Sale 50 does not exist, so the batch fails and sale 1 keeps its old reference.
        vanished.setNumber(50);
        QVERIFY(!db().sales().updateSales({changed, vanished}));

        QCOMPARE(gridReferences(db(), {}), QStringList{u"kept"_s});
        // Number 2 is still next, so no row from the failed add survived.
        QCOMPARE(db().sales().nextSaleNumber().value, 2);
    }

    // Several changes as one: each joins the transaction, and one failure drops them all.
    // The change is announced once, after its commit, with everything it touched; a
    // change rolled back is never announced.
    void changesInOneTransaction()
    {
        QSignalSpy announced(&db().changes(), &SalesChangeSignal::salesChanged);
        Sale bad = makeSale({});
        bad[Sale::TypeProduit] = u"Logiciel"_s;
        // The type and product are written, then the bad sale fails; the lambda returns that
        // status and everything it wrote is rolled back.
        DbStatus status = db().inTransaction([&]() -> DbStatus {
            if (DbStatus type = db().catalogue().addType(u"Jeu"_s).status; !type)
                return type;
            if (DbStatus product = db().catalogue().addProduct(u"Tavimo"_s).status; !product)
                return product;
            return db().sales().addSale(bad).status;
        });
        QVERIFY(!status);
        QVERIFY(db().catalogue().types().value.isEmpty());
        QVERIFY(db().catalogue().products().value.isEmpty());
        QCOMPARE(announced.size(), 0);

        status = db().inTransaction([&]() -> DbStatus {
            if (DbStatus type = db().catalogue().addType(u"Jeu"_s).status; !type)
                return type;
            // A transaction opened inside another joins the outer one, so one announcement carries
            // both the Sales and Catalogue flags.
            return db().inTransaction([&] { return db().sales().addSale(makeSale({})).status; });
        });
        QVERIFY(status);
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.at(0).at(0).value<SalesChanges>(),
                 SalesChanges(SalesChange::Sales | SalesChange::Catalogue));
        // After reconnecting the type and the sale are in the file, and reading them announces
        // nothing more.
        db().close();
        QCOMPARE(db().catalogue().types().value.size(), 1);
        QCOMPARE(db().sales().nextSaleNumber().value, 2);
        QCOMPARE(announced.size(), 1);
    }

    void properCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Each word's first letter is raised and the rest lowered; apostrophes and hyphens do not
        // start a new word, while blanks, tabs and line breaks do.
        QTest::newRow("words") << u"jean DUPONT"_s << u"Jean Dupont"_s;
        QTest::newRow("apostrophe and hyphen")
            << u"o'neil jean-pierre"_s << u"O'neil Jean-pierre"_s;
        QTest::newRow("accents") << u"élodie À"_s << u"Élodie À"_s;
        QTest::newRow("tab and line break") << u"a\tb\nc\r\nd"_s << u"A\tB\nC\r\nD"_s;
        // A word starting with a digit keeps its letters lower, so "2nd" stays as is.
        QTest::newRow("digits continue a word") << u"2nd ÉDITION"_s << u"2nd Édition"_s;
        // "@" and "." do not start words either, so only the address's first letter is raised.
        QTest::newRow("e-mail") << u"ANNE@EXAMPLE.COM"_s << u"Anne@example.com"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void properCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(toProperCase(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestSalesDatabase)
#include "tst_SalesDatabase.moc"
