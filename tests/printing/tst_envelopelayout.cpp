/*
 * Checks EnvelopeLayout's static functions without a window: the sizes read from the type tags,
 * the list of offsets, the address lines, the text boxes placed on the page, the preview rectangle
 * and the page layout. Each test passes fixed values and compares the result with numbers worked
 * out by hand, in the layout's units of 240 per offset step and 110 between lines.
 */
#include "EnvelopeLayout.h"

#include <QTest>

using namespace Qt::StringLiterals;

using Lines = EnvelopeLayout::Lines;

class TestEnvelopeLayout : public QObject
{
    Q_OBJECT
private slots:
    void readsSizesFromTags_data();
    void readsSizesFromTags();
    void listsOffsetsToTheEdge();
    void fillsAddressLines_data();
    void fillsAddressLines();
    void placesLinesAtOffset();
    void scalesPreviewKeepingShape_data();
    void scalesPreviewKeepingShape();
    void pageIsTheEnvelopeInLandscape();
};

void TestEnvelopeLayout::readsSizesFromTags_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("size");
    QTest::newRow("23-12") << 0 << QSize(23, 12);
    // Only the whole centimetres before a comma count, so 13,5 reads as 13 here and 16,5 reads as
    // 16 for type 3.
    QTest::newRow("23-13,5 stops at the comma") << 1 << QSize(23, 13);
    QTest::newRow("23-16") << 2 << QSize(23, 16);
    QTest::newRow("16,5-16,5") << 3 << QSize(16, 16);
    QTest::newRow("31-22,8") << 4 << QSize(31, 22);
}

void TestEnvelopeLayout::readsSizesFromTags()
{
    QFETCH(int, type);
    QFETCH(QSize, size);
    // The tags in Types are plain char strings, so they are wrapped in QLatin1String before
    // parsing.
    QCOMPARE(EnvelopeLayout::sizeOfTag(QLatin1String(EnvelopeLayout::Types[type].tag)), size);
}

void TestEnvelopeLayout::listsOffsetsToTheEdge()
{
    // Offsets run from 0 to the edge inclusive with two digits, so an edge of 13 gives 14 items
    // from "00" to "13".
    const QStringList items = EnvelopeLayout::offsetItems(13);
    QCOMPARE(items.size(), 14);
    QCOMPARE(items.first(), u"00"_s);
    QCOMPARE(items[5], u"05"_s);
    QCOMPARE(items.last(), u"13"_s);
}

void TestEnvelopeLayout::fillsAddressLines_data()
{
    QTest::addColumn<PostalAddress>("address");
    QTest::addColumn<bool>("trimmed");
    QTest::addColumn<QStringList>("lines");
    const PostalAddress plain{{},         u"Durand"_s, u"Marie"_s, u"3 rue Haute"_s, {},
                              u"75001"_s, u"Paris"_s,  {},         u"France"_s};
    // fillLines keeps the starting blank of each line it leaves unused; fillTrimmedLines leaves
    // those lines empty.
    QTest::newRow("four lines, from a customer's fields")
        << plain << false << QStringList{u"Durand Marie"_s, u"3 rue Haute"_s, u"75001 Paris"_s,
                                         u"France"_s,       u" "_s,           u" "_s};
    QTest::newRow("four lines, from a sale")
        << plain << true
        << QStringList{
               u"Durand Marie"_s, u"3 rue Haute"_s, u"75001 Paris"_s, u"France"_s, u""_s, u""_s};
    const PostalAddress full{u"Ostrel SARL"_s,   u"Smith"_s,   u"John"_s,
                             u"1 Main Street"_s, u"Suite 4"_s, u"73301"_s,
                             u"Austin"_s,        u"Texas"_s,   u"USA"_s};
    // With a company and a second address line, all six lines are used, and the state and country
    // share the last line, joined by " - ".
    QTest::newRow("company, second line and state")
        << full << true << QStringList{u"Ostrel SARL"_s, u"Smith John"_s,   u"1 Main Street"_s,
                                       u"Suite 4"_s,     u"73301 Austin"_s, u"Texas - USA"_s};
    PostalAddress blankState = plain;
    blankState.stateOrProvince = u"  "_s;
    blankState.company = u" "_s;
    // A company or state made only of spaces counts as missing, so the result matches the plain
    // address.
    QTest::newRow("blanks count as missing")
        << blankState << true
        << QStringList{
               u"Durand Marie"_s, u"3 rue Haute"_s, u"75001 Paris"_s, u"France"_s, u""_s, u""_s};
}

void TestEnvelopeLayout::fillsAddressLines()
{
    QFETCH(PostalAddress, address);
    QFETCH(bool, trimmed);
    QFETCH(QStringList, lines);
    // A window just opened holds one blank per line.
    const Lines start = {u" "_s, u" "_s, u" "_s, u" "_s, u" "_s, u" "_s};
    const Lines filled = trimmed ? EnvelopeLayout::fillTrimmedLines(address)
                                 : EnvelopeLayout::fillLines(address, start);
    QCOMPARE(QStringList(filled.begin(), filled.end()), lines);
}

void TestEnvelopeLayout::placesLinesAtOffset()
{
    const Lines lines = {
        u"Durand Marie"_s, u"3 rue Haute"_s, u"75001 Paris"_s, u"France"_s, u""_s, u""_s};
    const PrintPage page = EnvelopeLayout::page(lines, 14, 6, 5400);
    // Empty lines still get boxes, so a line's index always gives its position.
    QCOMPARE(page.boxes.size(), size_t(6)); // blank lines too
    for (int i = 0; i < 6; ++i) {
        const TextBox &box = page.boxes[size_t(i)];
        QCOMPARE(box.text, lines[size_t(i)]);
        QCOMPARE(QList<int>({box.left, box.right, box.top, box.bottom}),
                 QList<int>({240 * 14, 5400, 240 * 6 + 110 * i, 240 * 6 + 110 * i + 100}));
        QCOMPARE(box.colour, QColor(0, 0, 255));
    }
}

void TestEnvelopeLayout::scalesPreviewKeepingShape_data()
{
    QTest::addColumn<QSize>("envelope");
    QTest::addColumn<QRectF>("expected");
    // The preview area is 8925 x 6270 at (2650, 560); 200 stay free on the tight side.
    QTest::newRow("wide envelope fills the width")
        << QSize(23, 12)
        << QRectF(2750, 560 + (6270 - 8725 * 12 / 23.0) / 2, 8725, 8725 * 12 / 23.0);
    // 16:16 is narrower than the area's 8925:6270, so the height limits: 6270 - 200 = 6070 square,
    // top 560 + 100 = 660, left 2650 + (8925 - 6070) / 2 = 4077.5.
    QTest::newRow("square envelope fills the height")
        << QSize(16, 16) << QRectF(2650 + (8925 - 6070) / 2.0, 660, 6070, 6070);
}

void TestEnvelopeLayout::scalesPreviewKeepingShape()
{
    QFETCH(QSize, envelope);
    QFETCH(QRectF, expected);
    // 200 is the total margin on the limiting side, split evenly. For 23:12 the width limits: 8725
    // wide, left 2750, height about 4552, top about 1419.
    const QRectF rect = EnvelopeLayout::previewRect(QRectF(2650, 560, 8925, 6270), envelope, 200);
    // Compared after rounding because the heights come from divisions such as 8725 * 12 / 23.
    QCOMPARE(qRound(rect.left()), qRound(expected.left()));
    QCOMPARE(qRound(rect.top()), qRound(expected.top()));
    QCOMPARE(qRound(rect.width()), qRound(expected.width()));
    QCOMPARE(qRound(rect.height()), qRound(expected.height()));
}

void TestEnvelopeLayout::pageIsTheEnvelopeInLandscape()
{
    // 23 x 12 cm comes out 230 mm across and 120 mm down, the long side first.
    const QPageLayout layout = EnvelopeLayout::pageLayout(QSize(23, 12));
    const QSizeF size = layout.fullRect(QPageLayout::Millimeter).size();
    QCOMPARE(qRound(size.width()), 230);
    QCOMPARE(qRound(size.height()), 120);
    // A size of its own, which a printer receives by its measures ("Custom.230x120mm"),
    // never a name the printer may not know (upright, 12 x 23 cm is Qt's "EnvPRC6").
    for (const QSize envelope : {QSize(23, 12), QSize(23, 16), QSize(16, 16), QSize(31, 22)}) {
        const QPageSize page = EnvelopeLayout::pageLayout(envelope).pageSize();
        // Custom pages only, with the key checked below as well, since a matching upright standard
        // size would carry a name instead of measures.
        QCOMPARE(page.id(), QPageSize::Custom);
        QVERIFY2(page.key().startsWith(u"Custom."_s), qPrintable(page.key()));
    }
}

QTEST_GUILESS_MAIN(TestEnvelopeLayout)
#include "tst_envelopelayout.moc"
