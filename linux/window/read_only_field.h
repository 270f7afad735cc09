// EdDate, EdHeure, EdMinutes and EdSecondes: read-only edits that, like any,
// select their whole text when Tab brings the focus to them, but only once the
// focus has been announced.
#pragma once

#include <QLineEdit>

namespace orvalis::linux_app {

class ReadOnlyField final : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    void focusInEvent(QFocusEvent* event) override;
};

}  // namespace orvalis::linux_app
