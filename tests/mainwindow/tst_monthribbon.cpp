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
