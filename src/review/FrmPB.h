#pragma once

#include "InboxReader.h"
#include "InboxSummary.h"
#include "OrderImport.h"

#include <QDialog>

#include <memory>

struct AppContext;
class MailClient;
class QEventLoop;
class QLabel;
class QProgressBar;
class SalesDatabase;
class SettingsStore;

// The progress window of the mailbox reading. Export_messages reads every message of the
// inbox, shows how far it is, and opens the review of each order notification; the main
// window stays hidden meanwhile. The inbox is read on a worker thread, the reviews run here.
// The close box and the review's "Sortir" end the reading at once, a log-on under way
// included: no further review opens, and the main window shows again without waiting for the
// mail client to log off.
class FrmPB : public QDialog
{
    Q_OBJECT
public:
    // layoutKey: the order-mail layout the seller chose for this reading ("RURODEDFR",
    // "RURODEDUS" or another command key of the reading).
    FrmPB(AppContext &ctx, SettingsStore &settings, SalesDatabase &database,
          std::unique_ptr<MailClient> inbox, QWidget *mainWindow,
          const QString &layoutKey = QStringLiteral("RURODEDFR"));
    ~FrmPB() override;

    // The reading. Returns the first failure of the mail client (a refused log-on, a server
    // that cannot be reached, a message that could not be read), or success.
    MailStatus Export_messages();
    // How many reviews of the reading saved their sale ("Valider" that added or rewrote one).
    int savedSales() const { return m_summary.created + m_summary.updated; }
    // What the reading did, message by message.
    const InboxSummary &summary() const { return m_summary; }

    QProgressBar *BP() const { return m_bar; }
    QLabel *Pourcent() const { return m_percent; }
    QLabel *Label() const { return m_label; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The next event of the reader; the windows stay responsive while it comes. Nothing when
    // the window was closed meanwhile.
    std::optional<InboxReader::Event> nextEvent();
    void setLabel(const QString &text);
    void showProgress(qsizetype value, qsizetype count);
    // The product name of the message as the caption, with the label pair of the layout
    // chosen for the reading.
    void takeCaption(const QString &body);
    // Opens the review of a notification; false when the user ended the reading.
    bool review(OrderCandidate &candidate);

    AppContext &m_ctx;
    SettingsStore &m_settings;
    SalesDatabase &m_database;
    QWidget *m_mainWindow;
    QString m_layoutKey;
    // The reader's worker reads each message into a candidate; this import looks for its
    // stored sale and applies the review's decision, here where the base is used.
    OrderImport m_import;
    InboxReader m_reader;
    QProgressBar *m_bar = nullptr;
    QLabel *m_percent = nullptr;
    QLabel *m_label = nullptr;
    bool m_closeAsked = false;
    InboxSummary m_summary;
    // The title of the reviews: the product name of the last message that
    // named one.
    QString m_caption;
    QEventLoop *m_wait = nullptr; // the wait for the reader's next event, while it runs
    // The product label pair: "RURODEDFR" takes the French one, "RURODEDUS" the English one;
    // another value keeps the pair of the message before.
    QString m_captionStart;
    QString m_captionEnd;
};
