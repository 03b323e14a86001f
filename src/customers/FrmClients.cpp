/*
 * Builds and runs the customers dialog: a customer list on the left, ten address fields and a
 * civility box in the middle, and the customer's purchases with document and licence buttons on
 * the right. load fills the lists and selects the first customer. Selecting a customer reads its
 * sale into the fields and loads its purchases, and selecting a purchase reads its two file paths.
 * Valider writes everything in one transaction; committed changes come back through
 * SalesChangeFollower to refreshFromBase. m_loading is set around every programmatic list change
 * so that the currentRowChanged handlers do not run selectCustomer or selectPurchase again.
 */
#include "FrmClients.h"

#include "AccessibleName.h"
#include "AppContext.h"
#include "CProduitsClients.h"
#include "CcLients.h"
#include "CommandMenus.h"
#include "Interaction.h"
#include "PlainText.h"
#include "ProperCase.h"
#include "QuestionBox.h"
#include "SalesChangeFollower.h"
#include "SalesDatabase.h"
#include "SettingsStore.h"
#include "Units.h"
#include "WindowButton.h"
#include "WindowGeometry.h"
#include "WindowLook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <tuple>

using namespace Qt::StringLiterals;

namespace {
// Design sizes, in twips.
constexpr int WindowWidth = 11400;
constexpr int WindowHeight = 7800;
// The fixed width of both lists; the path buttons range from half of it to all of it.
constexpr int ListWidth = 3600;
constexpr int BandHeight = 375;

// The columns of Ventes behind the ten fields.
constexpr std::array<int, FrmClients::FieldCount> FieldColumns = {
    Sale::Nom,      Sale::Prenom,     Sale::EmailDuClient, Sale::Societe,      Sale::Adresse1,
    Sale::Adresse2, Sale::CodePostal, Sale::Ville,         Sale::EtatProvince, Sale::Pays};

// Required fields and their messages, in the order they are checked.
constexpr std::array<std::pair<int, int>, 7> RequiredFields = {{{FrmClients::Name, 25},
                                                                {FrmClients::FirstName, 26},
                                                                {FrmClients::Email, 27},
                                                                {FrmClients::Address1, 29},
                                                                {FrmClients::Postcode, 30},
                                                                {FrmClients::Town, 31},
                                                                {FrmClients::Country, 32}}};

// Shared set-up of both lists: a flat, headerless, read-only view with one whole-row selection, no
// horizontal scroll bar and a last column that stretches.
QTreeView *makeList(QWidget *parent, const char *name)
{
    auto *view = new QTreeView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setRootIsDecorated(false);
    view->setHeaderHidden(true);
    view->setUniformRowHeights(true); // thousands of customers lay out at once
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTextElideMode(Qt::ElideRight);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->header()->setStretchLastSection(true);
    return view;
}

// Gives the trimmed path when it names an existing file, otherwise an empty string; an empty or
// blank path gives an empty string too.
QString existingFile(const QString &path)
{
    const QString trimmed = path.trimmed();
    return !trimmed.isEmpty() && QFileInfo(trimmed).isFile() ? trimmed : QString();
}
} // namespace

FrmClients::FrmClients(AppContext &ctx, SettingsStore &settings, SalesDatabase &database,
                       CommandMenus *menus, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_settings(settings), m_database(database), m_menus(menus),
      m_customers(new CcLients(this)), m_purchases(new CProduitsClients(this))
{
    setObjectName(u"FrmClients"_s);
    // The dialog is a tool window that stays on top.
    WindowLook::makeToolWindow(this, WindowWidth, WindowHeight, /*onTop=*/true);
    buildWidgets();
    // DressWindow is an optional hook and is called only when set.
    if (ctx.DressWindow)
        ctx.DressWindow(this);
    WindowLook::setCaption(this, ctx.phrases.LabelPhrases[Labels::ManageProducts]);
    // The follower is made after the widgets because refreshFromBase, which it calls on each
    // change, works on the views and the models.
    m_changes = std::make_unique<SalesChangeFollower>(database.changes(),
                                                      [this](SalesChanges) { refreshFromBase(); });
}

// Defaulted here, where SalesChangeFollower is a complete type, as std::unique_ptr needs for its
// deleter.
FrmClients::~FrmClients() = default;

void FrmClients::buildWidgets()
{
    const PhraseTable &phrases = m_ctx.phrases;
    // The style setting is read once and passed to both the top band and the button band.
    const int style = int(m_settings.get(Settings::Style));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);

    auto *band = PlainText::label(u"  "_s + phrases.LabelPhrases[Labels::CustomerList], this);
    band->setObjectName(u"AAAA"_s);
    band->setFrameShape(QFrame::StyledPanel);
    HookMinimumHeight(band, BandHeight);
    WindowLook::setBandStyle(band, style);
    outer->addWidget(band);

    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);

    // Left: the customers and the order of their names.
    auto *left = new QVBoxLayout;
    m_customerView = makeList(this, "Liste");
    m_customers->setHeader(phrases.LabelPhrases[Labels::Reference]);
    m_customerView->setModel(m_customers);
    m_customerView->setMinimumWidth(Twips::toPixels(ListWidth, this));
    m_customerView->setMaximumWidth(Twips::toPixels(ListWidth, this));
    // Mouse releases reach the viewport rather than the view, so the filter sits there and
    // eventFilter dispatches them to customersMouseReleased.
    m_customerView->viewport()->installEventFilter(this);
    connect(m_customerView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Skipped while m_loading is set, so that selection moves made in code do not read
                // the customer again.
                if (!m_loading && current.isValid())
                    selectCustomer(current.row());
            });
    left->addWidget(m_customerView, 1);
    m_namesFirst = new QCheckBox(phrases.CaptionNP, this);
    m_namesFirst->setObjectName(u"NP"_s);
    // clicked is emitted only for user clicks, not for setChecked, so load can set the box without
    // writing the setting back.
    connect(m_namesFirst, &QCheckBox::clicked, this,
            [this](bool checked) { setNamesFirst(checked); });
    left->addWidget(m_namesFirst);
    body->addLayout(left);

    // Middle: the address.
    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    // Field i sits in grid row i; its caption comes from CaptionPhrases when i is below
    // CaptionCount, and is blank otherwise.
    for (int i = 0; i < FieldCount; ++i) {
        auto *field = new QLineEdit(this);
        field->setObjectName(u"Saisie%1"_s.arg(i));
        // Mouse presses on a field reach eventFilter, which opens the town or country pick list.
        field->installEventFilter(this);
        connect(field, &QLineEdit::returnPressed, this, &FrmClients::Valider);
        auto *caption = PlainText::label(
            i < PhraseTable::CaptionCount ? phrases.CaptionPhrases[i] : QString(), this);
        caption->setObjectName(u"Lib%1"_s.arg(i));
        caption->setBuddy(field);
        grid->addWidget(caption, i, 0);
        grid->addWidget(field, i, 1);
        m_fields[size_t(i)] = field;
    }
    // The civility box takes grid row FieldCount, and the row after it absorbs the spare height.
    m_civility = new QComboBox(this);
    m_civility->setObjectName(u"ListeCiv"_s);
    m_civility->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_civility->setMinimumContentsLength(10);
    auto *civilityCaption = PlainText::label(phrases.CaptionLib2, this);
    civilityCaption->setObjectName(u"Lib2"_s);
    civilityCaption->setBuddy(m_civility);
    grid->addWidget(civilityCaption, FieldCount, 0);
    grid->addWidget(m_civility, FieldCount, 1);
    grid->setRowStretch(FieldCount + 1, 1);
    body->addLayout(grid, 1);

    // The pick lists float over the town and country fields when those are clicked.
    const auto pickList = [this](const char *name, Field target) {
        auto *box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        // Editable so that the list can open on the text the field already holds; NoInsert keeps
        // typed text out of the list's items.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->hide();
        connect(box, &QComboBox::currentTextChanged, this,
                [this, box, target](const QString &text) {
                    // Only a visible list writes into its field, so clearing or refilling a hidden
                    // list in fillPickLists never blanks the town or country field.
                    if (box->isVisible())
                        m_fields[size_t(target)]->setText(text);
                });
        return box;
    };
    m_towns = pickList("ListeVille", Town);
    m_countries = pickList("ListePays", Country);

    // Right: the purchases and their two files.
    auto *right = new QVBoxLayout;
    m_purchaseView = makeList(this, "Liste2");
    m_purchases->setHeaders(phrases.LabelPhrases[Labels::Reference],
                            phrases.LabelPhrases[Labels::ProductType]);
    m_purchaseView->setModel(m_purchases);
    // The product type column stays in the model but is not shown.
    m_purchaseView->setColumnHidden(1, true);
    m_purchaseView->setMinimumWidth(Twips::toPixels(ListWidth, this));
    m_purchaseView->setMaximumWidth(Twips::toPixels(ListWidth, this));
    m_purchaseView->viewport()->installEventFilter(this);
    connect(m_purchaseView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!m_loading && current.isValid())
                    selectPurchase(current.row());
            });
    right->addWidget(m_purchaseView, 1);

    // One attachment block: a choose button and a clear button side by side, with the path button
    // below them; clicking the path button also opens the chooser.
    const auto attachmentRow = [&](const char *chooseName, int chooseLabel, const char *pathName,
                                   const char *clearName, QWidget *&choose, QPushButton *&path,
                                   QPushButton *&clear, void (FrmClients::*onChoose)(),
                                   void (FrmClients::*onClear)()) {
        choose = WindowButton::create(this, QString::fromLatin1(chooseName),
                                      phrases.LabelPhrases[chooseLabel],
                                      [this, onChoose] { (this->*onChoose)(); });
        choose->setMinimumHeight(Twips::toPixels(400, this));
        path = new QPushButton(this);
        path->setObjectName(QString::fromLatin1(pathName));
        path->setAutoDefault(false);
        path->setStyleSheet(u"text-align: left; padding: 2px 4px;"_s);
        // The path button's width stays between half of ListWidth and all of it.
        path->setMinimumWidth(Twips::toPixels(ListWidth, this) / 2);
        path->setMaximumWidth(Twips::toPixels(ListWidth, this));
        connect(path, &QPushButton::clicked, this, onChoose);
        clear = new QPushButton(phrases.LabelPhrases[Labels::ClearAttachment], this);
        clear->setObjectName(QString::fromLatin1(clearName));
        clear->setAutoDefault(false);
        connect(clear, &QPushButton::clicked, this, onClear);
        auto *row = new QHBoxLayout;
        row->addWidget(choose);
        row->addWidget(clear);
        right->addLayout(row);
        right->addWidget(path);
    };
    attachmentRow("LibDocumentA", Labels::Document, "DocumentA", "supprDoc", m_chooseDocument,
                  m_documentButton, m_clearDocument, &FrmClients::chooseDocument,
                  &FrmClients::clearDocument);
    attachmentRow("LibLicnce", Labels::Licence, "Licence", "SupprLicence", m_chooseLicence,
                  m_licenceButton, m_clearLicence, &FrmClients::chooseLicence,
                  &FrmClients::clearLicence);
    body->addLayout(right);

    // Tools name the lists and pick lists, and the attached files' paths by what they hold.
    AccessibleName::set(m_customerView, phrases.LabelPhrases[Labels::CustomerList]);
    AccessibleName::set(m_purchaseView, phrases.newLabel(Labels::CustomerPurchases));
    AccessibleName::set(m_towns, phrases.CaptionPhrases[Town]);
    AccessibleName::set(m_countries, phrases.CaptionPhrases[Country]);
    // Each path button is named by its label, and its clear button gets a description made from
    // the same label.
    for (auto [path, clear, label] :
         {std::tuple{m_documentButton, m_clearDocument, Labels::Document},
          std::tuple{m_licenceButton, m_clearLicence, Labels::Licence}}) {
        AccessibleName::set(path, phrases.LabelPhrases[label]);
        clear->setAccessibleDescription(AccessibleName::fromCaption(phrases.LabelPhrases[label]));
    }

    QHBoxLayout *buttonRow = WindowLook::addButtonBand(outer, this, style);
    buttonRow->addStretch(1);
    m_ok = WindowButton::create(this, u"OK"_s, phrases.LabelPhrases[Labels::Validate],
                                [this] { Valider(); });
    HookMinimumSize(m_ok, 1455, 450);
    buttonRow->addWidget(m_ok);

    // Reading order: the customers, their address, their purchases and files, then OK.
    QWidget *previous = m_customerView;
    const auto next = [&](QWidget *widget) {
        setTabOrder(previous, widget);
        previous = widget;
    };
    next(m_namesFirst);
    for (QLineEdit *field : m_fields)
        next(field);
    next(m_civility);
    next(m_purchaseView);
    next(m_chooseDocument);
    next(m_clearDocument);
    next(m_documentButton);
    next(m_chooseLicence);
    next(m_clearLicence);
    next(m_licenceButton);
    next(m_ok);
}

bool FrmClients::load()
{
    // Civilities are required: a failure here is shown and the window is not to be opened.
    const auto civilities =
        m_database.customers().FillDistinctList(SalesDatabase::DistinctColumn::Titles);
    if (!civilities) {
        inform(civilities.status.message.text(m_ctx.phrases));
        return false;
    }
    m_civility->addItems(civilities.value);
    m_loading = true;
    m_namesFirst->setChecked(m_settings.get(Settings::CustomersNP));
    m_loading = false;
    // The customer list is read in the order the restored checkbox gives.
    if (!reloadCustomers())
        return false;
    fillPickLists();
    // With no customers, the fields, OK and the attachment controls are all disabled.
    if (m_customers->rowCount() > 0) {
        selectCustomer(0);
        // EnableCustomerFields(true) enables attachments again only if the selected customer has
        // purchases.
        EnableCustomerFields(true);
    } else {
        EnableCustomerFields(false);
        enableAttachments(false);
    }
    return true;
}

bool FrmClients::reloadCustomers()
{
    // m_loading covers the model's reload, so selection changes it causes do not run
    // selectCustomer.
    m_loading = true;
    const DbStatus loaded = m_customers->load(m_database, m_namesFirst->isChecked());
    m_loading = false;
    if (!loaded) {
        inform(loaded.message.text(m_ctx.phrases));
        return false;
    }
    return true;
}

// Unlike the civilities, a pick list that cannot be read is left empty without any message.
void FrmClients::fillPickLists()
{
    const auto fill = [this](QComboBox *box, SalesDatabase::DistinctColumn column) {
        const auto values = m_database.customers().FillDistinctList(column);
        box->clear();
        if (values)
            box->addItems(values.value);
    };
    fill(m_towns, SalesDatabase::DistinctColumn::Cities);
    fill(m_countries, SalesDatabase::DistinctColumn::Countries);
}

int FrmClients::selectedCustomer() const
{
    const QModelIndex current = m_customerView->currentIndex();
    return current.isValid() ? current.row() : -1;
}

int FrmClients::selectedPurchase() const
{
    const QModelIndex current = m_purchaseView->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QString FrmClients::selectedCustomerText() const
{
    return m_customers->text(selectedCustomer());
}

QString FrmClients::selectedProduct() const
{
    return m_purchases->productName(selectedPurchase());
}

qint64 FrmClients::selectedSaleNumber() const
{
    return m_purchases->saleNumber(selectedPurchase());
}

// Rows outside the list are ignored. The fields are overwritten from the base, so anything typed
// for the previous customer is lost.
void FrmClients::selectCustomer(int row)
{
    if (row < 0 || row >= m_customers->rowCount())
        return;
    if (selectedCustomer() != row) {
        m_loading = true;
        m_customerView->setCurrentIndex(m_customers->index(row));
        m_loading = false;
    }
    // The paths are cleared first, so a failed read never leaves the previous customer's files
    // shown.
    setDocumentPath({});
    setLicencePath({});
    const auto read = m_database.sales().readSale(m_customers->saleNumber(row));
    if (!read) {
        inform(read.status.message.text(m_ctx.phrases));
        return;
    }
    // A sale that has gone is reported. The fields then come from an empty Sale, and the loaded
    // names end up blank, which makes Valider skip writing the customer's sales.
    if (!read.value) // deleted since the list was read
        inform(m_ctx.phrases.MessagePhrases[Messages::SaleGone].arg(m_customers->saleNumber(row)));
    const Sale sale = read.value.value_or(Sale());
    for (int i = 0; i < FieldCount; ++i) {
        m_fields[size_t(i)]->setText(sale[FieldColumns[size_t(i)]]);
        m_fields[size_t(i)]->setCursorPosition(0); // a long name shows its beginning
    }
    RendreInvisile();
    m_loadedName = sale[Sale::Nom];
    m_loadedFirstName = sale[Sale::Prenom];
    m_loadedEmail = sale[Sale::EmailDuClient];
    // The purchases list is loaded by these names.
    CurrentCustomerName = sale[Sale::Nom];
    CurrentCustomerFirstName = sale[Sale::Prenom];
    const QString civility = sale[Sale::CiviliteClient].trimmed();
    // MatchFixedString matches without regard to case. A civility that is not in the list is
    // appended and selected, for example a new one at index count-1. An empty civility with no
    // match leaves index -1, meaning no selection.
    int at = m_civility->findText(civility, Qt::MatchFixedString);
    if (at < 0 && !civility.isEmpty()) {
        m_civility->addItem(civility);
        at = m_civility->count() - 1;
    }
    m_civility->setCurrentIndex(at);

    // A failed load clears the purchases and is reported; the empty list then disables the
    // attachments below.
    m_loading = true;
    const DbStatus purchases =
        m_purchases->load(m_database, CurrentCustomerName, CurrentCustomerFirstName);
    m_loading = false;
    if (!purchases) {
        m_purchases->clear();
        inform(purchases.message.text(m_ctx.phrases));
    }
    // The first purchase is selected so that its files show at once.
    if (m_purchases->rowCount() > 0) {
        selectPurchase(0);
        enableAttachments(true);
    } else {
        enableAttachments(false);
    }
}

// Rows outside the list are ignored. A read failure keeps the paths already shown, while a sale
// that has gone shows blank paths.
void FrmClients::selectPurchase(int row)
{
    if (row < 0 || row >= m_purchases->rowCount())
        return;
    if (selectedPurchase() != row) {
        m_loading = true;
        m_purchaseView->setCurrentIndex(m_purchases->index(row, 0));
        m_loading = false;
    }
    const auto read = m_database.sales().readSale(m_purchases->saleNumber(row));
    if (!read) {
        inform(read.status.message.text(m_ctx.phrases));
        return;
    }
    const Sale sale = read.value.value_or(Sale());
    setLicencePath(sale[Sale::Licence].trimmed());
    setDocumentPath(sale[Sale::Document].trimmed());
}

// Saves the choice, syncs the checkbox when a command called this rather than a click, then reads
// the list again in the new order.
void FrmClients::setNamesFirst(bool namesFirst)
{
    m_settings.set(Settings::CustomersNP, namesFirst);
    if (m_namesFirst->isChecked() != namesFirst)
        m_namesFirst->setChecked(namesFirst);
    // The sale number is taken before the reload because rows move with the new order.
    const qint64 shown = m_customers->saleNumber(selectedCustomer());
    if (!reloadCustomers())
        return;
    // The customer shown stays selected, in its new place; the fields keep what is typed.
    if (const int row = m_customers->rowOfSale(shown); row >= 0) {
        m_loading = true;
        m_customerView->setCurrentIndex(m_customers->index(row));
        m_loading = false;
    }
}

// The full path is stored and set as the tooltip, while the button shows a middle-elided form that
// fits its current width.
void FrmClients::setDocumentPath(const QString &path)
{
    m_documentPath = path;
    m_documentButton->setText(m_documentButton->fontMetrics().elidedText(
        path, Qt::ElideMiddle, std::max(40, m_documentButton->width() - 12)));
    PlainText::setToolTip(m_documentButton, path);
}

void FrmClients::setLicencePath(const QString &path)
{
    m_licencePath = path;
    m_licenceButton->setText(m_licenceButton->fontMetrics().elidedText(
        path, Qt::ElideMiddle, std::max(40, m_licenceButton->width() - 12)));
    PlainText::setToolTip(m_licenceButton, path);
}

void FrmClients::chooseDocument()
{
    // The dialog starts from the current path; an empty answer means cancel, and the path is kept.
    const QString chosen = m_ctx.interaction->chooseOpenFile(
        this, m_ctx.phrases.LabelPhrases[Labels::Document], m_documentPath, QString());
    if (!chosen.isEmpty())
        setDocumentPath(chosen);
}

void FrmClients::chooseLicence()
{
    const QString chosen = m_ctx.interaction->chooseOpenFile(
        this, m_ctx.phrases.LabelPhrases[Labels::Licence], m_licencePath, QString());
    if (!chosen.isEmpty())
        setLicencePath(chosen);
}

// Clearing touches only the window's path; the base changes only when Valider runs.
void FrmClients::clearDocument()
{
    setDocumentPath({});
}

void FrmClients::clearLicence()
{
    setLicencePath({});
}

// A field that is blank once trimmed is refused: its message is shown and the focus moves to it.
bool FrmClients::VerifierSaisie(int field, int message)
{
    if (!m_fields[size_t(field)]->text().trimmed().isEmpty())
        return true;
    inform(m_ctx.phrases.MessagePhrases[message]);
    m_fields[size_t(field)]->setFocus();
    return false;
}

bool FrmClients::Valider()
{
    // With no customers there is nothing to save.
    if (m_customers->rowCount() == 0)
        return false;
    // Fields are checked in RequiredFields order, so only the first missing one is reported.
    for (const auto &[field, message] : RequiredFields) {
        if (!VerifierSaisie(field, message))
            return false;
    }
    const auto text = [this](int field) { return m_fields[size_t(field)]->text().trimmed(); };
    // Optional parts of the address keep one blank when empty.
    const auto optional = [](const QString &value) {
        // Empty optional parts become a single blank; others are proper-cased like the required
        // ones.
        return value.isEmpty() ? u" "_s : toProperCase(value);
    };
    // The selected purchase's sale gets the two paths the window shows, whether chosen or cleared.
    const qint64 attachedSale = selectedSaleNumber();
    // Both writes run inside one inTransaction call, and the lambda returns its first failing
    // status, which becomes written.
    const DbStatus written = m_database.inTransaction([&]() -> DbStatus {
        if (attachedSale > 0) {
            const auto read = m_database.sales().readSale(attachedSale);
            if (!read)
                return read.status;
            if (read.value) { // a sale deleted meanwhile is passed over
                Sale sale = *read.value;
                sale[Sale::Licence] = m_licencePath.trimmed();
                sale[Sale::Document] = m_documentPath.trimmed();
                if (const DbStatus updated = m_database.sales().updateSale(sale); !updated)
                    return updated;
            }
        }
        // A customer whose sale was gone when it was loaded names no sales: blank names would
        // match the sales of nobody in particular.
        if (m_loadedName.trimmed().isEmpty() || m_loadedFirstName.trimmed().isEmpty())
            return DbStatus::success();
        // Sales are found by the names and e-mail as loaded, not as typed, so a renamed customer
        // still finds the sales that carry the old names.
        const auto found =
            m_database.customers().customerSales(m_loadedName, m_loadedFirstName, m_loadedEmail);
        if (!found)
            return found.status;
        QList<Sale> sales = found.value;
        for (Sale &sale : sales) {
            // Every sale of the customer gets the same address, whatever it held before.
            for (int field : {Name, FirstName, Email, Address1, Postcode, Town, Country})
                sale[FieldColumns[size_t(field)]] = toProperCase(text(field));
            for (int field : {Company, Address2, State})
                sale[FieldColumns[size_t(field)]] = optional(text(field));
            sale[Sale::CiviliteClient] = m_civility->currentText().trimmed();
        }
        return m_database.sales().updateSales(sales);
    });
    if (!written) {
        inform(written.message.text(m_ctx.phrases));
        return false;
    }
    // m_savedNames holds the first name, then the name, as rowOfCustomer takes them. It is set
    // only around flush, so only a refreshFromBase run during flush sees this save.
    m_savedNames.emplace(toProperCase(text(FirstName)), toProperCase(text(Name)));
    m_changes->flush();
    m_savedNames.reset();
    return true;
}

void FrmClients::refreshFromBase()
{
    // With no selection, row 0 stands in as the remembered row.
    const int remembered = std::max(0, selectedCustomer());
    const qint64 shown = m_customers->saleNumber(remembered);
    // A failed reload or an empty list leaves the fields as they are.
    if (!reloadCustomers() || m_customers->rowCount() == 0)
        return;
    // The customer shown stays selected, wherever its name sorts it now: its row is the
    // one of its first sale, or, after a save, of its new names when it joined a customer
    // of those names.
    int row = m_customers->rowOfSale(shown);
    // Outside a save, only the selection moves, so the fields keep what is typed.
    if (row >= 0 && !m_savedNames) {
        m_loading = true;
        m_customerView->setCurrentIndex(m_customers->index(row));
        m_loading = false;
        return;
    }
    // After a save, the customer is looked for by its new names when its sale number's row is not
    // found.
    if (row < 0 && m_savedNames)
        row = m_customers->rowOfCustomer(m_savedNames->first, m_savedNames->second);
    if (row < 0)
        row = std::min(remembered, m_customers->rowCount() - 1);
    selectCustomer(row);
}

// Any release re-selects the current customer (or the first), which reads the fields again from
// the base. It also enables both label commands, and a right button opens the context menu at the
// screen point.
void FrmClients::customersMouseReleased(Qt::MouseButton button, const QPoint &screenPoint)
{
    if (m_customers->rowCount() == 0)
        return;
    selectCustomer(std::max(0, selectedCustomer()));
    if (!m_menus)
        return;
    m_menus->setCommandEnabled(u"CREERETIQUETTE1"_s, true);
    m_menus->setCommandEnabled(u"CREERETIQUETTEALL"_s, true);
    if (button == Qt::RightButton)
        m_menus->popup(u"ACTIONSMANUPOPUP2"_s, screenPoint);
}

void FrmClients::purchasesMouseReleased(Qt::MouseButton button, const QPoint &screenPoint)
{
    if (m_purchases->rowCount() == 0)
        return;
    // The stored files come back: a choice not yet saved is dropped.
    setDocumentPath({});
    setLicencePath({});
    // selectPurchase brings back the stored paths, which decide the send commands below.
    selectPurchase(std::max(0, selectedPurchase()));
    if (!m_menus)
        return;
    // Each send command is enabled only when its stored path names an existing file.
    m_menus->setCommandEnabled(u"ENVOIDOC1"_s, !existingFile(m_documentPath).isEmpty());
    m_menus->setCommandEnabled(u"ENVOILICENCE1"_s, !existingFile(m_licencePath).isEmpty());
    m_menus->setCommandEnabled(u"GENERERLICENCE1"_s, true);
    if (button == Qt::RightButton)
        m_menus->popup(u"ACTIONSMANUPOPUP3"_s, screenPoint);
}

// A click in any field hides both pick lists; for the town or country field, the matching list
// opens over it.
void FrmClients::fieldClicked(int i)
{
    RendreInvisile();
    QComboBox *list = i == Town ? m_towns : i == Country ? m_countries : nullptr;
    if (!list)
        return;
    QLineEdit *field = m_fields[size_t(i)];
    // The list is placed at the field's position in dialog coordinates, with the field's width and
    // its own preferred height.
    list->setGeometry(
        QRect(field->mapTo(this, QPoint(0, 0)), QSize(field->width(), list->sizeHint().height())));
    const QString typed = field->text();
    // The list opens on what the field holds.
    list->setEditText(typed);
    list->show();
    list->raise();
    // The list takes the focus so that typing goes to it, and its text is copied into the field
    // through the handler in buildWidgets.
    list->setFocus();
}

void FrmClients::RendreInvisile()
{
    m_towns->hide();
    m_countries->hide();
}

// Enables or disables the path buttons, the clear buttons and both choose buttons together.
void FrmClients::enableAttachments(bool flag)
{
    for (QPushButton *control :
         {m_documentButton, m_licenceButton, m_clearDocument, m_clearLicence})
        control->setEnabled(flag);
    WindowButton::setEnabled(m_chooseDocument, flag);
    WindowButton::setEnabled(m_chooseLicence, flag);
}

void FrmClients::EnableCustomerFields(bool flag)
{
    for (QLineEdit *field : m_fields)
        field->setEnabled(flag);
    m_civility->setEnabled(flag);
    WindowButton::setEnabled(m_ok, flag);
    // Attachments are enabled only when the fields are and the customer has purchases.
    enableAttachments(flag && m_purchases->rowCount() > 0);
}

// Releases over either list's viewport and presses on the fields are dispatched to this window's
// handlers. Every event is still passed on to QDialog's filter, so nothing is consumed here.
bool FrmClients::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == m_customerView->viewport())
            customersMouseReleased(mouse->button(), mouse->globalPosition().toPoint());
        else if (watched == m_purchaseView->viewport())
            purchasesMouseReleased(mouse->button(), mouse->globalPosition().toPoint());
    } else if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < FieldCount; ++i)
            if (watched == m_fields[size_t(i)])
                fieldClicked(i);
    }
    return QDialog::eventFilter(watched, event);
}

void FrmClients::inform(const QString &text)
{
    QuestionBox(m_ctx).inform(text);
}
