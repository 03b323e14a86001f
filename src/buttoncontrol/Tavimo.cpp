/*
 * Implements a self-drawn push button whose properties live in a host's store. readProperties and
 * writeProperties move each property between the widget and that store, with the host's font and
 * colour or fixed numbers as defaults, and each setter reports its storage name back to the host.
 * DessinerEtat does all the drawing: it renders the look into the TavimoFace bitmap, clips the
 * four corner pixels and schedules a paint that only copies the bitmap. Mouse, key and shortcut
 * events become numeric button, shift and key codes and are re-emitted as signals. m_lastButton,
 * shared by these handlers, decides both the pressed look and whether a mouse release or shortcut
 * raises Click.
 */
#include "Tavimo.h"

#include "TavimoCursor.h"
#include "TavimoPicture.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QShortcutEvent>

#include <cmath>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The button codes are bit flags, so buttonsCode can combine them: left and right held together
// give 3.
constexpr short LeftButton = 1;
constexpr short RightButton = 2;
constexpr short MiddleButton = 4;
constexpr short VkEnter = 13;
constexpr short VkSpace = 32;
constexpr short VkLeft = 37;
constexpr short VkUp = 38;
constexpr short VkRight = 39;
constexpr short VkDown = 40;

// The geometry properties: their storage names and what reading an unset one gives.
struct GeometryProperty
{
    const char *name;
    int fallback;
};
// Indexed by GeometryField, so the order must match the enum. The fallbacks also match the
// constructor's picture box (8, 8, 33, 33) and m_textIndent's starting 16.
constexpr GeometryProperty geometryProperties[] = {
    {"XPicture", 8}, {"YPicture", 8}, {"WPicture", 33}, {"HPicture", 33}, {"XTexte", 16},
};

// Pictures are placed in whole pixels; the bound keeps absurd values from overflowing.
int toPixels(double value)
{
    // A stored 1e9 is bounded to 1e6 and placed at 1000000 pixels instead of overflowing int.
    return qRound(qBound(-1e6, value, 1e6));
}

// A number, or a text that reads as one (designers' stores hold texts such as "-3").
std::optional<double> numericValue(const QVariant &value)
{
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        number = value.toDouble();
        break;
    // Text is tried in the C locale first, then in the user's locale. " -3 " reads as -3, and
    // "2,5" reads only where the locale uses a decimal comma. Types not listed, bool among them,
    // are refused.
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        number = text.toDouble(&ok);
        if (!ok)
            number = QLocale().toDouble(text, &ok);
        if (!ok)
            return std::nullopt;
        break;
    }
    default:
        return std::nullopt;
    }
    // Infinite or NaN results from either path are refused like unreadable text.
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

// Colours arrive as colours or as 24-bit numbers with red in the low byte.
QColor colourFromStored(const QVariant &value, const QColor &fallback)
{
    if (value.typeId() == QMetaType::QColor)
        return value.value<QColor>();
    if (const std::optional<double> number = numericValue(value);
        number && *number >= 0 && *number <= 0xFFFFFF) {
        // Red is taken from the low byte: 255 gives pure red and 16711680 gives pure blue.
        // Negative or larger numbers fall back.
        const auto bgr = static_cast<quint32>(*number);
        return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    }
    return fallback;
}

QFont fontFromStored(const QVariant &value, const QFont &fallback)
{
    if (value.typeId() == QMetaType::QFont)
        return value.value<QFont>();
    QFont font;
    // Text is read as QFont's string form; text that does not parse gives the fallback.
    if (value.typeId() == QMetaType::QString && font.fromString(value.toString()))
        return font;
    return fallback;
}

QPixmap pixmapFromStored(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QPixmap:
        return value.value<QPixmap>();
    case QMetaType::QImage:
        return QPixmap::fromImage(value.value<QImage>());
    // Bytes are decoded as image file data; bytes that do not decode, like any unlisted type, give
    // a null pixmap.
    case QMetaType::QByteArray: {
        QPixmap pixmap;
        pixmap.loadFromData(value.toByteArray());
        return pixmap;
    }
    default:
        return QPixmap();
    }
}

short buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return LeftButton;
    case Qt::RightButton:
        return RightButton;
    case Qt::MiddleButton:
        return MiddleButton;
    default:
        return 0;
    }
}

short buttonsCode(Qt::MouseButtons buttons)
{
    return short((buttons & Qt::LeftButton ? LeftButton : 0) |
                 (buttons & Qt::RightButton ? RightButton : 0) |
                 (buttons & Qt::MiddleButton ? MiddleButton : 0));
}

// Shift is 1, Ctrl 2 and Alt 4, so Shift+Ctrl gives 3.
short shiftCode(Qt::KeyboardModifiers modifiers)
{
    return short((modifiers & Qt::ShiftModifier ? 1 : 0) |
                 (modifiers & Qt::ControlModifier ? 2 : 0) | (modifiers & Qt::AltModifier ? 4 : 0));
}

// The desktop's virtual key codes, which the key events carry.
short keyCode(const QKeyEvent *event)
{
    const int key = event->key();
    // Qt's key values for A–Z, 0–9 and space equal their character codes, which these codes share.
    // F-keys count up from 112, so F5 gives 116. Unlisted keys give 0.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
        key == Qt::Key_Space)
        return short(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return short(112 + key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VkEnter;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return VkLeft;
    case Qt::Key_Up:
        return VkUp;
    case Qt::Key_Right:
        return VkRight;
    case Qt::Key_Down:
        return VkDown;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

} // namespace

Tavimo::Tavimo(QWidget *parent)
    : QWidget(parent), m_foreColor(palette().color(QPalette::WindowText)), m_foreHover(Qt::black),
      m_pictureBox(new TavimoPicture(this))
{
    m_pictureBox->setObjectName(u"Img"_s);
    m_pictureBox->setGeometry(8, 8, 33, 33);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers the whole widget with the bitmap, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(tavimoPointingHand());
}

void Tavimo::initProperties(TavimoPropertyStore *host)
{
    m_host = host;
    if (parentWidget())
        setFont(parentWidget()->font());
    // The caption starts as the object name, which the host sets as the button's name.
    m_caption = objectName();
    m_enabled = true;
    setEnabled(true);
    MajToucheAcces();
    DessinerEtat(0);
}

void Tavimo::readProperties(TavimoPropertyStore *host)
{
    m_host = host;
    if (!host)
        return;
    const QColor hostForeground =
        parentWidget() ? parentWidget()->palette().color(QPalette::WindowText) : m_foreColor;
    const QFont hostFont = parentWidget() ? parentWidget()->font() : font();

    // Each read names the value to use when the store holds none: the host's font and text colour,
    // the object name, or the fixed geometry numbers.
    m_enabled = host->readProperty(u"Enabled"_s, true).toBool();
    setFont(fontFromStored(host->readProperty(u"Font"_s, hostFont), hostFont));
    m_caption = host->readProperty(u"Caption"_s, objectName()).toString();
    m_picture = pixmapFromStored(host->readProperty(u"Image"_s, QVariant()));
    m_pictureBox->setPixmap(m_picture);
    for (int field = 0; field < GeometryFieldCount; ++field) {
        const GeometryProperty &property = geometryProperties[field];
        const QVariant value = host->readProperty(QLatin1String(property.name), property.fallback);
        // A refused geometry value shows the message and leaves that field as it was; reading goes
        // on with the next field.
        if (!assignGeometry(GeometryField(field), value))
            refuseValue();
    }
    DessinerEtat(-1);
    m_foreColor =
        colourFromStored(host->readProperty(u"ForeColor"_s, hostForeground), hostForeground);
    // ForeHover falls back to the ForeColor just read.
    m_foreHover = colourFromStored(host->readProperty(u"ForeHover"_s, m_foreColor), m_foreColor);
    setEnabled(m_enabled);
    MajToucheAcces();
}

void Tavimo::writeProperties(TavimoPropertyStore *store) const
{
    if (!store)
        return;
    const QColor hostForeground =
        parentWidget() ? parentWidget()->palette().color(QPalette::WindowText) : m_foreColor;
    const QFont hostFont = parentWidget() ? parentWidget()->font() : font();

    store->writeProperty(u"Enabled"_s, m_enabled, true);
    store->writeProperty(u"Font"_s, font(), hostFont);
    store->writeProperty(u"Caption"_s, m_caption, objectName());
    store->writeProperty(u"ForeColor"_s, m_foreColor, QVariant());
    store->writeProperty(u"ForeHover"_s, m_foreHover, hostForeground);
    store->writeProperty(u"Image"_s, m_picture.isNull() ? QVariant() : QVariant(m_picture),
                         QVariant());
    // geometryValue gives the fallback for a field never set, so a fresh button writes 8, 8, 33,
    // 33 and 16.
    for (int field = 0; field < GeometryFieldCount; ++field) {
        const GeometryProperty &property = geometryProperties[field];
        store->writeProperty(QLatin1String(property.name), geometryValue(GeometryField(field)),
                             property.fallback);
    }
}

void Tavimo::setEnabledProperty(bool enabled)
{
    m_enabled = enabled;
    setEnabled(enabled);
    DessinerEtat(0);
    report(u"Enabled"_s);
}

void Tavimo::setFontProperty(const QFont &font)
{
    setFont(font);
    DessinerEtat(0);
    // Font and caption change sizeHint, so layouts are told to ask again.
    updateGeometry();
    report(u"Font"_s);
}

void Tavimo::setCaption(const QString &caption)
{
    m_caption = caption;
    DessinerEtat(0);
    MajToucheAcces();
    updateGeometry();
    report(u"Caption"_s);
    // The caption is the button's name for accessibility tools.
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
}

void Tavimo::setForeColor(const QColor &colour)
{
    m_foreColor = colour;
    DessinerEtat(0);
    report(u"ForeColor"_s);
}

void Tavimo::setForeHover(const QColor &colour)
{
    // No redraw here: the hover colour appears at the next drawing.
    m_foreHover = colour;
    report(u"ForeHover"_s);
}

void Tavimo::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    m_pictureBox->setPixmap(picture);
    report(u"Image"_s);
}

QVariant Tavimo::geometryValue(GeometryField field) const
{
    const QVariant &value = m_geometry[field];
    // The stored QVariant is returned as given, so text such as "-3" reads back as text.
    return value.isValid() ? value : QVariant(geometryProperties[field].fallback);
}

void Tavimo::setGeometryValue(GeometryField field, const QVariant &value)
{
    if (!assignGeometry(field, value)) {
        refuseValue();
        return;
    }
    report(QLatin1String(geometryProperties[field].name));
    // Only the caption's indent changes the face; the picture fields move the child box directly.
    if (field == XTexte)
        DessinerEtat(-1);
}

bool Tavimo::assignGeometry(GeometryField field, const QVariant &value)
{
    const std::optional<double> number = numericValue(value);
    if (!number)
        return false;
    // The original value is kept, not the number read from it. Only the field named changes; the
    // box's other edges stay.
    m_geometry[field] = value;
    QRect box = m_pictureBox->geometry();
    switch (field) {
    case XPicture:
        box.moveLeft(toPixels(*number));
        break;
    case YPicture:
        box.moveTop(toPixels(*number));
        break;
    case WPicture:
        box.setWidth(toPixels(*number));
        break;
    case HPicture:
        box.setHeight(toPixels(*number));
        break;
    case XTexte:
        // A negative indent writes no blank; the bound keeps the caption's text small.
        m_textIndent = int(qBound(0.0, std::nearbyint(*number), 1000.0));
        return true;
    case GeometryFieldCount:
        break;
    }
    m_pictureBox->setGeometry(box);
    return true;
}

void Tavimo::refuseValue()
{
    const QString text = u"Veuillez saisir une valeur numérique"_s;
    // A connected host shows the text itself; otherwise a critical message box opens over the
    // button.
    if (isSignalConnected(QMetaMethod::fromSignal(&Tavimo::messageRequested)))
        emit messageRequested(text);
    else
        QMessageBox::critical(this, QString(), text);
}

void Tavimo::report(const QString &storageName)
{
    if (m_host)
        m_host->propertyChanged(storageName);
}

QSize Tavimo::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The indent counts as that many leading spaces. TextShowMnemonic keeps the "&" of the access
    // key out of the width. A width below 75 or a height below 23 is raised to that size.
    const QString text = QString(m_textIndent, u' ') + m_caption;
    const int width = metrics.boundingRect(QRect(), Qt::TextShowMnemonic, text).width() + 8;
    return QSize(qMax(75, width), qMax(23, metrics.height() + 8));
}

QSize Tavimo::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    const QString text = QString(m_textIndent, u' ') + m_caption;
    return QSize(metrics.boundingRect(QRect(), Qt::TextShowMnemonic, text).width() + 8,
                 metrics.height() + 4);
}

void Tavimo::prepareFace()
{
    // The bitmap follows the widget's size, scale and vertical DPI before each render.
    m_face.resize(size(), devicePixelRatioF(), logicalDpiY());
}

void Tavimo::DessinerEtat(int argument)
{
    renderLook(argument);
    DecouperCoins();
    update();
}

void Tavimo::renderLook(int argument)
{
    // Kept so paintEvent can redraw the same look after a change of scale or size.
    m_lastDrawing = argument;
    prepareFace();
    TavimoFace::State state;
    state.enabled = isEnabled();
    // Focus and Space/Enter also ask for 1, but they show the pressed look only when the last
    // mouse button was the left one.
    state.pressed = argument == 1 && m_lastButton == LeftButton;
    state.hover = m_hover;
    state.focus = m_focus;
    state.caption = m_caption;
    state.textIndent = m_textIndent;
    state.font = font();
    state.foreColor = m_foreColor;
    state.foreHover = m_foreHover;
    state.background = palette().color(QPalette::Base);
    m_face.draw(state);
}

void Tavimo::DecouperCoins()
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return;
    // The four corner pixels are cut from a full rectangle. The mask is set only when that region
    // differs, so a redraw at the same size leaves it alone.
    QRegion region(0, 0, w, h);
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(0, h - 1), QPoint(w - 1, 0), QPoint(w - 1, h - 1)})
        region -= QRegion(corner.x(), corner.y(), 1, 1);
    if (mask() != region)
        setMask(region);
}

// Whether the pointer, at this position of a mouse event, is over the button. Qt hands
// the button only the moves over it, except while a button held down on it keeps the
// mouse; the picture has no window of its own, so it counts as the button.
bool Tavimo::SourisDessus(QPointF position) const
{
    return rect().contains(position.toPoint());
}

void Tavimo::MajToucheAcces()
{
    // "&Valider" gives "v". "A&&B &Cancel" skips the doubled "&" and gives "c". A trailing "&"
    // gives no key.
    m_accessKey.clear();
    const QString &text = m_caption;
    const QChar amp(u'&');
    const qsizetype first = text.indexOf(amp);
    if (text.size() > 1 && first >= 0 && first < text.size() - 1) {
        if (text[first + 1] != amp) {
            m_accessKey = text[first + 1].toLower();
        } else {
            // "&&" is an ampersand of the caption: the key may follow a later single "&".
            const qsizetype next = text.indexOf(amp, first + 2);
            if (next >= 0 && next < text.size() - 1 && text[next + 1] != amp)
                m_accessKey = text[next + 1].toLower();
        }
    }
    // The old shortcut is released first, so the button holds at most one. The new one is Alt with
    // the key's upper-case character.
    if (m_shortcutId != 0) {
        releaseShortcut(m_shortcutId);
        m_shortcutId = 0;
    }
    if (!m_accessKey.isEmpty()) {
        const auto key = Qt::Key(m_accessKey[0].toUpper().unicode());
        m_shortcutId = grabShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, key)));
    }
}

void Tavimo::clickAction()
{
    // A right or middle press before a release, or a key press with no left click seen, raises no
    // Click here.
    if (m_lastButton != LeftButton)
        return;
    DessinerEtat(0);
    emit Click();
}

void Tavimo::press()
{
    if (!isEnabled())
        return;
    m_lastButton = LeftButton;
    clickAction();
}

void Tavimo::endHover()
{
    m_hover = false;
    m_moveLatch = false;
    DessinerEtat(0);
    emit MouseOut();
}

bool Tavimo::event(QEvent *event)
{
    // Only this button's own shortcut id is taken; any other shortcut goes to QWidget.
    if (event->type() == QEvent::Shortcut &&
        static_cast<QShortcutEvent *>(event)->shortcutId() == m_shortcutId) {
        m_lastButton = LeftButton;
        clickAction();
        return true;
    }
    return QWidget::event(event);
}

void Tavimo::paintEvent(QPaintEvent *)
{
    // The drawing lives in the bitmap; a move to a screen of another scale redraws it.
    const QImage &bitmap = m_face.bitmap();
    // The bitmap is checked against the widget's current scale and logical size before each paint.
    if (bitmap.devicePixelRatio() != devicePixelRatioF() ||
        bitmap.deviceIndependentSize().toSize() != size())
        renderLook(m_lastDrawing);
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_face.bitmap());
}

void Tavimo::resizeEvent(QResizeEvent *)
{
    DessinerEtat(0);
}

void Tavimo::showEvent(QShowEvent *)
{
    DessinerEtat(0);
}

void Tavimo::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        DessinerEtat(0);
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void Tavimo::mouseDown(short button, short shift, QPointF position)
{
    // The button is recorded before drawing, so only a left press shows pressed. The right button
    // keeps the look unchanged.
    m_lastButton = button;
    if (button != RightButton)
        DessinerEtat(1);
    emit MouseDown(button, shift, float(position.x()), float(position.y()));
}

void Tavimo::mousePressEvent(QMouseEvent *event)
{
    mouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), event->position());
}

void Tavimo::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a left double-click looks and reports like a press (Qt keeps
    // the mouse for the button until its release) but does not click again.
    if (event->button() == Qt::LeftButton && m_lastButton == LeftButton) {
        m_doubleClickPress = true;
        // This press is reported with shift 0 at position (0, 0).
        mouseDown(LeftButton, 0, QPointF(0, 0));
    } else {
        mousePressEvent(event);
    }
}

void Tavimo::mouseReleaseEvent(QMouseEvent *event)
{
    // Reading clears the flag, so the next release clicks normally.
    const bool secondOfDoubleClick = std::exchange(m_doubleClickPress, false);
    DessinerEtat(0);
    // A slot on MouseUp may delete the button. Click follows only if it still exists and the left
    // button was released inside its rectangle.
    QPointer<Tavimo> self(this);
    emit MouseUp(buttonCode(event->button()), shiftCode(event->modifiers()),
                 float(event->position().x()), float(event->position().y()));
    if (self && event->button() == Qt::LeftButton && !secondOfDoubleClick &&
        rect().contains(event->position().toPoint()))
        clickAction();
}

void Tavimo::mouseMoveEvent(QMouseEvent *event)
{
    const short buttons = buttonsCode(event->buttons());
    const short shift = shiftCode(event->modifiers());
    const auto x = float(event->position().x());
    const auto y = float(event->position().y());
    // A move with any button other than the left one alone is only reported, with no hover or
    // drawing change.
    if (buttons != 0 && buttons != LeftButton) {
        emit MouseMove(buttons, shift, x, y);
        return;
    }
    if (!SourisDessus(event->position())) {
        // Dragged out while held down: Qt tells of the leave only at the release.
        if (m_hover)
            endHover();
        if (!m_moveLatch)
            return;
        DessinerEtat(0);
        emit MouseMove(buttons, shift, x, y);
        return;
    }
    // Once the latch is set inside, later moves inside report nothing until endHover or leaveEvent
    // clears it.
    if (m_moveLatch)
        return;
    m_moveLatch = true;
    // On entry with no button the latch is cleared again right away, so the next move inside is
    // also reported.
    if (buttons == 0 && !m_hover) {
        m_hover = true;
        m_moveLatch = false;
        DessinerEtat(0);
        QPointer<Tavimo> self(this);
        emit MouseOver();
        if (!self)
            return;
    } else if (buttons == LeftButton) {
        // Hover is set only while drawing, so a left drag over the button draws the pressed look
        // without entering the hover state.
        m_hover = true;
        DessinerEtat(1);
        m_hover = false;
    }
    emit MouseMove(buttons, shift, x, y);
}

void Tavimo::leaveEvent(QEvent *)
{
    if (m_hover)
        endHover();
    // Whatever the moves inside left behind, the next entry starts afresh.
    m_moveLatch = false;
}

void Tavimo::keyPressEvent(QKeyEvent *event)
{
    const short code = keyCode(event);
    m_lastKey = code;
    bool handled = false;
    // Space and Enter draw the press; Click waits for the release. Left/Right move focus forward
    // and Up/Down back.
    if (code == VkSpace || code == VkEnter) {
        DessinerEtat(1);
        handled = true;
    } else if (code == VkLeft || code == VkRight) {
        focusNextPrevChild(true);
        handled = true;
    } else if (code == VkUp || code == VkDown) {
        focusNextPrevChild(false);
        handled = true;
    }
    QPointer<Tavimo> self(this);
    emit KeyDown(code, shiftCode(event->modifiers()));
    // KeyPress carries the first character's code, only while the button survives the KeyDown
    // slots.
    if (self && !event->text().isEmpty())
        emit KeyPress(short(event->text().at(0).unicode()));
    // Other keys go on to the window (Escape closes a dialog).
    event->setAccepted(handled);
}

void Tavimo::keyReleaseEvent(QKeyEvent *event)
{
    // A held key repeats its key-down only: its release is told once.
    if (event->isAutoRepeat())
        return;
    const short code = keyCode(event);
    QPointer<Tavimo> self(this);
    // Click comes only on the release of the Enter or Space key last pressed here. It goes
    // straight out, not through clickAction, and m_lastButton becomes left for the looks that
    // follow.
    if ((code == VkEnter || code == VkSpace) && code == m_lastKey) {
        DessinerEtat(0);
        m_lastButton = LeftButton;
        emit Click();
        if (!self)
            return;
    }
    emit KeyUp(code, shiftCode(event->modifiers()));
}

void Tavimo::focusInEvent(QFocusEvent *)
{
    m_focus = true;
    // Focus asks for the pressed look, which shows only when the last button was the left one.
    DessinerEtat(1);
}

void Tavimo::focusOutEvent(QFocusEvent *)
{
    m_focus = false;
    DessinerEtat(0);
}
