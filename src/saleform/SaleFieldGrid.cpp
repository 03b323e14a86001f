/*
 * Builds and drives the field grid shared by the sale form and the review window: a title band
 * with the two caption-layout buttons, a scrolled area of caption and line-edit pairs laid out on
 * two columns from twip sizes, and a bottom band holding the product type list, an optional
 * Ruroded! box and the caller's buttons. A press on a field reaches eventFilter, which lays a
 * combo list or the date panel over it, and those editors write their text back into the line
 * edits through writeField. loadDraft() fills the widgets, draft() reads them back into a
 * SaleDraft, and markUnchanged() with hasChanges() compares against a snapshot. loadLists() fills
 * the lists from the database, and setLabels, reached through switchCaptions, gives the captions.
 */
#include "SaleFieldGrid.h"

#include "AccessibleName.h"
#include "ControlFactory.h"
#include "Interaction.h"
#include "OrderMailLayout.h"
#include "OrderMailParser.h"
#include "PlainText.h"
#include "ProperCase.h"
#include "QuestionBox.h"
#include "SaleDate.h"
#include "SaleSaveRules.h"
#include "SalesDatabase.h"
#include "SettingsStore.h"
#include "Units.h"
#include "WindowGeometry.h"
#include "WindowLook.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Design places and sizes of the field grid, in twips.
constexpr int FirstRowTop = 200;
// Each row holds two fields, so field i sits on row i / 2.
constexpr int RowStep = 500;
// Left edges of the column of even fields and of odd fields; layoutFields pushes the right one
// further when captions are wide.
constexpr int CaptionLefts[2] = {120, 4500};
constexpr int CaptionToBox = 2000; // from a caption's left to its box's left
constexpr int BoxWidth = 2000;
constexpr int BoxAboveCaption = 30;
// An amount's box gives up this width to the read-only currency box laid beside it, so the pair
// fills BoxWidth.
constexpr int CurrencyBoxWidth = 400;
// The sale currency list is raised by this much above its currency box when shown.
constexpr int CurrencyListAbove = 20;
// Least width of the sale currency list; it takes the box's width when the box is wider.
constexpr int CurrencyListWidth = 900;
constexpr int CaptionGap = 90; // between a caption's text and its box
constexpr int RightMargin = 240;
constexpr int BottomMargin = 500;
// The bands.
constexpr int TitleBandHeight = 450;
constexpr int BottomBandHeight = 720;
// Width of the type panel until a caller sets another through setTypePanelWidth.
constexpr int DefaultTypePanelWidth = 4200;
// Design size of each bottom-band button; centreCaption may widen a button to fit its caption.
constexpr int ButtonWidth = 1455;
constexpr int ButtonHeight = 495;

// Red for the chosen caption layout's button.
const QColor ChosenLayoutColour(255, 0, 0);

// The last text a currency list accepted.
constexpr const char *TagProperty = "tag";

// "REFERENCE VENTE     :" gives "Reference Vente".
QString captionText(const QString &label)
{
    return toProperCase(label).remove(u':').trimmed();
}

QString layoutCode(int button)
{
    // Button 0 gives the code VF, any other button EN; switchCaptions hands the code to the parser
    // to get that layout's labels.
    return button == 0 ? u"VF"_s : u"EN"_s;
}

bool isClick(const QEvent *event)
{
    // Only the press counts, not the release or a double click.
    return event->type() == QEvent::MouseButtonPress;
}

// "15/03/2026", "5.3.2026", "15032026": what a typed date is made of.
constexpr int DateTypingLength = 10;
bool isDateCharacter(const QString &text)
{
    // Exactly one character: a digit or one of / . - so a key with no text, such as a bare
    // modifier, never starts date typing.
    return text.size() == 1 && (text[0].isDigit() || QStringView(u"/.-").contains(text[0]));
}
} // namespace

SaleFieldGrid::SaleFieldGrid(AppContext &ctx, SettingsStore &settings, QWidget *parent)
    : QWidget(parent), m_ctx(ctx), m_settings(settings)
{
    setObjectName(u"SaleFieldGrid"_s);
    // The bands come first because buildFields hands its content to m_scroll, and the fields
    // before the editors, which are children of m_content.
    buildBands();
    buildFields();
    buildEditors();

    // The bands take the main window's top band look of the chosen style.
    const int style = int(m_settings.get(Settings::Style));
    for (QWidget *band : {static_cast<QWidget *>(m_titleBand), static_cast<QWidget *>(m_bottomBand),
                          static_cast<QWidget *>(m_typePanel)})
        WindowLook::setBandStyle(band, style);

    // A first layout with the current font; showEvent lays the fields out again once the window's
    // font is final.
    layoutFields();
}

void SaleFieldGrid::buildBands()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_titleBand = new QFrame(this);
    m_titleBand->setObjectName(u"AAAA"_s);
    m_titleBand->setFrameShape(QFrame::StyledPanel);
    HookMinimumHeight(m_titleBand, TitleBandHeight);
    auto *titleRow = new QHBoxLayout(m_titleBand);
    titleRow->setContentsMargins(8, 2, 6, 2);
    m_titleText = new QLabel(m_titleBand);
    m_titleText->setObjectName(u"AAAACaption"_s);
    m_titleText->setTextFormat(Qt::PlainText);
    titleRow->addWidget(m_titleText, 1);
    // Two checkable layout buttons; switchCaptions checks and colours the one whose index it is
    // given.
    for (int k = 0; k < 2; ++k) {
        auto *button = new QToolButton(m_titleBand);
        button->setObjectName(u"VersionL%1"_s.arg(k));
        button->setText(layoutCode(k));
        button->setAutoRaise(true);
        button->setCheckable(true);
        connect(button, &QToolButton::clicked, this, [this, k] { switchCaptions(k); });
        titleRow->addWidget(button);
        m_versionButtons[size_t(k)] = button;
    }
    column->addWidget(m_titleBand);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    m_leftStrip = WindowLook::addStrip(middle, this, 400);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"SS"_s);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Not resizable: layoutFields sets the content's size itself, and the scroll bars appear when
    // the window is smaller.
    m_scroll->setWidgetResizable(false);
    middle->addWidget(m_scroll, 1);
    column->addLayout(middle, 1);

    m_bottomBand = new QFrame(this);
    m_bottomBand->setObjectName(u"BBBB"_s);
    m_bottomBand->setFrameShape(QFrame::StyledPanel);
    HookMinimumHeight(m_bottomBand, BottomBandHeight);
    m_bottomRow = new QHBoxLayout(m_bottomBand);
    m_bottomRow->setContentsMargins(6, 4, 8, 4);
    m_bottomRow->setSpacing(Twips::toPixels(120, this));

    m_typePanel = new QFrame(m_bottomBand);
    m_typePanel->setObjectName(u"TT"_s);
    m_typePanel->setFrameShape(QFrame::StyledPanel);
    m_typePanel->setFrameShadow(QFrame::Sunken);
    auto *typeRow = new QHBoxLayout(m_typePanel);
    typeRow->setContentsMargins(4, 2, 4, 2);
    m_typeCaption =
        PlainText::label(u"  "_s + m_ctx.phrases.LabelPhrases[Labels::ProductType], m_typePanel);
    m_typeCaption->setObjectName(u"TTCaption"_s);
    typeRow->addWidget(m_typeCaption);
    m_typeList = new QComboBox(m_typePanel);
    m_typeList->setObjectName(u"TypeProd"_s);
    m_typeList->setEditable(true);
    m_typeList->setInsertPolicy(QComboBox::NoInsert);
    typeRow->addWidget(m_typeList, 1);
    m_bottomRow->addWidget(m_typePanel);
    setTypePanelWidth(DefaultTypePanelWidth);
    // Buttons added later by addButton go after this stretch, at the band's right end; the
    // shop-sale box is inserted before it, beside the type panel.
    m_bottomRow->addStretch(1);
    column->addWidget(m_bottomBand);

    // Choosing a type is remembered for the next opening.
    connect(m_typeList, &QComboBox::activated, this, [this](int index) {
        m_settings.set(Settings::SaleType, index);
        // Choosing a type also closes any editor laid over a field.
        RendreInvisile();
    });
    // A press on a band, the strip or the empty viewport closes the open editor (see eventFilter).
    for (QWidget *band : {static_cast<QWidget *>(m_titleBand), static_cast<QWidget *>(m_bottomBand),
                          static_cast<QWidget *>(m_typePanel), static_cast<QWidget *>(m_leftStrip),
                          m_scroll->viewport()})
        band->installEventFilter(this);
}

void SaleFieldGrid::buildFields()
{
    // Created without a parent; setWidget at the end gives it to the scroll area, which then owns
    // it.
    m_content = new QWidget;
    m_content->setObjectName(u"SSContent"_s);
    m_content->installEventFilter(this);
    // Index into AmountFields, walked in step with i: an entry is matched only after the earlier
    // ones, so AmountFields must be in increasing order to give each amount its currency box.
    size_t amount = 0;
    for (int i = 0; i < FieldCount; ++i) {
        auto *caption = PlainText::label({}, m_content);
        caption->setObjectName(u"Libelle%1"_s.arg(i));
        caption->setTextFormat(Qt::PlainText);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_captions[size_t(i)] = caption;

        auto *box = new QLineEdit(m_content);
        box->setObjectName(u"Saisie%1"_s.arg(i));
        box->installEventFilter(this);
        // Enter in any field asks for a save.
        connect(box, &QLineEdit::returnPressed, this, &SaleFieldGrid::validateRequested);
        // The caption's access key puts the focus in its box.
        caption->setBuddy(box);
        m_fields[size_t(i)] = box;

        if (amount < AmountFields.size() && AmountFields[amount] == i) {
            auto *currency = new QLineEdit(m_content);
            currency->setObjectName(u"SaisieMonnaie%1"_s.arg(amount));
            // Shown beside its amount, it takes no focus or typing; a press on it opens the sale
            // currency list through eventFilter.
            currency->setReadOnly(true);
            currency->setFrame(false);
            currency->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            currency->setFocusPolicy(Qt::NoFocus);
            currency->installEventFilter(this);
            m_currencyBoxes[amount++] = currency;
        }
    }
    // The date changes only through its calendar.
    m_fields[DateField]->setReadOnly(true);
    m_scroll->setWidget(m_content);
}

QComboBox *SaleFieldGrid::makeOverlayList(const QString &name)
{
    // A child of m_content, so it scrolls with the fields and is placed over a box in the
    // content's coordinates; it stays hidden until an editor is asked for.
    auto *list = new QComboBox(m_content);
    list->setObjectName(name);
    list->setEditable(true);
    // Typed text stays in the edit line and is never added as an item.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->hide();
    return list;
}

void SaleFieldGrid::buildEditors()
{
    m_productList = makeOverlayList(u"ListeProd"_s);
    m_currencyList = makeOverlayList(u"ListeMonnaie"_s);
    m_customerCurrencyList = makeOverlayList(u"ListeMonnaieClient"_s);
    m_cityList = makeOverlayList(u"ListeVille"_s);
    m_countryList = makeOverlayList(u"ListePays"_s);
    m_titleList = makeOverlayList(u"ListeCiv"_s);

    // The product chosen or typed becomes the product name; Enter saves.
    const auto productToField = [this] {
        PlainText::setToolTip(m_productList, m_productList->currentText());
        writeField(ProductField, m_productList->currentText());
    };
    // Each keystroke in the list rewrites the product field, not only a choice.
    connect(m_productList, &QComboBox::editTextChanged, this, productToField);
    connect(m_productList, &QComboBox::activated, this, productToField);
    connect(m_productList->lineEdit(), &QLineEdit::returnPressed, this,
            &SaleFieldGrid::validateRequested);

    const auto customerCurrency = [this] {
        // Unlike the sale currency, an emptied customer currency becomes EUR before it is written
        // to its field.
        applyCurrencyRule(m_customerCurrencyList, /*euroWhenEmpty=*/true);
        writeField(CustomerCurrencyField, m_customerCurrencyList->currentText());
    };
    connect(m_customerCurrencyList, &QComboBox::editTextChanged, this, customerCurrency);
    connect(m_customerCurrencyList, &QComboBox::activated, this, customerCurrency);

    const auto saleCurrency = [this] {
        // The sale currency is no field: it lives in m_currencyList's text, which draft() reads,
        // and is copied into every currency box.
        applyCurrencyRule(m_currencyList, /*euroWhenEmpty=*/false);
        copyCurrencyToBoxes(m_currencyList->currentText());
    };
    connect(m_currencyList, &QComboBox::editTextChanged, this, saleCurrency);
    connect(m_currencyList, &QComboBox::activated, this, saleCurrency);

    // City and country write their list's text back on each edit and each choice, like the product
    // list.
    for (auto [list, field] :
         {std::pair{m_cityList, CityField}, std::pair{m_countryList, CountryField}}) {
        const auto toField = [this, list, field] { writeField(field, list->currentText()); };
        connect(list, &QComboBox::editTextChanged, this, toField);
        connect(list, &QComboBox::activated, this, toField);
    }

    // The title is written back when chosen and when the list is left.
    connect(m_titleList, &QComboBox::activated, this, [this] {
        PlainText::setToolTip(m_titleList, m_titleList->currentText());
        writeField(TitleField, m_titleList->currentText());
    });
    // Both the combo and its line edit are watched so that leaving either writes the title back
    // (the FocusOut case of eventFilter).
    m_titleList->installEventFilter(this);
    m_titleList->lineEdit()->installEventFilter(this);

    // A child of the grid, not of m_content, so it can reach past the scrolled area;
    // placeDatePanel maps the date box into the grid's coordinates.
    m_datePanel = new QFrame(this);
    m_datePanel->setObjectName(u"PanDate"_s);
    m_datePanel->setFrameShape(QFrame::Panel);
    m_datePanel->setFrameShadow(QFrame::Raised);
    m_datePanel->setAutoFillBackground(true);
    auto *dateColumn = new QVBoxLayout(m_datePanel);
    dateColumn->setContentsMargins(3, 3, 3, 3);
    dateColumn->setSpacing(2);
    // The caption of the date field, and beside it the date typed on the keyboard.
    auto *typingRow = new QHBoxLayout;
    typingRow->setContentsMargins(0, 0, 0, 0);
    m_datePanelCaption = PlainText::label({}, m_datePanel);
    m_datePanelCaption->setObjectName(u"PanDateCaption"_s);
    typingRow->addWidget(m_datePanelCaption, 1);
    m_dateTyping = new QLineEdit(m_datePanel);
    m_dateTyping->setObjectName(u"PanDateSaisie"_s);
    m_dateTyping->setMaxLength(DateTypingLength);
    // Fixed to a sample text plus both frame widths and 8 pixels, so the box does not stretch with
    // the panel.
    m_dateTyping->setFixedWidth(
        m_dateTyping->fontMetrics().horizontalAdvance(u"00/00/00000"_s) +
        2 * m_dateTyping->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8);
    m_datePanelCaption->setBuddy(m_dateTyping);
    typingRow->addWidget(m_dateTyping);
    dateColumn->addLayout(typingRow);
    m_calendar = new QCalendarWidget(m_datePanel);
    m_calendar->setObjectName(u"Calendar1"_s);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Month and day names follow the interface's language (the default locale that the
    // language's Qt translations set), whatever the system's.
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    // Dates outside SaleDate's range cannot be picked.
    m_calendar->setDateRange(SaleDate::earliest(), SaleDate::latest());
    // The calendar's own editor of a typed date reads "15032026" as a date of the year
    // -4714: a typed date goes into the panel's box instead, read by SaleDate.
    m_calendar->setDateEditEnabled(false);
    // The day grid is the calendar's focus proxy; watching it lets a date character typed on the
    // calendar start date typing.
    if (QWidget *days = m_calendar->focusProxy())
        days->installEventFilter(this);
    dateColumn->addWidget(m_calendar);
    m_datePanel->hide();
    // A click, and a double click or Enter, both write the date and close the panel.
    connect(m_calendar, &QCalendarWidget::clicked, this, &SaleFieldGrid::onDateChosen);
    connect(m_calendar, &QCalendarWidget::activated, this, &SaleFieldGrid::onDateChosen);
    // textEdited fires only on the user's typing, not on setText, so startDateTyping calls
    // followTypedDate itself.
    connect(m_dateTyping, &QLineEdit::textEdited, this, &SaleFieldGrid::followTypedDate);
    connect(m_dateTyping, &QLineEdit::returnPressed, this, &SaleFieldGrid::commitTypedDate);
    // The calendar stays under the date field while the fields scroll.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_datePanel->isVisible())
            placeDatePanel();
    });
}

void SaleFieldGrid::layoutFields()
{
    const auto px = [this](double twips) { return Twips::toPixels(twips, this); };
    const int boxHeight = m_fields[0]->sizeHint().height();
    // The design step, or the box height plus 6 pixels when the font makes the boxes taller than
    // the step allows.
    const int rowStep = qMax(px(RowStep), boxHeight + 6);

    // The design's caption column, wider when a caption of either layout would not fit.
    const QFontMetrics metrics(m_captions[0]->font());
    int widest = 0;
    // Captions of both layouts are measured, so switching layouts needs no new layout.
    for (const OrderMailLayout *layout : {&OrderMailLayout::french(), &OrderMailLayout::english()})
        for (int i = 0; i < FieldCount; ++i)
            widest = qMax(widest, metrics.horizontalAdvance(captionText(layout->startLabel(i))));
    // The design column, or the widest caption plus the gap and 4 pixels when that is more; the
    // caption itself gets the column less the gap.
    const int captionColumn = qMax(px(CaptionToBox), widest + px(CaptionGap) + 4);
    const int boxWidth = px(BoxWidth);
    // The right column starts at its design left or, when that is more, after the left column's
    // caption, box and three gaps, so the columns never overlap.
    const int lefts[2] = {px(CaptionLefts[0]),
                          qMax(px(CaptionLefts[1]), px(CaptionLefts[0]) + captionColumn + boxWidth +
                                                        px(CaptionGap) * 3)};

    size_t amount = 0;
    int captionTop = 0;
    for (int i = 0; i < FieldCount; ++i) {
        // Even fields go left, odd ones right: field 5 lands on row 2, right side.
        const int side = i % 2;
        captionTop = px(FirstRowTop) + (i / 2) * rowStep;
        const int boxTop = captionTop - px(BoxAboveCaption);
        // The caption shares the box's height so that both texts sit on one line.
        m_captions[size_t(i)]->setGeometry(lefts[side], boxTop, captionColumn - px(CaptionGap),
                                           boxHeight);
        const int boxLeft = lefts[side] + captionColumn;
        // The same in-order walk of AmountFields as in buildFields.
        const bool isAmount = amount < AmountFields.size() && AmountFields[amount] == i;
        const int width = isAmount ? boxWidth - px(CurrencyBoxWidth) : boxWidth;
        m_fields[size_t(i)]->setGeometry(boxLeft, boxTop, width, boxHeight);
        if (isAmount)
            m_currencyBoxes[amount++]->setGeometry(boxLeft + width, boxTop, px(CurrencyBoxWidth),
                                                   boxHeight);
    }
    // Width runs to the end of the right column; captionTop is the last field's, so the height
    // covers the last row.
    const int contentWidth = lefts[1] + captionColumn + boxWidth + px(RightMargin);
    const int contentHeight = captionTop + boxHeight + px(BottomMargin);
    m_content->resize(contentWidth, contentHeight);
    // Wide enough to show both columns without scrolling sideways.
    m_scroll->setMinimumWidth(contentWidth + m_scroll->verticalScrollBar()->sizeHint().width() +
                              2 * m_scroll->frameWidth());
}

void SaleFieldGrid::showEvent(QShowEvent *event)
{
    // The window's font is final once it is dressed.
    layoutFields();
    // Centred after the layout, since centreCaption reads each button's final font and width.
    for (QWidget *button : std::as_const(m_buttons))
        centreCaption(button);
    // Tab goes through the fields in their order, then the bottom band, then the switch.
    QWidget *previous = m_fields[0];
    // Null widgets and those taking no focus are skipped, so a missing shop-sale box or a NoFocus
    // button leaves no gap in the chain.
    const auto chain = [&previous](QWidget *next) {
        if (!next || next->focusPolicy() == Qt::NoFocus)
            return;
        QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (int i = 1; i < FieldCount; ++i)
        chain(m_fields[size_t(i)]);
    chain(m_typeList);
    chain(m_shopSaleBox);
    for (QWidget *button : std::as_const(m_buttons))
        chain(button);
    chain(m_versionButtons[0]);
    chain(m_versionButtons[1]);
    QWidget::showEvent(event);
}

void SaleFieldGrid::setTitle(const QString &text)
{
    PlainText::setText(m_titleText, text);
}

QString SaleFieldGrid::title() const
{
    return m_titleText->text();
}

void SaleFieldGrid::setTypePanelWidth(int twips)
{
    HookFixedWidth(m_typePanel, twips);
}

QWidget *SaleFieldGrid::addButton(const QString &name, const QString &caption,
                                  std::function<void()> onClick)
{
    // Once the factory has given no button, each later button is a plain QPushButton too, so the
    // band never mixes the two kinds.
    QWidget *button = m_plainButtons ? nullptr : ControlFactory::createButton(m_bottomBand);
    if (button) {
        ControlFactory::onClick(button, this, std::move(onClick));
    } else {
        m_plainButtons = true;
        auto *plain = new QPushButton(m_bottomBand);
        plain->setAutoDefault(false); // Enter is handled by the fields themselves
        connect(plain, &QPushButton::clicked, this, std::move(onClick));
        button = plain;
    }
    button->setObjectName(name);
    // Design size; centreCaption may widen it when the window is shown.
    button->setFixedSize(Twips::toPixels(ButtonWidth, this), Twips::toPixels(ButtonHeight, this));
    setButtonCaption(button, caption);
    m_bottomRow->addWidget(button);
    m_buttons.append(button);
    return button;
}

// The button control draws its caption from the left after an indent of blanks (room for
// a picture); these buttons have none, so the indent centres the caption, and the button
// grows when the caption is longer than the design's width.
void SaleFieldGrid::centreCaption(QWidget *button)
{
    // A QPushButton centres its own text.
    if (qobject_cast<QPushButton *>(button))
        return;
    const QFontMetrics metrics(button->font());
    const int text = metrics.horizontalAdvance(button->property("Caption").toString());
    const int margin = metrics.horizontalAdvance(u' ') * 2;
    // Example: a 100-pixel caption with a 4-pixel blank has an 8-pixel margin, so a button under
    // 116 pixels is widened to 116.
    if (text + 2 * margin > button->width())
        button->setFixedWidth(text + 2 * margin);
    const int blank = qMax(1, metrics.horizontalAdvance(u' '));
    // XTexte counts blanks, not pixels: a 116-pixel button, 100-pixel text and 4-pixel blank give
    // (116 - 100) / 2 / 4 = 2; qMax keeps the divisor at least 1.
    button->setProperty("XTexte", qMax(0, (button->width() - text) / 2 / blank));
}

void SaleFieldGrid::setButtonCaption(QWidget *button, const QString &caption)
{
    if (auto *plain = qobject_cast<QPushButton *>(button))
        plain->setText(caption);
    else
        ControlFactory::setCaption(button, caption);
}

QCheckBox *SaleFieldGrid::addShopSaleBox(const QString &caption)
{
    // Only the first call creates the box; later calls return it with its first caption.
    if (!m_shopSaleBox) {
        m_shopSaleBox = new QCheckBox(caption, m_bottomBand);
        m_shopSaleBox->setObjectName(u"VRuroded"_s);
        m_bottomRow->insertWidget(m_bottomRow->indexOf(m_typePanel) + 1, m_shopSaleBox);
    }
    return m_shopSaleBox;
}

DbStatus SaleFieldGrid::loadLists(SalesDatabase &database)
{
    // Every list is still filled after a failure; the first failing status is the one returned.
    DbStatus first = DbStatus::success();
    const auto keep = [&first](const DbStatus &status) {
        if (first && !status)
            first = status;
    };

    // Type and product items: the name, with the key "A" + number.
    m_typeList->clear();
    const auto types = database.catalogue().types();
    keep(types.status);
    // Item data is "A" followed by the number: type 12 gets "A12".
    for (const ProductType &type : types.value)
        m_typeList->addItem(type.name, QString(u"A"_s + QString::number(type.number)));

    {
        // Blocked so that clearing and refilling do not write into the product field through
        // editTextChanged.
        const QSignalBlocker quiet(m_productList);
        m_productList->clear();
        const auto products = database.catalogue().products();
        keep(products.status);
        for (const Product &product : products.value)
            m_productList->addItem(product.name, QString(u"A"_s + QString::number(product.number)));
        m_productList->setCurrentIndex(-1);
    }

    using Column = SalesDatabase::DistinctColumn;
    for (auto [list, column] :
         {std::pair{m_titleList, Column::Titles},
          std::pair{m_customerCurrencyList, Column::CustomerCurrencies},
          std::pair{m_cityList, Column::Cities}, std::pair{m_countryList, Column::Countries}}) {
        const QSignalBlocker quiet(list);
        list->clear();
        const auto values = database.customers().FillDistinctList(column);
        keep(values.status);
        list->addItems(values.value);
        list->setCurrentIndex(-1); // a list shows the field's text, not its first item
    }
    return first;
}

void SaleFieldGrid::selectTypePosition(int position)
{
    // An index out of range, such as a stored position beyond a shorter list, leaves the current
    // item as it is.
    if (position >= 0 && position < m_typeList->count())
        m_typeList->setCurrentIndex(position);
}

void SaleFieldGrid::setLabels(const OrderSlots &labels)
{
    // A caption names its field for the keyboard, so a "&" of the label is doubled to be
    // shown rather than taken as an access key ("Shipping&handling").
    for (int i = 0; i < FieldCount; ++i)
        m_captions[size_t(i)]->setText(captionText(labels[size_t(i)]).replace(u'&', u"&&"_s));
    // The date panel takes the date field's caption, already with any "&" doubled.
    m_datePanelCaption->setText(m_captions[DateField]->text());

    // Tools name a list laid over a field after the field's caption, the currency boxes
    // after the sale's currency (described by their amount's caption).
    const auto captionOf = [this](int field) { return m_captions[size_t(field)]->text(); };
    for (auto [list, field] :
         {std::pair{m_productList, ProductField},
          std::pair{m_customerCurrencyList, CustomerCurrencyField},
          std::pair{m_cityList, CityField}, std::pair{m_countryList, CountryField},
          std::pair{m_titleList, TitleField}})
        AccessibleName::set(list, captionOf(field));
    AccessibleName::set(m_calendar, captionOf(DateField));
    const QString currency = m_ctx.phrases.newLabel(Labels::SaleCurrency);
    AccessibleName::set(m_currencyList, currency);
    for (size_t k = 0; k < m_currencyBoxes.size(); ++k) {
        AccessibleName::set(m_currencyBoxes[k], currency);
        // Each currency box is told apart by the caption of the amount it belongs to.
        m_currencyBoxes[k]->setAccessibleDescription(
            AccessibleName::fromCaption(captionOf(AmountFields[k])));
    }
    AccessibleName::set(m_typeList, m_ctx.phrases.LabelPhrases[Labels::ProductType]);
}

void SaleFieldGrid::applyStoredCaptionLayout()
{
    // The stored value goes straight to switchCaptions, where 0 gives VF and any other value EN.
    switchCaptions(m_settings.get(Settings::CaptionLayout));
}

void SaleFieldGrid::switchCaptions(int button)
{
    const QString code = layoutCode(button);
    // Stored as 0 or 1 whatever index came in.
    m_settings.set(Settings::CaptionLayout, button == 0 ? 0 : 1);
    // An empty text gives the layout's labels alone; the texts typed stay in the boxes.
    ParsedOrder layout;
    OrderMailParser(layout).ParseOrderMail(QStringView(), code);
    setLabels(layout.labels);
    // The chosen button is checked, underlined and red; the other is unchecked, plain and black.
    for (int k = 0; k < 2; ++k) {
        QToolButton *version = m_versionButtons[size_t(k)];
        const bool chosen = k == button;
        version->setChecked(chosen);
        QFont font = version->font();
        font.setUnderline(chosen);
        version->setFont(font);
        QPalette palette = version->palette();
        palette.setColor(QPalette::ButtonText, chosen ? ChosenLayoutColour : QColor(Qt::black));
        version->setPalette(palette);
    }
}

void SaleFieldGrid::loadDraft(const SaleDraft &draft)
{
    for (int i = 0; i < FieldCount; ++i) {
        // Each field shows the trimmed value, scrolled to its start, with the same text as
        // tooltip.
        const QString value = draft.fields[size_t(i)].trimmed();
        m_fields[size_t(i)]->setText(value);
        PlainText::setToolTip(m_fields[size_t(i)], value);
        m_fields[size_t(i)]->setCursorPosition(0);
    }
    // The e-mail's currency slot has no box; it is kept aside so that draft() gives it back
    // unchanged.
    m_saleCurrency = draft.fields[OrderMailLayout::CurrencySlot];
    {
        // Blocked so the currency rule does not run on the loaded text; the tag takes it, so a
        // later over-long entry falls back to it.
        const QSignalBlocker quiet(m_currencyList);
        m_currencyList->setEditText(draft.currencyText);
        m_currencyList->setProperty(TagProperty, draft.currencyText.toUpper());
    }
    copyCurrencyToBoxes(draft.currencyText);
    // An empty type text leaves the current item alone; MatchFixedString ignores case, and a text
    // not in the list is shown as typed.
    if (!draft.typeText.trimmed().isEmpty()) {
        const int index = m_typeList->findText(draft.typeText.trimmed(), Qt::MatchFixedString);
        if (index >= 0)
            m_typeList->setCurrentIndex(index);
        else
            m_typeList->setEditText(draft.typeText);
    }
    // Without the box the flag is ignored here.
    if (m_shopSaleBox)
        m_shopSaleBox->setChecked(draft.shopSale);
}

SaleDraft SaleFieldGrid::draft() const
{
    SaleDraft draft;
    for (int i = 0; i < FieldCount; ++i)
        draft.fields[size_t(i)] = m_fields[size_t(i)]->text();
    draft.fields[OrderMailLayout::CurrencySlot] = m_saleCurrency;
    draft.typeText = m_typeList->currentText();
    draft.currencyText = m_currencyList->currentText();
    // Without the box a draft always says shop sale, as SaleDraft's default does.
    draft.shopSale = m_shopSaleBox ? m_shopSaleBox->isChecked() : true;
    return draft;
}

void SaleFieldGrid::focusField(int index)
{
    // TypeList (-2) focuses the type list, an index in range its field; anything else, NoFocus
    // included, moves nothing.
    QWidget *target = index == SaveResult::TypeList      ? static_cast<QWidget *>(m_typeList)
                      : index >= 0 && index < FieldCount ? m_fields[size_t(index)]
                                                         : nullptr;
    if (!target)
        return;
    // Scrolls the field into view first, since it may lie outside the visible part of the grid.
    m_scroll->ensureWidgetVisible(target);
    target->setFocus(Qt::OtherFocusReason);
}

bool SaleFieldGrid::reportSave(const SaveResult &result)
{
    QuestionBox box(m_ctx);
    // Only Stay returns false and moves the focus; each outcome shows its message only when it has
    // one.
    switch (result.outcome) {
    case SaveResult::Outcome::Stay:
        if (!result.message.isEmpty())
            box.inform(result.message);
        focusField(result.focus);
        return false;
    case SaveResult::Outcome::Created:
    case SaveResult::Outcome::Updated:
        if (!result.message.isEmpty())
            box.inform(result.message);
        return true;
    case SaveResult::Outcome::Skipped:
        if (!result.message.isEmpty())
            box.inform(result.message);
        return true;
    }
    return true;
}

void SaleFieldGrid::keyPressEvent(QKeyEvent *event)
{
    // Escape with the calendar open closes the calendar, not the window.
    if (event->matches(QKeySequence::Cancel) && m_datePanel->isVisible()) {
        closeDatePanel();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SaleFieldGrid::markUnchanged()
{
    // The snapshot comes from the widgets, so a later draft() compares like with like whatever
    // trimming loadDraft did.
    m_unchanged = draft();
}

bool SaleFieldGrid::hasChanges() const
{
    // Every SaleDraft member is compared, the hidden e-mail currency and the shop-sale flag
    // included.
    return !(draft() == m_unchanged);
}

void SaleFieldGrid::RendreInvisile()
{
    // The title list gives its text back when it is left, hidden included.
    if (m_titleList->isVisible())
        writeField(TitleField, m_titleList->currentText());
    // The date panel is hidden too, without the focus move that closeDatePanel makes.
    for (QWidget *editor :
         {static_cast<QWidget *>(m_productList), static_cast<QWidget *>(m_currencyList),
          static_cast<QWidget *>(m_customerCurrencyList), static_cast<QWidget *>(m_cityList),
          static_cast<QWidget *>(m_countryList), static_cast<QWidget *>(m_titleList),
          static_cast<QWidget *>(m_datePanel)})
        editor->hide();
}

void SaleFieldGrid::placeOver(QWidget *editor, const QLineEdit *box, bool sameHeight)
{
    // Same left, top and width as the box; the height is the box's, or the list's own.
    editor->setGeometry(box->x(), box->y(), box->width(),
                        sameHeight ? box->height() : editor->sizeHint().height());
    editor->show();
    editor->raise();
    editor->setFocus(Qt::MouseFocusReason);
}

void SaleFieldGrid::showFieldEditor(int index)
{
    // Whatever editor was open closes first, so a click on another field swaps editors.
    RendreInvisile();
    // An index out of range only closes the editors.
    if (index < 0 || index >= FieldCount)
        return;
    const QLineEdit *box = m_fields[size_t(index)];
    // The list starts with the field's text; showing it changes nothing by itself.
    const auto startWith = [box](QComboBox *list) {
        const QSignalBlocker quiet(list);
        list->setEditText(box->text());
        list->setProperty(TagProperty, box->text().toUpper());
    };
    // Fields without a case get no editor and keep the click themselves.
    switch (index) {
    case ProductField:
        // Laid exactly over the name, and showing it, since what it holds becomes the name.
        startWith(m_productList);
        placeOver(m_productList, box, /*sameHeight=*/true);
        break;
    case CustomerCurrencyField:
        startWith(m_customerCurrencyList);
        placeOver(m_customerCurrencyList, box, false);
        break;
    case CityField:
        startWith(m_cityList);
        placeOver(m_cityList, box, false);
        break;
    case CountryField:
        startWith(m_countryList);
        placeOver(m_countryList, box, false);
        break;
    case TitleField:
        // Seeded like the others: the list gives its text back when it is left.
        startWith(m_titleList);
        placeOver(m_titleList, box, false);
        break;
    case DateField:
        showDatePanel();
        break;
    default:
        break;
    }
}

void SaleFieldGrid::showCurrencyEditor(int k)
{
    RendreInvisile();
    if (k < 0 || k >= int(m_currencyBoxes.size()))
        return;
    const QLineEdit *box = m_currencyBoxes[size_t(k)];
    {
        const QSignalBlocker quiet(m_currencyList);
        m_currencyList->setEditText(box->text());
        m_currencyList->setProperty(TagProperty, box->text().toUpper());
    }
    const int width = qMax(Twips::toPixels(CurrencyListWidth, this), box->width());
    // Kept inside the field area when the box is at its right edge.
    const int left = qMin(box->x(), m_content->width() - width);
    m_currencyList->setGeometry(left, box->y() - Twips::toPixels(CurrencyListAbove, this), width,
                                m_currencyList->sizeHint().height());
    m_currencyList->show();
    m_currencyList->raise();
    m_currencyList->setFocus(Qt::MouseFocusReason);
}

void SaleFieldGrid::showDatePanel()
{
    // A field with no readable date opens on today, from m_ctx.interaction's clock when there is
    // one, else the system date.
    const QDate shown = SaleDate::fromFieldText(m_fields[DateField]->text());
    QDate start = shown;
    if (!start.isValid())
        start = m_ctx.interaction ? m_ctx.interaction->now().date() : QDate::currentDate();
    m_calendar->setSelectedDate(start);
    m_calendar->setCurrentPage(start.year(), start.month());
    // The typing box starts empty each time the panel opens.
    m_dateTyping->clear();
    // Sized before placing, since placeDatePanel needs the panel's height to test the room below.
    m_datePanel->adjustSize();
    placeDatePanel();
    m_datePanel->show();
    m_datePanel->raise();
    m_calendar->setFocus(Qt::MouseFocusReason);
}

void SaleFieldGrid::placeDatePanel()
{
    const QLineEdit *box = m_fields[DateField];
    // Just under the date box, in the grid's coordinates, since the panel is a child of the grid.
    QPoint at = box->mapTo(this, QPoint(0, box->height()));
    // Above the field when there is no room under it.
    if (at.y() + m_datePanel->height() > height())
        at.setY(qMax(0, at.y() - box->height() - m_datePanel->height()));
    m_datePanel->move(at);
}

void SaleFieldGrid::onDateChosen(QDate date)
{
    writeField(DateField, SaleDate::toFieldText(date));
    closeDatePanel();
}

void SaleFieldGrid::closeDatePanel()
{
    m_datePanel->hide();
    // The focus goes back to the date field, so Tab carries on from there.
    m_fields[DateField]->setFocus(Qt::OtherFocusReason);
}

void SaleFieldGrid::startDateTyping(const QString &first)
{
    // The first key opens the panel when it is closed; showDatePanel clears the typing box, so the
    // key is set afterwards.
    if (!m_datePanel->isVisible())
        showDatePanel();
    m_dateTyping->setText(first);
    m_dateTyping->setFocus(Qt::OtherFocusReason);
    followTypedDate(first);
}

void SaleFieldGrid::followTypedDate(const QString &text)
{
    // The calendar shows the typed date as soon as it is one.
    const QDate typed = SaleDate::fromFieldText(text);
    // A partial text such as "15/0" leaves the calendar where it was.
    if (typed.isValid()) {
        m_calendar->setSelectedDate(typed);
        m_calendar->setCurrentPage(typed.year(), typed.month());
    }
}

void SaleFieldGrid::commitTypedDate()
{
    const QDate typed = SaleDate::fromFieldText(m_dateTyping->text());
    if (typed.isValid()) {
        onDateChosen(typed);
        return;
    }
    // The panel stays open on what was typed, for the seller to correct it.
    QuestionBox(m_ctx).inform(m_ctx.phrases.MessagePhrases[Messages::SaleDateRequired]);
    m_dateTyping->selectAll();
    m_dateTyping->setFocus(Qt::OtherFocusReason);
}

void SaleFieldGrid::writeField(int index, const QString &text)
{
    // Callers pass a field index in range; there is no bounds check.
    QLineEdit *box = m_fields[size_t(index)];
    box->setText(text);
    PlainText::setToolTip(box, text);
}

// A currency code has at most three characters: a longer text goes back to the last one
// accepted, kept in the list's tag.
void SaleFieldGrid::applyCurrencyRule(QComboBox *list, bool euroWhenEmpty)
{
    // Example: with the tag "EUR", typing "EURO" gives four characters, so the list goes back to
    // "EUR".
    QString text = list->currentText();
    if (text.trimmed().size() > 3)
        text = list->property(TagProperty).toString();
    if (euroWhenEmpty && text.trimmed().isEmpty())
        text = u"EUR"_s;
    // Set only when changed, and with signals blocked, so the rule does not run again through
    // editTextChanged.
    if (text != list->currentText()) {
        const QSignalBlocker quiet(list);
        list->setEditText(text);
    }
    // The accepted text, in capitals, becomes the fallback for the next over-long entry.
    list->setProperty(TagProperty, text.toUpper());
}

void SaleFieldGrid::copyCurrencyToBoxes(const QString &text)
{
    for (QLineEdit *box : m_currencyBoxes)
        box->setText(text);
}

bool SaleFieldGrid::eventFilter(QObject *watched, QEvent *event)
{
    // A press on a field or a currency box opens its editor but is still passed on (false), so the
    // box gets the click too.
    if (isClick(event)) {
        for (int i = 0; i < FieldCount; ++i)
            if (watched == m_fields[size_t(i)]) {
                showFieldEditor(i);
                return false;
            }
        for (int k = 0; k < int(m_currencyBoxes.size()); ++k)
            if (watched == m_currencyBoxes[size_t(k)]) {
                showCurrencyEditor(k);
                return false;
            }
        // A press on the grid's background closes the editors.
        if (watched == m_titleBand || watched == m_bottomBand || watched == m_typePanel ||
            watched == m_leftStrip || watched == m_scroll->viewport() || watched == m_content)
            RendreInvisile();
        return false;
    }
    // The date field has no keyboard input of its own: F4, Alt+Down or Space opens the
    // calendar, and a date typed on the field or on the calendar goes into the calendar's
    // box.
    if (event->type() == QEvent::KeyPress &&
        (watched == m_fields[DateField] || watched == m_calendar->focusProxy())) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_fields[DateField] &&
            (key->key() == Qt::Key_F4 || key->key() == Qt::Key_Space ||
             (key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier))) {
            showDatePanel();
            return true;
        }
        // A date character typed on the date field or the day grid starts typing with it; other
        // keys pass on, so the arrows still move in the calendar.
        if (isDateCharacter(key->text())) {
            startDateTyping(key->text());
            return true;
        }
    }
    // Leaving the visible title list writes its text back, and the event still goes on to the
    // list.
    if (event->type() == QEvent::FocusOut &&
        (watched == m_titleList || watched == m_titleList->lineEdit()) &&
        m_titleList->isVisible()) {
        writeField(TitleField, m_titleList->currentText());
    }
    return QWidget::eventFilter(watched, event);
}
