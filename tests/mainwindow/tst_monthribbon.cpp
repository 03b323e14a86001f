/*
 * Checks the month ribbon from outside, through its buttons and signals. The tests cover which
 * button is pressed and what is signalled when a month is clicked or pressed from code, and the
 * "chosen" property that follows the pressed button. They also cover captions and tooltips taken
 * from a phrase table, the shortening of month names, the year list and how an out-of-range month
 * is read. Each test builds its own ribbon. Signal counts come from QSignalSpy, so each count
 * checked is the total since the spy was made.
 */
#include "MonthRibbon.h"
#include "PhraseTable.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

class TestMonthRibbon : public QObject
{
    Q_OBJECT
private slots:
    void onePressedAtATimeAndTold();
    void hoverLookOnlyOffTheChosenMonth();
    void captionsAndTooltips();
    void shortMonthNames_data();
    void shortMonthNames();
    void narrowRibbonShowsShortNames();
    void yearChoiceIsToldWithoutRefill();
    void monthOutOfRangeMeansEveryMonth();
};

namespace {
// Returns the indices of the checked buttons in ascending order, so comparing with a one-element
// list asserts that exactly that button, and no other, is pressed.
QList<int> pressedButtons(const MonthRibbon &ribbon)
{
    QList<int> pressed;
    for (int i = 0; i < MonthRibbon::ButtonCount; ++i) {
        if (ribbon.button(i)->isChecked())
            pressed << i;
    }
    return pressed;
}
} // namespace

void TestMonthRibbon::onePressedAtATimeAndTold()
{
    MonthRibbon ribbon(MonthRibbon::AllMonths);
    QSignalSpy chosen(&ribbon, &MonthRibbon::monthChosen);
    QSignalSpy hideHelp(&ribbon, &MonthRibbon::hideHelpRequested);
    // Built with AllMonths, the last button (index 12) starts pressed, and building it emits
    // nothing the spies could see.
    QCOMPARE(pressedButtons(ribbon), QList<int>{12});

    // A click moves the pressed state and emits monthChosen with the button's index, plus
    // hideHelpRequested, once each.
    QTest::mouseClick(ribbon.button(3), Qt::LeftButton);
    QCOMPARE(pressedButtons(ribbon), QList<int>{3});
    QCOMPARE(ribbon.chosenMonth(), 3);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.last().at(0).toInt(), 3);
    QCOMPARE(hideHelp.count(), 1);

    // The chosen month again: stays pressed, and is told again (a year chosen meanwhile
    // applies then; the window refills only what changed).
    QTest::mouseClick(ribbon.button(3), Qt::LeftButton);
    // Clicking the pressed month does not unpress it, yet both signals fire again, taking the
    // counts to 2.
    QCOMPARE(pressedButtons(ribbon), QList<int>{3});
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(hideHelp.count(), 2);

    // Pressed from the program, as the command of the window does.
    ribbon.pressMonth(0);
    // pressMonth acts like a click: the pressed state moves and both signals fire, so each count
    // reaches 3 and the last month told is 0.
    QCOMPARE(pressedButtons(ribbon), QList<int>{0});
    QCOMPARE(chosen.count(), 3);
    QCOMPARE(chosen.last().at(0).toInt(), 0);
    QCOMPARE(hideHelp.count(), 3);
}

void TestMonthRibbon::hoverLookOnlyOffTheChosenMonth()
{
    // The "chosen" dynamic property must mark the same single button as the pressed state, and
    // move with it when pressMonth picks another month.
    MonthRibbon ribbon(5);
    const auto stored = [&] {
        QList<int> marked;
        for (int i = 0; i < MonthRibbon::ButtonCount; ++i) {
            if (ribbon.button(i)->property("chosen").toBool())
                marked << i;
        }
        return marked;
    };
    QCOMPARE(pressedButtons(ribbon), QList<int>{5});
    QCOMPARE(stored(), QList<int>{5});
    ribbon.pressMonth(7);
    QCOMPARE(stored(), QList<int>{7});
}

void TestMonthRibbon::captionsAndTooltips()
{
    PhraseTable phrases;
    phrases.LoadDefaultPhrases();
    // Label 98 is given an '&' mnemonic, and button 1's tooltip is expected without it.
    phrases.LabelPhrases[98] = u"&Février"_s;
    MonthRibbon ribbon(MonthRibbon::AllMonths);
    ribbon.setTooltips(phrases);
    // The all-months caption becomes button 12's text, while its tooltip comes from the default
    // phrases.
    ribbon.setAllMonthsCaption(phrases.LabelPhrases[82]);
    QCOMPARE(ribbon.button(0)->toolTip(), u"Janvier"_s);
    QCOMPARE(ribbon.button(1)->toolTip(), u"Février"_s);
    QCOMPARE(ribbon.button(11)->toolTip(), u"Décembre"_s);
    QCOMPARE(ribbon.button(12)->toolTip(), u"Tous les mois"_s);
    QCOMPARE(ribbon.button(12)->text(), phrases.LabelPhrases[82]);
    for (int i = 0; i < MonthRibbon::ButtonCount; ++i)
        QCOMPARE(ribbon.button(i)->objectName(), u"Bouton"_s);
}

void TestMonthRibbon::shortMonthNames_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");
    // Names are cut to three letters and a dot, and more letters are added only where the prefixes
    // collide: "Jui" is shared, so four letters give "Juin", which is the whole name and stays
    // whole, and "Juil.". A short form that is no shorter than the name, such as "Mar." for
    // "Mars", leaves the name whole.
    QTest::newRow("French: only Juin and Juillet need a fourth letter")
        << QStringList{u"Janvier"_s,   u"Février"_s, u"Mars"_s,     u"Avril"_s,
                       u"Mai"_s,       u"Juin"_s,    u"Juillet"_s,  u"Aout"_s,
                       u"Septembre"_s, u"Octobre"_s, u"Novembre"_s, u"Décembre"_s}
        << QStringList{u"Jan."_s,  u"Fév."_s, u"Mars"_s, u"Avr."_s, u"Mai"_s,  u"Juin"_s,
                       u"Juil."_s, u"Aout"_s, u"Sep."_s, u"Oct."_s, u"Nov."_s, u"Déc."_s};
    QTest::newRow("English: a four-letter name stays whole")
        << QStringList{u"January"_s,   u"February"_s, u"March"_s,    u"April"_s,
                       u"May"_s,       u"June"_s,     u"July"_s,     u"August"_s,
                       u"September"_s, u"October"_s,  u"November"_s, u"December"_s}
        << QStringList{u"Jan."_s, u"Feb."_s, u"Mar."_s, u"Apr."_s, u"May"_s,  u"June"_s,
                       u"July"_s, u"Aug."_s, u"Sep."_s, u"Oct."_s, u"Nov."_s, u"Dec."_s};
    QTest::newRow("Spanish") << QStringList{u"Enero"_s,   u"Febrero"_s,   u"Marzo"_s,
                                            u"Abril"_s,   u"Mayo"_s,      u"Junio"_s,
                                            u"Julio"_s,   u"Agosto"_s,    u"Septiembre"_s,
                                            u"Octubre"_s, u"Noviembre"_s, u"Diciembre"_s}
                             << QStringList{u"Ene."_s, u"Feb."_s, u"Mar."_s, u"Abr."_s,
                                            u"Mayo"_s, u"Jun."_s, u"Jul."_s, u"Ago."_s,
                                            u"Sep."_s, u"Oct."_s, u"Nov."_s, u"Dic."_s};
    // "Plu" collides with "PLU" regardless of case, so four letters are tried: "Pluv." is kept,
    // but "PLUI." is as long as "PLUIE", which stays whole. "Ventôse" collides with nothing and
    // gets "Ven.".
    QTest::newRow("letters added only to the names that read alike, whatever their case")
        << QStringList{u"Pluviôse"_s, u"PLUIE"_s, u"Ventôse"_s}
        << QStringList{u"Pluv."_s, u"PLUIE"_s, u"Ven."_s};
    // The two "Lunaison" names differ only in their last character, so no short form is shorter
    // than the names and they stay whole. "Lune" has four letters and stays whole too.
    QTest::newRow("names that only differ late")
        << QStringList{u"Lunaison 1"_s, u"Lunaison 2"_s, u"Lune"_s}
        << QStringList{u"Lunaison 1"_s, u"Lunaison 2"_s, u"Lune"_s};
    QTest::newRow("names no prefix tells apart stay whole")
        << QStringList{u"Mois"_s, u"Mois"_s} << QStringList{u"Mois"_s, u"Mois"_s};
    // Names of three letters or fewer, and empty names, are returned unchanged.
    QTest::newRow("short and empty names")
        << QStringList{u"Ma"_s, QString(), u"Mai"_s} << QStringList{u"Ma"_s, QString(), u"Mai"_s};
}

void TestMonthRibbon::shortMonthNames()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    QCOMPARE(MonthRibbon::shortMonthNames(names), expected);
}

void TestMonthRibbon::narrowRibbonShowsShortNames()
{
    PhraseTable phrases;
    phrases.LoadDefaultPhrases();
    QWidget window;
    // The window is the ribbon's parent and deletes it.
    auto &ribbon = *new MonthRibbon(MonthRibbon::AllMonths, &window);
    ribbon.setTooltips(phrases);
    window.show();
    // The window is already shown, so setGeometry resizes the ribbon at once and its texts can be
    // checked without waiting for events.
    ribbon.setGeometry(0, 0, 4000, 40);
    QCOMPARE(ribbon.button(0)->text(), u"Janvier"_s);
    ribbon.setGeometry(0, 0, 300, 40);
    QCOMPARE(ribbon.button(0)->text(), u"Jan."_s);
    QCOMPARE(ribbon.button(0)->toolTip(), u"Janvier"_s);
}

void TestMonthRibbon::yearChoiceIsToldWithoutRefill()
{
    MonthRibbon ribbon(MonthRibbon::AllMonths);
    QSignalSpy monthChosen(&ribbon, &MonthRibbon::monthChosen);
    QSignalSpy yearChosen(&ribbon, &MonthRibbon::yearChosen);
    QSignalSpy hideHelp(&ribbon, &MonthRibbon::hideHelpRequested);
    ribbon.fillYears({u"2004"_s, u"2005"_s, u"2006"_s}, u"2004"_s);
    ribbon.yearList()->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, which only user interaction sends, so the
    // signal is emitted by hand as a user's pick would.
    emit ribbon.yearList()->activated(2);
    QCOMPARE(yearChosen.count(), 1);
    // yearChosen carries the index and the text of the picked year, and no month is told.
    QCOMPARE(yearChosen.last(), (QVariantList{2, u"2006"_s}));
    QCOMPARE(monthChosen.count(), 0);
    QCOMPARE(hideHelp.count(), 1);

    // The year the grid was filled with is the one shown, listed in its place when it has
    // no sale.
    const QStringList years = {u"2015"_s, u"2016"_s, u"2024"_s};
    // A year that is not in the list is added so that it can be shown: three years plus 2026 make
    // four items.
    ribbon.fillYears(years, u"2026"_s);
    QCOMPARE(ribbon.yearList()->currentText(), u"2026"_s);
    QCOMPARE(ribbon.yearList()->count(), 4);
    // The added year takes its sorted place: 2020 lands at index 2, between 2016 and 2024.
    ribbon.fillYears(years, u"2020"_s);
    QCOMPARE(ribbon.yearList()->itemText(2), u"2020"_s);
    QCOMPARE(ribbon.yearList()->currentIndex(), 2);
    // A year already listed is only selected, and a year added earlier for another fill is gone,
    // leaving three items.
    ribbon.fillYears(years, u"2016"_s);
    QCOMPARE(ribbon.yearList()->currentText(), u"2016"_s);
    QCOMPARE(ribbon.yearList()->count(), 3);
}

void TestMonthRibbon::monthOutOfRangeMeansEveryMonth()
{
    // Month 13 is beyond the twelve months and is taken as every month, pressing button 12.
    MonthRibbon ribbon(13);
    QCOMPARE(pressedButtons(ribbon), QList<int>{12});
    QCOMPARE(ribbon.chosenMonth(), 12);
}

QTEST_MAIN(TestMonthRibbon)
#include "tst_monthribbon.moc"
