/*
 * Draws the panel's border afresh at each paint from the widget's current size and palette.
 */
#include "bevel_panel.h"

#include <qdrawutil.h>

#include <QPainter>

#include "ui/layout.h"

namespace orvalis::linux_app {
namespace {

constexpr int BandWidth = PanelBorder / 2;
// Takes the remainder, so an odd PanelBorder is still filled: 5 gives 2 and 3.
constexpr int BevelWidth = PanelBorder - BandWidth;

}  // namespace

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect bevel = rect().adjusted(BandWidth, BandWidth, -BandWidth, -BandWidth);
    qDrawShadePanel(&painter, bevel, palette(), /*sunken=*/true, BevelWidth);
}

}  // namespace orvalis::linux_app
