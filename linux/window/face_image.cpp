#include "face_image.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

namespace orvalis::linux_app {

FaceImage::FaceImage(const FaceCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FaceImage::paintEvent(QPaintEvent* event) {
    // A view over the rows of the face as last handed over, in the format the
    // window is drawn in: nothing is copied or converted until it is painted.
    const QImage face(reinterpret_cast<const uchar*>(canvas_.TakenPixels()), FaceCanvas::Width,
                      FaceCanvas::Height, FaceCanvas::Stride, QImage::Format_RGB32);
    // Only what changed, or what the window system lost, is painted.
    const QRect area = event->rect();
    QPainter(this).drawImage(area.topLeft(), face, area);
}

}  // namespace orvalis::linux_app
