// SpeedButton2: a raised picture button that never takes the keyboard focus,
// so that the free text is spoken only by a click.
#pragma once

#include <QToolButton>

namespace orvalis::linux_app {

class SpeakButton final : public QToolButton {
  public:
    explicit SpeakButton(QWidget* parent);
};

}  // namespace orvalis::linux_app
