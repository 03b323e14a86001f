// The Tavimo button in its five looks, each next to an enlarged copy whose pixels can be
// checked one by one.
//   tavimo-gallery               shows them in a window
//   tavimo-gallery --save a.png  draws them off screen and writes the picture
#include "ControlFactory.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Each pixel of a face becomes a Zoom by Zoom block in its enlarged copy, and the saved sheet's
// layout is sized from this factor.
constexpr int Zoom = 4;
// Every button is fixed at this size, and the sheet places faces from it rather than from the
// grabbed images.
const QSize ButtonSize(110, 23);

// The tick is drawn on a transparent 16 by 16 pixmap, the size the buttons are given through
// WPicture and HPicture.
QPixmap checkMark()
{
    QPixmap mark(16, 16);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 140, 40), 3));
    painter.drawPolyline(QPolygon({QPoint(3, 8), QPoint(7, 12), QPoint(13, 3)}));
    return mark;
}

// Puts a button in one look by handing it the events a person would cause.
void putInLook(QWidget *button, int look)
{
    // The point (30, 10) lies inside the 110 by 23 button, so the events land on it.
    const QPointF inside(30, 10);
    // Looks follow the order of lookNames: 0 receives no event and stays at rest, and 4 is
    // disabled rather than sent an event.
    switch (look) {
    case 1: {
        // A move with no button held gives the hovered look.
        QMouseEvent move(QEvent::MouseMove, inside, button->mapToGlobal(inside), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &move);
        break;
    }
    case 2: {
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(button, &focus);
        break;
    }
    case 3: {
        // A press is sent with no release, so the button is still pressed when it is grabbed.
        QMouseEvent press(QEvent::MouseButtonPress, inside, button->mapToGlobal(inside),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &press);
        break;
    }
    case 4:
        ControlFactory::setButtonEnabled(button, false);
        break;
    default:
        break;
    }
}

QImage enlarged(const QImage &image)
{
    // Nearest-neighbour scaling keeps each pixel a sharp block. Keeping the source's ratio means a
    // 220 by 46 pixel face at ratio 2 becomes 880 by 184 pixels, drawn as 440 by 92 logical.
    QImage big = image.scaled(image.size() * Zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    big.setDevicePixelRatio(image.devicePixelRatio());
    return big;
}

} // namespace

int main(int argc, char **argv)
{
    QString savePath;
    // A trailing "--save" with no path after it is ignored, and the last complete "--save" wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--save") == 0)
            savePath = QString::fromLocal8Bit(argv[i + 1]);
    // The offscreen platform is only forced when the user chose none, and it must be set before
    // QApplication is built.
    if (!savePath.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QStringList lookNames{u"Au repos"_s, u"Survolé"_s, u"Focus"_s, u"Enfoncé"_s,
                                u"Inactif"_s};
    QWidget window;
    window.setWindowTitle(u"Tavimo"_s);
    auto *grid = new QGridLayout(&window);
    QList<QWidget *> buttons;
    for (int look = 0; look < lookNames.size(); ++look) {
        PhraseText error;
        QWidget *button = ControlFactory::createButton(&window, &error);
        // When a button cannot be made, its error is printed in French and the program exits with
        // 1.
        if (!button) {
            std::fprintf(stderr, "%s\n", qPrintable(error.french()));
            return 1;
        }
        button->setFixedSize(ButtonSize);
        ControlFactory::setCaption(button, u"&Valider"_s);
        button->setProperty("Picture", checkMark());
        button->setProperty("XPicture", 5);
        button->setProperty("YPicture", 3);
        button->setProperty("WPicture", 16);
        button->setProperty("HPicture", 16);
        button->setProperty("XTexte", 8);
        button->setProperty("ForeColor", QColor(0, 0, 0));
        button->setProperty("ForeHover", QColor(0, 0, 160));
        grid->addWidget(new QLabel(lookNames[look]), 0, look);
        grid->addWidget(button, 1, look);
        buttons << button;
    }
    // The layout sizes the window before the looks are set, so each button has its place when its
    // events arrive.
    window.adjustSize();
    for (int look = 0; look < buttons.size(); ++look)
        putInLook(buttons[look], look);

    // What lies outside a button's window (its corner pixels) is left out of its picture.
    QList<QImage> faces;
    for (QWidget *button : buttons) {
        // The grab is converted to ARGB32 so that cleared pixels can carry zero alpha.
        QImage face = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // An empty mask means the button covers its whole rectangle.
        const QRegion shape = button->mask().isEmpty() ? QRegion(button->rect()) : button->mask();
        const qreal scale = face.devicePixelRatio();
        // Device pixels are mapped back to the mask's logical points; at scale 2, pixel 219 tests
        // point 109.
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x)
                if (!shape.contains(QPoint(int(x / scale), int(y / scale))))
                    face.setPixel(x, y, qRgba(0, 0, 0, 0));
        faces << face;
    }
    if (savePath.isEmpty()) {
        for (int look = 0; look < faces.size(); ++look) {
            auto *zoomed = new QLabel;
            zoomed->setPixmap(QPixmap::fromImage(enlarged(faces[look])));
            // Each enlarged copy spans all five columns, on rows 2 to 6 below the labels and
            // buttons.
            grid->addWidget(zoomed, 2 + look, 0, 1, lookNames.size());
        }
        window.show();
        return app.exec();
    }

    // Side by side at their own size on top, then each one enlarged.
    const int gap = 12;
    const int labelHeight = 18;
    // With five faces, rowWidth is 5 × 122 + 12 = 622 and zoomWidth is 440 + 24 = 464, so the
    // width is 622.
    const int rowWidth = faces.size() * (ButtonSize.width() + gap) + gap;
    const int zoomWidth = ButtonSize.width() * Zoom + 2 * gap;
    const int width = qMax(rowWidth, zoomWidth);
    // With five faces this is 65 + 5 × (18 + 92 + 12) = 675.
    const int height = gap + labelHeight + ButtonSize.height() + gap +
                       faces.size() * (labelHeight + ButtonSize.height() * Zoom + gap);
    // On a high-density screen the sheet has the screen's scale, so no pixel is lost.
    const qreal scale = faces.first().devicePixelRatio();
    QImage sheet(QSize(width, height) * scale, QImage::Format_RGB32);
    sheet.setDevicePixelRatio(scale);
    sheet.fill(QColor(236, 233, 216));
    QPainter painter(&sheet);
    painter.setPen(Qt::black);
    for (int look = 0; look < faces.size(); ++look) {
        const int x = gap + look * (ButtonSize.width() + gap);
        painter.drawText(QRect(x, gap, ButtonSize.width(), labelHeight), Qt::AlignLeft,
                         lookNames[look]);
        painter.drawImage(QPoint(x, gap + labelHeight), faces[look]);
    }
    // Enlarged copies start below the top row, at 24 + 18 + 23 = 65.
    int y = 2 * gap + labelHeight + ButtonSize.height();
    for (int look = 0; look < faces.size(); ++look) {
        painter.drawText(QRect(gap, y, zoomWidth, labelHeight), Qt::AlignLeft,
                         lookNames[look] + u" (x%1)"_s.arg(Zoom));
        painter.drawImage(QPoint(gap, y + labelHeight), enlarged(faces[look]));
        y += labelHeight + ButtonSize.height() * Zoom + gap;
    }
    painter.end();
    // A failed write is reported on the error output and exits with 1.
    if (!sheet.save(savePath)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(savePath));
        return 1;
    }
    return 0;
}
