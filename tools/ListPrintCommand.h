#pragma once

#include "PhraseText.h"

#include <QString>

using namespace Qt::StringLiterals;

class SalesDatabase;

// kadrun-tool print-list: the sales list of a month or a year written as a PDF, with the
// layout the program prints it with.
class ListPrintCommand
{
public:
    struct Options
    {
        QString pdf;
        int month = 12;  // 0..11, or 12 for every month
        QString year;    // four digits; empty: the current year
        int channel = 2; // 0 other sales, 1 web-shop sales, 2 all
        QString sortKey = u"TRI:6"_s;
    };

    // Reads the option's value into `options`; an error message when the value is not one the
    // option takes, empty when it is.
    static PhraseText setMonth(Options &options, const QString &value);
    static PhraseText setYear(Options &options, const QString &value);
    static PhraseText setChannel(Options &options, const QString &value);
    static PhraseText setSort(Options &options, const QString &value);

    // Writes the PDF; an error message when it could not, empty otherwise. `pages` gets the
    // number of pages written: 0 when the selection holds no sale (then no file is written).
    static PhraseText run(const Options &options, SalesDatabase &database, int *pages);
};
