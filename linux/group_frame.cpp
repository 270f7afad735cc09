/*
 * Draws a group's frame as a sunken line, one pixel wide, around the widget's own edge.
 */
#include "group_frame.h"

#include <qdrawutil.h>

#include <QPainter>

namespace orvalis::linux_app {

void GroupFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    qDrawShadeRect(&painter, rect(), palette(), /*sunken=*/true, /*lineWidth=*/1,
                   /*midLineWidth=*/0);
}

}  // namespace orvalis::linux_app
