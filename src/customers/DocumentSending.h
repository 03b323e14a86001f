#pragma once

#include "SalesDatabase.h"

struct AppContext;
class FrmClients;
class MailSender;
class SalesGridView;

// The commands that send a sale's document or licence file to its customer, one message
// per sale, through the mail sender. A file that does not exist sends nothing and says
// nothing; a failure of the mail program or server is shown in the message box.
class DocumentSending
{
public:
    DocumentSending(AppContext &ctx, SalesDatabase &database, MailSender &sender);

    // "ENVOIDOC", "ENVOILICENCE": the sale of the main grid's selected row. False when a
    // failure was shown.
    bool sendFromGrid(const SalesGridView &grid, SalesDatabase::SaleFile which);
    // "ENVOIDOC1", "ENVOILICENCE1": the purchase selected in the customers window, with the
    // file the window shows (chosen, maybe not saved yet).
    bool sendFromCustomers(const FrmClients &window, SalesDatabase::SaleFile which);
    // "ENVOIDOCTOUS": every sale row of the grid, in display order, that has a document
    // whose file exists. Stops at the first failure, whose message names the sale, and
    // without a word when the user stopped a sending.
    bool SendDocumentToAll(const SalesGridView &grid);

private:
    void show(const QString &text);

    AppContext &m_ctx;
    SalesDatabase &m_database;
    MailSender &m_sender;
};
