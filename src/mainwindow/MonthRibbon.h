#pragma once

#include <QFrame>
#include <QStringList>

#include <array>

struct PhraseTable;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QToolButton;
class SettingsStore;

// The ribbon above the sales grid: the thirteen month buttons `Bouton` (0..11 January to
// December, 12 every month; one pressed at a time) and the year list `LAnnee`.
//
// A click on a month other than the stored one stores it ("Mensuel"/"Mois") and asks for a
// refresh of the grid; a click on the stored month keeps it pressed. A choice in the year
// list stores it ("Stats"/"Annee", "Stats"/"VAnnee"); the year applies from the next fill.
// Every click asks to hide the help pane. The buttons draw their normal, pressed and hover
// looks themselves; the hover look shows only on months other than the stored one.
class MonthRibbon : public QFrame
{
    Q_OBJECT
public:
    static constexpr int ButtonCount = 13;
    static constexpr int AllMonths = 12;

    explicit MonthRibbon(SettingsStore &settings, QWidget *parent = nullptr);

    // Tooltip of button i: label 97 + i without its "&" marks. Buttons 0..11 show the month's
    // name, shortened (shortMonthNames) when the full names do not fit the ribbon.
    void setTooltips(const PhraseTable &phrases);
    // Caption of the every-month button (label 82).
    void setAllMonthsCaption(const QString &caption);
    // Fills the year list and selects the stored position (ignored when out of range). With
    // filterYear, the year the grid's filter uses, that year is selected instead, listed
    // among the others when it has no sale: the list never shows another year than the
    // one the grid was filled with.
    void fillYears(const QStringList &years, int storedPosition, const QString &filterYear = {});

    // Presses button i and runs its click, as a click of the user would.
    void pressMonth(int i);
    // The stored month: 0..11, or 12 for every month.
    int storedMonth() const;

    QToolButton *button(int i) const { return m_buttons[size_t(i)]; }
    QComboBox *yearList() const { return m_years; }

    // Each name cut to three letters and a period, longer only where two names would
    // otherwise read alike: "Jan.", "Fév.", "Mars", "Juin", "Juil.", … or "Jan.", "Feb.", …
    static QStringList shortMonthNames(const QStringList &names);

    // The narrowest the ribbon can be with nothing cut: the months by their short names.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

signals:
    // A new month was stored: the window refreshes the grid.
    void refreshRequested();
    void hideHelpRequested();

private:
    void onMonthClicked(int i);
    void onYearChosen(int position);
    void updateHoverLooks();
    // Full month names when they fit the ribbon's width, else the short ones.
    void fitMonthCaptions();

    SettingsStore &m_settings;
    std::array<QToolButton *, ButtonCount> m_buttons{};
    QButtonGroup *m_group = nullptr;
    QComboBox *m_years = nullptr;
    QStringList m_monthNames;
};
