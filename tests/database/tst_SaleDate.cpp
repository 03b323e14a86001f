#include "SaleDate.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The sale date's field text and stored form, through QDate both ways.
class TestSaleDate : public QObject
{
    Q_OBJECT

private slots:
    void fieldText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("calendar form") << u"15/03/2024"_s << QDate(2024, 3, 15);
        QTest::newRow("short day and month") << u"5/3/2024"_s << QDate(2024, 3, 5);
        QTest::newRow("outer blanks") << u" 05/03/2024 "_s << QDate(2024, 3, 5);
        QTest::newRow("leap day") << u"29/02/2024"_s << QDate(2024, 2, 29);
        QTest::newRow("no such day") << u"29/02/2023"_s << QDate();
        QTest::newRow("month first") << u"03/15/2024"_s << QDate();
        QTest::newRow("year first") << u"2024/03/15"_s << QDate();
        QTest::newRow("two-digit year") << u"15/03/24"_s << QDate();
        QTest::newRow("stored form") << u"20240315"_s << QDate();
        QTest::newRow("empty") << QString() << QDate();
    }
    void fieldText()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(SaleDate::fromFieldText(text), date);
        if (date.isValid())
            QCOMPARE(SaleDate::fromFieldText(SaleDate::toFieldText(date)), date);
    }

    void storedForm()
    {
        const QDate date(2024, 3, 5);
        QCOMPARE(SaleDate::toStored(date), u"20240305"_s);
        QCOMPARE(SaleDate::toFieldText(date), u"05/03/2024"_s);
        QCOMPARE(SaleDate::fromStored(u"20240305"), date);
        for (const QString &bad : {u"2024030"_s, u"202403051"_s, u"2024-3-5"_s, u"20240230"_s,
                                   u"2024O305"_s, u"+2024035"_s, QString()})
            QVERIFY2(!SaleDate::fromStored(bad).isValid(), qPrintable(bad));
        QVERIFY(SaleDate::toStored(QDate()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSaleDate)
#include "tst_SaleDate.moc"
