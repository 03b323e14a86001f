// Speed of the order notification recogniser: notifications per second for each layout and
// for an ordinary mail, and the time taken by very large texts.
#include "OrderMailParser.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QString fixture(const char *name)
{
    QFile file(QString::fromUtf8(KADRUN_MAIL_FIXTURES "/") + QLatin1StringView(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

// Ordinary prose with colons and padded columns, the closest thing to a notification that
// is not one, repeated up to the size asked.
QString ordinaryMail(qsizetype size)
{
    const QString paragraph =
        u"Bonjour Claire,\r\nSuite \u00E0 notre \u00E9change : voici le r\u00E9capitulatif.\r\n"
        u"Article             : 12 cahiers, 3 stylos\r\nLivraison           : mardi\r\n"
        u"NOM DU PROJET       : refonte du site\r\nA bient\u00F4t,\r\nPaul\r\n\r\n"_s;
    QString text;
    text.reserve(size + paragraph.size());
    while (text.size() < size)
        text += paragraph;
    text.truncate(size);
    return text;
}

void rate(const char *what, const QString &text, bool expected)
{
    OrderSlots values;
    OrderSlots labels;
    OrderMailParser parser(values, labels);
    if (parser.RecognizeOrderMail(text) != expected)
        qFatal("%s: unexpected recognition result", what);
    QElapsedTimer timer;
    timer.start();
    qint64 runs = 0;
    while (timer.elapsed() < 2000) {
        for (int i = 0; i < 100; ++i)
            parser.RecognizeOrderMail(text);
        runs += 100;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%-40s %10.0f per second (%.1f us each)\n", what, runs / seconds,
                seconds / runs * 1e6);
}

void once(const char *what, const QString &text)
{
    OrderSlots values;
    OrderSlots labels;
    OrderMailParser parser(values, labels);
    QElapsedTimer timer;
    timer.start();
    const bool recognised = parser.RecognizeOrderMail(text);
    std::printf("%-40s %10.1f ms (%s)\n", what, timer.nsecsElapsed() / 1e6,
                recognised ? "recognised" : "refused");
}

} // namespace

int main()
{
    const QString french = fixture("notification-fr.eml");
    const QString english = fixture("notification-en.eml");
    rate("French notification", french, true);
    rate("English notification", english, true);
    rate("20 KB ordinary mail", ordinaryMail(20 * 1024), false);

    const qsizetype big = 10 * 1024 * 1024;
    once("10 MB ordinary mail", ordinaryMail(big));
    once("10 MB mail ending in a notification", ordinaryMail(big - french.size()) + french);
    // Every value of a notification stretched over 10 MB: the largest copies and deletions.
    QString stretched = french;
    stretched.replace(u"NOM                 : MARTIN"_s,
                      u"NOM                 : "_s + ordinaryMail(big).remove(u':'));
    once("notification with a 10 MB value", stretched);
    once("10 MB of blanks and colons", QString(big / 2, u' ') + QString(big / 2, u':'));
    once("10 MB of CR LF pairs", u"\r\n"_s.repeated(big / 2));
    return 0;
}
