// The monthly chart: its counts per product and period, the series it draws from them, the
// lists' choices kept in the settings, and the chart saved as an image.

#include "FrmStats.h"
#include "WindowTestContext.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QValueAxis>

#include <memory>

using namespace Qt::StringLiterals;
using Columns = QList<MonthChart::Column>;

// Each test works on the database, settings, context and home folder inherited from
// WindowTestContext, renewed by init and closed by cleanup.
class TestFrmStats : public QObject, private WindowTestContext
{
    Q_OBJECT

    void addSale(qint64 product, const QString &date)
    {
        Sale sale;
        sale[Sale::DateAchat] = date;
        sale[Sale::Nom] = u"Martin"_s;
        sale[Sale::DesignationProduit] = QString::number(product);
        // Of the dates used here, "20260301" and "2026021" end in 1 and are stored with partner
        // "1"; the rest get "0", so every count below mixes both values.
        sale[Sale::Partenaire] = date.endsWith(u'1') ? u"1"_s : u"0"_s; // both channels count
        QVERIFY(database->sales().addSale(sale));
    }

    // Three products named out of order; sales in 2025 and 2026, one with a short date.
    void fillSales()
    {
        // The value of addProduct is the new product's number, which addSale writes as text into
        // the sale's product field.
        const qint64 zeta = database->catalogue().addProduct(u"Zeta"_s).value;
        const qint64 alpha = database->catalogue().addProduct(u"alpha"_s).value;
        const qint64 middle = database->catalogue().addProduct(u"Milieu"_s).value;
        for (const QString &date : {u"20260215"_s, u"20260228"_s, u"20260301"_s})
            addSale(alpha, date);
        addSale(zeta, u"20260210"_s);
        addSale(zeta, u"20250210"_s);
        addSale(middle, u"2026021"_s); // between February's bounds as a text
    }

    // Null unless the chart holds exactly one series and that series is a bar series, so callers
    // can test for the chart's shape with a single check.
    static QBarSeries *bars(const FrmStats &window)
    {
        const auto series = window.chartView()->chart()->series();
        return series.size() == 1 ? qobject_cast<QBarSeries *>(series.first()) : nullptr;
    }

private slots:
    // A fresh context per test keeps one test's sales and stored choices out of the next.
    void init() { freshContext(); }

    void cleanup() { endContext(); }

    void countsPerProductAndPeriod_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QList<qint64>>("counts"); // alpha, Milieu, Zeta
        // The month is a list index: 1 is February, 2 is March, 12 is the whole year. February
        // 2026 gives alpha 2 (15th, 28th), Milieu 1 (the short date) and Zeta 1 (10th); 20250210
        // only counts in 2025.
        QTest::newRow("February") << u"2026"_s << 1 << QList<qint64>{2, 1, 1};
        QTest::newRow("March") << u"2026"_s << 2 << QList<qint64>{1, 0, 0};
        QTest::newRow("whole year") << u"2026"_s << 12 << QList<qint64>{3, 1, 1};
        QTest::newRow("another year") << u"2025"_s << 1 << QList<qint64>{0, 0, 1};
        QTest::newRow("a year without sales") << u"2024"_s << 12 << QList<qint64>{0, 0, 0};
    }

    void countsPerProductAndPeriod()
    {
        QFETCH(QString, year);
        QFETCH(int, month);
        QFETCH(QList<qint64>, counts);
        fillSales();
        const auto read = MonthChart::columns(*database, year, month);
        QVERIFY2(read, qPrintable(read.status.message.defaultText()));
        // Products were added as Zeta, alpha, Milieu, yet the columns must come back as alpha,
        // Milieu, Zeta, ignoring case.
        const Columns expected = {
            {u"alpha"_s, counts[0]}, {u"Milieu"_s, counts[1]}, {u"Zeta"_s, counts[2]}};
        QCOMPARE(read.value, expected);
        // The same numbers as counting product by product.
        for (int i = 0; i < 3; ++i) {
            // countProductSales takes the product's number as text, the same form addSale stores.
            const auto product = database->catalogue().productByName(expected[i].name).value;
            QCOMPARE(database->counts()
                         .countProductSales(QString::number(product->number), year, month)
                         .value,
                     counts[i]);
        }
    }

    void opensOnStoredChoicesAndDrawsSeries()
    {
        fillSales();
        settings->storeText(Settings::ChartMonth, u"1"_s);
        // With sales in 2025 and 2026 the year list holds two entries, so position 0 would be
        // 2025; the expected 2026 shows the year argument wins over the stored position.
        settings->storeText(Settings::YearPosition, u"0"_s); // the year decides, not the place
        FrmStats window(*ctx, *settings, *database, u"2026"_s);
        QCOMPARE(window.windowTitle(), u"  Statistiques"_s);
        QCOMPARE(window.monthList()->count(), 13);
        QCOMPARE(window.monthList()->currentText(), u"Février"_s);
        QCOMPARE(window.yearList()->currentText(), u"2026"_s);
        QCOMPARE(settings->storedText(Settings::YearPosition), u"0"_s); // opening chose nothing
        QCOMPARE(window.titleBand()->text(), u"  Ventes de l'année  2026"_s);

        QBarSeries *series = bars(window);
        QVERIFY(series);
        QStringList labels;
        for (QBarSet *set : series->barSets())
            labels << set->label() + u'=' + QString::number(set->at(0));
        // Each bar set carries one value, and its label is the product's name, two spaces, and
        // that count in parentheses.
        QCOMPARE(labels, (QStringList{u"alpha  (2)=2"_s, u"Milieu  (1)=1"_s, u"Zeta  (1)=1"_s}));
        QVERIFY(window.chartView()->chart()->legend()->isVisible());
    }

    // A product renamed or a sale added by another window redraws the chart once; a change
    // rolled back leaves it as it is.
    void committedChangesRedrawTheChart()
    {
        fillSales();
        FrmStats window(*ctx, *settings, *database, u"2026"_s);
        QCOMPARE(window.columns(), (Columns{{u"alpha"_s, 3}, {u"Milieu"_s, 1}, {u"Zeta"_s, 1}}));
        // A redraw replaces the chart and deletes the one shown before.
        QPointer<QChart> drawn = window.chartView()->chart();

        auto alpha = database->catalogue().productByName(u"alpha"_s).value.value();
        alpha.name = u"Beta"_s;
        QVERIFY(database->catalogue().updateProduct(alpha));
        addSale(alpha.number, u"20260405"_s);
        // The old chart still exists right after both changes, so the redraw waits for the event
        // loop and the rename and the sale produce a single redraw.
        QVERIFY(drawn); // drawn once the changes are over
        QCoreApplication::processEvents();
        QVERIFY(!drawn);
        QCOMPARE(window.columns(), (Columns{{u"Beta"_s, 4}, {u"Milieu"_s, 1}, {u"Zeta"_s, 1}}));

        drawn = window.chartView()->chart();
        // Returning a failure from the lambda makes inTransaction roll back, so no committed
        // change reaches the window and the chart survives processEvents.
        const DbStatus undone = database->inTransaction([&] {
            if (const DbStatus renamed = database->catalogue().updateProduct(alpha); !renamed)
                return renamed;
            return DbStatus::failure(u"abandoned"_s);
        });
        QVERIFY(!undone);
        QCoreApplication::processEvents();
        QVERIFY(drawn);
    }

    void choicesAreStoredAndRedrawn()
    {
        fillSales();
        FrmStats window(*ctx, *settings, *database, u"2026"_s);
        // Nothing stored: every month of the main window's year, the current one, and
        // nothing written by the opening.
        QCOMPARE(window.monthList()->currentIndex(), 12);
        QCOMPARE(window.yearList()->currentText(), u"2026"_s);
        QCOMPARE(window.columns(), (Columns{{u"alpha"_s, 3}, {u"Milieu"_s, 1}, {u"Zeta"_s, 1}}));
        QVERIFY(!settings->contains(ApplicationTitle, u"Stats"_s, u"VAnnee"_s));
        QVERIFY(!settings->contains(ApplicationTitle, u"Stats"_s, u"Annee"_s));

        window.yearList()->setCurrentIndex(0);
        // setCurrentIndex alone does not emit activated; the emit stands in for the user's choice,
        // and only that choice writes the settings.
        emit window.yearList()->activated(0);
        QCOMPARE(settings->storedText(Settings::YearPosition), u"0"_s);
        QCOMPARE(settings->storedText(Settings::YearText), u"2025"_s);
        QCOMPARE(window.year(), u"2025"_s); // what the main window takes back
        // The heading is blanked by a choice, as the window has always done.
        QCOMPARE(window.titleBand()->text(), u" "_s);
        // The last column is Zeta, whose only 2025 sale is 20250210.
        QCOMPARE(window.columns().last().count, 1);

        window.monthList()->setCurrentIndex(1);
        emit window.monthList()->activated(1);
        QCOMPARE(settings->storedText(Settings::ChartMonth), u"1"_s);
        // February 2025 holds only Zeta's 20250210 sale, so alpha and Milieu drop to zero while
        // keeping their columns.
        QCOMPARE(window.columns(), (Columns{{u"alpha"_s, 0}, {u"Milieu"_s, 0}, {u"Zeta"_s, 1}}));
    }

    // Counts are whole: the axis reads 0, 1, 2... never "0, 0, 0, 1".
    void countAxisHasWholeTicks_data()
    {
        QTest::addColumn<qint64>("highest");
        QTest::addColumn<qint64>("top");
        QTest::addColumn<qint64>("step");
        // In every row the top is a multiple of the step, at least the highest count and never
        // below 1: 11 becomes 12 by 2, 37 becomes 40 by 5, 1234 becomes 1400 by 200.
        QTest::newRow("no sale") << qint64(0) << qint64(1) << qint64(1);
        QTest::newRow("one sale") << qint64(1) << qint64(1) << qint64(1);
        QTest::newRow("seven") << qint64(7) << qint64(7) << qint64(1);
        QTest::newRow("ten") << qint64(10) << qint64(10) << qint64(1);
        QTest::newRow("eleven") << qint64(11) << qint64(12) << qint64(2);
        QTest::newRow("37") << qint64(37) << qint64(40) << qint64(5);
        QTest::newRow("1234") << qint64(1234) << qint64(1400) << qint64(200);
    }

    void countAxisHasWholeTicks()
    {
        QFETCH(qint64, highest);
        QFETCH(qint64, top);
        QFETCH(qint64, step);
        QCOMPARE(MonthChart::countScale(highest), (MonthChart::Scale{top, step}));
    }

    void chartAxisTicksAreWholeNumbers()
    {
        fillSales(); // one sale at most per product in March 2026
        settings->storeText(Settings::ChartMonth, u"2"_s);
        FrmStats window(*ctx, *settings, *database, u"2026"_s);
        const auto axes = window.chartView()->chart()->axes(Qt::Vertical);
        QCOMPARE(axes.size(), 1);
        auto *axis = qobject_cast<QValueAxis *>(axes.first());
        QVERIFY(axis);
        // The step between ticks is the range divided by the gaps: min 0 and max 1 give an
        // interval of 1 only with two ticks.
        const qreal interval = (axis->max() - axis->min()) / (axis->tickCount() - 1);
        QCOMPARE(axis->min(), 0.0);
        QCOMPARE(axis->max(), 1.0);
        QCOMPARE(interval, 1.0);
    }

    void emptyTablesGiveEmptyOrZeroChart()
    {
        FrmStats noProduct(*ctx, *settings, *database, u"2026"_s);
        // No product means no bar sets, though the chart still has its one bar series, so bars()
        // is not null here.
        QVERIFY(bars(noProduct)->barSets().isEmpty());
        QCOMPARE(noProduct.yearList()->count(), 1);
        QCOMPARE(noProduct.yearList()->currentText(), u"2026"_s); // the clock's year

        database->catalogue().addProduct(u"Kadrun"_s);
        FrmStats noSale(*ctx, *settings, *database, u"2026"_s);
        // A product without any sale still gets its column, at zero.
        QCOMPARE(noSale.columns(), (Columns{{u"Kadrun"_s, 0}}));
    }

    void keepsSizeAndSavesImage()
    {
        fillSales();
        FrmStats window(*ctx, *settings, *database, u"2026"_s);
        window.show();
        QVERIFY(window.width() >= window.minimumWidth());
        const QString png = home + u"/graphique.png"_s;
        QVERIFY(window.saveImage(png));
        QVERIFY(!QImage(png).isNull());
        const QString pdf = home + u"/graphique.pdf"_s;
        QVERIFY(window.saveImage(pdf));
        QVERIFY(QFile(pdf).size() > 0);

        // The failing save must show one message, which expectMessage lets through and shown()
        // records.
        expectMessage();
        // The folder "absent" is never created, so the file cannot be written and saveImage
        // returns false.
        QVERIFY(!window.saveImage(home + u"/absent/graphique.png"_s));
        QCOMPARE(shown().size(), 1);
        QVERIFY(shown().first().startsWith(u"Le fichier "_s));

        window.resize(window.minimumWidth() + 40, window.minimumHeight() + 30);
        // accept writes the window's size and place into the settings; the width and height read
        // back as numbers above the thresholds checked.
        window.accept();
        QVERIFY(settings->storedText(Settings::ChartWidth).toDouble() > 12000);
        QVERIFY(settings->storedText(Settings::ChartHeight).toDouble() > 8000);
        QVERIFY(!settings->storedText(Settings::ChartLeft).isEmpty());
    }

    // tests/screenshots/printing.sh runs this under Xvfb.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("KADRUN_SCREENSHOT_DIR");
        // The screenshot runs only when KADRUN_SCREENSHOT_DIR is set, so ordinary test runs skip
        // it.
        if (folder.isEmpty())
            QSKIP("pictures only on demand (tests/screenshots/printing.sh)");
        fillSales();
        FrmStats window(*ctx, *settings, *database, u"2026"_s);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(300);
        // The grab is saved only after the window is exposed and a short wait has passed.
        QVERIFY(window.grab().save(folder + u"/frmstats.png"_s));
    }
};

QTEST_MAIN(TestFrmStats)
#include "tst_frmstats.moc"
