#include "FrmVente.h"

#include "AppContext.h"
#include "ManualSaleSave.h"
#include "QuestionBox.h"
#include "SaleDate.h"
#include "SaleFieldGrid.h"
#include "SalesDatabase.h"
#include "SettingsStore.h"
#include "Units.h"
#include "WindowGeometry.h"
#include "WindowLook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int WindowHeight = 8400;   // twips; the fields scroll inside
constexpr int TypePanelWidth = 5295; // twips
const QString ShopSaleCaption = u"Ruroded!"_s;
const QString ShopSaleMark = u" [Vente chez Ruroded!]"_s;
} // namespace

FrmVente::FrmVente(AppContext &ctx, SettingsStore &settings, SalesDatabase &database,
                   QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_settings(settings), m_database(database)
{
    setObjectName(u"FrmVente"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new SaleFieldGrid(ctx, settings, this);
    layout->addWidget(m_grid);
    m_grid->setTypePanelWidth(TypePanelWidth);
    m_grid->addShopSaleBox(ShopSaleCaption);
    m_ok = m_grid->addButton(u"OK"_s, ctx.phrases.LabelPhrases[Labels::Validate],
                             [this] { Valider(); });
    connect(m_grid, &SaleFieldGrid::validateRequested, this, &FrmVente::Valider);

    HookMinimumSize(this, 0, 0); // what the fields need, at the font in use
    resize(minimumSizeHint().width(), Twips::toPixels(WindowHeight, this));
    if (!WindowGeometry::restorePosition(this, settings, Settings::SaleWindowLeft,
                                         Settings::SaleWindowTop))
        WindowGeometry::centre(this);
    if (ctx.DressWindow)
        ctx.DressWindow(this);

    // The captions of the seller's chosen layout, shared with the review window.
    m_grid->applyStoredCaptionLayout();
    m_grid->loadLists(database);
    WindowLook::setCaption(this, ctx.phrases.LabelPhrases[Labels::ManageProducts]);
    m_grid->selectTypePosition(settings.get(Settings::SaleType));
    m_grid->markUnchanged();
}

QCheckBox *FrmVente::VRuroded() const
{
    return m_grid->VRuroded();
}

bool FrmVente::loadSale(qint64 saleNumber)
{
    const auto read = m_database.sales().readSale(saleNumber);
    if (!read || !read.value) {
        QuestionBox(m_ctx).inform(
            read ? m_ctx.phrases.MessagePhrases[Messages::SaleGone].arg(saleNumber)
                 : read.status.message.text(m_ctx.phrases));
        return false;
    }
    const Sale &sale = *read.value;
    // The product and the type are shown by name; a number that names nothing shows empty.
    QString productName;
    if (const auto product =
            m_database.catalogue().product(sale[Sale::DesignationProduit].trimmed().toLongLong());
        product && product.value)
        productName = product.value->name;
    QString typeName;
    if (const auto type =
            m_database.catalogue().type(sale[Sale::TypeProduit].trimmed().toLongLong());
        type && type.value)
        typeName = type.value->name;

    SaleDraft draft;
    for (int k = 1; k <= SaleFieldGrid::FieldCount; ++k)
        draft.fields[size_t(k - 1)] = sale[k];
    const QDate date = SaleDate::fromStored(sale[Sale::DateAchat].trimmed());
    if (date.isValid())
        draft.fields[SaleFieldGrid::DateField] = SaleDate::toFieldText(date);
    draft.fields[SaleFieldGrid::ProductField] = productName;
    draft.fields[39] = sale[Sale::MonnaieVente];
    draft.currencyText = sale[Sale::MonnaieVente];
    draft.typeText = typeName;
    draft.shopSale = sale[Sale::Partenaire].trimmed() == u"1"_s;
    m_grid->loadDraft(draft);
    // A type that no longer exists leaves the type list empty rather than showing the last
    // one chosen: the save then asks for a type instead of filing the sale under another.
    if (typeName.trimmed().isEmpty()) {
        m_grid->TypeProd()->setCurrentIndex(-1);
        m_grid->TypeProd()->setEditText(QString());
    }

    const auto field = [&draft](int i) { return draft.fields[size_t(i)].trimmed(); };
    QString title = field(0) + u'-' + field(1) + u'-' + field(4) + u'-' + field(25).left(2);
    if (draft.shopSale)
        title += ShopSaleMark;
    m_grid->setTitle(title);

    m_grid->ListeProd()->setEditText(productName);
    m_grid->ListeCiv()->setEditText(field(SaleFieldGrid::TitleField));
    m_loadedSale = saleNumber;
    m_grid->markUnchanged();
    return true;
}

void FrmVente::Valider()
{
    m_grid->RendreInvisile();
    // The form is never open during a mailbox reading (the main window is hidden then): a
    // new sale is always told.
    m_lastSave = ManualSaleSave(m_database, m_ctx.phrases)
                     .save(m_grid->draft(), m_loadedSale, /*mailReadInProgress=*/false);
    if (m_grid->reportSave(m_lastSave))
        accept();
}

void FrmVente::keyPressEvent(QKeyEvent *event)
{
    // Escape leaves a form with typed values only once the seller agrees to lose them (the
    // calendar takes its own Escape first).
    if (event->matches(QKeySequence::Cancel) && m_grid->hasChanges() &&
        !QuestionBox(m_ctx).ask(m_ctx.phrases.MessagePhrases[Messages::DiscardSale])) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmVente::done(int result)
{
    WindowGeometry::savePosition(this, m_settings, Settings::SaleWindowLeft,
                                 Settings::SaleWindowTop);
    QDialog::done(result);
}
