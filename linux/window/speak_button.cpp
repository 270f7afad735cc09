/*
 * Makes the raised picture button: its constructor takes the glyph from a bitmap in the program's
 * resources and gives it a mask, so that the button's own background shows round the drawing.
 */
#include "speak_button.h"

#include <QBitmap>
#include <QColor>
#include <QIcon>
#include <QPixmap>

#include "ui/controls.h"
#include "ui/layout.h"

namespace orvalis::linux_app {
namespace {

QPixmap Glyph() {
    QPixmap glyph(QStringLiteral(":/orvalis/speak_button.bmp"));
    constexpr Colour seeThrough = colours::GlyphTransparent;
    // MaskInColor makes the pixels of that colour the transparent ones; MaskOutColor would keep
    // them and hide the drawing.
    glyph.setMask(glyph.createMaskFromColor(
        QColor(seeThrough.red, seeThrough.green, seeThrough.blue), Qt::MaskInColor));
    return glyph;
}

}  // namespace

SpeakButton::SpeakButton(QWidget* parent) : QToolButton(parent) {
    setIcon(QIcon(Glyph()));
    setIconSize(QSize(SpeakGlyphSize.width, SpeakGlyphSize.height));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(false);
    setFocusPolicy(Qt::NoFocus);
}

}  // namespace orvalis::linux_app
