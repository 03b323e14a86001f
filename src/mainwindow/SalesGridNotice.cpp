/*
 * Builds the sentence shown in the sales grid's place: text() picks a label by reason and, when
 * the filter selects no sale, fills that label's markers through fillMarkers() with the month,
 * year and channel.
 */
#include "SalesGridNotice.h"

#include "PhraseTable.h"

namespace {
constexpr int AllMonths = 12;
} // namespace

QString SalesGridNotice::text(const PhraseTable &phrases, Reason reason, const SalesFilter &filter,
                              const QString &failure)
{
    switch (reason) {
    case Reason::None:
        return {};
    case Reason::ReadFailed:
        return failure;
    case Reason::NoSaleYet:
        return fillMarkers(phrases.newLabel(Labels::NoSaleYet),
                           {phrases.plainLabel(Labels::ActionsMenu)});
    case Reason::NoSaleSelected:
        break;
    }
    // Channel 1 and channel 0 each have their own label; any other value, such as 2, reads as
    // every channel.
    const int channelLabel = filter.channel == 1   ? Labels::ChannelRuroded
                             : filter.channel == 0 ? Labels::ChannelOthers
                                                   : Labels::ChannelAll;
    // Months 0 to 11 name one month, read as an offset from the January label; 12 or a negative
    // value gives the all-months sentence, with no month or year.
    const bool oneMonth = filter.month >= 0 && filter.month < AllMonths;
    const QString month =
        oneMonth ? phrases.plainLabel(Labels::January + filter.month).trimmed() : QString();
    return fillMarkers(
        phrases.newLabel(oneMonth ? Labels::NoSaleInMonth : Labels::NoSaleInAnyMonth),
        {month, month.toLower(), oneMonth ? filter.year : QString(),
         phrases.newLabel(channelLabel).trimmed()});
}

QString SalesGridNotice::fillMarkers(const QString &pattern, const QStringList &values)
{
    QString result;
    result.reserve(pattern.size() + 64);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // A trailing '%', or one before a non-digit or before a number beyond the values, is
        // copied as it stands: with four values, "%5" stays "%5".
        if (c == u'%' && i + 1 < pattern.size()) {
            const int n = pattern[i + 1].digitValue();
            if (n >= 1 && n <= values.size()) {
                result += values[n - 1];
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}
