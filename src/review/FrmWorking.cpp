/*
 * Builds the review dialog for one order candidate: a sender band above a SaleFieldGrid whose OK,
 * Non and Abandon buttons call Valider, Passer and Sortir. The constructor fills the grid from the
 * candidate's order and restores the shared sale-window position. Valider hands the grid's draft
 * to the shared OrderImport, which may ask through a QuestionBox whether to rewrite a stored sale,
 * and it accepts only when the grid's report allows. The caller reads lastSave, savedSale and
 * stopRequested once the modal run ends.
 */
#include "FrmWorking.h"

#include "AppContext.h"
#include "PlainText.h"
#include "QuestionBox.h"
#include "SaleDate.h"
#include "SaleFieldGrid.h"
#include "SalesDatabase.h"
#include "SettingsStore.h"
#include "Units.h"
#include "WindowGeometry.h"
#include "WindowLook.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Converted to pixels for the window's starting height; the width comes from the minimum size
// hint.
constexpr int WindowHeight = 8400; // twips; the fields scroll inside
} // namespace

FrmWorking::FrmWorking(AppContext &ctx, SettingsStore &settings, SalesDatabase &database,
                       OrderImport &import, const OrderCandidate &candidate, const QString &caption,
                       QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_settings(settings), m_import(import), m_candidate(candidate)
{
    setObjectName(u"FrmWorking"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_sender = PlainText::label({}, this);
    m_sender->setObjectName(u"Expediteur"_s);
    m_sender->setWordWrap(true);
    m_sender->setMargin(6);
    m_sender->setAutoFillBackground(true);
    layout->addWidget(m_sender);
    // showSender reads m_candidate, already set by the initialiser list, so the band can include
    // the stored-sale line.
    showSender(candidate.sender);
    m_grid = new SaleFieldGrid(ctx, settings, this);
    layout->addWidget(m_grid);

    const PhraseTable &phrases = ctx.phrases;
    m_ok =
        m_grid->addButton(u"OK"_s, phrases.LabelPhrases[Labels::Validate], [this] { Valider(); });
    m_skip = m_grid->addButton(u"Non"_s, phrases.LabelPhrases[Labels::Skip], [this] { Passer(); });
    m_abandon =
        m_grid->addButton(u"Abandon"_s, phrases.LabelPhrases[Labels::Leave], [this] { Sortir(); });
    // Stays hidden until the caller calls showAbandon(true), as the mailbox reading does.
    m_abandon->hide();
    // A validate request from the grid itself takes the same path as the OK button.
    connect(m_grid, &SaleFieldGrid::validateRequested, this, &FrmWorking::Valider);

    // What the sender's wrapped lines and the fields need, at the font in use.
    HookMinimumSize(this, 0, 0);
    resize(minimumSizeHint().width(), Twips::toPixels(WindowHeight, this));
    // Without a stored position the window is centred instead.
    if (!WindowGeometry::restorePosition(this, settings, Settings::SaleWindowLeft,
                                         Settings::SaleWindowTop))
        WindowGeometry::centre(this);
    if (ctx.DressWindow)
        ctx.DressWindow(this);
    m_grid->setTitle(caption);

    // The notification's values under its own captions, then the captions of the seller's
    // chosen layout (the values stay).
    const Order order = candidate.order.value_or(Order());
    m_grid->setLabels(order.fieldLabels());
    m_grid->loadDraft(order.draft());
    m_grid->applyStoredCaptionLayout();

    // A list that cannot be read stays empty; the save reports the database's trouble.
    m_grid->loadLists(database);
    WindowLook::setCaption(this, phrases.MessagePhrases[Messages::ReviewTitle]);
    // The type chosen last time, in either window.
    m_grid->selectTypePosition(settings.get(Settings::SaleType));
}

void FrmWorking::showSender(const NotificationSender &sender)
{
    const PhraseTable &phrases = m_ctx.phrases;
    QString verdict;
    QColor background;
    QColor text = Qt::black;
    // Each verdict picks its phrase and its band colours; the text colour otherwise stays black.
    switch (sender.verdict) {
    case SenderVerdict::Verified:
        verdict = phrases.MessagePhrases[Messages::SenderVerified];
        background = QColor(0xC8, 0xEB, 0xC8);
        text = QColor(0x0B, 0x4F, 0x0B);
        break;
    case SenderVerdict::Unverified:
        verdict = phrases.MessagePhrases[Messages::SenderUnverified];
        background = QColor(0xC6, 0x28, 0x28);
        text = Qt::white;
        break;
    case SenderVerdict::Unknown:
        verdict = phrases.MessagePhrases[Messages::SenderUnknown];
        background = QColor(0xDC, 0xDC, 0xDC);
        text = QColor(0x40, 0x40, 0x40);
        break;
    }
    const QString from =
        sender.from.isEmpty() ? phrases.newLabel(Labels::SenderNoAddress) : sender.from;
    QString band = phrases.newLabel(Labels::SenderCaption) + u' ' + from + u"\n"_s + verdict;
    // The reason line is added only for an unverified sender, and only when reasonMessage gives a
    // phrase index: -1 adds nothing.
    if (const int reason = reasonMessage(sender.reason);
        reason >= 0 && sender.verdict == SenderVerdict::Unverified)
        band += u"\n"_s + phrases.MessagePhrases[reason];
    if (m_candidate.stored) {
        // A stored date that parses is shown in field form; otherwise the stored text is shown as
        // it is.
        const QDate date = SaleDate::fromStored((*m_candidate.stored)[Sale::DateAchat]);
        band += u"\n"_s + phrases.MessagePhrases[Messages::AlreadyStored]
                              .arg(m_candidate.stored->number())
                              .arg(date.isValid() ? SaleDate::toFieldText(date)
                                                  : (*m_candidate.stored)[Sale::DateAchat]);
    }
    PlainText::setText(m_sender, band);
    m_sender->setProperty("verdict", int(sender.verdict));
    QPalette palette = m_sender->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    m_sender->setPalette(palette);
    QFont font = m_sender->font();
    // Only an unverified sender gets the bold band.
    font.setBold(sender.verdict == SenderVerdict::Unverified);
    m_sender->setFont(font);
}

void FrmWorking::showAbandon(bool shown)
{
    m_abandon->setVisible(shown);
}

void FrmWorking::prepareForDrop()
{
    // Copies the product and title fields' texts into the two lists' edit texts.
    m_grid->ListeProd()->setEditText(m_grid->Saisie(SaleFieldGrid::ProductField)->text());
    m_grid->ListeCiv()->setEditText(m_grid->Saisie(SaleFieldGrid::TitleField)->text());
}

void FrmWorking::Valider()
{
    m_grid->RendreInvisile();
    // A "yes" from the question rewrites the stored sale; any other answer skips it.
    const auto askUpdate = [this](const QString &question) {
        return QuestionBox(m_ctx).ask(question) ? ImportDecision::UpdateStored
                                                : ImportDecision::Skip;
    };
    // The result is kept even when the window stays open, so lastSave reports the last attempt.
    m_lastSave = m_import.save(m_candidate, m_grid->draft(), m_mailReadInProgress, askUpdate);
    // When reportSave gives false, the window stays open for corrections.
    if (m_grid->reportSave(m_lastSave))
        accept();
}

bool FrmWorking::savedSale() const
{
    // Requires Accepted as well, so a review closed by Passer, Sortir or the close box never
    // counts as saved.
    return result() == QDialog::Accepted && (m_lastSave.outcome == SaveResult::Outcome::Created ||
                                             m_lastSave.outcome == SaveResult::Outcome::Updated);
}

void FrmWorking::Passer()
{
    reject();
}

void FrmWorking::Sortir()
{
    // Set before reject so the caller can read it after the modal run returns.
    m_stopRequested = true;
    reject();
}

// Overridden because accept, reject and the close box all end here.
void FrmWorking::done(int result)
{
    // Every closing, the close box included, keeps the place for the next notification.
    WindowGeometry::savePosition(this, m_settings, Settings::SaleWindowLeft,
                                 Settings::SaleWindowTop);
    QDialog::done(result);
}
