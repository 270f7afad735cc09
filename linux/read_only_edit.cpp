#include "read_only_edit.h"

#include <QPainter>
#include <QRegion>

namespace orvalis::linux_app {

ReadOnlyEdit::ReadOnlyEdit(QWidget* parent, int textsPictured)
    : QLineEdit(parent), mostPictures_(textsPictured) {
    setReadOnly(true);
}

bool ReadOnlyEdit::LooksAsPictured() const {
    return isReadOnly() && !hasFocus() && !hasSelectedText();
}

void ReadOnlyEdit::ShowText(const QString& text) {
    setText(text);
    setCursorPosition(0);
    if (mostPictures_ == 0 || !LooksAsPictured() || pictures_.contains(text)) return;
    if (pictures_.size() >= mostPictures_) pictures_.clear();
    // Painted now, outside any paint event, since Qt paints no widget inside
    // another's paint event: the parent's background and this field over it.
    const qreal ratio = devicePixelRatio();
    QPixmap picture(size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picturing_ = true;
    parentWidget()->render(&picture, QPoint(), QRegion(geometry()));
    picturing_ = false;
    pictures_.insert(text, picture);
}

void ReadOnlyEdit::paintEvent(QPaintEvent* event) {
    auto picture =
        picturing_ || !LooksAsPictured() ? pictures_.constEnd() : pictures_.constFind(text());
    // Moved to a screen of another pixel density: pictured anew from the next text on.
    if (picture != pictures_.constEnd() && picture->devicePixelRatio() != devicePixelRatio()) {
        pictures_.clear();
        picture = pictures_.constEnd();
    }
    if (picture == pictures_.constEnd()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter(this).drawPixmap(0, 0, *picture);
}

void ReadOnlyEdit::changeEvent(QEvent* event) {
    // Palette, font, style, enabled or active state: any may change the look.
    pictures_.clear();
    QLineEdit::changeEvent(event);
}

void ReadOnlyEdit::resizeEvent(QResizeEvent* event) {
    pictures_.clear();
    QLineEdit::resizeEvent(event);
}

}  // namespace orvalis::linux_app
