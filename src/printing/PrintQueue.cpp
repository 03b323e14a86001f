#include "PrintQueue.h"

#include <QPrinter>

#include <cups/cups.h>

#include <memory>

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

QString PrintQueue::refusal(const QString &queue)
{
    if (queue.isEmpty())
        return {};
    const QByteArray name = queue.toUtf8();
    const std::unique_ptr<cups_dest_t, void (*)(cups_dest_t *)> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr),
        [](cups_dest_t *d) { cupsFreeDests(1, d); });
    if (!dest)
        return lastError();
    const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
    if (state && QByteArray(state).toInt() == IPP_PSTATE_STOPPED) {
        const char *uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
        QString reason = uri ? stoppedReason(uri) : QString();
        return reason.isEmpty() ? u"paused"_s : reason;
    }
    return {};
}

QString PrintQueue::jobRefusal(const QPrinter &printer)
{
    // The last request of this thread was the job's, sent by Qt as the document ended.
    if (!isQueue(printer) || cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return {};
    return lastError();
}
