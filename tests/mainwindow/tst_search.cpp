/*
 * Tests the sale search at two levels: SaleSearch::searchNext stepped one click at a time over a
 * grid read through a cell callback, and the FrmRecherche window over a cBugList of three sales
 * grouped by type. The table-driven test turns each click's Outcome into a word or the found row
 * number and compares the whole sequence. This checks how a search goes on after a match, ends and
 * starts again from row 1. The window tests check that its options are read from the settings and
 * written back at once. They also check the messages for a missing term, a missing column, the end
 * and no match, the green selection, and the button caption between a first and a next search.
 */
#include "AppContext.h"
#include "FrmQuestion.h"
#include "FrmRecherche.h"
#include "SaleSearch.h"
#include "SalesDatabase.h"
#include "SalesGridModel.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "cBugList.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace Qt::StringLiterals;

using Grid = QList<QStringList>; // rows of the seven searchable columns

// Registers SaleSearch::Where so it can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(SaleSearch::Where)

class TestSearch : public QObject
{
    Q_OBJECT
private slots:
    void searchSteps_data();
    void searchSteps();
    void windowKeepsItsChoices();
    void windowSelectsInGreenAndResetsOnClose();
};

void TestSearch::searchSteps_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<QString>("term");
    QTest::addColumn<SaleSearch::Where>("where");
    QTest::addColumn<QString>("ticked");     // one digit per column
    QTest::addColumn<QStringList>("clicks"); // outcome of each click in turn

    // Builds rows with R in the first column, the name in the fourth and the other five empty. The
    // fourth column is the one that '0001000' ticks.
    const auto names = [](QStringList list) {
        Grid grid;
        for (const QString &name : list)
            grid << QStringList{u"R"_s,    QString(), QString(), name,
                                QString(), QString(), QString()};
        return grid;
    };
    const Grid people =
        names({u"Dupont, Jean"_s, u"Ledup, Anne"_s, u"DUPUIS, Marc"_s, u"Martin, Paul"_s});
    using W = SaleSearch::Where;
    // An empty term gives NoTerm on every click, and nothing moves between clicks.
    QTest::newRow("empty term") << people << "" << W::AtStart << "0001000"
                                << QStringList{u"term"_s, u"term"_s};
    // A blank term is reported as no term even with no column ticked: the term is trimmed and
    // tested before the columns.
    QTest::newRow("blank term, no column")
        << people << u"   "_s << W::AtStart << u"0000000"_s << QStringList{u"term"_s};
    QTest::newRow("no column ticked")
        << people << u"dup"_s << W::AtStart << u"0000000"_s << QStringList{u"column"_s};
    // The term is trimmed and matched without regard to case. 'dup' finds Dupont (row 1) and
    // DUPUIS (row 3) but not Ledup; after Finished, the next click starts again and finds row 1.
    QTest::newRow("at the start, then again from row 1")
        << people << u" dup "_s << W::AtStart << u"0001000"_s
        << QStringList{u"1"_s, u"3"_s, u"end"_s, u"1"_s};
    // AtEnd matches the end of the cell: 'PAUL' matches only 'Martin, Paul' in row 4.
    QTest::newRow("at the end") << people << "PAUL" << W::AtEnd << "0001000"
                                << QStringList{u"4"_s, u"end"_s};
    // Anywhere adds 'Ledup, Anne' (row 2) to the two rows that a match at the start finds.
    QTest::newRow("anywhere") << people << "dup" << W::Anywhere << "0001000"
                              << QStringList{u"1"_s, u"2"_s, u"3"_s, u"end"_s};
    // The leading space in ' Dupont' stops a match at the start. With no match anywhere the
    // outcome is NotFound, not Finished.
    QTest::newRow("the cell is not trimmed") << names({u" Dupont"_s}) << u"dup"_s << W::AtStart
                                             << u"0001000"_s << QStringList{u"none"_s};
    // 'R' stands only in the first column, which is not ticked. A search that never matched keeps
    // reporting NotFound and never turns into Finished.
    QTest::newRow("only ticked columns")
        << people << u"R"_s << W::AtStart << u"0001000"_s << QStringList{u"none"_s, u"none"_s};
    // After a match in the last row no row is left, so the next click reports Finished. The click
    // after that starts again and finds row 2.
    QTest::newRow("a match in the last row ends the next click at once")
        << names({u"Albert"_s, u"Martin"_s}) << u"martin"_s << W::AtStart << u"0001000"_s
        << QStringList{u"2"_s, u"end"_s, u"2"_s};
    // A group row shows its value in its own column and nothing elsewhere.
    const Grid grouped{
        {QString(), u"Logiciels"_s, QString(), QString(), QString(), QString(), QString()},
        {u"R1"_s, u"Logiciels"_s, u"2005/01/03"_s, u"Dupont, Jean"_s, QString(), u"Kadrun"_s,
         QString()}};
    // The group row holds 'Logiciels' only in column 2 and is matched as row 1; the sale row under
    // it is row 2.
    QTest::newRow("group rows are tested too")
        << grouped << u"logiciel"_s << W::AtStart << u"1111111"_s
        << QStringList{u"1"_s, u"2"_s, u"end"_s};
}

void TestSearch::searchSteps()
{
    QFETCH(Grid, grid);
    QFETCH(QString, term);
    QFETCH(SaleSearch::Where, where);
    QFETCH(QString, ticked);
    QFETCH(QStringList, clicks);
    // Each '1' in ticked turns on the column at the same index; the string needs one digit for
    // each of the ColumnCount columns.
    SaleSearch::Columns columns{};
    for (int i = 0; i < SaleSearch::ColumnCount; ++i)
        columns[size_t(i)] = ticked[i] == u'1';
    SaleSearch search;
    QStringList outcomes;
    for (int click = 0; click < clicks.size(); ++click) {
        // One SaleSearch is reused across clicks, so its position carries from click to click. The
        // callback turns the 1-based row and column into the Grid's 0-based indexes.
        const auto outcome =
            search.searchNext(term, where, columns, int(grid.size()),
                              [&](int row, int column) { return grid[row - 1][column - 1]; });
        switch (outcome) {
        case SaleSearch::Outcome::NoTerm:
            outcomes << u"term"_s;
            break;
        case SaleSearch::Outcome::NoColumn:
            outcomes << u"column"_s;
            break;
        case SaleSearch::Outcome::Found:
            outcomes << QString::number(search.foundRow());
            break;
        case SaleSearch::Outcome::Finished:
            outcomes << u"end"_s;
            break;
        case SaleSearch::Outcome::NotFound:
            outcomes << u"none"_s;
            break;
        }
    }
    QCOMPARE(outcomes, clicks);
}

namespace {
// Builds a search target: a cBugList over a grid holding three sales, all of type Logiciels. They
// are shown grouped by type, so the rows are the group row and then Dupont, Martin and Durand as
// rows 2 to 4. Message boxes go through the ScriptedInteraction, so each one the window opens must
// be expected first.
struct Fixture
{
    Fixture()
        : settings(config.path()), database(qEnvironmentVariable("KADRUN_HOME")),
          list(ctx, settings, database)
    {
        ctx.phrases.LoadDefaultPhrases();
        ctx.interaction = &interaction;
        list.Initialise(&grid, u"TRI:6"_s, 0);
        SalesGridModel &model = *list.model();
        model.beginFill();
        for (const char *name : {"Dupont", "Martin", "Durand"}) {
            GridSale sale;
            // Sale numbers run 1, 2, 3 from saleCount, and the references R1 to R3 follow them.
            sale.number = model.saleCount() + 1;
            sale.reference = u"R%1"_s.arg(sale.number);
            sale.lastName = QString::fromLatin1(name);
            sale.typeName = u"Logiciels"_s;
            model.append(std::move(sale));
        }
        model.endFill();
        model.setGroupColumns(SalesGridModel::Type); // rows: the group, then the three sales
    }
    // Answers the next message box, keeping its text.
    void expectMessage()
    {
        interaction.answerNext([this](QDialog &box) {
            auto *question = qobject_cast<FrmQuestion *>(&box);
            // A dialog that is not a FrmQuestion is still accepted, but it is recorded as a marker
            // text, so a comparison with the expected phrase fails visibly.
            messages << (question ? question->message() : u"(not the message box)"_s);
            return int(QDialog::Accepted);
        });
    }

    // Members are built in this order: config must exist before settings uses its path, and
    // settings, database and ctx must exist before list takes them in the constructor.
    QTemporaryDir config;
    SettingsStore settings;
    SalesDatabase database;
    ScriptedInteraction interaction;
    AppContext ctx;
    QTreeView grid;
    cBugList list;
    QStringList messages;
};
} // namespace

void TestSearch::windowKeepsItsChoices()
{
    Fixture f;
    // The stored choices are set before the window is built, because it reads them on
    // construction: option 2, and only the fourth column ticked.
    f.settings.storeText(Settings::SearchOption, u"2"_s);
    f.settings.setValue(u"Rechercher"_s, u"OptRef3"_s, u"1"_s);
    FrmRecherche window(f.ctx, f.settings, f.list);
    QVERIFY(window.Options(2)->isChecked());
    for (int i = 0; i < SaleSearch::ColumnCount; ++i)
        QCOMPARE(window.OptRef(i)->isChecked(), i == 3);
    // The fourth column's label is label phrase 115, and the window title has two leading spaces.
    QCOMPARE(window.OptRef(3)->text(), f.ctx.phrases.LabelPhrases[115]);
    QCOMPARE(window.windowTitle(), u"  Recherches"_s);

    // Each change to a button is written to the settings at once, with no close or accept.
    // Unticking writes 0 instead of removing the key.
    window.Options(1)->setChecked(true);
    window.OptRef(0)->setChecked(true);
    window.OptRef(3)->setChecked(false);
    QCOMPARE(f.settings.storedText(Settings::SearchOption), u"1"_s);
    QCOMPARE(f.settings.value(u"Rechercher"_s, u"OptRef0"_s), u"1"_s);
    QCOMPARE(f.settings.value(u"Rechercher"_s, u"OptRef3"_s), u"0"_s);
}

void TestSearch::windowSelectsInGreenAndResetsOnClose()
{
    Fixture f;
    // The grid's own highlight colour before any search; closing the window and a failed search
    // must bring it back.
    const QColor system = f.grid.palette().color(QPalette::Active, QPalette::Highlight);
    FrmRecherche window(f.ctx, f.settings, f.list);
    const auto highlight = [&](QPalette::ColorGroup group) {
        return f.grid.palette().color(group, QPalette::Highlight);
    };
    // The caption is read from a Caption property when the button has one, otherwise from its
    // text.
    const auto caption = [&] {
        const QVariant property = window.searchButton()->property("Caption");
        return property.isValid() ? property.toString()
                                  : window.searchButton()->property("text").toString();
    };

    f.expectMessage();
    window.Rechercher(); // no term
    QCOMPARE(f.messages, QStringList{f.ctx.phrases.MessagePhrases[14]});

    window.Saisie()->setText(u"du"_s);
    f.expectMessage();
    window.Rechercher(); // no column
    QCOMPARE(f.messages.last(), f.ctx.phrases.MessagePhrases[15]);

    window.OptRef(3)->setChecked(true);
    window.Options(0)->setChecked(true);
    QTest::keyClick(window.Saisie(), Qt::Key_Return); // Enter searches, once
    // 'du' in the fourth column first matches row 2, the Dupont sale (number 1), just below the
    // group row.
    QCOMPARE(f.list.selectedRow(), 2);
    QCOMPARE(f.list.saleNumber(2), 1);
    // While a match is shown the highlight is pure green in both the active and inactive groups,
    // so it stays green while focus is in the search window. The caption switches to label 96.
    QCOMPARE(highlight(QPalette::Active), QColor(0, 255, 0));
    QCOMPARE(highlight(QPalette::Inactive), QColor(0, 255, 0));
    QCOMPARE(caption(), f.ctx.phrases.LabelPhrases[96]);

    window.Rechercher();
    QCOMPARE(f.list.selectedRow(), 4); // Durand
    f.expectMessage();
    // After Durand no match is left: the end message is shown, the next row goes back to 1, the
    // first caption returns and the system highlight comes back.
    window.Rechercher();
    QCOMPARE(f.messages.last(), f.ctx.phrases.MessagePhrases[16]);
    QCOMPARE(window.nextRow(), 1);
    QCOMPARE(caption(), f.ctx.phrases.LabelPhrases[95]);
    QCOMPARE(highlight(QPalette::Active), system);

    // A click after the end starts again from row 1 and finds Dupont, which turns the green back
    // on.
    window.Rechercher();
    QCOMPARE(highlight(QPalette::Active), QColor(0, 255, 0));

    // A new term typed starts a new search; one found nowhere says so and leaves no row
    // looking like a match.
    QCOMPARE(caption(), f.ctx.phrases.LabelPhrases[96]);
    window.Saisie()->selectAll();
    QTest::keyClicks(window.Saisie(), u"zz"_s);
    QCOMPARE(caption(), f.ctx.phrases.LabelPhrases[95]);
    f.expectMessage();
    window.Rechercher();
    // A term found nowhere gets a message that quotes the term, not one of the numbered phrases.
    QCOMPARE(f.messages.last(), u"Aucune vente ne correspond à « zz »."_s);
    QCOMPARE(f.list.selectedRow(), 0);
    QCOMPARE(highlight(QPalette::Active), system);

    // Closing restores the grid's palette. The empty modalAnswers shows that every queued answer
    // was used.
    window.reject();
    QCOMPARE(highlight(QPalette::Active), system);
    QCOMPARE(f.interaction.modalAnswers.size(), size_t(0));
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
