/*
 * Lets the user pick an envelope type, shows the envelope to scale with the address block at its
 * offset, and prints, previews or exports the envelopes to PDF. selectType rebuilds the offset
 * lists, stores the type, sizes the preview, then CalculerPlace reads that type's stored offsets
 * and moves the block. Offsets are kept in settings per type index, so each type remembers its
 * own. In single mode the page takes the preview's six lines; in multiple mode each sale in
 * m_customers is read again from the database and becomes one page. m_ready is false until the
 * constructor has chosen the stored type, and is dropped while PlacerAdresse sets the items
 * itself, so chooseOffset stores only the user's choices.
 */
#include "FrmEtiquette.h"

#include "AppContext.h"
#include "Interaction.h"
#include "PagePrinter.h"
#include "PlainText.h"
#include "PrintProgress.h"
#include "PrintQueue.h"
#include "ProgressWindow.h"
#include "QuestionBox.h"
#include "SalesDatabase.h"
#include "SettingsStore.h"
#include "Units.h"
#include "WindowButton.h"
#include "WindowGeometry.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The preview area and the margin kept around the envelope, in twips.
constexpr int AreaWidth = 8925;
constexpr int AreaHeight = 6270;
constexpr int AreaMargin = 200;
// The printed address's size; the preview uses each type's previewPointSize instead.
constexpr int PrintPointSize = 10;
// Holds the offsets under keys "Left<n>" and "Top<n>", n being the type's index in
// EnvelopeLayout::Types.
const QString Section = u"Impression"_s;
} // namespace

FrmEtiquette::FrmEtiquette(AppContext &ctx, SettingsStore &settings, SalesDatabase &database,
                           Mode mode, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_settings(settings), m_printMode(mode), m_database(database)
{
    setObjectName(u"FrmEtiquette"_s);
    const PhraseTable &phrases = ctx.phrases;
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    setWindowTitle(phrases.LabelPhrases[Labels::PrintCustomerAddress] + u"  "_s);

    // The envelope types.
    auto *types = new QFrame(this);
    types->setObjectName(u"PP"_s);
    auto *typesLayout = new QVBoxLayout(types);
    auto *typesTitle = PlainText::label(phrases.LabelPhrases[Labels::EnvelopeTypes], types);
    typesTitle->setObjectName(u"TEnveloppe"_s);
    typesLayout->addWidget(typesTitle);
    for (int i = 0; i < EnvelopeLayout::TypeCount; ++i) {
        auto *option =
            new QRadioButton(QString::fromUtf16(EnvelopeLayout::Types[i].caption), types);
        option->setObjectName(u"Taille"_s);
        option->setProperty("tag", QString::fromLatin1(EnvelopeLayout::Types[i].tag));
        // The type's index is captured here; the "tag" property is not read back by this window.
        connect(option, &QRadioButton::clicked, this, [this, i] { selectType(i); });
        typesLayout->addWidget(option);
        m_types[size_t(i)] = option;
    }
    typesLayout->addStretch();

    // The preview: the envelope to scale, the address block at its offset.
    m_area = new QFrame(this);
    m_area->setObjectName(u"L"_s);
    // The area's twips pass through Twips::toPixels, as the envelope's rectangle does in
    // selectType, so both scale alike.
    m_area->setFixedSize(Twips::toPixels(AreaWidth, this), Twips::toPixels(AreaHeight, this));
    m_envelope = new QFrame(m_area);
    m_envelope->setObjectName(u"Enveloppe"_s);
    m_envelope->setFrameShape(QFrame::Box);
    m_envelope->setAutoFillBackground(true);
    // The block is a child of the envelope, so its move in PlacerAdresse is in envelope
    // coordinates.
    m_pan = new QFrame(m_envelope);
    m_pan->setObjectName(u"Pan"_s);
    auto *panLayout = new QVBoxLayout(m_pan);
    panLayout->setContentsMargins(0, 0, 0, 0);
    panLayout->setSpacing(0);
    for (int i = 0; i < EnvelopeLayout::LineCount; ++i) {
        // Each line starts as one blank: fillLines, called from RechargerInfoEtiquette2, keeps
        // what the lines it does not reach hold, and treats a blank line as empty before adding
        // the country.
        auto *line = PlainText::label(u" "_s, m_pan);
        line->setObjectName(u"Ligne"_s);
        panLayout->addWidget(line);
        m_lines[size_t(i)] = line;
    }

    // The offsets, the mode and the buttons.
    auto *lists = new QFrame(this);
    lists->setObjectName(u"BBBB"_s);
    auto *horizontalLabel = PlainText::label(phrases.LabelPhrases[Labels::Horizontal], lists);
    horizontalLabel->setObjectName(u"LH"_s);
    auto *verticalLabel = PlainText::label(phrases.LabelPhrases[Labels::Vertical], lists);
    verticalLabel->setObjectName(u"LV"_s);
    QFont small = horizontalLabel->font();
    small.setPointSize(7);
    horizontalLabel->setFont(small);
    verticalLabel->setFont(small);
    m_valH = new QComboBox(lists);
    m_valH->setObjectName(u"ValH"_s);
    m_valV = new QComboBox(lists);
    m_valV->setObjectName(u"ValV"_s);
    horizontalLabel->setBuddy(m_valH);
    verticalLabel->setBuddy(m_valV);
    connect(m_valH, &QComboBox::activated, this, [this](int item) { chooseOffset(true, item); });
    connect(m_valV, &QComboBox::activated, this, [this](int item) { chooseOffset(false, item); });
    m_mode = PlainText::label({}, lists);
    m_mode->setObjectName(u"ModeImp"_s);
    QFont emphasis = m_mode->font();
    emphasis.setBold(true);
    emphasis.setUnderline(true);
    m_mode->setFont(emphasis);
    m_mode->setText(
        phrases.LabelPhrases[multipleMode() ? Labels::MultiplePrintMode : Labels::SinglePrintMode]);

    QWidget *printButton = WindowButton::create(lists, u"OK"_s, phrases.LabelPhrases[Labels::Print],
                                                [this] { print(); });
    QWidget *previewButton = WindowButton::create(
        lists, u"Apercu"_s, phrases.newLabel(Labels::PrintPreview), [this] { preview(); });
    QWidget *pdfButton = WindowButton::create(lists, u"PDF"_s, phrases.newLabel(Labels::ExportPdf),
                                              [this] { chooseAndWritePdf(); });

    auto *listsLayout = new QGridLayout(lists);
    listsLayout->addWidget(horizontalLabel, 0, 0);
    listsLayout->addWidget(m_valH, 1, 0);
    listsLayout->addWidget(verticalLabel, 0, 1);
    listsLayout->addWidget(m_valV, 1, 1);
    listsLayout->addWidget(m_mode, 1, 2);
    listsLayout->setColumnStretch(2, 1);
    listsLayout->addWidget(previewButton, 1, 3);
    listsLayout->addWidget(pdfButton, 1, 4);
    listsLayout->addWidget(printButton, 1, 5);

    auto *top = new QHBoxLayout;
    top->addWidget(types);
    top->addWidget(m_area);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lists);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(m_types.back(), m_valH);
    setTabOrder(m_valH, m_valV);
    setTabOrder(m_valV, previewButton);
    setTabOrder(previewButton, pdfButton);
    setTabOrder(pdfButton, printButton);

    if (ctx.DressWindow)
        ctx.DressWindow(this);
    // After the dressing, whose text colour is the window's: the envelope is white paper
    // with the printed address's ink.
    QPalette paper = m_envelope->palette();
    paper.setColor(QPalette::Window, Qt::white);
    paper.setColor(QPalette::WindowText, EnvelopeLayout::ink());
    // Both the envelope and the block get white paper and blue text.
    for (QWidget *part : std::initializer_list<QWidget *>{m_envelope, m_pan})
        part->setPalette(paper);
    for (QLabel *line : m_lines)
        line->setPalette(paper);
    // The stored envelope type, as if clicked.
    const int type = storedType();
    // setChecked emits no clicked signal, so the type is selected by the direct call that follows.
    m_types[size_t(type)]->setChecked(true);
    selectType(type);
    // Only from here on does a chosen offset get stored.
    m_ready = true;
}

FrmEtiquette::~FrmEtiquette() = default;

int FrmEtiquette::storedType() const
{
    const int stored = m_settings.get(Settings::EnvelopeKind);
    // A stored value out of range, such as 7, falls back to type 0.
    return stored >= 0 && stored < EnvelopeLayout::TypeCount ? stored : 0;
}

int FrmEtiquette::storedOffset(const QString &key, int index, int fallback) const
{
    bool ok = false;
    // Key "Left" with index 2 reads "Left2"; a value " 03 " gives 3, while a blank, a non-number
    // or a negative value gives the fallback.
    const int stored = m_settings.value(Section, key + QString::number(index)).trimmed().toInt(&ok);
    return ok && stored >= 0 ? stored : fallback;
}

QSize FrmEtiquette::currentSize() const
{
    // Follows the stored type, not the checked button; selectType stores each index it shows, so
    // the two agree.
    return EnvelopeLayout::sizeOfTag(QLatin1String(EnvelopeLayout::Types[storedType()].tag));
}

void FrmEtiquette::selectType(int index)
{
    if (index < 0 || index >= EnvelopeLayout::TypeCount)
        return;
    const QSize size = EnvelopeLayout::sizeOfTag(QLatin1String(EnvelopeLayout::Types[index].tag));
    // Must come before CalculerPlace, which looks the offsets up among these items by text. Tag
    // "23-13,5" gives items "00" to "23" and "00" to "13".
    RechargerListes(size.width(), size.height());
    // Stored before the placing, as chooseOffset, pages and currentSize all go by the stored type.
    m_settings.set(Settings::EnvelopeKind, index);
    // For 23 x 12 cm the ratio 1.917 exceeds the area's 1.423, so the width is 8725 twips, the
    // height 8725 * 12 / 23 ≈ 4552, the left 100 and the top ≈ 859.
    const QRectF scaled =
        EnvelopeLayout::previewRect(QRectF(0, 0, AreaWidth, AreaHeight), size, AreaMargin);
    m_envelope->setGeometry(
        Twips::toPixels(scaled.left(), this), Twips::toPixels(scaled.top(), this),
        Twips::toPixels(scaled.width(), this), Twips::toPixels(scaled.height(), this));
    CalculerPlace(index);
}

void FrmEtiquette::RechargerListes(int width, int height)
{
    m_valH->clear();
    m_valH->addItems(EnvelopeLayout::offsetItems(width));
    m_valV->clear();
    m_valV->addItems(EnvelopeLayout::offsetItems(height));
}

void FrmEtiquette::CalculerPlace(int index)
{
    if (index < 0 || index >= EnvelopeLayout::TypeCount)
        return;
    const EnvelopeType &type = EnvelopeLayout::Types[index];
    const QSize size = EnvelopeLayout::sizeOfTag(QLatin1String(type.tag));
    PlacerAdresse(index, type.leftDefault, type.topDefault, type.previewPointSize, size.width(),
                  size.height());
}

void FrmEtiquette::PlacerAdresse(int index, int leftDefault, int topDefault, int previewPointSize,
                                 int width, int height)
{
    // Stored offsets win; the type's defaults apply only when none is stored or it is unreadable.
    const int h = storedOffset(u"Left"_s, index, leftDefault);
    const int v = storedOffset(u"Top"_s, index, topDefault);
    // The window selects the items itself: not a choice of the user's.
    const bool wasReady = m_ready;
    m_ready = false;
    // A stored offset with no item, such as 30 on a 23-wide list, selects item 0, while h stays 30
    // for the move.
    m_valH->setCurrentIndex(qMax(0, m_valH->findText(u"%1"_s.arg(h, 2, 10, QChar(u'0')))));
    m_valV->setCurrentIndex(qMax(0, m_valV->findText(u"%1"_s.arg(v, 2, 10, QChar(u'0')))));
    m_ready = wasReady;
    if (width > 0 && height > 0)
        m_pan->move(h * m_envelope->width() / width, v * m_envelope->height() / height);
    TaillerPolice(previewPointSize);
}

void FrmEtiquette::TaillerPolice(int pointSize)
{
    for (QLabel *line : m_lines) {
        QFont font = line->font();
        font.setPointSize(pointSize);
        line->setFont(font);
    }
    // The block is resized after the font change, or its lines would keep their old size.
    layOutBlock();
}

void FrmEtiquette::chooseOffset(bool horizontal, int item)
{
    // Ignores activations while the window is still building or placing the block itself.
    if (!m_ready)
        return;
    QComboBox *list = horizontal ? m_valH : m_valV;
    if (item < 0 || item >= list->count())
        return;
    list->setCurrentIndex(item);
    const int index = storedType();
    // The item's text is stored, such as "05", and storedOffset reads it back as 5.
    m_settings.setValue(Section, (horizontal ? u"Left"_s : u"Top"_s) + QString::number(index),
                        list->itemText(item));
    // The preview is placed again from the value just stored.
    CalculerPlace(index);
}

void FrmEtiquette::setLines(const EnvelopeLayout::Lines &lines)
{
    for (int i = 0; i < EnvelopeLayout::LineCount; ++i)
        PlainText::setText(m_lines[size_t(i)], lines[size_t(i)]);
    layOutBlock();
}

void FrmEtiquette::layOutBlock()
{
    m_pan->adjustSize();
}

EnvelopeLayout::Lines FrmEtiquette::lines() const
{
    EnvelopeLayout::Lines lines;
    for (int i = 0; i < EnvelopeLayout::LineCount; ++i)
        lines[size_t(i)] = m_lines[size_t(i)]->text();
    return lines;
}

void FrmEtiquette::RechargerInfoEtiquette2(const PostalAddress &address)
{
    // Starts from the lines as shown, so lines the address does not reach keep their text.
    setLines(EnvelopeLayout::fillLines(address, lines()));
}

namespace {

PostalAddress addressOf(const Sale &sale)
{
    // The order follows PostalAddress's fields, from company down to country.
    return {sale[Sale::Societe],  sale[Sale::Nom],          sale[Sale::Prenom],
            sale[Sale::Adresse1], sale[Sale::Adresse2],     sale[Sale::CodePostal],
            sale[Sale::Ville],    sale[Sale::EtatProvince], sale[Sale::Pays]};
}

} // namespace

bool FrmEtiquette::ChargerAdresseVente(qint64 saleNumber)
{
    const DbResult<std::optional<Sale>> read = m_database.sales().readSale(saleNumber);
    // A read failure is told and leaves the lines as they were.
    if (!read) {
        QuestionBox(m_ctx).inform(read.status.message.text(m_ctx.phrases));
        return false;
    }
    // A sale that is not found is no failure: the six lines are emptied and true is returned.
    setLines(read.value ? EnvelopeLayout::fillTrimmedLines(addressOf(*read.value))
                        : EnvelopeLayout::Lines{});
    return true;
}

void FrmEtiquette::setCustomerSales(const QList<qint64> &saleNumbers)
{
    m_customers = saleNumbers;
}

void FrmEtiquette::setPrinterChoice(std::shared_ptr<const PrinterChoice> choice)
{
    m_printerChoice = std::move(choice);
}

DbResult<std::vector<PrintPage>> FrmEtiquette::pages(int pageWidth)
{
    const int index = storedType();
    // Stored offsets first; the lists' current items only when nothing valid is stored.
    const int h = storedOffset(u"Left"_s, index, m_valH->currentText().toInt());
    const int v = storedOffset(u"Top"_s, index, m_valV->currentText().toInt());
    std::vector<PrintPage> pages;
    if (!multipleMode()) {
        pages.push_back(EnvelopeLayout::page(lines(), h, v, pageWidth, PrintPointSize));
        return DbResult<std::vector<PrintPage>>::success(std::move(pages));
    }
    // The first failed read drops every page made so far; no sales give no pages.
    for (const qint64 sale : m_customers) {
        const DbResult<std::optional<Sale>> read = m_database.sales().readSale(sale);
        if (!read)
            return DbResult<std::vector<PrintPage>>::failure(read.status);
        const EnvelopeLayout::Lines customer =
            read.value ? EnvelopeLayout::fillTrimmedLines(addressOf(*read.value))
                       : EnvelopeLayout::Lines{};
        pages.push_back(EnvelopeLayout::page(customer, h, v, pageWidth, PrintPointSize));
    }
    return DbResult<std::vector<PrintPage>>::success(std::move(pages));
}

bool FrmEtiquette::printOn(QPagedPaintDevice &device, QString *error)
{
    // Each line's box reaches the device's printable width.
    const DbResult<std::vector<PrintPage>> made = pages(PagePrinter::printableSize(device).width());
    if (!made) {
        *error = made.status.message.text(m_ctx.phrases);
        return false;
    }
    return PagePrinter::print(device, made.value);
}

void FrmEtiquette::print()
{
    QuestionBox box(m_ctx);
    // Several envelopes are printed only after the user agrees.
    if (multipleMode() && !box.ask(m_ctx.phrases.MessagePhrases[Messages::AllEnvelopesQuestion]))
        return;
    // The envelope is the page.
    const std::unique_ptr<QPrinter> printer = m_printerChoice->makePrinter();
    printer->setFullPage(true);
    // Full page before the layout: the page is the envelope itself, with no margins.
    printer->setPageLayout(EnvelopeLayout::pageLayout(currentSize()));
    const DbResult<std::vector<PrintPage>> made =
        pages(PagePrinter::printableSize(*printer).width());
    const QString ownReason = m_ctx.phrases.newLabel(Labels::PrintSystemRefused);
    // The print queue is asked before any drawing; an empty answer lets the drawing go ahead.
    QString refused =
        made ? PrintQueue::refusal(m_printerChoice->queue(*printer), ownReason) : QString();
    bool printed = false;
    if (made && refused.isEmpty()) {
        // Drawn off the window thread; not stopped half-way, as what is drawn would print.
        ProgressWindow progressWindow(m_ctx, this, m_ctx.phrases.plainLabel(Labels::Print));
        // The lambda's answer becomes refused; it stays empty when the drawing fails, leaving
        // printed false.
        refused = progressWindow.run([&](Progress &progress) {
            printed =
                PagePrinter::print(*printer, made.value,
                                   pageProgress(m_ctx.phrases, Messages::PrintingPage, progress));
            // The print system's answer is kept per thread: it is asked on the drawing's.
            return printed ? PrintQueue::jobRefusal(*printer, ownReason) : QString();
        });
    }
    // A database failure is told first; a refusal or failed drawing comes next, and success is
    // told last.
    if (!made) {
        box.inform(made.status.message.text(m_ctx.phrases));
        return;
    }
    if (!printed || !refused.isEmpty()) {
        box.inform(m_printerChoice->failure(m_ctx.phrases, *printer, refused));
        return;
    }
    box.inform(m_ctx.phrases.MessagePhrases[Messages::PrintingDone]);
}

bool FrmEtiquette::writePdf(const QString &path)
{
    const QPageLayout layout = EnvelopeLayout::pageLayout(currentSize());
    // The addresses are read here; the drawing goes off the window thread, and a cancel
    // leaves no file.
    const DbResult<std::vector<PrintPage>> made = pages(PagePrinter::printableSize(layout).width());
    QString error;
    bool written = false;
    bool stopped = false;
    if (made) {
        ProgressWindow progressWindow(m_ctx, this, m_ctx.phrases.newLabel(Labels::ExportPdf));
        written = progressWindow.run([&](Progress &progress) {
            return PagePrinter::writePdf(
                path, layout, made.value, &error,
                pageProgress(m_ctx.phrases, Messages::WritingPdfPage, progress, &stopped));
        });
    }
    // A cancel returns false with no message.
    if (stopped)
        return false;
    if (!written || !made) {
        // A failed write names the file and adds the writer's error; a failed read tells the
        // database message instead.
        QuestionBox(m_ctx).inform(made ? m_ctx.phrases.MessagePhrases[Messages::FileNotWritten].arg(
                                             QDir::toNativeSeparators(path)) +
                                             u'\n' + error
                                       : made.status.message.text(m_ctx.phrases));
        return false;
    }
    return true;
}

void FrmEtiquette::chooseAndWritePdf()
{
    if (multipleMode() &&
        !QuestionBox(m_ctx).ask(m_ctx.phrases.MessagePhrases[Messages::AllEnvelopesQuestion]))
        return;
    QString path = m_ctx.interaction->chooseSaveFile(
        this, m_ctx.phrases.newLabel(Labels::ExportPdf),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), u"PDF (*.pdf)"_s);
    if (path.isEmpty())
        return;
    // "lettres" becomes "lettres.pdf", while a name with any suffix, such as "a.b", is kept as it
    // is.
    if (QFileInfo(path).suffix().isEmpty())
        path += u".pdf"_s;
    if (writePdf(path))
        QuestionBox(m_ctx).inform(m_ctx.phrases.MessagePhrases[Messages::PrintingDone]);
}

void FrmEtiquette::preview()
{
    const std::unique_ptr<QPrinter> printer = m_printerChoice->makePrinter();
    printer->setFullPage(true);
    printer->setPageLayout(EnvelopeLayout::pageLayout(currentSize()));
    QPrintPreviewDialog dialog(printer.get(), this);
    dialog.setObjectName(u"PrintPreview"_s);
    FitToScreen(&dialog, true);
    dialog.setWindowTitle(u"  "_s + m_ctx.phrases.newLabel(Labels::PrintPreview));
    // Runs on each paint request from the preview; a database error leaves the pages unpainted and
    // is not shown.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this](QPrinter *target) {
        QString error;
        printOn(*target, &error);
    });
    m_ctx.interaction->runModal(dialog);
}
