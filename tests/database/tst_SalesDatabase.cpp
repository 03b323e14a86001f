#include "SaleFixtures.h"

#include "ProperCase.h"
#include "SalesDatabase.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What the sales database reads and writes, on a fresh file per test.
class TestSalesDatabase : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<SalesDatabase> m_db;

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
        QVERIFY(db().OpenSalesDatabase());
        QCOMPARE(db().filePath(), m_folder->filePath(u"Vente.ven"_qs));
        QVERIFY(QFile::exists(db().filePath()));
        QCOMPARE(db().nextSaleNumber().value, 1);
        QCOMPARE(db().nextProductNumber().value, 1);
        QCOMPARE(db().nextTypeNumber().value, 1);
    }

    void nextNumbersFollowTheMaximum()
    {
        const QList<qint64> numbers = addAll(db(), {makeSale({}), makeSale({}), makeSale({})});
        QCOMPARE(numbers, (QList<qint64>{1, 2, 3}));
        QVERIFY(db().SupprimerVente(2));
        QCOMPARE(db().nextSaleNumber().value, 4); // a gap is not reused
        QVERIFY(db().SupprimerVente(3));
        QCOMPARE(db().nextSaleNumber().value, 2);

        QCOMPARE(db().addProduct(u"Alpha"_qs).value, 1);
        QCOMPARE(db().addProduct(u"Beta"_qs).value, 2);
        QCOMPARE(db().nextProductNumber().value, 3);
        QCOMPARE(db().addType(u"Logiciel"_qs).value, 1);
        QCOMPARE(db().nextTypeNumber().value, 2);
    }

    void saleRoundTripKeepsEveryColumn()
    {
        Sale sale;
        for (int c = 1; c < Sale::ColumnCount; ++c)
            sale[c] = u"valeur %1 « é » d'O'Neil"_qs.arg(Sale::columnName(c));
        sale[Sale::TypeProduit] = u"7"_qs;
        sale[Sale::Heure] = QString();        // null stays null
        sale[Sale::Societe] = QStringLiteral(""); // empty stays empty
        sale[Sale::Adresse2] = u" "_qs;       // a single blank stays a blank

        const DbResult<qint64> added = db().addSale(sale);
        QVERIFY2(added, qPrintable(added.status.message));
        sale.setNumber(added.value);

        db().close(); // read back through a new connection: nothing lives only in memory
        const DbResult<std::optional<Sale>> read = db().readSale(added.value);
        QVERIFY(read);
        QVERIFY(read.value.has_value());
        QCOMPARE(read.value->fields, sale.fields);
        QVERIFY(read.value->fields[Sale::Heure].isNull());
        QVERIFY(!read.value->fields[Sale::Societe].isNull());

        sale[Sale::Ville] = u"Lyon"_qs;
        sale[Sale::TypeProduit] = QString();
        QVERIFY(db().updateSale(sale));
        QCOMPARE(db().readSale(added.value).value->fields, sale.fields);

        QList<Sale> all;
        QVERIFY(db().readAllSales([&](Sale &&s) { all << s; }));
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first().value(u"VILLE"), u"Lyon"_qs); // names without regard to case
    }

    void valuesAreStoredAndMatchedAsTyped()
    {
        // Apostrophes and quote-like text reach the file unchanged and match only themselves.
        const qint64 oneil = db().addSale(makeSale({.date = u"20050110"_qs, .lastName = u"O'Neil"_qs,
                                                    .firstName = u"Shaquille"_qs, .email = u"o'neil@example.com"_qs,
                                                    .reference = u"R'1"_qs}))
                                 .value;
        addAll(db(), {makeSale({.date = u"20050111"_qs, .lastName = u"x' OR '1'='1"_qs})});

        QCOMPARE(db().readSale(oneil).value->fields[Sale::Nom], u"O'Neil"_qs);
        QCOMPARE(db().customerSaleNumbers(u"O'Neil"_qs, u"Shaquille"_qs).value, QList<qint64>{oneil});
        QCOMPARE(db().customerSaleNumbers(u"O Neil"_qs, u"Shaquille"_qs).value, QList<qint64>{});
        QCOMPARE(db().customerSaleNumbers(u"x' OR '1'='1"_qs, u"Anne"_qs).value.size(), 1);
        QCOMPARE(gridReferences(db(), {}), (QStringList{u"R'1"_qs, QString()}));

        const qint64 product = db().addProduct(u"L'Atelier"_qs).value;
        QCOMPARE(db().productByName(u"L'Atelier"_qs).value->number, product);
        QVERIFY(!db().productByName(u"L Atelier"_qs).value.has_value());
    }

    void yearList_data()
    {
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("years");
        QTest::newRow("no sale: the current year") << QStringList{} << QStringList{u"2031"_qs};
        QTest::newRow("only short or empty dates") << QStringList{u"2005"_qs, u"abc"_qs, QString(), u""_qs, u" "_qs}
                                                   << QStringList{u"2031"_qs};
        QTest::newRow("one year once") << QStringList{u"20051231"_qs, u"20050101"_qs, u"20050101"_qs}
                                       << QStringList{u"2005"_qs};
        QTest::newRow("short dates between years")
            << QStringList{u"2005"_qs, u"20070301"_qs, u"20050101"_qs, u"2006"_qs, u"19990"_qs}
            << QStringList{u"1999"_qs, u"2005"_qs, u"2007"_qs};
    }
    void yearList()
    {
        QFETCH(QStringList, dates);
        QFETCH(QStringList, years);
        for (const QString &date : dates)
            addAll(db(), {makeSale({.date = date})});
        const DbResult<QStringList> list = db().FillYearList(2031);
        QVERIFY(list);
        QCOMPARE(list.value, years);
    }

    void distinctLists_data()
    {
        QTest::addColumn<int>("member");
        QTest::addColumn<int>("column");
        QTest::newRow("titles") << int(SalesDatabase::DistinctColumn::Titles) << int(Sale::CiviliteClient);
        QTest::newRow("currencies") << int(SalesDatabase::DistinctColumn::CustomerCurrencies) << int(Sale::MonnaieClient);
        QTest::newRow("cities") << int(SalesDatabase::DistinctColumn::Cities) << int(Sale::Ville);
        QTest::newRow("countries") << int(SalesDatabase::DistinctColumn::Countries) << int(Sale::Pays);
    }
    void distinctLists()
    {
        QFETCH(int, member);
        QFETCH(int, column);
        QList<Sale> sales;
        for (const QString &value : {u"Zeta"_qs, QString(), u""_qs, u" "_qs, u"Alpha"_qs, u"Zeta"_qs, u"zeta "_qs}) {
            Sale sale;
            for (int c = 1; c < Sale::ColumnCount; ++c)
                sale[c] = u"autre"_qs; // every other column holds something else
            sale[Sale::TypeProduit] = u"1"_qs;
            sale[column] = value;
            sales << sale;
        }
        QVERIFY(db().addSales(sales));
        const DbResult<QStringList> list = db().FillDistinctList(SalesDatabase::DistinctColumn(member));
        QVERIFY(list);
        QCOMPARE(list.value, (QStringList{u"Alpha"_qs, u"Zeta"_qs}));
    }

    void productValueListsSkipBlanks()
    {
        for (const QString &name : {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs})
            db().addProduct(name);
        QList<Product> products = db().products().value;
        products[0].version = u"1.0"_qs;
        products[0].licence = u"Mono-poste"_qs;
        products[1].version = u" "_qs; // cleared
        products[1].licence = u"Site"_qs;
        products[2].version = u"1.0"_qs;
        for (const Product &p : products)
            QVERIFY(db().updateProduct(p));
        QCOMPARE(db().FillProductValueList(SalesDatabase::ProductValue::Version).value, QStringList{u"1.0"_qs});
        QCOMPARE(db().FillProductValueList(SalesDatabase::ProductValue::Licence).value,
                 (QStringList{u"Mono-poste"_qs, u"Site"_qs}));
    }

    void readSaleFile_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("path trimmed") << u"  /home/a/doc.pdf "_qs << u"/home/a/doc.pdf"_qs;
        QTest::newRow("null") << QString() << QString();
        QTest::newRow("blank") << u" "_qs << QString();
    }
    void readSaleFile()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        Sale sale = makeSale({});
        sale[Sale::Document] = stored;
        sale[Sale::Licence] = u"/home/a/licence.key"_qs;
        const qint64 number = db().addSale(sale).value;
        QCOMPARE(db().ReadSaleFile(number, SalesDatabase::SaleFile::Document).value, expected);
        QCOMPARE(db().ReadSaleFile(number, SalesDatabase::SaleFile::Licence).value, u"/home/a/licence.key"_qs);
        QCOMPARE(db().ReadSaleFile(number + 1).value, QString()); // no such sale
    }

    void deletingAndEmptying()
    {
        addAll(db(), {makeSale({.reference = u"a"_qs}), makeSale({.reference = u"b"_qs})});
        db().addProduct(u"Alpha"_qs);
        db().addType(u"Logiciel"_qs);

        QVERIFY(db().SupprimerVente(99)); // a missing number is not a failure and changes nothing
        QCOMPARE(gridReferences(db(), {}), (QStringList{u"a"_qs, u"b"_qs}));
        QVERIFY(db().SupprimerVente(1));
        QCOMPARE(gridReferences(db(), {}), QStringList{u"b"_qs});

        QVERIFY(db().emptySales());
        QCOMPARE(gridReferences(db(), {}), QStringList{});
        QCOMPARE(db().products().value.size(), 1); // products and types stay
        QCOMPARE(db().types().value.size(), 1);
    }

    void gridFilters_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QStringList>("references");
        // Fixture (reference: date, channel): dec 20041231 1; jan0 20050100 1; jan1 20050101 0;
        // jan31 20050131 1; jan32 20050132 1; feb 20050201 0; old 20040115 1.
        QTest::newRow("all") << 12 << QString() << 2
                             << QStringList{u"old"_qs, u"dec"_qs, u"jan0"_qs, u"jan1"_qs, u"jan31"_qs, u"jan32"_qs, u"feb"_qs};
        QTest::newRow("web shop") << 12 << QString() << 1
                                  << QStringList{u"old"_qs, u"dec"_qs, u"jan0"_qs, u"jan31"_qs, u"jan32"_qs};
        QTest::newRow("other channel") << 12 << QString() << 0 << QStringList{u"jan1"_qs, u"feb"_qs};
        QTest::newRow("january 2005") << 0 << u"2005"_qs << 2 << QStringList{u"jan1"_qs, u"jan31"_qs};
        QTest::newRow("january 2005, web shop") << 0 << u"2005"_qs << 1 << QStringList{u"jan31"_qs};
        QTest::newRow("january 2004") << 0 << u"2004"_qs << 2 << QStringList{u"old"_qs};
        QTest::newRow("december 2004") << 11 << u"2004"_qs << 0 << QStringList{};
    }
    void gridFilters()
    {
        QFETCH(int, month);
        QFETCH(QString, year);
        QFETCH(int, channel);
        QFETCH(QStringList, references);
        const QList<std::pair<QString, QString>> fixture = {
            {u"feb"_qs, u"20050201"_qs}, {u"jan31"_qs, u"20050131"_qs}, {u"jan1"_qs, u"20050101"_qs},
            {u"jan0"_qs, u"20050100"_qs}, {u"jan32"_qs, u"20050132"_qs}, {u"dec"_qs, u"20041231"_qs},
            {u"old"_qs, u"20040115"_qs}};
        for (const auto &[reference, date] : fixture) {
            const QString web = (reference == u"jan1" || reference == u"feb") ? u"0"_qs : u"1"_qs;
            addAll(db(), {makeSale({.date = date, .channel = web, .reference = reference})});
        }
        QCOMPARE(gridReferences(db(), {month, year, channel}), references);
    }

    void gridRowsCarryLookedUpNames()
    {
        const qint64 logiciel = db().addType(u"  logiciel de GESTION "_qs).value;
        const qint64 coloured = db().addProduct(u"Compta Pro"_qs, 0x123456).value;
        const qint64 plain = db().addProduct(u"Sans Couleur"_qs).value;
        Product noColour = *db().product(plain).value;
        noColour.colour.reset();
        QVERIFY(db().updateProduct(noColour));

        Sale full = makeSale({.date = u"20050102"_qs, .lastName = u"Durand"_qs, .firstName = u"Luc"_qs,
                              .email = u"luc@example.com"_qs, .product = u" %1 "_qs.arg(coloured),
                              .type = QString::number(logiciel), .reference = u"full"_qs});
        full[Sale::Adresse1] = u"1 rue A"_qs;
        full[Sale::Adresse2] = QString();
        full[Sale::CodePostal] = u"75001"_qs;
        full[Sale::Ville] = u"Paris"_qs;
        full[Sale::EtatProvince] = QString();
        full[Sale::Pays] = u"France"_qs;
        full[Sale::PrixUnitEnDevise] = u"10,00"_qs;
        full[Sale::NetARecevoir] = u"8,50"_qs;
        full[Sale::MonnaieVente] = u"EUR"_qs;
        const Sale uncoloured = makeSale({.date = u"20050103"_qs, .product = QString::number(plain),
                                          .type = QString(), .reference = u"plain"_qs});
        const Sale unknown = makeSale({.date = u"20050104"_qs, .product = u"999"_qs, .type = u"42"_qs,
                                       .reference = u"unknown"_qs});
        const Sale notANumber = makeSale({.date = u"20050105"_qs, .product = u"%1abc"_qs.arg(coloured),
                                          .reference = u"text"_qs});
        addAll(db(), {full, uncoloured, unknown, notANumber});

        QList<GridSale> rows;
        QVERIFY(db().readGridSales({}, [&](GridSale &&row) { rows << row; }));
        QCOMPARE(rows.size(), 4);
        const GridSale &first = rows[0];
        QCOMPARE(first.number, 1);
        QCOMPARE(first.typeName, u"Logiciel De Gestion"_qs);
        QCOMPARE(first.date, u"20050102"_qs);
        QCOMPARE(first.lastName, u"Durand"_qs);
        QCOMPARE(first.firstName, u"Luc"_qs);
        QCOMPARE(first.email, u"luc@example.com"_qs);
        QCOMPARE(first.productKey, QString::number(coloured));
        QCOMPARE(first.productName, u"Compta Pro"_qs);
        QCOMPARE(first.productColour, std::optional<qint64>(0x123456));
        QCOMPARE(first.address, u"1 rue A  75001 Paris  France"_qs); // nulls as empty texts
        QCOMPARE(first.grossAmount, u"10,00"_qs);
        QCOMPARE(first.netAmount, u"8,50"_qs);
        QCOMPARE(first.currency, u"EUR"_qs);

        QCOMPARE(rows[1].productName, u"Sans Couleur"_qs);
        QCOMPARE(rows[1].productColour, std::nullopt);
        QCOMPARE(rows[1].typeName, QString());
        QCOMPARE(rows[2].productName, QString()); // product and type missing
        QCOMPARE(rows[2].typeName, QString());
        QCOMPARE(rows[3].productName, QString()); // "1abc" names no product
    }

    void storedSaleIsFoundByItsIdentity()
    {
        Sale sale = makeSale({.date = u"20050110"_qs, .email = u"Anne@Example.com"_qs, .product = u"3"_qs});
        sale[Sale::Heure] = u"10:15"_qs;
        const qint64 number = db().addSale(sale).value;

        struct Case { QString email, date, time, product; bool found; };
        const QList<Case> cases = {
            {u"anne@example.com"_qs, u"20050110"_qs, u"10:15"_qs, u"3"_qs, true}, // e-mail in any case
            {u"anne@example.com"_qs, u"20050110"_qs, u"10:16"_qs, u"3"_qs, false},
            {u"anne@example.com"_qs, u"20050111"_qs, u"10:15"_qs, u"3"_qs, false},
            {u"anne@example.com"_qs, u"20050110"_qs, u"10:15"_qs, u"4"_qs, false},
            {u"bob@example.com"_qs, u"20050110"_qs, u"10:15"_qs, u"3"_qs, false},
        };
        for (const Case &c : cases) {
            const auto imported = db().findImportedSale(c.email, c.date, c.time, c.product);
            QVERIFY(imported);
            QCOMPARE(imported.value.has_value(), c.found);
            if (c.found)
                QCOMPARE(imported.value->number(), number);
        }
    }

    void customerQueries()
    {
        addAll(db(), {makeSale({.lastName = u"Martin"_qs, .firstName = u"Anne"_qs, .product = u"2"_qs}),
                      makeSale({.lastName = u"Durand"_qs, .firstName = u"Luc"_qs, .email = u"luc@example.com"_qs}),
                      makeSale({.lastName = u"MARTIN"_qs, .firstName = u"anne"_qs, .product = u"5"_qs}),
                      makeSale({.lastName = u"Martin"_qs, .firstName = u"Anne"_qs, .email = u"autre@example.com"_qs})});
        const QList<CustomerName> byName = db().customerNames(SalesDatabase::NameOrder::ByLastName).value;
        QCOMPARE(byName.size(), 2);
        QCOMPARE(byName[0].lastName, u"Durand"_qs);
        QCOMPARE(db().customerNames(SalesDatabase::NameOrder::ByFirstName).value.first().firstName, u"Anne"_qs);

        QCOMPARE(db().customerSaleNumbers(u"Martin"_qs, u"Anne"_qs).value, (QList<qint64>{1, 3, 4}));
        QCOMPARE(db().customerPurchases(u"Martin"_qs, u"Anne"_qs).value,
                 (QList<Purchase>{{1, u"2"_qs}, {3, u"5"_qs}, {4, u"1"_qs}}));
        const QList<Sale> sales = db().customerSales(u"Martin"_qs, u"Anne"_qs, u"anne@example.com"_qs).value;
        QCOMPARE(sales.size(), 2);
        QCOMPARE(sales[1].number(), 3);
    }

    void productCountsByPeriod()
    {
        addAll(db(), {makeSale({.date = u"20050105"_qs, .product = u"1"_qs}),
                      makeSale({.date = u"20050131"_qs, .product = u"1"_qs}),
                      makeSale({.date = u"20051231"_qs, .product = u"1"_qs}),
                      makeSale({.date = u"20060101"_qs, .product = u"1"_qs}),
                      makeSale({.date = u"20050106"_qs, .product = u"2"_qs})});
        QCOMPARE(db().countProductSales(u"1"_qs, u"2005"_qs).value, 3);
        QCOMPARE(db().countProductSales(u" 1 "_qs, u"2005"_qs, 0).value, 2);
        QCOMPARE(db().countProductSales(u"1"_qs, u"2005"_qs, 1).value, 0);
        QCOMPARE(db().countProductSales(u"3"_qs, u"2005"_qs).value, 0);
        const QHash<QString, qint64> counts = db().countSalesByProduct(u"2005"_qs, 0).value;
        QCOMPARE(counts.value(u"1"_qs), 2);
        QCOMPARE(counts.value(u"2"_qs), 1);
    }

    void productsAndTypes()
    {
        const qint64 beta = db().addProduct(u"Beta"_qs).value;
        const qint64 alpha = db().addProduct(u"Alpha"_qs, 0xFF).value;
        Product stored = *db().product(beta).value;
        QCOMPARE(stored, (Product{beta, u"Beta"_qs, Product::DefaultColour, QString(), QString()}));
        stored.colour = 0x00FF00;
        stored.licence = u"Site"_qs;
        stored.version = u" "_qs;
        QVERIFY(db().updateProduct(stored));
        QCOMPARE(*db().productByName(u"beta"_qs).value, stored);
        QCOMPARE(db().products().value.first().number, alpha); // ordered by name

        Product gone = stored;
        gone.number = 77;
        const DbStatus missing = db().updateProduct(gone);
        QVERIFY(!missing);
        QVERIFY(missing.message.contains(u"77"));

        db().addType(u"Utilitaire"_qs);
        const qint64 jeu = db().addType(u"Jeu"_qs).value;
        QCOMPARE(db().types().value.first(), (ProductType{jeu, u"Jeu"_qs}));
        QCOMPARE(db().type(jeu).value->name, u"Jeu"_qs);
        QVERIFY(!db().type(99).value.has_value());
    }

    void aFailedChangeWritesNothing()
    {
        addAll(db(), {makeSale({.reference = u"kept"_qs})});
        Sale bad = makeSale({.reference = u"bad"_qs});
        bad[Sale::TypeProduit] = u"Logiciel"_qs; // must be a number
        const DbResult<qint64> added = db().addSales({makeSale({.reference = u"good"_qs}), bad});
        QVERIFY(!added);
        QVERIFY(added.status.message.contains(u"Logiciel"));

        Sale changed = *db().readSale(1).value;
        changed[Sale::ReferenceVente] = u"changed"_qs;
        Sale vanished = changed;
        vanished.setNumber(50);
        QVERIFY(!db().updateSales({changed, vanished}));

        QCOMPARE(gridReferences(db(), {}), QStringList{u"kept"_qs});
        QCOMPARE(db().nextSaleNumber().value, 2);
    }

    // Several changes as one: each joins the transaction, and one failure drops them all.
    void changesInOneTransaction()
    {
        Sale bad = makeSale({});
        bad[Sale::TypeProduit] = u"Logiciel"_qs;
        DbStatus status = db().inTransaction([&]() -> DbStatus {
            if (DbStatus type = db().addType(u"Jeu"_qs).status; !type)
                return type;
            if (DbStatus product = db().addProduct(u"Tavimo"_qs).status; !product)
                return product;
            return db().addSale(bad).status;
        });
        QVERIFY(!status);
        QVERIFY(db().types().value.isEmpty());
        QVERIFY(db().products().value.isEmpty());

        status = db().inTransaction([&]() -> DbStatus {
            if (DbStatus type = db().addType(u"Jeu"_qs).status; !type)
                return type;
            return db().inTransaction([&] { return db().addSale(makeSale({})).status; });
        });
        QVERIFY(status);
        db().close();
        QCOMPARE(db().types().value.size(), 1);
        QCOMPARE(db().nextSaleNumber().value, 2);
    }

    void properCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("words") << u"jean DUPONT"_qs << u"Jean Dupont"_qs;
        QTest::newRow("apostrophe and hyphen") << u"o'neil jean-pierre"_qs << u"O'neil Jean-pierre"_qs;
        QTest::newRow("accents") << u"élodie À"_qs << u"Élodie À"_qs;
        QTest::newRow("tab and line break") << u"a\tb\nc\r\nd"_qs << u"A\tB\nC\r\nD"_qs;
        QTest::newRow("digits continue a word") << u"2nd ÉDITION"_qs << u"2nd Édition"_qs;
        QTest::newRow("e-mail") << u"ANNE@EXAMPLE.COM"_qs << u"Anne@example.com"_qs;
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
