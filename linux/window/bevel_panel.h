// Panel1: a plain band in the panel's colour, then a lowered bevel inside it.
#pragma once

#include <QWidget>

namespace orvalis::linux_app {

class BevelPanel final : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvalis::linux_app
