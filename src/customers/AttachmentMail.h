#pragma once

#include "OutgoingMail.h"

class SalesGridView;

// The values of a message that sends a sale's attached file: the recipient, the subject
// naming the product, and the file. No text: the user may add some in the compose window.
namespace AttachmentMail {

enum class Kind
{
    Document,      // "Document : " + product
    Licence,       // "Licence : " + product
    DocumentToAll, // "Document pour " + product
};

QString subject(Kind kind, const QString &product);

// A row of the main sales grid: column 4 the customer as shown, 5 the e-mail, 6 the product.
OutgoingMail forGridRow(const SalesGridView &grid, int row, Kind kind, const QString &path);

// The customers window: the name and first name as typed, each trimmed, joined by a blank.
OutgoingMail forCustomer(const QString &name, const QString &firstName, const QString &email,
                         const QString &product, Kind kind, const QString &path);

} // namespace AttachmentMail
