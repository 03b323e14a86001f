#include "TavimoCursor.h"

#include <QBitmap>
#include <QImage>

namespace {

// '#' black, '.' white, anything else transparent. Rows not listed are transparent.
constexpr const char *handRows[] = {
    "     ##",           "    #..#",          "    #..#",          "    #..#",
    "    #..#",          "    #..###",        "    #..#..###",     "    #..#..#..###",
    "    #..#..#..#..#", " ## #..#..#..#..#", "#..##...........#", "#...#...........#",
    " #..............#", "  #.............#", "  #............#",  "   #...........#",
    "   #..........#",   "    #.........#",   "    #.........#",   "    ###########",
};

QImage monoImage()
{
    QImage image(32, 32, QImage::Format_Mono);
    image.setColorCount(2);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    image.fill(0);
    return image;
}

} // namespace

QCursor tavimoPointingHand()
{
    // A set pixel of the bitmap is black; the mask says which pixels are drawn at all.
    QImage bitmap = monoImage();
    QImage mask = monoImage();
    int y = 0;
    for (const char *line : handRows) {
        for (int x = 0; line[x] != '\0'; ++x) {
            if (line[x] == '#' || line[x] == '.')
                mask.setPixel(x, y, 1);
            if (line[x] == '#')
                bitmap.setPixel(x, y, 1);
        }
        ++y;
    }
    return QCursor(QBitmap::fromImage(bitmap), QBitmap::fromImage(mask), 5, 0);
}
