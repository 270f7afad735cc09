#include "read_only_field.h"

#include <QFocusEvent>

#include "line_edit_accessible.h"

namespace orvalis::linux_app {

// Selected from inside the focus-in event, the text would reach screen
// readers before the focus does (line_edit_accessible.h).
void ReadOnlyField::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
        reason != Qt::ShortcutFocusReason) {
        QLineEdit::focusInEvent(event);
        return;
    }
    SelectAllOnceFocusAnnounced(*this, *event,
                                [this](QFocusEvent* e) { QLineEdit::focusInEvent(e); });
}

}  // namespace orvalis::linux_app
