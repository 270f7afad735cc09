#include "free_text_edit.h"

namespace orvalis::linux_app {

void FreeTextEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    selectAll();
}

}  // namespace orvalis::linux_app
