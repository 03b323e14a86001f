/*
 * A search dialog over the sales list. The user types a term, picks one of three places where it
 * must sit in a cell, and ticks the columns to look in; each press of the button or of Enter asks
 * m_search for the next matching row. A found row is selected in the list, drawn in the match
 * colour, and the caption turns to the "next" phrase. That lasts until the search finishes, finds
 * nothing, or the term is edited by hand, which starts a fresh SaleSearch. The choices are read
 * from the settings when the dialog is built, and each change is written back at once.
 */
#include "FrmRecherche.h"

#include "AccessibleName.h"
#include "AppContext.h"
#include "ControlFactory.h"
#include "PlainText.h"
#include "QuestionBox.h"
#include "SettingsStore.h"
#include "Units.h"
#include "cBugList.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Settings section holding the column ticks, one key per column ("OptRef0", "OptRef1", …), each
// "1" or "0".
const QString Section = u"Rechercher"_s;
// The grid's selection while a match is shown: 65280 as stored colours go, green.
constexpr qint64 MatchColour = 65280;
} // namespace

FrmRecherche::FrmRecherche(AppContext &ctx, SettingsStore &settings, cBugList &list,
                           QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_settings(settings), m_list(list)
{
    setObjectName(u"FrmRecherche"_s);
    const PhraseTable &phrases = ctx.phrases;
    setWindowTitle(u"  "_s + phrases.MessagePhrases[Messages::SearchTitle]);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);

    auto *band = PlainText::label(u"  "_s + phrases.LabelPhrases[Labels::TypeSearchedWord], this);
    band->setObjectName(u"AAAA"_s);
    m_saisie = new QLineEdit(this);
    m_saisie->setObjectName(u"Saisie"_s);
    AccessibleName::set(m_saisie,
                        phrases.LabelPhrases[Labels::TypeSearchedWord]); // the band above it
    auto *criteria = PlainText::label(phrases.LabelPhrases[Labels::SearchCriteria], this);
    criteria->setObjectName(u"L"_s);

    auto *whereGroup = new QButtonGroup(this);
    auto *whereBox = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        // The three place labels must follow Labels::AtStart in the table in the order of
        // SaleSearch::Where, since where() casts the button id straight to Where.
        auto *option = new QRadioButton(phrases.LabelPhrases[Labels::AtStart + i], this);
        option->setObjectName(u"Options"_s);
        whereGroup->addButton(option, i);
        whereBox->addWidget(option);
        m_options[size_t(i)] = option;
    }
    // The customer column's label follows the list's sort: "TRI:3" shows first then last name, and
    // any other key shows last then first.
    const int customerLabel =
        list.sortKey() == u"TRI:3"_s ? Labels::CustomerFirstLast : Labels::CustomerLastFirst;
    const int columnLabels[SaleSearch::ColumnCount] = {
        Labels::Reference, Labels::ProductType, Labels::SaleDate, customerLabel,
        Labels::Email,     Labels::Product,     Labels::Address};
    auto *columnBox = new QGridLayout;
    for (int i = 0; i < SaleSearch::ColumnCount; ++i) {
        auto *check = new QCheckBox(phrases.LabelPhrases[columnLabels[i]], this);
        check->setObjectName(u"OptRef"_s);
        // Two boxes per layout row: i / 2 gives the row and i % 2 the column, so column 5 lands on
        // row 2, right side.
        columnBox->addWidget(check, i / 2, i % 2);
        m_optRef[size_t(i)] = check;
    }

    m_button = ControlFactory::createButton(this);
    if (m_button) {
        ControlFactory::onClick(m_button, this, [this] { Rechercher(); });
    } else {
        // The button control could not be loaded (the start-up says so): a plain button
        // keeps the search usable. Enter in the text box must not press it a second time.
        auto *plain = new QPushButton(this);
        plain->setAutoDefault(false);
        connect(plain, &QPushButton::clicked, this, &FrmRecherche::Rechercher);
        m_button = plain;
    }
    m_button->setObjectName(u"Command1"_s);
    setButtonCaption(phrases.LabelPhrases[Labels::Search]);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(band);
    layout->addWidget(m_saisie);
    layout->addWidget(criteria);
    layout->addLayout(whereBox);
    layout->addLayout(columnBox);
    layout->addWidget(m_button, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a small fixed tool window

    // The stored choices, then every change stored at once.
    const int stored = settings.get(Settings::SearchOption);
    // A stored option outside 0..2 checks the first one; a stored 5 checks option 0.
    m_options[size_t(stored >= 0 && stored < 3 ? stored : 0)]->setChecked(true);
    for (int i = 0; i < SaleSearch::ColumnCount; ++i) {
        const QString key = u"OptRef%1"_s.arg(i);
        // Only the text "1", after trimming, ticks a box; a missing key, "0" or anything else
        // leaves it clear.
        m_optRef[size_t(i)]->setChecked(settings.value(Section, key).trimmed() == u"1"_s);
        connect(m_optRef[size_t(i)], &QCheckBox::toggled, this,
                [this, key](bool on) { m_settings.setValue(Section, key, on ? u"1"_s : u"0"_s); });
    }
    connect(whereGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // idToggled fires for the button switched off as well; only the one switched on is stored.
        if (on)
            m_settings.set(Settings::SearchOption, id);
    });
    connect(m_saisie, &QLineEdit::returnPressed, this, &FrmRecherche::Rechercher);
    // A new term starts a new search, from the first row.
    connect(m_saisie, &QLineEdit::textEdited, this, [this] {
        // textEdited comes only from typing, so pressing Enter again on the same term goes on from
        // the last match instead of restarting.
        m_search = SaleSearch();
        setButtonCaption(m_ctx.phrases.LabelPhrases[Labels::Search]);
    });

    if (ctx.DressWindow)
        ctx.DressWindow(this);
}

SaleSearch::Where FrmRecherche::where() const
{
    // Falls back to AtStart if no option is checked.
    for (int i = 0; i < 3; ++i) {
        if (m_options[size_t(i)]->isChecked())
            return SaleSearch::Where(i);
    }
    return SaleSearch::Where::AtStart;
}

void FrmRecherche::Rechercher()
{
    SaleSearch::Columns columns{};
    // The ticks are read at each press, so a box changed between two presses applies to the next
    // step of the same search.
    for (int i = 0; i < SaleSearch::ColumnCount; ++i)
        columns[size_t(i)] = m_optRef[size_t(i)]->isChecked();
    // The search gets the row count and a cell reader, not the list itself, and reads each cell
    // through m_list when it needs it.
    const auto outcome =
        m_search.searchNext(m_saisie->text(), where(), columns, m_list.rowCount(),
                            [this](int row, int column) { return m_list.cellText(row, column); });

    switch (outcome) {
    case SaleSearch::Outcome::NoTerm:
        showMessage(Messages::SearchTextRequired);
        m_saisie->setFocus();
        break;
    case SaleSearch::Outcome::NoColumn:
        showMessage(Messages::SearchOptionRequired);
        m_optRef[0]->setFocus();
        break;
    case SaleSearch::Outcome::Found:
        // The match becomes the list's selected row, and the next press searches on from it.
        m_list.setSelectedRow(m_search.foundRow());
        setButtonCaption(m_ctx.phrases.LabelPhrases[Labels::Next]);
        m_list.setSelectionColour(StoredColour::toQColor(MatchColour));
        break;
    case SaleSearch::Outcome::Finished:
        setButtonCaption(m_ctx.phrases.LabelPhrases[Labels::Search]);
        m_list.resetSelectionColour();
        showMessage(Messages::SearchDone);
        break;
    case SaleSearch::Outcome::NotFound:
        // No row keeps the look of a match it no longer is.
        setButtonCaption(m_ctx.phrases.LabelPhrases[Labels::Search]);
        m_list.resetSelectionColour();
        // The selection goes back to the first row.
        m_list.setSelectedRow(0);
        QuestionBox(m_ctx).inform(m_ctx.phrases.MessagePhrases[Messages::SearchNothingFound].arg(
            m_saisie->text().trimmed()));
        break;
    }
}

void FrmRecherche::setButtonCaption(const QString &caption)
{
    // m_button is either the fallback QPushButton or the factory's control; qobject_cast tells
    // which setter applies.
    if (auto *plain = qobject_cast<QPushButton *>(m_button))
        plain->setText(caption);
    else
        ControlFactory::setCaption(m_button, caption);
}

void FrmRecherche::showMessage(int message)
{
    QuestionBox(m_ctx).inform(m_ctx.phrases.MessagePhrases[size_t(message)]);
}

void FrmRecherche::done(int result)
{
    // Every end that passes through done(), accept or reject alike, puts back the list's usual
    // selection colour, so a green row does not outlive the dialog.
    m_list.resetSelectionColour();
    QDialog::done(result);
}
