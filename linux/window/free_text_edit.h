// EdVox: an edit that selects its whole text whenever it gets the focus, so
// that typing replaces what was said before, once the focus has been announced;
// its caret stops blinking a while after the user's last key or click. It
// keeps FreeTextMaxLength characters at most: what is typed, pasted or dropped
// beyond them is not added, and a tip under the field says so.
#pragma once

#include <QLineEdit>
#include <chrono>

#include "caret_blink_limit.h"

namespace orvalis::linux_app {

class FreeTextEdit final : public QLineEdit {
  public:
    explicit FreeTextEdit(QWidget* parent,
                          std::chrono::milliseconds blinkTimeout = CaretBlinkLimit::DesktopTimeout);

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    CaretBlinkLimit blinkLimit_;
};

}  // namespace orvalis::linux_app
