#include "control_metrics.h"

#include <QFontMetrics>

namespace orvalis::linux_app {

Size LabelSize(const QLabel& label) {
    const QFontMetrics metrics(label.font());
    return {metrics.horizontalAdvance(label.text()), metrics.height()};
}

Size CheckBoxSize(const QCheckBox& box) {
    // The size hint is the style's frame around the text measured in the box's font.
    const QSize hint = box.sizeHint();
    return {hint.width(), hint.height()};
}

int EditHeight(const QLineEdit& edit) {
    return edit.sizeHint().height();
}

}  // namespace orvalis::linux_app
