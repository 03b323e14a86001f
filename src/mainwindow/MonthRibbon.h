#pragma once

#include <QFrame>
#include <QStringList>

#include <array>

struct PhraseTable;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QToolButton;

// The ribbon above the sales grid: the thirteen month buttons `Bouton` (0..11 January to
// December, 12 every month; one pressed at a time) and the year list `LAnnee`.
//
// A click on a month other than the chosen one chooses it and tells the window
// (monthChosen); a click on the chosen month keeps it pressed. A choice in the year list
// tells the window too (yearChosen). The window keeps and stores the choices. Every click
// asks to hide the help pane. The buttons draw their normal, pressed and hover looks
// themselves; the hover look shows only on months other than the chosen one.
class MonthRibbon : public QFrame
{
    Q_OBJECT
public:
    static constexpr int ButtonCount = 13;
    static constexpr int AllMonths = 12;

    // month: the one pressed at first, 0..11 or AllMonths (any other value: AllMonths).
    explicit MonthRibbon(int month, QWidget *parent = nullptr);

    // Tooltip of button i: label 97 + i without its "&" marks. Buttons 0..11 show the month's
    // name, shortened (shortMonthNames) when the full names do not fit the ribbon.
    void setTooltips(const PhraseTable &phrases);
    // Caption of the every-month button (label 82).
    void setAllMonthsCaption(const QString &caption);
    // Fills the year list and selects filterYear, the year the grid's filter uses, listed
    // among the others when it has no sale: the list never shows another year than the
    // one the grid was filled with.
    void fillYears(const QStringList &years, const QString &filterYear);

    // Presses button i and runs its click, as a click of the user would.
    void pressMonth(int i);
    // The chosen month: 0..11, or 12 for every month.
    int chosenMonth() const { return m_month; }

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
    // Another month was chosen (0..11, 12 for every month): the window refills the grid.
    void monthChosen(int month);
    // A year was chosen in the list: the next fills of a month use it.
    void yearChosen(int position, const QString &year);
    void hideHelpRequested();

private:
    void onMonthClicked(int i);
    void onYearChosen(int position);
    void updateHoverLooks();
    // Full month names when they fit the ribbon's width, else the short ones.
    void fitMonthCaptions();

    int m_month = AllMonths;
    std::array<QToolButton *, ButtonCount> m_buttons{};
    QButtonGroup *m_group = nullptr;
    QComboBox *m_years = nullptr;
    QStringList m_monthNames;
};
