/*
 * Selects all the text on focus, so that typing replaces it.
 */
#include "ui/qt/free_text_edit.h"

namespace orvalis {

void FreeTextEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    selectAll();
}

}  // namespace orvalis
