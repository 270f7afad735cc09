// EdVox: an edit that selects its whole text whenever it gets the focus, so
// that typing replaces what was said before, once the focus has been announced.
#pragma once

#include <QLineEdit>

namespace orvalis::linux_app {

class FreeTextEdit final : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    void focusInEvent(QFocusEvent* event) override;
};

}  // namespace orvalis::linux_app
