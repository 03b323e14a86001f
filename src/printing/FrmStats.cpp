/*
 * Shows a bar chart of each product's sales count for one month of a year, or for the whole year,
 * with a month list and a year list below it. The constructor fills both lists before connecting
 * them, then draws once. Each later choice stores itself in the settings and redraws through
 * FillMonthChart, which reads MonthChart's columns and replaces the view's chart. A change to the
 * database refills the year list and redraws. Closing stores the size and position, which
 * restoreGeometry reads back at the next opening.
 */
#include "FrmStats.h"

#include "AccessibleName.h"
#include "AppContext.h"
#include "Interaction.h"
#include "PlainText.h"
#include "QuestionBox.h"
#include "SalesChangeFollower.h"
#include "SalesDatabase.h"
#include "SalesYears.h"
#include "SettingsStore.h"
#include "Units.h"
#include "WindowButton.h"
#include "WindowGeometry.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QVBoxLayout>
#include <QValueAxis>

using namespace Qt::StringLiterals;

namespace {
constexpr int MinimumWidthTwips = 12000;
constexpr int MinimumHeightTwips = 8000;
// Index 12 of the month list, the item after the twelve months, stands for the whole year, so
// ChargerMois adds 13 items, 0 to 12.
constexpr int WholeYear = 12;
} // namespace

FrmStats::FrmStats(AppContext &ctx, SettingsStore &settings, SalesDatabase &database,
                   const QString &year, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_settings(settings), m_database(database), m_year(year)
{
    setObjectName(u"FrmStats"_s);
    const PhraseTable &phrases = ctx.phrases;
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setWindowTitle(u"  "_s + phrases.LabelPhrases[Labels::Statistics]);

    m_band = PlainText::label({}, this);
    m_band->setObjectName(u"AAAA"_s);
    m_chartView = new QChartView(this);
    m_chartView->setObjectName(u"MSChart1"_s);
    m_chartView->setRenderHint(QPainter::Antialiasing);
    AccessibleName::set(m_chartView, phrases.LabelPhrases[Labels::Statistics]); // "Statistiques"

    auto *bottom = new QFrame(this);
    bottom->setObjectName(u"BBBB"_s);
    auto *monthLabel = PlainText::label(phrases.LabelPhrases[Labels::SalesPerMonth], bottom);
    monthLabel->setObjectName(u"L"_s);
    auto *yearLabel = PlainText::label(phrases.LabelPhrases[Labels::Years], bottom);
    yearLabel->setObjectName(u"L"_s);
    m_months = new QComboBox(bottom);
    m_months->setObjectName(u"LMois"_s);
    m_years = new QComboBox(bottom);
    m_years->setObjectName(u"LAnnee"_s);
    monthLabel->setBuddy(m_months);
    yearLabel->setBuddy(m_years);
    QWidget *save =
        WindowButton::create(bottom, u"Enregistrer"_s, phrases.newLabel(Labels::SaveChartImage),
                             [this] { chooseAndSaveImage(); });
    QWidget *quit = WindowButton::create(bottom, u"OK"_s, phrases.LabelPhrases[Labels::Quit],
                                         [this] { accept(); });

    auto *bottomLayout = new QGridLayout(bottom);
    bottomLayout->addWidget(monthLabel, 0, 0);
    bottomLayout->addWidget(m_months, 1, 0);
    bottomLayout->addWidget(yearLabel, 0, 1);
    bottomLayout->addWidget(m_years, 1, 1);
    // Column 2 takes all the spare width, which keeps the lists at the left and the two buttons at
    // the right edge.
    bottomLayout->setColumnStretch(2, 1);
    bottomLayout->addWidget(save, 1, 3);
    bottomLayout->addWidget(quit, 1, 4);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_band);
    layout->addWidget(m_chartView, 1);
    layout->addWidget(bottom);
    // At least 12000 x 8000 twips, more when the font in use needs it.
    HookMinimumSize(this, MinimumWidthTwips, MinimumHeightTwips);
    setTabOrder(m_months, m_years);
    setTabOrder(m_years, save);
    setTabOrder(save, quit);

    if (ctx.DressWindow)
        ctx.DressWindow(this);
    restoreGeometry();

    // Both lists are filled before either choice runs, so the chart is built once.
    ChargerMois();
    fillYearList();
    // Qt emits activated only for a user's choice, so filling the lists above stores nothing and
    // draws nothing.
    connect(m_months, &QComboBox::activated, this, &FrmStats::monthChosen);
    connect(m_years, &QComboBox::activated, this, &FrmStats::yearChosen);
    FillMonthChart();
    // This title lasts only until the first choice in either list, which blanks it.
    m_band->setText(u"  "_s + phrases.LabelPhrases[Labels::SalesOfYear] + u' ' +
                    m_years->currentText());
    // The callback refills the year list and redraws but leaves the band as it is. m_changes is
    // the last member declared, so it is destroyed first, before the base class deletes the child
    // widgets the callback uses.
    m_changes = std::make_unique<SalesChangeFollower>(database.changes(), [this](SalesChanges) {
        fillYearList();
        FillMonthChart();
    });
}

FrmStats::~FrmStats() = default;

void FrmStats::restoreGeometry()
{
    const std::optional<double> width = m_settings.get(Settings::ChartWidth);
    const std::optional<double> height = m_settings.get(Settings::ChartHeight);
    // A missing width or height falls back to the minimum, and the stored twips are turned into
    // pixels for this window.
    resize(Twips::toPixels(width.value_or(MinimumWidthTwips), this),
           Twips::toPixels(height.value_or(MinimumHeightTwips), this));
    if (!WindowGeometry::restorePosition(this, m_settings, Settings::ChartLeft, Settings::ChartTop))
        WindowGeometry::centre(this);
}

void FrmStats::ChargerMois()
{
    m_months->clear();
    for (int i = 0; i <= WholeYear; ++i)
        m_months->addItem(m_ctx.phrases.LabelPhrases[size_t(Labels::January + i)]);
    const int stored = m_settings.get(Settings::ChartMonth);
    // A stored month outside 0..12 opens on the whole year: 15 gives index 12.
    m_months->setCurrentIndex(stored >= 0 && stored <= WholeYear ? stored : WholeYear);
}

void FrmStats::fillYearList()
{
    // The main window's list, on the main window's year: opening chooses nothing.
    const DbResult<SalesYears::List> years = SalesYears::read(m_database, m_year, currentYear());
    m_years->clear();
    // The list is filled from the result even when the read failed; the failure is told only after
    // the list is set.
    m_years->addItems(years.value.years);
    m_years->setCurrentIndex(years.value.chosen);
    if (!years)
        QuestionBox(m_ctx).inform(years.status.message.text(m_ctx.phrases));
}

int FrmStats::currentYear() const
{
    // The year comes from the context's interaction clock when there is one, otherwise from the
    // system date.
    return m_ctx.interaction ? m_ctx.interaction->now().date().year() : QDate::currentDate().year();
}

void FrmStats::monthChosen(int index)
{
    m_settings.set(Settings::ChartMonth, index);
    FillMonthChart();
    m_band->setText(u" "_s);
}

void FrmStats::yearChosen(int index)
{
    m_settings.set(Settings::YearPosition, index);
    // The position is always stored. The year text and m_year change only when the item parses as
    // a year, so an item that does not parse leaves the chart on the previous year.
    if (const std::optional<int> chosen = SettingText::parseYear(m_years->itemText(index))) {
        m_settings.set(Settings::YearText, *chosen);
        m_year = m_years->itemText(index);
    }
    FillMonthChart();
    m_band->setText(u" "_s);
}

void FrmStats::FillMonthChart()
{
    // An empty list (index -1) draws the whole year.
    const int month = m_months->currentIndex() >= 0 ? m_months->currentIndex() : WholeYear;
    const QString period = year();
    // The wait cursor covers the read and the drawing, and it is restored before any failure
    // message is shown.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const DbResult<QList<MonthChart::Column>> read = MonthChart::columns(m_database, period, month);
    // This is kept even when the read failed, so columns() always matches what the chart draws.
    m_columns = read.value;

    // Each redraw builds a new chart with one bar set per product, each holding a single value.
    // The legend then lists every product with its count, and the axis has one category.
    auto *chart = new QChart;
    auto *series = new QBarSeries(chart);
    qint64 highest = 0;
    for (const MonthChart::Column &column : m_columns) {
        auto *set = new QBarSet(column.label(), series);
        set->append(qreal(column.count));
        series->append(set);
        highest = qMax(highest, column.count);
    }
    chart->addSeries(series);
    auto *periodAxis = new QBarCategoryAxis(chart);
    periodAxis->append(m_months->currentText() + u' ' + period);
    chart->addAxis(periodAxis, Qt::AlignBottom);
    series->attachAxis(periodAxis);
    // Sales are counted whole: every tick is a whole number.
    auto *countAxis = new QValueAxis(chart);
    // Example: a highest count of 37 gives a step of 5 and a top of 40, so 40 / 5 + 1 = 9 ticks.
    const MonthChart::Scale scale = MonthChart::countScale(highest);
    countAxis->setRange(0, qreal(scale.top));
    countAxis->setTickCount(int(scale.top / scale.step) + 1);
    countAxis->setMinorTickCount(0);
    countAxis->setLabelFormat(u"%d"_s);
    chart->addAxis(countAxis, Qt::AlignLeft);
    series->attachAxis(countAxis);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);

    QChart *previous = m_chartView->chart();
    // setChart lets go of the previous chart without deleting it. It is deleted only once the view
    // holds the new one, so the view never points at a freed chart.
    m_chartView->setChart(chart);
    delete previous;
    QGuiApplication::restoreOverrideCursor();
    if (!read)
        QuestionBox(m_ctx).inform(read.status.message.text(m_ctx.phrases));
}

bool FrmStats::saveImage(const QString &path)
{
    bool written = false;
    // Only a ".pdf" suffix, in any letter case, makes a landscape PDF page; any other name,
    // "chart.jpg" included, gets PNG data.
    if (QFileInfo(path).suffix().compare(u"pdf"_s, Qt::CaseInsensitive) == 0) {
        QPdfWriter writer(path);
        writer.setPageOrientation(QPageLayout::Landscape);
        QPainter painter;
        if (painter.begin(&writer)) {
            m_chartView->render(&painter);
            // A painter that cannot begin leaves written false; otherwise end() tells whether the
            // page was written.
            written = painter.end();
        }
    } else {
        written = m_chartView->grab().save(path, "PNG");
    }
    if (!written) {
        QuestionBox(m_ctx).inform(m_ctx.phrases.MessagePhrases[Messages::FileNotWritten].arg(
            QDir::toNativeSeparators(path)));
    }
    return written;
}

void FrmStats::chooseAndSaveImage()
{
    QString path = m_ctx.interaction->chooseSaveFile(
        this, m_ctx.phrases.newLabel(Labels::SaveChartImage), {}, u"PNG (*.png);;PDF (*.pdf)"_s);
    // An empty path means the choice was cancelled, so nothing is saved and nothing is said.
    if (path.isEmpty())
        return;
    // A name without a suffix gets ".png": "sales" becomes "sales.png", while "sales.pdf" stays a
    // PDF.
    if (QFileInfo(path).suffix().isEmpty())
        path += u".png"_s;
    saveImage(path);
}

void FrmStats::done(int result)
{
    // Accepting, rejecting and closing the window all pass through done, so the size (in twips, as
    // restoreGeometry reads it) and the position are stored however the dialog closes.
    m_settings.set(Settings::ChartWidth, Twips::fromPixels(width(), this));
    m_settings.set(Settings::ChartHeight, Twips::fromPixels(height(), this));
    WindowGeometry::savePosition(this, m_settings, Settings::ChartLeft, Settings::ChartTop);
    QDialog::done(result);
}
