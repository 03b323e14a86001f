#pragma once

#include "MonthChart.h"

#include <QDialog>

#include <memory>

struct AppContext;
class QChartView;
class QComboBox;
class QLabel;
class SalesChangeFollower;
class SalesDatabase;
class SettingsStore;

// The monthly chart: for one month of a year, or the whole year, how many sales each
// product had, one bar set per product in name order. The month and year lists store their
// choices for the next start; the chart opens on the main window's year and gives back the
// year it is left on.
class FrmStats : public QDialog
{
    Q_OBJECT
public:
    // year: the main window's year (four digits), the one the chart opens on.
    FrmStats(AppContext &ctx, SettingsStore &settings, SalesDatabase &database, const QString &year,
             QWidget *parent = nullptr);
    ~FrmStats() override;

    QChartView *chartView() const { return m_chartView; }
    QComboBox *monthList() const { return m_months; }
    QComboBox *yearList() const { return m_years; }
    QLabel *titleBand() const { return m_band; }
    // What the chart shows now, column by column.
    QList<MonthChart::Column> columns() const { return m_columns; }

    // Rebuilds the chart from the chosen year and the month list's item.
    void FillMonthChart();
    // Saves the chart as a PNG image or, for a name ending in ".pdf", a PDF page; false
    // (and said) when the file cannot be written.
    bool saveImage(const QString &path);
    // Asks where, then saves the chart there.
    void chooseAndSaveImage();

    void done(int result) override;
    // The year the chart shows: the one it opened on, or the seller's last choice there.
    QString year() const { return m_year; }

private:
    void ChargerMois();
    void fillYearList();
    void monthChosen(int index);
    void yearChosen(int index);
    int currentYear() const;
    void restoreGeometry();

    AppContext &m_ctx;
    SettingsStore &m_settings;
    SalesDatabase &m_database;
    QString m_year;
    QLabel *m_band = nullptr;
    QChartView *m_chartView = nullptr;
    QComboBox *m_months = nullptr;
    QComboBox *m_years = nullptr;
    QList<MonthChart::Column> m_columns;
    // A committed change of the base (a sale, a product renamed) redraws the chart.
    std::unique_ptr<SalesChangeFollower> m_changes;
};
