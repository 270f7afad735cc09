#include "free_text_edit.h"

#include <QFocusEvent>
#include <QPoint>
#include <QString>
#include <QToolTip>

#include "line_edit_accessible.h"
#include "resources/texts.h"
#include "ui/controls.h"

namespace orvalis::linux_app {

FreeTextEdit::FreeTextEdit(QWidget* parent, std::chrono::milliseconds blinkTimeout)
    : QLineEdit(parent), blinkLimit_(*this, blinkTimeout) {
    setMaxLength(FreeTextMaxLength);
    // Qt adds what fits of a text too long for the field, and tells it by
    // this signal, whether the text was typed, pasted (the keys, the menu,
    // the middle button) or dropped.
    connect(this, &QLineEdit::inputRejected, this, [this] {
        QToolTip::showText(mapToGlobal(QPoint(0, height())),
                           QString::fromUtf8(texts::FreeTextTooLong), this);
    });
}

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
