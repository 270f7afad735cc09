// paint_icon SIZE FILE.png: the program's icon, which is the clock itself. The
// core paints the face and the hands at 10:10:30, as a tick paints them, and Qt
// scales the bitmap down to one icon size.
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "face/face.h"

namespace {

// Ten past ten keeps the hands apart and clear of the hub, as clocks are shown;
// the second hand at the half points straight down.
constexpr int IconHour = 10;
constexpr int IconMinute = 10;
constexpr int IconSecond = 30;

QImage PaintClock() {
    using namespace orvalis;
    FaceCanvas canvas;
    FaceGeometry geometry;
    DrawFace(canvas, geometry);
    DrawHourHand(canvas, geometry, IconHour, colours::Orange);
    DrawMinuteHand(canvas, geometry, IconMinute, colours::MinuteBlue);
    DrawSecondHand(canvas, geometry, IconSecond, colours::SecondPink, colours::DiscViolet);
    // copy(): the view over the canvas's rows must not outlive it.
    return QImage(reinterpret_cast<const uchar*>(canvas.Pixels()), FaceCanvas::Width,
                  FaceCanvas::Height, FaceCanvas::Stride, QImage::Format_RGB32)
        .copy();
}

}  // namespace

int main(int argc, char* argv[]) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size <= 0 || size > orvalis::FaceCanvas::Width) {
        std::fprintf(stderr, "usage: paint_icon SIZE FILE.png (SIZE 1 to %d)\n",
                     orvalis::FaceCanvas::Width);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[2]);
    const QImage icon =
        PaintClock().scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!icon.save(file, "PNG")) {
        std::fprintf(stderr, "paint_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
