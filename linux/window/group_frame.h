// GroupBox1: a group box without a caption, drawn as an etched line around a
// background of exactly its palette's colour, whatever the style would tint.
#pragma once

#include <QGroupBox>

namespace orvalis::linux_app {

class GroupFrame final : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvalis::linux_app
