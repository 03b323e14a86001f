#pragma once

#include "GridSale.h"

#include <QString>
#include <QStringList>

struct PhraseTable;

// The sentence the main window shows in the sales grid's place when the grid shows no
// sale: what is filtered, how sales come in when there is none at all, or why the sales
// could not be read. Each reason is one case of text().
class SalesGridNotice
{
public:
    enum class Reason
    {
        None,           // the grid shows sales: no sentence
        NoSaleSelected, // the month, year and channel select no sale
        NoSaleYet,      // the database holds no sale at all
        ReadFailed,     // the sales could not be read
    };

    static QString text(const PhraseTable &phrases, Reason reason, const SalesFilter &filter,
                        const QString &failure = {});

    // Puts values[n - 1] in place of each marker %n (n from 1 to 9) in one pass, so that a
    // value holding a marker is left as it is; a marker without a value is left too.
    static QString fillMarkers(const QString &pattern, const QStringList &values);
};
