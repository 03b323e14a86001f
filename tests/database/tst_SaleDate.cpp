/*
 * Drives SaleDate's conversions between typed day/month/year text, the eight-digit year-month-day
 * stored form and QDate. fieldText parses each row of its table and, for a valid date, checks that
 * formatting with toFieldText and parsing again yields the same date. storedForm checks the fixed
 * stored format in both directions, and that invalid or out-of-range dates get an empty stored
 * form.
 */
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
        // 2023 is not a leap year, so the day is refused instead of rolling over into March.
        QTest::newRow("no such day") << u"29/02/2023"_s << QDate();
        // Day comes first, so month 15 is refused rather than read the other way round.
        QTest::newRow("month first") << u"03/15/2024"_s << QDate();
        QTest::newRow("year first") << u"2024/03/15"_s << QDate();
        QTest::newRow("two-digit year") << u"15/03/24"_s << QDate();
        // Eight digits split as day 20, month 24, year 0315, which is refused, so a stored form
        // never passes as field text.
        QTest::newRow("stored form") << u"20240315"_s << QDate();
        QTest::newRow("empty") << QString() << QDate();
        // Typed by hand: the other separators, or no separator at all.
        QTest::newRow("dots") << u"15.03.2026"_s << QDate(2026, 3, 15);
        QTest::newRow("dashes, short") << u"5-3-2026"_s << QDate(2026, 3, 5);
        // Without separators exactly eight digits split as two for the day, two for the month and
        // four for the year: 15, 03, 2026.
        QTest::newRow("eight digits") << u"15032026"_s << QDate(2026, 3, 15);
        QTest::newRow("eight digits, no such day") << u"31042026"_s << QDate();
        QTest::newRow("separators mixed") << u"15/03-2026"_s << QDate();
        // Only eight digits split without separators; seven are refused.
        QTest::newRow("seven digits") << u"1532026"_s << QDate();
        QTest::newRow("three-digit day") << u"015/03/2026"_s << QDate();
        QTest::newRow("letters") << u"15 mars 2026"_s << QDate();
        QTest::newRow("negative year") << u"25/11/-4714"_s << QDate();
        // A sale's year lies in 1900..2100: anything else is a slip of the keyboard.
        QTest::newRow("first day") << u"01/01/1900"_s << QDate(1900, 1, 1);
        QTest::newRow("last day") << u"31122100"_s << QDate(2100, 12, 31);
        QTest::newRow("before 1900") << u"31/12/1899"_s << QDate();
        QTest::newRow("after 2100") << u"01.01.2101"_s << QDate();
        QTest::newRow("year 0000") << u"01010000"_s << QDate();
    }
    void fieldText()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(SaleDate::fromFieldText(text), date);
        // The round trip runs only for valid rows, and toFieldText's zero-padded dd/MM/yyyy must
        // parse back to the same date.
        if (date.isValid())
            QCOMPARE(SaleDate::fromFieldText(SaleDate::toFieldText(date)), date);
    }

    void storedForm()
    {
        const QDate date(2024, 3, 5);
        QCOMPARE(SaleDate::toStored(date), u"20240305"_s);
        QCOMPARE(SaleDate::toFieldText(date), u"05/03/2024"_s);
        QCOMPARE(SaleDate::fromStored(u"20240305"), date);
        // Each bad text breaks one rule: seven or nine characters, separators, 30 February, a
        // letter O for a zero, a sign, or null.
        for (const QString &bad : {u"2024030"_s, u"202403051"_s, u"2024-3-5"_s, u"20240230"_s,
                                   u"2024O305"_s, u"+2024035"_s, QString()})
            QVERIFY2(!SaleDate::fromStored(bad).isValid(), qPrintable(bad));
        // An invalid QDate has no stored form at all: an empty string.
        QVERIFY(SaleDate::toStored(QDate()).isEmpty());
        // Whatever a caller hands over, no date outside 1900..2100 gets a stored form.
        for (const QDate &outside : {QDate(1899, 12, 31), QDate(2101, 1, 1), QDate(-4714, 11, 25)})
            QVERIFY2(SaleDate::toStored(outside).isEmpty(), qPrintable(outside.toString()));
    }
};

QTEST_GUILESS_MAIN(TestSaleDate)
#include "tst_SaleDate.moc"
