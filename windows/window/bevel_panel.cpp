#include "bevel_panel.h"

#include "ui/layout.h"

namespace orvalis::windows_app {
namespace {

void FillBand(HDC dc, int left, int top, int right, int bottom, int colour) {
    const RECT band{left, top, right, bottom};
    FillRect(dc, &band, GetSysColorBrush(colour));
}

}  // namespace

void DrawBevelPanel(HDC dc, RECT bounds, HBRUSH background) {
    FillRect(dc, &bounds, background);
    // A plain band of two pixels in the panel's colour, then a lowered bevel of two.
    for (int ring = 2; ring < PanelBorder; ++ring) {
        const int left = bounds.left + ring;
        const int top = bounds.top + ring;
        const int right = bounds.right - ring;
        const int bottom = bounds.bottom - ring;
        FillBand(dc, left, top, right - 1, top + 1, COLOR_BTNSHADOW);
        FillBand(dc, left, top, left + 1, bottom - 1, COLOR_BTNSHADOW);
        FillBand(dc, left, bottom - 1, right, bottom, COLOR_BTNHIGHLIGHT);
        FillBand(dc, right - 1, top, right, bottom, COLOR_BTNHIGHLIGHT);
    }
}

}  // namespace orvalis::windows_app
