/*
 * Mails a sale's document or licence file to its customer, either for the grid's selected row, for
 * the customers window's selected purchase, or for every sale row of the grid. Each path gets a
 * file path, builds the message through AttachmentMail, hands it to the mail sender and passes the
 * resulting status to MailSender::needsShowing. A status that needs showing goes to the message
 * box and makes the method return false. Grid sends read the file path from the base; the
 * customers window's send uses the path the window holds, saved or not.
 */
#include "DocumentSending.h"

#include "AppContext.h"
#include "AttachmentMail.h"
#include "FrmClients.h"
#include "MailSender.h"
#include "QuestionBox.h"
#include "SalesGridView.h"

#include <QFileInfo>
#include <QLineEdit>

using AttachmentMail::Kind;

DocumentSending::DocumentSending(AppContext &ctx, SalesDatabase &database, MailSender &sender)
    : m_ctx(ctx), m_database(database), m_sender(sender)
{
}

bool DocumentSending::sendFromGrid(const SalesGridView &grid, SalesDatabase::SaleFile which)
{
    const int row = grid.selectedRow();
    const qint64 sale = grid.selectedSaleNumber();
    // No sale row is selected: nothing is sent and nothing failed, so the answer is true.
    if (sale <= 0)
        return true;
    // The path comes from the stored sale, not from anything shown in the grid.
    const DbResult<QString> path = m_database.sales().ReadSaleFile(sale, which);
    if (!path) {
        show(path.status.message.text(m_ctx.phrases));
        return false;
    }
    const Kind kind = which == SalesDatabase::SaleFile::Document ? Kind::Document : Kind::Licence;
    const MailStatus status =
        m_sender.send(AttachmentMail::forGridRow(grid, row, kind, path.value));
    // A status the sender judges not worth showing counts as success.
    if (MailSender::needsShowing(status)) {
        show(status.message.in(m_ctx.phrases));
        return false;
    }
    return true;
}

bool DocumentSending::sendFromCustomers(const FrmClients &window, SalesDatabase::SaleFile which)
{
    if (window.selectedSaleNumber() <= 0)
        return true;
    const bool document = which == SalesDatabase::SaleFile::Document;
    // The name, first name and e-mail are read from the fields as typed, not as loaded from the
    // base.
    const OutgoingMail mail = AttachmentMail::forCustomer(
        window.Saisie(FrmClients::Name)->text(), window.Saisie(FrmClients::FirstName)->text(),
        window.Saisie(FrmClients::Email)->text(), window.selectedProduct(),
        document ? Kind::Document : Kind::Licence,
        document ? window.documentPath() : window.licencePath());
    const MailStatus status = m_sender.send(mail);
    if (MailSender::needsShowing(status)) {
        show(status.message.in(m_ctx.phrases));
        return false;
    }
    return true;
}

bool DocumentSending::SendDocumentToAll(const SalesGridView &grid)
{
    // Grid rows are numbered here from 1 to rowCount inclusive.
    for (int row = 1; row <= grid.rowCount(); ++row) {
        const qint64 sale = grid.saleNumber(row);
        if (sale <= 0)
            continue; // a group row
        const DbResult<QString> path =
            m_database.sales().ReadSaleFile(sale, SalesDatabase::SaleFile::Document);
        // A base that cannot be read stops the whole run; the message gets the sale number, then
        // the cause.
        if (!path) {
            show(m_ctx.phrases.MessagePhrases[Messages::SendingStopped].arg(sale).arg(
                path.status.message.text(m_ctx.phrases)));
            return false;
        }
        // A sale with no path, or whose path names no existing file, is passed over without a
        // word.
        if (path.value.isEmpty() || !QFileInfo(path.value).isFile())
            continue;
        const MailStatus status =
            m_sender.send(AttachmentMail::forGridRow(grid, row, Kind::DocumentToAll, path.value));
        // The user stopped a sending: the customers after it get nothing either.
        if (status.code == MailStatus::Code::Cancelled)
            return false;
        if (MailSender::needsShowing(status)) {
            show(m_ctx.phrases.MessagePhrases[Messages::SendingStopped].arg(sale).arg(
                status.message.in(m_ctx.phrases)));
            return false;
        }
    }
    return true;
}

void DocumentSending::show(const QString &text)
{
    QuestionBox(m_ctx).inform(text);
}
