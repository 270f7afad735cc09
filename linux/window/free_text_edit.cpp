#include "free_text_edit.h"

#include <QFocusEvent>

#include "line_edit_accessible.h"

namespace orvalis::linux_app {

// Selected from inside the focus-in event, the text would reach screen
// readers as a selection before the focus does, and Orca would read the value
// twice (line_edit_accessible.h).
void FreeTextEdit::focusInEvent(QFocusEvent* event) {
    // A click places the caret after this, where it fell.
    if (event->reason() == Qt::MouseFocusReason) {
        QLineEdit::focusInEvent(event);
        selectAll();
        return;
    }
    SelectAllOnceFocusAnnounced(*this, *event,
                                [this](QFocusEvent* e) { QLineEdit::focusInEvent(e); });
}

}  // namespace orvalis::linux_app
