#pragma once

#include "PrintPage.h"

#include <QColor>
#include <QPageLayout>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>

// A customer's postal address as the envelope takes it; every value already trimmed.
struct PostalAddress
{
    QString company;
    QString lastName;
    QString firstName;
    QString address1;
    QString address2;
    QString postcode;
    QString city;
    QString stateOrProvince;
    QString country;
};

// One of the five envelope sizes: the caption shown, the tag ("width-height" in
// centimetres), and the offsets and preview font size it starts with.
struct EnvelopeType
{
    const char16_t *caption;
    const char *tag;
    int leftDefault;
    int topDefault;
    int previewPointSize;
};

// The envelope: its types, the six address lines and where they print. Offsets are whole
// centimetres from the top-left corner of the printable area; a centimetre is 240 printer
// pixels at 600 dpi.
class EnvelopeLayout
{
public:
    static constexpr int TypeCount = 5;
    static constexpr int LineCount = 6;
    static constexpr int UnitsPerCentimetre = 240;
    static constexpr int LineStep = 110;
    static constexpr int LineHeight = 100;
    static const EnvelopeType Types[TypeCount];

    using Lines = std::array<QString, LineCount>;

    // The address's colour, on paper and in the window's preview alike: blue.
    static QColor ink() { return QColor(0, 0, 255); }

    // Width and height in whole centimetres from a tag: each number is read up to its first
    // character that is not a digit or a point, so "13,5" reads as 13.
    static QSize sizeOfTag(const QString &tag);
    // Items "00", "01", ... up to `last`, two digits at least.
    static QStringList offsetItems(int last);

    // The six lines: the company when there is one, "name first name", the first address
    // line, the second when there is one, "postcode city", then the country, after
    // "state - " when there is a state or province. The lines not reached keep what
    // `start` holds.
    static Lines fillLines(const PostalAddress &address, const Lines &start = {});
    // The same, started from empty lines and every line trimmed.
    static Lines fillTrimmedLines(const PostalAddress &address);

    // The page of one envelope: the six lines in blue, blank ones included, at the offset.
    // pageWidth: the printable width in 600-dpi units (each line's box reaches it).
    static PrintPage page(const Lines &lines, int leftCm, int topCm, int pageWidth,
                          int pointSize = 10);

    // The print job's page: the envelope itself, in landscape, without margins, so that the
    // preview, a PDF and an envelope feeder agree.
    static QPageLayout pageLayout(QSize envelopeCm);

    // The envelope drawn to scale inside `area`, keeping `margin` free along its tighter
    // side, centred.
    static QRectF previewRect(const QRectF &area, QSize envelopeCm, qreal margin);
};
