#include "free_text_edit.h"

#include <QFocusEvent>
#include <QMetaObject>

namespace orvalis::linux_app {

// Selected from inside the focus-in event, the text would reach screen
// readers as a selection before the focus does, and Orca would read the value
// twice (read_only_field.cpp says why): it is selected once the event is over.
void FreeTextEdit::focusInEvent(QFocusEvent* event) {
    // A click places the caret after this, where it fell.
    if (event->reason() == Qt::MouseFocusReason) {
        QLineEdit::focusInEvent(event);
        selectAll();
        return;
    }
    QFocusEvent unselecting(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&unselecting);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus()) selectAll();
        },
        Qt::QueuedConnection);
}

}  // namespace orvalis::linux_app
