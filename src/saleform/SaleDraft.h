#pragma once

#include "OrderMailParser.h"

#include <QString>

// What the review window or the sale form holds when "Valider" is pressed: the texts of the
// 39 fields as shown, the product type's text and the sale's currency. The save rules work on
// this value alone, so they are tested without a window.
struct SaleDraft
{
    // Slots 0..38: the field texts as shown (untrimmed). Slot 39: the currency found in the
    // e-mail, as loaded (the saves store currencyText).
    OrderSlots fields;
    // The product type list's text.
    QString typeText;
    // The currency list's text (every currency box shows it).
    QString currencyText;
    // The sale form's "Ruroded!" box: a sale made through the web shop.
    bool shopSale = true;

    bool operator==(const SaleDraft &) const = default;
};

// How a save ended, for the window that asked for it.
struct SaveResult
{
    enum class Outcome
    {
        Stay,    // a required value is missing, or the database refused: the window stays open
        Created, // a new sale was added
        Updated, // a stored sale was rewritten
        Skipped, // the sale is stored already and is not rewritten ("Non" to the question,
                 // or a notification the shop did not sign): nothing written
    };
    Outcome outcome = Outcome::Stay;
    // Where the focus goes when the window stays: a field index, TypeList, or NoFocus.
    // A stay with NoFocus is a refusal of the database (or a sale gone meanwhile): nothing
    // in the window can fix it.
    static constexpr int TypeList = -2;
    static constexpr int NoFocus = -1;
    int focus = NoFocus;
    // The text for the message box; empty when nothing is to be shown.
    QString message;
    // The sale added or rewritten; 0 otherwise.
    qint64 saleNumber = 0;
};
