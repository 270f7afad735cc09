#include "caret_blink_limit.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>

namespace orvalis::linux_app {

// A caret that blinks forever wakes the program twice a second to repaint it,
// three times what the ticking clock costs. Qt's line edit blinks at the
// application's flash time and, told that it changed, blinks again from a lit
// caret at the new one; at 0 it keeps the caret lit. The free-text field is the
// window's one edit the user writes in, so the application's flash time is its
// alone.
CaretBlinkLimit::CaretBlinkLimit(QLineEdit& edit, std::chrono::milliseconds timeout)
    : flashTime_(QApplication::cursorFlashTime()) {
    timeout_.setSingleShot(true);
    timeout_.setInterval(timeout);
    connect(&timeout_, &QTimer::timeout, this, &CaretBlinkLimit::StopBlinking);
    if (flashTime_ > 0) edit.installEventFilter(this);
}

CaretBlinkLimit::~CaretBlinkLimit() {
    if (flashTime_ > 0) QApplication::setCursorFlashTime(flashTime_);
}

// Seen before the edit sees them: the edit then blinks at the desktop's period
// again as it takes the focus, the key or the click.
bool CaretBlinkLimit::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::InputMethod:
            Blink();
            break;
        case QEvent::FocusOut:
            timeout_.stop();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretBlinkLimit::Blink() {
    if (QApplication::cursorFlashTime() != flashTime_) QApplication::setCursorFlashTime(flashTime_);
    timeout_.start();
}

void CaretBlinkLimit::StopBlinking() {
    QApplication::setCursorFlashTime(0);
}

}  // namespace orvalis::linux_app
