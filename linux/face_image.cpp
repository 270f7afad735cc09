#include "face_image.h"

#include <QImage>
#include <QPainter>

namespace orvalis::linux_app {

FaceImage::FaceImage(const FaceCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FaceImage::paintEvent(QPaintEvent*) {
    // A view over the canvas's own rows, in the format the window is drawn in:
    // nothing is copied or converted until it is painted.
    const QImage face(reinterpret_cast<const uchar*>(canvas_.Pixels()), FaceCanvas::Width,
                      FaceCanvas::Height, FaceCanvas::Stride, QImage::Format_RGB32);
    QPainter(this).drawImage(0, 0, face);
}

}  // namespace orvalis::linux_app
