#include "EnvelopeLayout.h"

using namespace Qt::StringLiterals;

const EnvelopeType EnvelopeLayout::Types[TypeCount] = {
    {u"23 cm * 12 cm", "23-12", 14, 6, 8},      {u"23 cm * 13,5 cm", "23-13,5", 12, 8, 8},
    {u"23 cm * 16 cm", "23-16", 12, 10, 8},     {u"16,5 cm * 16,5 cm", "16,5-16,5", 9, 9, 8},
    {u"31 cm * 22,8 cm", "31-22,8", 18, 14, 6},
};

namespace {

int leadingNumber(QStringView text)
{
    qsizetype end = 0;
    while (end < text.size() && (text[end].isDigit() || text[end] == u'.'))
        ++end;
    return int(text.left(end).toDouble());
}

bool blank(const QString &value)
{
    return value.trimmed().isEmpty();
}

} // namespace

QSize EnvelopeLayout::sizeOfTag(const QString &tag)
{
    const qsizetype dash = tag.indexOf(u'-');
    if (dash < 0)
        return {leadingNumber(tag), 0};
    return {leadingNumber(QStringView(tag).left(dash)),
            leadingNumber(QStringView(tag).mid(dash + 1))};
}

QStringList EnvelopeLayout::offsetItems(int last)
{
    QStringList items;
    for (int value = 0; value <= last; ++value)
        items.append(u"%1"_s.arg(value, 2, 10, QChar(u'0')));
    return items;
}

EnvelopeLayout::Lines EnvelopeLayout::fillLines(const PostalAddress &address, const Lines &start)
{
    Lines lines = start;
    int n = 0;
    if (!blank(address.company))
        lines[n++] = address.company;
    lines[n++] = address.lastName + u' ' + address.firstName;
    lines[n++] = address.address1;
    if (!blank(address.address2))
        lines[n++] = address.address2;
    lines[n++] = address.postcode + u' ' + address.city;
    // The country joins the state on one line, or follows the line's own text; the blank a
    // window's empty line holds is no text to follow.
    if (!blank(address.stateOrProvince))
        lines[n] = address.stateOrProvince + u" - "_s;
    else if (blank(lines[n]))
        lines[n].clear();
    lines[n] += address.country;
    return lines;
}

EnvelopeLayout::Lines EnvelopeLayout::fillTrimmedLines(const PostalAddress &address)
{
    Lines lines = fillLines(address);
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

PrintPage EnvelopeLayout::page(const Lines &lines, int leftCm, int topCm, int pageWidth,
                               int pointSize)
{
    PrintPage page;
    const int x = UnitsPerCentimetre * leftCm;
    const int y = UnitsPerCentimetre * topCm;
    for (int i = 0; i < LineCount; ++i) {
        const int top = y + LineStep * i;
        page.boxes.push_back({lines[size_t(i)], x, pageWidth, top, top + LineHeight, ink(),
                              TextStyle{pointSize, false, false, false}, TextBox::Align::Left});
    }
    return page;
}

QRectF EnvelopeLayout::previewRect(const QRectF &area, QSize envelopeCm, qreal margin)
{
    if (envelopeCm.width() <= 0 || envelopeCm.height() <= 0)
        return {};
    const qreal ratio = qreal(envelopeCm.width()) / envelopeCm.height();
    QSizeF size;
    if (ratio < area.width() / area.height()) {
        size.setHeight(area.height() - margin);
        size.setWidth(size.height() * ratio);
    } else {
        size.setWidth(area.width() - margin);
        size.setHeight(size.width() / ratio);
    }
    return {area.left() + (area.width() - size.width()) / 2,
            area.top() + (area.height() - size.height()) / 2, size.width(), size.height()};
}

QPageLayout EnvelopeLayout::pageLayout(QSize envelopeCm)
{
    // The page is the envelope lying, its long side across. It is described that way rather
    // than upright and turned: upright, some envelopes are page sizes that Qt knows by a name
    // of its own (23 x 12 cm is "EnvPRC6"), which it hands to the print system, and a printer
    // that does not know the name prints on its default paper. No known size is wider than
    // tall, so this one stays a custom size, which the print system receives by its measures.
    const qreal shortSide = 10.0 * qMin(envelopeCm.width(), envelopeCm.height());
    const qreal longSide = 10.0 * qMax(envelopeCm.width(), envelopeCm.height());
    const QPageSize size(QSizeF(qMax<qreal>(longSide, 10), qMax<qreal>(shortSide, 10)),
                         QPageSize::Millimeter, u"Enveloppe"_s, QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
}
