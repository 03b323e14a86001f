#include "FrmPB.h"

#include "AppContext.h"
#include "FrmWorking.h"
#include "Interaction.h"
#include "MailSettings.h"
#include "OrderMailLayout.h"
#include "OrderMailParser.h"
#include "PlainText.h"
#include "SettingsStore.h"
#include "Units.h"
#include "WindowGeometry.h"
#include "WindowLook.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int ProductSlot = 5;
constexpr int WindowLeft = 100; // twips
constexpr int WindowTop = 100;
constexpr int WindowWidth = 6000;
} // namespace

FrmPB::FrmPB(AppContext &ctx, SettingsStore &settings, SalesDatabase &database,
             std::unique_ptr<MailClient> inbox, QWidget *mainWindow, const QString &layoutKey)
    : QDialog(nullptr), m_ctx(ctx), m_settings(settings), m_database(database),
      m_mainWindow(mainWindow), m_layoutKey(layoutKey), m_import(database, ctx.phrases, nullptr),
      m_reader(std::move(inbox), NotificationReading(MailSettings::load(settings).senderVerifier()))
{
    setObjectName(u"FrmPB"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    m_percent = new QLabel(this);
    m_percent->setAlignment(Qt::AlignCenter);
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    m_bar->setMinimum(0);
    m_bar->hide();
    m_label = PlainText::label({}, this);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setWordWrap(true);
    // Two lines, whatever they hold, so that the window keeps its size.
    m_label->setMinimumHeight(2 * m_label->fontMetrics().lineSpacing());
    layout->addWidget(m_percent);
    layout->addWidget(m_bar);
    layout->addWidget(m_label);

    if (m_mainWindow)
        m_mainWindow->hide();
    if (ctx.DressWindow)
        ctx.DressWindow(this);
    HookMinimumSize(this, WindowWidth, 0);
    move(Twips::placeToPixels(WindowLeft), Twips::placeToPixels(WindowTop));
    // The caption helper puts the two blanks before the phrase.
    WindowLook::setCaption(this, ctx.phrases.MessagePhrases[Messages::MailReadingProgress]);
}

FrmPB::~FrmPB() = default;

void FrmPB::closeEvent(QCloseEvent *event)
{
    m_closeAsked = true;
    // The reader stops what it waits for (a log-on, an answer of the server) at once.
    m_reader.stop();
    if (m_wait)
        m_wait->quit();
    event->accept();
}

std::optional<InboxReader::Event> FrmPB::nextEvent()
{
    while (!m_closeAsked) {
        // Connected before the look, so that an event that comes between the two still
        // ends the wait.
        QEventLoop wait;
        connect(&m_reader, &InboxReader::eventReady, &wait, &QEventLoop::quit,
                Qt::QueuedConnection);
        if (std::optional<InboxReader::Event> event = m_reader.takeEvent())
            return event;
        m_wait = &wait;
        wait.exec();
        m_wait = nullptr;
    }
    return std::nullopt;
}

void FrmPB::setLabel(const QString &text)
{
    PlainText::setText(m_label, text);
    m_label->repaint();
}

void FrmPB::showProgress(qsizetype value, qsizetype count)
{
    m_bar->setValue(int(value));
    m_bar->repaint();
    // Two decimals with the user's decimal separator: "25.00%" or "25,00%".
    m_percent->setText(QLocale().toString(double(value) / double(count) * 100.0, 'f', 2) + u'%');
    m_percent->repaint();
}

void FrmPB::takeCaption(const QString &body)
{
    const QString &layout = m_layoutKey;
    if (layout == u"RURODEDFR" || layout == u"RURODEDUS") {
        const OrderMailLayout &labels =
            layout == u"RURODEDFR" ? OrderMailLayout::french() : OrderMailLayout::english();
        m_captionStart = labels.startLabel(ProductSlot);
        m_captionEnd = labels.endLabel(ProductSlot);
    }
    if (m_captionStart.isEmpty())
        return;
    if (std::optional<QString> caption =
            OrderMailParser::cutValue(body, m_captionStart, m_captionEnd))
        m_caption = *caption;
}

bool FrmPB::review(OrderCandidate &candidate)
{
    if (!candidate.isOrder())
        return true; // not an order notification: skipped without a word

    // Read on the worker; the stored sale is looked for here, where the base is used.
    candidate = m_import.findStored(std::move(candidate));
    if (candidate.stored && MailSettings::load(m_settings).skipStoredSales) {
        m_summary.passedAsStored();
        return true;
    }

    FrmWorking window(m_ctx, m_settings, m_database, m_import, candidate, m_caption, this);
    window.showAbandon(true);
    window.setMailReadInProgress(true);
    m_ctx.interaction->runModal(window);
    m_summary.reviewed(window.lastSave(), window.savedSale());
    return !window.stopRequested() && !m_closeAsked;
}

MailStatus FrmPB::Export_messages()
{
    using Kind = InboxReader::Event::Kind;
    setLabel(u"Authentification en cours ..."_s);
    m_reader.start();
    // The log-on; its failure is told once the reading has ended.
    std::optional<InboxReader::Event> event = nextEvent();
    if (event) {
        setLabel(m_ctx.phrases.LabelPhrases[Labels::MailAccess]);
        event = nextEvent(); // the fetch
    }
    m_bar->setMinimum(0);
    m_bar->show();
    if (event && event->count > 0)
        m_bar->setMaximum(int(event->count));
    if (event)
        event = nextEvent();

    bool stopped = !event;
    for (; event && event->kind == Kind::Message; event = nextEvent()) {
        // Pending window events run first: a close asked meanwhile opens no further review.
        QCoreApplication::processEvents();
        if (m_closeAsked) {
            stopped = true;
            break;
        }
        showProgress(event->index + 1, event->count);
        // A message that cannot be read is skipped; the first failure is told at the end.
        m_summary.read(event->candidate, event->status.ok());
        takeCaption(event->candidate.text);
        setLabel(m_caption);
        if (!review(event->candidate) || m_closeAsked) {
            stopped = true;
            break;
        }
    }
    if (!event)
        stopped = true;

    setLabel(m_ctx.phrases.LabelPhrases[Labels::SignOff]);
    m_bar->hide();
    if (stopped) {
        // The user is not kept waiting for the log-off: the reader cuts the connection.
        m_reader.stop();
        if (m_mainWindow)
            m_mainWindow->show();
        return m_reader.finish();
    }
    if (m_mainWindow)
        m_mainWindow->show();
    return event && event->kind == Kind::Finished ? event->status : m_reader.finish();
}
