#include "face_image.h"

#include <QImage>
#include <QPainter>

namespace orvalis::linux_app {

FaceImage::FaceImage(const FaceCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FaceImage::paintEvent(QPaintEvent*) {
    // A view over the canvas's own rows: nothing is copied until it is painted.
    const QImage face(canvas_.Rgb(), FaceCanvas::Width, FaceCanvas::Height, FaceCanvas::Stride,
                      QImage::Format_RGB888);
    QPainter(this).drawImage(0, 0, face);
}

}  // namespace orvalis::linux_app
