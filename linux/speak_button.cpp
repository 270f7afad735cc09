/*
 * Sets up an icon-only tool button whose bitmap glyph has its background colour masked out.
 */
#include "speak_button.h"

#include <QBitmap>
#include <QColor>
#include <QIcon>
#include <QPixmap>

#include "ui/layout.h"

namespace orvalis::linux_app {
namespace {

// The glyph's background is magenta, to be seen through.
QPixmap Glyph() {
    QPixmap glyph(QStringLiteral(":/orvalis/speak_button.bmp"));
    // Only exact matches turn transparent; a near-magenta pixel would still show.
    glyph.setMask(glyph.createMaskFromColor(QColor(255, 0, 255), Qt::MaskInColor));
    return glyph;
}

}  // namespace

SpeakButton::SpeakButton(QWidget* parent) : QToolButton(parent) {
    setIcon(QIcon(Glyph()));
    setIconSize(QSize(SpeakGlyphSize.width, SpeakGlyphSize.height));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(false);
    // Neither a click nor Tab moves the focus here.
    setFocusPolicy(Qt::NoFocus);
}

}  // namespace orvalis::linux_app
