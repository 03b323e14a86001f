/*
 * Builds the products window and moves edits between the CProduits grid, the three edit boxes and
 * the database. load fills CProduits from SalesDatabase, selects row 0 and fills the licence and
 * version lists. selectProduct then copies a row's name and colour, and the stored licence and
 * version, into the boxes. Colour choices go straight into CProduits rows and the colour button,
 * while name, licence and version stay in the boxes until Valider. Valider checks the selected
 * name, writes every row in one transaction, then stores each colour in the settings under the
 * lower-case name and refreshes the lists and the selection.
 */
#include "FrmProduits.h"

#include "AccessibleName.h"
#include "AppContext.h"
#include "CProduits.h"
#include "Interaction.h"
#include "PlainText.h"
#include "ProperCase.h"
#include "QuestionBox.h"
#include "SalesDatabase.h"
#include "SettingsStore.h"
#include "Units.h"
#include "WindowButton.h"
#include "WindowGeometry.h"
#include "WindowLook.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Design sizes, in twips.
constexpr int WindowWidth = 6075;
constexpr int WindowHeight = 8850;
constexpr int ListWidth = 5175;
constexpr int ListHeight = 4935;
constexpr int BandHeight = 375;
constexpr int ColourButtonHeight = 375;

// The setting that keeps each product's colour under its name.
const QString LineColourSection = u"LineBackcolor"_s;

// A licence or a version as stored: trimmed and in proper case, or a single blank when
// empty (the column then holds something, and shows nothing).
QString storedValue(const QString &typed)
{
    const QString value = toProperCase(typed.trimmed());
    return value.isEmpty() ? u" "_s : value;
}
} // namespace

QColor FrmProduits::predefinedColour(int i)
{
    // Six fixed colours, indexed 0 to 5; the second equals CProduits::defaultColour(). Any other
    // index gives an invalid QColor.
    static const QColor colours[PredefinedColourCount] = {
        QColor(251, 246, 206), QColor(225, 237, 226), QColor(0, 246, 206),
        QColor(225, 237, 0),   QColor(251, 0, 206),   QColor(225, 100, 226),
    };
    return i >= 0 && i < PredefinedColourCount ? colours[i] : QColor();
}

FrmProduits::FrmProduits(AppContext &ctx, SettingsStore &settings, SalesDatabase &database,
                         QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_settings(settings), m_database(database),
      m_products(new CProduits(this))
{
    // m_products is a child QObject of the window, so it is deleted with the window; it exists
    // before buildWidgets passes it to the list.
    setObjectName(u"FrmProduits"_s);
    WindowLook::makeToolWindow(this, WindowWidth, WindowHeight, /*onTop=*/true);
    buildWidgets();
    if (ctx.DressWindow)
        ctx.DressWindow(this);
    WindowLook::setCaption(this, ctx.phrases.LabelPhrases[Labels::ManageProducts]);
}

void FrmProduits::buildWidgets()
{
    const PhraseTable &phrases = m_ctx.phrases;
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(2, 2, 6, 6);

    WindowLook::addStrip(outer, this, 400);

    auto *column = new QVBoxLayout;
    outer->addLayout(column, 1);
    // Read once here; it sets the look of both the title band and the button band.
    const int style = int(m_settings.get(Settings::Style));

    auto *band = PlainText::label(u"  "_s + phrases.LabelPhrases[Labels::ProductList], this);
    band->setObjectName(u"AAAA"_s);
    band->setFrameShape(QFrame::StyledPanel);
    HookMinimumHeight(band, BandHeight);
    WindowLook::setBandStyle(band, style);
    column->addWidget(band);

    m_list = new QTreeView(this);
    m_list->setObjectName(u"Liste"_s);
    // The list may shrink to half its design size in each direction.
    m_list->setMinimumSize(Twips::toPixels(ListWidth, this) / 2,
                           Twips::toPixels(ListHeight, this) / 2);
    // The list gets its model here, before the connect below, because selectionModel() belongs to
    // that model.
    m_products->Initialise(m_list);
    column->addWidget(m_list, 1);
    // Each change of the current row, whether by mouse, keys or selectProduct itself, refreshes
    // the boxes below.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { selectProduct(current.row()); });

    auto *fields = new QFormLayout;
    const auto addField = [&](int label, const char *labelName, QWidget *field) {
        auto *caption = PlainText::label(phrases.LabelPhrases[label], this);
        caption->setObjectName(QString::fromLatin1(labelName));
        caption->setBuddy(field);
        fields->addRow(caption, field);
    };
    m_name = new QLineEdit(this);
    m_name->setObjectName(u"SNom"_s);
    addField(Labels::Name, "Nom", m_name);
    m_licence = new QComboBox(this);
    m_licence->setObjectName(u"SLicence"_s);
    // Editable with NoInsert: a value typed that is not in the list is not added to it; Valider
    // reads it through currentText.
    m_licence->setEditable(true);
    m_licence->setInsertPolicy(QComboBox::NoInsert);
    addField(Labels::LicenceType, "Licence", m_licence);
    m_version = new QComboBox(this);
    m_version->setObjectName(u"SVersion"_s);
    m_version->setEditable(true);
    m_version->setInsertPolicy(QComboBox::NoInsert);
    addField(Labels::Version, "Version", m_version);
    column->addLayout(fields);

    auto *selectedCaption = PlainText::label(phrases.LabelPhrases[Labels::SelectedRowColour], this);
    selectedCaption->setObjectName(u"LCouleur"_s);
    column->addWidget(selectedCaption);
    m_colourButton = new QToolButton(this);
    m_colourButton->setObjectName(u"CoulSel"_s);
    m_colourButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_colourButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    HookFixedHeight(m_colourButton, ColourButtonHeight);
    m_colourButton->hide(); // until a product is selected
    selectedCaption->setBuddy(m_colourButton);
    connect(m_colourButton, &QToolButton::clicked, this, &FrmProduits::chooseColour);
    column->addWidget(m_colourButton);

    auto *predefinedCaption =
        PlainText::label(phrases.LabelPhrases[Labels::PredefinedColours], this);
    predefinedCaption->setObjectName(u"LCouleurDef"_s);
    column->addWidget(predefinedCaption);
    auto *predefinedRow = new QHBoxLayout;
    // Each button keeps its index i in its click handler; m_predefined keeps the buttons for the
    // tab order, for enabling and for CoulDel.
    for (int i = 0; i < PredefinedColourCount; ++i) {
        auto *button = new QToolButton(this);
        button->setObjectName(u"CoulDel%1"_s.arg(i));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        HookFixedHeight(button, ColourButtonHeight);
        paintColourButton(button, predefinedColour(i));
        connect(button, &QToolButton::clicked, this, [this, i] { usePredefinedColour(i); });
        predefinedRow->addWidget(button);
        m_predefined[size_t(i)] = button;
    }
    predefinedCaption->setBuddy(m_predefined[0]);
    // Tools name the list and the colour buttons, which show a colour and no text.
    AccessibleName::set(m_list, phrases.LabelPhrases[Labels::ProductList]);
    AccessibleName::set(m_colourButton, phrases.LabelPhrases[Labels::SelectedRowColour]);
    // Counted from 1 for the seller: button 0 is named with 1.
    for (int i = 0; i < PredefinedColourCount; ++i)
        AccessibleName::set(m_predefined[size_t(i)],
                            phrases.newLabel(Labels::PredefinedColour).arg(i + 1));
    column->addLayout(predefinedRow);

    QHBoxLayout *buttonRow = WindowLook::addButtonBand(column, this, style);
    buttonRow->addStretch(1);
    m_ok = WindowButton::create(this, u"OK"_s, phrases.LabelPhrases[Labels::Validate],
                                [this] { Valider(); });
    HookMinimumSize(m_ok, 1455, 450);
    buttonRow->addWidget(m_ok);

    setTabOrder(m_list, m_name);
    setTabOrder(m_name, m_licence);
    setTabOrder(m_licence, m_version);
    setTabOrder(m_version, m_colourButton);
    QWidget *previous = m_colourButton;
    // Tab order: list, name, licence, version, colour button, the six predefined buttons in turn,
    // then OK.
    for (QToolButton *button : m_predefined) {
        setTabOrder(previous, button);
        previous = button;
    }
    setTabOrder(previous, m_ok);
}

void FrmProduits::paintColourButton(QToolButton *button, const QColor &colour)
{
    // colour.name() gives the #rrggbb form, so QColor(225, 237, 226) becomes #e1ede2; the text
    // stays black on any colour.
    button->setStyleSheet(u"QToolButton { background-color: %1; color: black; "
                          "border: 1px solid #808080; padding: 2px; }"
                          "QToolButton:focus { border: 2px solid #303030; }"_s.arg(colour.name()));
}

bool FrmProduits::load()
{
    // A failed fill returns false before any row is selected or any list is filled.
    const DbStatus filled = m_products->FillProductGrid(m_database);
    if (!filled) {
        inform(filled.message.text(m_ctx.phrases));
        return false;
    }
    // With no product, every editing control and OK are disabled.
    if (m_products->rowCount() > 0) {
        m_list->setCurrentIndex(m_products->index(0));
        selectProduct(0);
        EnableProductEditing(true);
    } else {
        EnableProductEditing(false);
    }
    fillValueLists();
    return true;
}

void FrmProduits::fillValueLists()
{
    // The text shown is kept across the clear and the refill, so refreshing after Valider does not
    // wipe the box; a failed read leaves the list empty.
    const auto fill = [this](QComboBox *box, SalesDatabase::ProductValue which) {
        const QString typed = box->currentText();
        const DbResult<QStringList> values = m_database.catalogue().FillProductValueList(which);
        box->clear();
        if (values)
            box->addItems(values.value);
        box->setEditText(typed);
    };
    fill(m_licence, SalesDatabase::ProductValue::Licence);
    fill(m_version, SalesDatabase::ProductValue::Version);
}

int FrmProduits::selectedRow() const
{
    const QModelIndex current = m_list->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void FrmProduits::selectProduct(int row)
{
    // Rows out of range, such as -1 from a cleared selection, are ignored.
    if (row < 0 || row >= m_products->rowCount())
        return;
    // The second call finds the row already current and fills the boxes; this call then fills them
    // again.
    if (selectedRow() != row)
        m_list->setCurrentIndex(m_products->index(row)); // comes back here once
    const QString text = m_products->text(row);
    m_colourButton->setText({});
    // An empty name leaves the colour button without text, shown or hidden as before, and leaves
    // m_selectedColour unchanged.
    if (!text.isEmpty()) {
        m_colourButton->setText(text);
        m_selectedColour = m_products->colour(row);
        paintColourButton(m_colourButton, m_selectedColour);
        m_colourButton->show();
        m_list->setFocus();
    }
    m_name->setText(text);
    m_version->setEditText({});
    m_licence->setEditText({});
    // A product that cannot be read (deleted meanwhile) shows no licence or version.
    const auto product = m_database.catalogue().product(m_products->productNumber(row));
    // Both a failed read and a missing product leave the licence and version boxes blank.
    if (product && product.value) {
        m_licence->setEditText(product.value->licence.trimmed());
        m_version->setEditText(product.value->version.trimmed());
    }
}

void FrmProduits::chooseColour()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const std::optional<QColor> chosen = m_ctx.interaction->chooseColour(this, m_selectedColour);
    if (!chosen || !chosen->isValid())
        return; // cancelled: the starting colour stays
    m_selectedColour = *chosen;
    paintColourButton(m_colourButton, m_selectedColour);
    // The colour goes only into the grid row; the database and the settings get it at Valider.
    m_products->setColour(row, m_selectedColour);
}

void FrmProduits::usePredefinedColour(int i)
{
    const int row = selectedRow();
    if (row < 0 || i < 0 || i >= PredefinedColourCount)
        return;
    m_selectedColour = predefinedColour(i);
    paintColourButton(m_colourButton, m_selectedColour);
    m_products->setColour(row, m_selectedColour);
}

void FrmProduits::Valider()
{
    const int selected = selectedRow();
    // Trimmed and put in proper case before the checks, so the duplicate test compares the name
    // that will be stored.
    const QString name = toProperCase(m_name->text().trimmed());
    if (selected >= 0) {
        // A product without a name could no longer be chosen in a sale, and two products
        // of one name could not be told apart there.
        if (name.isEmpty()) {
            inform(m_ctx.phrases.MessagePhrases[Messages::ProductNameRequired]);
            m_name->setFocus();
            return;
        }
        // Each other row's trimmed name is compared without regard to case, so "Logiciel" is
        // refused when another row holds "logiciel ".
        for (int i = 0; i < m_products->rowCount(); ++i) {
            if (i != selected &&
                m_products->text(i).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
                inform(m_ctx.phrases.MessagePhrases[Messages::DuplicateProductName]);
                m_name->setFocus();
                return;
            }
        }
    }

    // Filled inside the transaction but written to the settings only after it succeeds, so a
    // failed write changes no setting.
    QList<std::pair<QString, qint64>> lineColours;
    const DbStatus written = m_database.inTransaction([&]() -> DbStatus {
        for (int i = 0; i < m_products->rowCount(); ++i) {
            const auto read = m_database.catalogue().product(m_products->productNumber(i));
            if (!read)
                return read.status;
            if (!read.value)
                continue; // deleted meanwhile
            // Each row is read again and only its name and colour are replaced (plus licence and
            // version for the selected row), so the other stored fields keep their values.
            Product product = *read.value;
            product.name = i == selected ? name : m_products->text(i);
            product.colour = StoredColour::fromQColor(m_products->colour(i));
            if (i == selected) {
                product.licence = storedValue(m_licence->currentText());
                product.version = storedValue(m_version->currentText());
            }
            // The first failing read or update ends the transaction with its status.
            if (const DbStatus updated = m_database.catalogue().updateProduct(product); !updated)
                return updated;
            lineColours.append({product.name, *product.colour});
        }
        return DbStatus::success();
    });
    if (!written) {
        inform(written.message.text(m_ctx.phrases));
        return;
    }
    // The row takes the stored name only after a successful write, so a failed write leaves the
    // old name on the row.
    if (selected >= 0)
        m_products->setText(selected, name);
    for (const auto &[productName, colour] : lineColours)
        m_settings.setValue(LineColourSection, productName.trimmed().toLower(),
                            QString::number(colour));

    // The lists are refilled so that a new licence or version appears in them, and the row is
    // selected again to show the stored values.
    fillValueLists();
    if (selected >= 0)
        selectProduct(selected);
}

void FrmProduits::EnableProductEditing(bool flag)
{
    // The static_casts give the initializer list a single element type.
    for (QWidget *control :
         {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_licence),
          static_cast<QWidget *>(m_version), static_cast<QWidget *>(m_colourButton)})
        control->setEnabled(flag);
    WindowButton::setEnabled(m_ok, flag);
    for (QToolButton *button : m_predefined)
        button->setEnabled(flag);
}

void FrmProduits::inform(const QString &text)
{
    QuestionBox(m_ctx).inform(text);
}
