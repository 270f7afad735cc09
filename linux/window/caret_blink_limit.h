// A text field's caret that blinks for a while after the focus, a key or a
// click, then stays lit, as the desktop's own text fields do.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

class QLineEdit;

namespace orvalis::linux_app {

class CaretBlinkLimit final : public QObject {
  public:
    // GTK's gtk-cursor-blink-timeout, 10 s. Qt does not expose the desktop's
    // value, only its blink period (QStyleHints::cursorFlashTime), which stays
    // the edit's own.
    static constexpr std::chrono::milliseconds DesktopTimeout{10'000};

    explicit CaretBlinkLimit(QLineEdit& edit, std::chrono::milliseconds timeout = DesktopTimeout);
    // Gives the application the desktop's blink period back.
    ~CaretBlinkLimit() override;

    CaretBlinkLimit(const CaretBlinkLimit&) = delete;
    CaretBlinkLimit& operator=(const CaretBlinkLimit&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Blink();
    void StopBlinking();

    QTimer timeout_;
    // The desktop's period as Qt read it at the start; 0 when the desktop
    // does not blink at all, and then nothing here changes.
    const int flashTime_;
};

}  // namespace orvalis::linux_app
