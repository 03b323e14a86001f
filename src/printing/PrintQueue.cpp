#include "PrintQueue.h"

#include <QLocale>
#include <QPrinter>

#include <cups/cups.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
bool isQueue(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
}

QString lastError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// The seller's language, that of the phrases (Qt's default locale follows them): "fr".
QByteArray sellersLanguage()
{
    return QLocale().bcp47Name().section(u'-', 0, 0).toLower().toLatin1();
}

// The scheduler words its answers in the language a request asks for.
ipp_t *requestIn(ipp_op_t operation, const QByteArray &language)
{
    ipp_t *request = ippNewRequest(operation);
    if (ipp_attribute_t *natural =
            ippFindAttribute(request, "attributes-natural-language", IPP_TAG_LANGUAGE))
        ippSetString(request, &natural, 0, language.constData());
    return request;
}

// Why the scheduler refuses requests about that queue (it does not exist, say), asked in a
// language; nothing when it answers them.
std::optional<QString> queueRefusalIn(const QByteArray &queue, const QByteArray &language)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.constData());
    ipp_t *request = requestIn(IPP_OP_GET_PRINTER_ATTRIBUTES, language);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return std::nullopt;
    return lastError();
}

// The reason of a failure on a queue in the seller's language. `said` is the print system's
// reason as the failed request gave it, in the language of the program's surroundings. The
// scheduler is asked about the queue again in the seller's language and in English: a reason
// that reads the same in both has no translation, and `ownReason` stands instead.
QString inSellersLanguage(const QByteArray &queue, const QString &said, const QString &ownReason)
{
    const QByteArray language = sellersLanguage();
    const bool english = language.isEmpty() || language == "en" || language == "c";
    if (const std::optional<QString> refused = queueRefusalIn(queue, language)) {
        if (english || *refused != queueRefusalIn(queue, "en").value_or(QString()))
            return *refused;
        return ownReason;
    }
    // The queue is there: the reason is the failed request's own.
    const QByteArray surroundings = cupsLangDefault() ? cupsLangDefault()->language : "";
    const bool sameLanguage = surroundings.split('_').first().toLower() == language ||
                              (english && !surroundings.isEmpty() &&
                               (surroundings.startsWith("en") || surroundings == "C"));
    return sameLanguage ? said : ownReason;
}

// The queue's state message, or its state reasons, asked of the scheduler.
QString stoppedReason(const char *printerUri)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri);
    static const char *const wanted[] = {"printer-state-message", "printer-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                  wanted);
    const std::unique_ptr<ipp_t, decltype(&ippDelete)> response(
        cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"), &ippDelete);
    if (!response)
        return lastError();
    if (ipp_attribute_t *message =
            ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT)) {
        if (const char *text = ippGetString(message, 0, nullptr); text && *text)
            return QString::fromUtf8(text);
    }
    QStringList reasons;
    if (ipp_attribute_t *list =
            ippFindAttribute(response.get(), "printer-state-reasons", IPP_TAG_KEYWORD)) {
        for (int i = 0; i < ippGetCount(list); ++i)
            reasons << QString::fromUtf8(ippGetString(list, i, nullptr));
    }
    return reasons.join(u", "_s);
}
} // namespace

QString PrintQueue::refusal(const QString &queue, const QString &ownReason)
{
    if (queue.isEmpty())
        return {};
    const QByteArray name = queue.toUtf8();
    const std::unique_ptr<cups_dest_t, void (*)(cups_dest_t *)> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr),
        [](cups_dest_t *d) { cupsFreeDests(1, d); });
    if (!dest)
        return inSellersLanguage(name, lastError(), ownReason);
    const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
    if (state && QByteArray(state).toInt() == IPP_PSTATE_STOPPED) {
        const char *uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
        QString reason = uri ? stoppedReason(uri) : QString();
        return reason.isEmpty() ? u"paused"_s : reason;
    }
    return {};
}

QString PrintQueue::jobRefusal(const QPrinter &printer, const QString &ownReason)
{
    // The last request of this thread was the job's, sent by Qt as the document ended.
    if (!isQueue(printer) || cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return {};
    return inSellersLanguage(printer.printerName().toUtf8(), lastError(), ownReason);
}
