#include "read_only_field.h"

#include <QFocusEvent>
#include <QMetaObject>

namespace orvalis::linux_app {

// QLineEdit selects its text from inside the focus-in event, and Qt tells
// screen readers of the focus only after that event: the selection reaches
// them first, from a field not yet theirs, and Orca reads it as text the user
// selected, then reads the field again for its focus. Selected once the focus
// has gone out, the text is already selected when the reader looks at the
// newly focused field, and the selection then tells it nothing new.
void ReadOnlyField::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
        reason != Qt::ShortcutFocusReason) {
        QLineEdit::focusInEvent(event);
        return;
    }
    QFocusEvent unselecting(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&unselecting);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus() && !hasSelectedText()) selectAll();
        },
        Qt::QueuedConnection);
}

}  // namespace orvalis::linux_app
