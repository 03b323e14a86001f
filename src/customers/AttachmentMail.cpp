/*
 * Builds the OutgoingMail values that send a sale's file: subject picks a French prefix by kind,
 * and two builders fill in the recipient, address, subject and trimmed attachment path, one from a
 * row of the sales grid and one from fields typed in the customers window.
 */
#include "AttachmentMail.h"

#include "SalesGridView.h"

using namespace Qt::StringLiterals;

namespace {
// The columns of the main grid that the messages read.
constexpr int CustomerColumn = 4;
constexpr int EmailColumn = 5;
constexpr int ProductColumn = 6;
} // namespace

QString AttachmentMail::subject(Kind kind, const QString &product)
{
    switch (kind) {
    case Kind::Document:
        return u"Document : "_s + product;
    case Kind::Licence:
        return u"Licence : "_s + product;
    case Kind::DocumentToAll:
        return u"Document pour "_s + product;
    }
    // Reached only for a value outside the enumerators; the product text is then the whole
    // subject.
    return product;
}

OutgoingMail AttachmentMail::forGridRow(const SalesGridView &grid, int row, Kind kind,
                                        const QString &path)
{
    OutgoingMail mail;
    // Grid cells are used as read, untrimmed, unlike the typed fields in forCustomer.
    mail.recipientName = grid.cellText(row, CustomerColumn);
    mail.recipientAddress = grid.cellText(row, EmailColumn);
    mail.subject = subject(kind, grid.cellText(row, ProductColumn));
    mail.attachmentPath = path.trimmed();
    return mail;
}

OutgoingMail AttachmentMail::forCustomer(const QString &name, const QString &firstName,
                                         const QString &email, const QString &product, Kind kind,
                                         const QString &path)
{
    OutgoingMail mail;
    // For example "  NAME " and "First" give "NAME First"; an empty first name leaves a trailing
    // blank.
    mail.recipientName = name.trimmed() + u' ' + firstName.trimmed();
    mail.recipientAddress = email.trimmed();
    mail.subject = subject(kind, product);
    mail.attachmentPath = path.trimmed();
    return mail;
}
