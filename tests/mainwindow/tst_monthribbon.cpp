#include "MonthRibbon.h"
#include "PhraseTable.h"
#include "SettingsStore.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

class TestMonthRibbon : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void onePressedAtATimeAndStored();
    void hoverLookOnlyOffTheStoredMonth();
    void captionsAndTooltips();
    void shortMonthNames_data();
    void shortMonthNames();
    void narrowRibbonShowsShortNames();
    void yearChoiceIsStoredWithoutRefresh();
    void badStoredMonthMeansEveryMonth();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<SettingsStore> m_settings;
};

namespace {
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

void TestMonthRibbon::init()
{
    m_settings.reset();
    m_folder = std::make_unique<QTemporaryDir>();
    m_settings = std::make_unique<SettingsStore>(m_folder->path());
}

void TestMonthRibbon::onePressedAtATimeAndStored()
{
    MonthRibbon ribbon(*m_settings);
    QSignalSpy refresh(&ribbon, &MonthRibbon::refreshRequested);
    QSignalSpy hideHelp(&ribbon, &MonthRibbon::hideHelpRequested);
    QCOMPARE(pressedButtons(ribbon), QList<int>{12}); // every month by default

    QTest::mouseClick(ribbon.button(3), Qt::LeftButton);
    QCOMPARE(pressedButtons(ribbon), QList<int>{3});
    QCOMPARE(m_settings->value(Settings::Month), QStringLiteral("3"));
    QCOMPARE(refresh.count(), 1);
    QCOMPARE(hideHelp.count(), 1);

    // The stored month again: stays pressed, nothing to refresh.
    QTest::mouseClick(ribbon.button(3), Qt::LeftButton);
    QCOMPARE(pressedButtons(ribbon), QList<int>{3});
    QCOMPARE(refresh.count(), 1);
    QCOMPARE(hideHelp.count(), 2);

    // Pressed from the program, as the command of the window does.
    ribbon.pressMonth(0);
    QCOMPARE(pressedButtons(ribbon), QList<int>{0});
    QCOMPARE(m_settings->value(Settings::Month), QStringLiteral("0"));
    QCOMPARE(refresh.count(), 2);
    QCOMPARE(hideHelp.count(), 3);
}

void TestMonthRibbon::hoverLookOnlyOffTheStoredMonth()
{
    m_settings->setValue(Settings::Month, QStringLiteral("5"));
    MonthRibbon ribbon(*m_settings);
    const auto stored = [&] {
        QList<int> marked;
        for (int i = 0; i < MonthRibbon::ButtonCount; ++i) {
            if (ribbon.button(i)->property("stored").toBool())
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
    phrases.LabelPhrases[98] = QStringLiteral("&Février");
    MonthRibbon ribbon(*m_settings);
    ribbon.setTooltips(phrases);
    ribbon.setAllMonthsCaption(phrases.LabelPhrases[82]);
    QCOMPARE(ribbon.button(0)->toolTip(), QStringLiteral("Janvier"));
    QCOMPARE(ribbon.button(1)->toolTip(), QStringLiteral("Février"));
    QCOMPARE(ribbon.button(11)->toolTip(), QStringLiteral("Décembre"));
    QCOMPARE(ribbon.button(12)->toolTip(), QStringLiteral("Tous les mois"));
    QCOMPARE(ribbon.button(12)->text(), phrases.LabelPhrases[82]);
    for (int i = 0; i < MonthRibbon::ButtonCount; ++i)
        QCOMPARE(ribbon.button(i)->objectName(), QStringLiteral("Bouton"));
}

void TestMonthRibbon::shortMonthNames_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("French: only Juin and Juillet need a fourth letter")
        << QStringList{u"Janvier"_qs, u"Février"_qs, u"Mars"_qs, u"Avril"_qs, u"Mai"_qs,
                       u"Juin"_qs, u"Juillet"_qs, u"Aout"_qs, u"Septembre"_qs, u"Octobre"_qs,
                       u"Novembre"_qs, u"Décembre"_qs}
        << QStringList{u"Jan."_qs, u"Fév."_qs, u"Mars"_qs, u"Avr."_qs, u"Mai"_qs, u"Juin"_qs,
                       u"Juil."_qs, u"Aout"_qs, u"Sep."_qs, u"Oct."_qs, u"Nov."_qs,
                       u"Déc."_qs};
    QTest::newRow("English: a four-letter name stays whole")
        << QStringList{u"January"_qs, u"February"_qs, u"March"_qs, u"April"_qs, u"May"_qs,
                       u"June"_qs, u"July"_qs, u"August"_qs, u"September"_qs, u"October"_qs,
                       u"November"_qs, u"December"_qs}
        << QStringList{u"Jan."_qs, u"Feb."_qs, u"Mar."_qs, u"Apr."_qs, u"May"_qs, u"June"_qs,
                       u"July"_qs, u"Aug."_qs, u"Sep."_qs, u"Oct."_qs, u"Nov."_qs, u"Dec."_qs};
    QTest::newRow("Spanish")
        << QStringList{u"Enero"_qs, u"Febrero"_qs, u"Marzo"_qs, u"Abril"_qs, u"Mayo"_qs,
                       u"Junio"_qs, u"Julio"_qs, u"Agosto"_qs, u"Septiembre"_qs, u"Octubre"_qs,
                       u"Noviembre"_qs, u"Diciembre"_qs}
        << QStringList{u"Ene."_qs, u"Feb."_qs, u"Mar."_qs, u"Abr."_qs, u"Mayo"_qs, u"Jun."_qs,
                       u"Jul."_qs, u"Ago."_qs, u"Sep."_qs, u"Oct."_qs, u"Nov."_qs, u"Dic."_qs};
    QTest::newRow("letters added only to the names that read alike, whatever their case")
        << QStringList{u"Pluviôse"_qs, u"PLUIE"_qs, u"Ventôse"_qs}
        << QStringList{u"Pluv."_qs, u"PLUIE"_qs, u"Ven."_qs};
    QTest::newRow("names that only differ late")
        << QStringList{u"Lunaison 1"_qs, u"Lunaison 2"_qs, u"Lune"_qs}
        << QStringList{u"Lunaison 1"_qs, u"Lunaison 2"_qs, u"Lune"_qs};
    QTest::newRow("names no prefix tells apart stay whole")
        << QStringList{u"Mois"_qs, u"Mois"_qs} << QStringList{u"Mois"_qs, u"Mois"_qs};
    QTest::newRow("short and empty names") << QStringList{u"Ma"_qs, QString(), u"Mai"_qs}
                                           << QStringList{u"Ma"_qs, QString(), u"Mai"_qs};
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
    auto &ribbon = *new MonthRibbon(*m_settings, &window);
    ribbon.setTooltips(phrases);
    window.show();
    ribbon.setGeometry(0, 0, 4000, 40);
    QCOMPARE(ribbon.button(0)->text(), QStringLiteral("Janvier"));
    ribbon.setGeometry(0, 0, 300, 40);
    QCOMPARE(ribbon.button(0)->text(), QStringLiteral("Jan."));
    QCOMPARE(ribbon.button(0)->toolTip(), QStringLiteral("Janvier"));
}

void TestMonthRibbon::yearChoiceIsStoredWithoutRefresh()
{
    MonthRibbon ribbon(*m_settings);
    QSignalSpy refresh(&ribbon, &MonthRibbon::refreshRequested);
    QSignalSpy hideHelp(&ribbon, &MonthRibbon::hideHelpRequested);
    ribbon.fillYears({QStringLiteral("2004"), QStringLiteral("2005")}, 1);
    QCOMPARE(ribbon.yearList()->currentText(), QStringLiteral("2005"));
    ribbon.fillYears({QStringLiteral("2004")}, 3); // a position that is gone: ignored
    QCOMPARE(ribbon.yearList()->currentText(), QStringLiteral("2004"));

    ribbon.fillYears({QStringLiteral("2004"), QStringLiteral("2005"), QStringLiteral("2006")}, 0);
    ribbon.yearList()->setCurrentIndex(2);
    emit ribbon.yearList()->activated(2);
    QCOMPARE(m_settings->value(Settings::YearPosition), QStringLiteral("2"));
    QCOMPARE(m_settings->value(Settings::YearText), QStringLiteral("2006"));
    QCOMPARE(refresh.count(), 0);
    QCOMPARE(hideHelp.count(), 1);

    // The year the grid was filled with is the one shown, listed in its place when it has
    // no sale, whatever the stored position says.
    const QStringList years = {u"2015"_qs, u"2016"_qs, u"2024"_qs};
    ribbon.fillYears(years, 0, u"2026"_qs);
    QCOMPARE(ribbon.yearList()->currentText(), u"2026"_qs);
    QCOMPARE(ribbon.yearList()->count(), 4);
    ribbon.fillYears(years, 0, u"2020"_qs);
    QCOMPARE(ribbon.yearList()->itemText(2), u"2020"_qs);
    QCOMPARE(ribbon.yearList()->currentIndex(), 2);
    ribbon.fillYears(years, 0, u"2016"_qs);
    QCOMPARE(ribbon.yearList()->currentText(), u"2016"_qs);
    QCOMPARE(ribbon.yearList()->count(), 3);
}

void TestMonthRibbon::badStoredMonthMeansEveryMonth()
{
    m_settings->setValue(Settings::Month, QStringLiteral("13"));
    MonthRibbon ribbon(*m_settings);
    QCOMPARE(pressedButtons(ribbon), QList<int>{12});
    QCOMPARE(ribbon.storedMonth(), 12);
}

QTEST_MAIN(TestMonthRibbon)
#include "tst_monthribbon.moc"
