// Img1: shows the face bitmap one pixel for one pixel.
#pragma once

#include <QWidget>

#include "face/face.h"

namespace orvalis::linux_app {

class FaceImage final : public QWidget {
  public:
    FaceImage(const FaceCanvas& canvas, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const FaceCanvas& canvas_;
};

}  // namespace orvalis::linux_app
