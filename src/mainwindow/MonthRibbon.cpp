/*
 * Builds the ribbon's thirteen exclusive month buttons and its year list, and turns their clicks
 * into the window's signals. Month captions are kept in step with the width: setTooltips stores
 * the twelve names, and each resize or font change sets the full names again, falling back to
 * shortMonthNames when they do not fit. The "chosen" dynamic property, read by the style sheet, is
 * reset and repolished whenever the chosen month changes, so that only other months show the hover
 * look.
 */
#include "MonthRibbon.h"

#include "AccessibleName.h"
#include "PhraseTable.h"
#include "PlainText.h"
#include "SalesYears.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The three looks of a month button. "chosen" is false on every month but the chosen
// one, which alone never shows the hover look.
const char *const ButtonLooks = R"(
QToolButton#Bouton {
    border: 1px solid #8aa2c8; border-radius: 3px; padding: 3px 4px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #d9e4f5);
}
QToolButton#Bouton[chosen="false"]:hover {
    border-color: #d9a441;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff8e1, stop:1 #ffd98a);
}
QToolButton#Bouton:checked {
    border-color: #36578f; padding: 4px 3px 2px 5px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #9db7e0, stop:1 #c9d8f0);
}
)";
} // namespace

// An out-of-range month, such as -1 or 13, starts the ribbon on every month, so the checked button
// below always exists.
MonthRibbon::MonthRibbon(int month, QWidget *parent)
    : QFrame(parent), m_month(month >= 0 && month < ButtonCount ? month : AllMonths),
      m_group(new QButtonGroup(this)), m_years(new QComboBox(this))
{
    setObjectName(u"MonthRibbon"_s);
    setStyleSheet(QString::fromLatin1(ButtonLooks));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    m_group->setExclusive(true);
    for (int i = 0; i < ButtonCount; ++i) {
        auto *button = new QToolButton(this);
        button->setObjectName(u"Bouton"_s);
        button->setProperty("index", i);
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setFocusPolicy(Qt::NoFocus);
        // The id is the button's index, so idClicked hands onMonthClicked the month number
        // directly.
        m_group->addButton(button, i);
        layout->addWidget(button);
        m_buttons[size_t(i)] = button;
    }
    layout->addStretch(1);
    m_years->setObjectName(u"LAnnee"_s);
    m_years->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    layout->addWidget(m_years);

    connect(m_group, &QButtonGroup::idClicked, this, &MonthRibbon::onMonthClicked);
    connect(m_years, &QComboBox::activated, this, &MonthRibbon::onYearChosen);
    m_buttons[size_t(m_month)]->setChecked(true);
    // No button has the property yet, so this first call sets it on all thirteen.
    updateHoverLooks();
}

void MonthRibbon::setTooltips(const PhraseTable &phrases)
{
    m_monthNames.clear();
    for (int i = 0; i < ButtonCount; ++i) {
        // Labels run in month order, so button 12 gets the label that follows December.
        const QString name = phrases.plainLabel(Labels::January + i);
        PlainText::setToolTip(m_buttons[size_t(i)], name);
        // Tools read the whole name, not the button's short caption.
        m_buttons[size_t(i)]->setAccessibleName(name);
        // m_monthNames holds only the twelve months; the every-month button keeps the caption
        // given by setAllMonthsCaption.
        if (i != AllMonths)
            m_monthNames.append(name);
    }
    AccessibleName::set(m_years, phrases.plainLabel(Labels::Years)); // "Années"
    fitMonthCaptions();
}

QStringList MonthRibbon::shortMonthNames(const QStringList &names)
{
    // Three letters each; a name that reads like another one at that length ("Juin",
    // "Juillet") takes letters until it no longer does. A period in place of a single
    // letter saves nothing, so such names stay whole ("Mars", "Aout").
    const auto readsLikeAnother = [&names](qsizetype self, qsizetype length) {
        const QString prefix = names[self].left(length);
        for (qsizetype other = 0; other < names.size(); ++other) {
            if (other != self &&
                names[other].left(length).compare(prefix, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    QStringList result;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names[i];
        qsizetype length = 3;
        // The search also stops at the name's full length, so a name that is a prefix of another
        // is not lengthened past itself.
        while (length < name.size() && readsLikeAnother(i, length))
            ++length;
        // The period replaces at least two letters or none: "Janvier" gives "Jan." (7 > 4), while
        // "Mars" stays whole (4 <= 4).
        result.append(name.size() <= length + 1 ? name : name.left(length) + u'.');
    }
    return result;
}

void MonthRibbon::fitMonthCaptions()
{
    // Before setTooltips has run, the buttons keep whatever captions they have.
    if (m_monthNames.size() != AllMonths)
        return;
    const auto applyNames = [this](const QStringList &names) {
        for (int i = 0; i < AllMonths; ++i)
            m_buttons[size_t(i)]->setText(names[i]);
    };
    applyNames(m_monthNames);
    // The full names are set first so that the size hint measures them; only when that is wider
    // than the ribbon are the short ones applied.
    if (sizeHint().width() > width())
        applyNames(shortMonthNames(m_monthNames));
}

QSize MonthRibbon::minimumSizeHint() const
{
    QSize size = QFrame::minimumSizeHint(); // with the captions shown now
    if (m_monthNames.size() != AllMonths)
        return size;
    const QStringList shortNames = shortMonthNames(m_monthNames);
    for (int i = 0; i < AllMonths; ++i) {
        const QToolButton *button = m_buttons[size_t(i)];
        const QFontMetrics metrics(button->font());
        // A button already showing its short name, or text no wider than it, subtracts nothing.
        size.rwidth() -= qMax(0, metrics.horizontalAdvance(button->text()) -
                                     metrics.horizontalAdvance(shortNames[i]));
    }
    return size;
}

void MonthRibbon::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    fitMonthCaptions();
}

void MonthRibbon::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // A new font changes every caption's width, so the fit is worked out again.
    if (event->type() == QEvent::FontChange)
        fitMonthCaptions();
}

void MonthRibbon::setAllMonthsCaption(const QString &caption)
{
    m_buttons[AllMonths]->setText(caption);
}

void MonthRibbon::fillYears(const QStringList &years, const QString &filterYear)
{
    m_years->clear();
    const SalesYears::List listed = SalesYears::listed(years, filterYear);
    m_years->addItems(listed.years);
    m_years->setCurrentIndex(listed.chosen);
}

void MonthRibbon::pressMonth(int i)
{
    // An index outside 0..12 is ignored.
    if (i < 0 || i >= ButtonCount)
        return;
    m_buttons[size_t(i)]->setChecked(true);
    // Checking a button in code does not emit idClicked, so the click is run directly.
    onMonthClicked(i);
}

void MonthRibbon::onMonthClicked(int i)
{
    // The chosen month again is told too: a year chosen since applies then.
    m_buttons[size_t(i)]->setChecked(true);
    // The signals go out even for the chosen month; only the hover looks wait for a real change.
    if (i != m_month) {
        m_month = i;
        updateHoverLooks();
    }
    emit monthChosen(i);
    emit hideHelpRequested();
}

void MonthRibbon::onYearChosen(int position)
{
    emit yearChosen(position, m_years->itemText(position));
    emit hideHelpRequested();
}

void MonthRibbon::updateHoverLooks()
{
    for (int i = 0; i < ButtonCount; ++i) {
        QToolButton *button = m_buttons[size_t(i)];
        const bool isChosen = i == m_month;
        // Skips buttons whose property already holds the right value, so at most two are
        // repolished on a change.
        if (button->property("chosen").toBool() == isChosen && button->property("chosen").isValid())
            continue;
        button->setProperty("chosen", isChosen);
        // Unpolish and polish make the style sheet read the new property; without them the old
        // look stays.
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
}
