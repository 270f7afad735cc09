#include "group_frame.h"

#include <qdrawutil.h>

#include <QPaintEvent>
#include <QPainter>

namespace orvalis::linux_app {
namespace {

// A sunken line of one pixel is two: its dark and its light side.
constexpr int FrameWidth = 2;

}  // namespace

void GroupFrame::paintEvent(QPaintEvent* event) {
    // Each tick repaints the box under a field whose text changed, far from the
    // frame: drawing the frame there would only be clipped away.
    const QRect inside = rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
    if (inside.contains(event->rect())) return;
    QPainter painter(this);
    qDrawShadeRect(&painter, rect(), palette(), /*sunken=*/true, /*lineWidth=*/1,
                   /*midLineWidth=*/0);
}

}  // namespace orvalis::linux_app
