#pragma once

#include "OrderImport.h"
#include "SaleDraft.h"

#include <QDialog>

struct AppContext;
class QLabel;
class SaleFieldGrid;
class SalesDatabase;
class SettingsStore;

// The review of one recognised order notification: the caller's answer to a candidate of
// the import. Its 39 values in the field grid, to be corrected and saved as a sale
// ("Valider", through the import), skipped ("Passer") or, during the mailbox reading, to end
// the reading ("Sortir"). It shows the candidate's order and the mail's caption it is given.
// The close box skips, as "Passer" does; every closing stores the window's place. A band
// above the fields shows who sent the notification, whether the shop signed it and, when it
// did not, why.
class FrmWorking : public QDialog
{
    Q_OBJECT
public:
    // caption: the title band's text, the product name of the notification.
    FrmWorking(AppContext &ctx, SettingsStore &settings, SalesDatabase &database,
               OrderImport &import, const OrderCandidate &candidate, const QString &caption,
               QWidget *parent = nullptr);

    // "Sortir" is offered only during the mailbox reading.
    void showAbandon(bool shown);
    // During the mailbox reading a new sale is saved without its message.
    void setMailReadInProgress(bool reading) { m_mailReadInProgress = reading; }
    // "Sortir" was clicked: the reading is to end.
    bool stopRequested() const { return m_stopRequested; }
    // What the last "Valider" did; Stay without a message before any.
    const SaveResult &lastSave() const { return m_lastSave; }
    // Whether the review stored a sale: "Valider" added or rewrote one.
    bool savedSale() const;
    // A dropped e-mail: the product list starts with the product name, the title list with
    // the customer's title.
    void prepareForDrop();

    // The buttons' clicks.
    void Valider();
    void Passer();
    void Sortir();

    SaleFieldGrid *grid() const { return m_grid; }
    QLabel *senderBand() const { return m_sender; }
    QWidget *okButton() const { return m_ok; }
    QWidget *skipButton() const { return m_skip; }
    QWidget *abandonButton() const { return m_abandon; }

    void done(int result) override;

private:
    void showSender(const NotificationSender &sender);

    AppContext &m_ctx;
    SettingsStore &m_settings;
    OrderImport &m_import;
    const OrderCandidate m_candidate;
    SaleFieldGrid *m_grid = nullptr;
    QLabel *m_sender = nullptr;
    QWidget *m_ok = nullptr;
    QWidget *m_skip = nullptr;
    QWidget *m_abandon = nullptr;
    bool m_mailReadInProgress = false;
    bool m_stopRequested = false;
    SaveResult m_lastSave;
};
