/*
 * Computes the controls' rectangles in a single pass, from the fixed sizes and the measured ones.
 * Most are derived from rectangles already placed, so the order of the assignments matters: a
 * control must come after those it is measured from.
 */
#include "layout.h"

namespace orvalis {
namespace {

using enum ControlId;

Rect At(int left, int top, Size size) {
    return {left, top, size.width, size.height};
}

// Top edge that centres `size` vertically on `anchor`, both halves rounded down.
int CentredOn(const Rect& anchor, Size size) {
    // A label 15 high beside an edit 23 high at top 320 gets 320 + 11 - 7 = 324.
    return anchor.top + anchor.height / 2 - size.height / 2;
}

// `before` gives only the left edge and `row` the centre line, so that rounding does not add up
// along a row.
Rect RightOf(const Rect& before, int gap, const Rect& row, Size size) {
    return At(before.Right() + gap, CentredOn(row, size), size);
}

}  // namespace

NaturalSizes ReferenceSizes() {
    NaturalSizes sizes;
    sizes[EdDate] = {70, 23};
    sizes[EdHeure] = {24, 23};
    sizes[Label1] = {7, 15};
    sizes[EdMinutes] = {24, 23};
    sizes[Label2] = {18, 15};
    sizes[EdSecondes] = {24, 23};
    sizes[Label3] = {5, 15};
    sizes[CheckBox1] = {97, 19};
    sizes[CheckBox2] = {103, 19};
    sizes[EdVox] = {172, 23};
    sizes[SpeedButton2] = SpeakButtonSize;
    sizes[Label4] = {53, 15};
    return sizes;
}

ControlRects PlaceControls(const NaturalSizes& sizes) {
    ControlRects r;
    r[GroupBox1] = GroupBoxRect;
    r[Panel1] = At(8, 0, PanelSize);
    // The border comes off both sides: 304 - 2 * 4 = 296 each way.
    r[Img1] = {PanelBorder, PanelBorder, PanelSize.width - 2 * PanelBorder,
               PanelSize.height - 2 * PanelBorder};

    // The time row, each control a fixed gap after the one before it.
    r[EdDate] = At(r[Panel1].left, r[Panel1].Bottom() + 16, sizes[EdDate]);
    r[EdHeure] = RightOf(r[EdDate], 8, r[EdDate], sizes[EdHeure]);
    r[Label1] = RightOf(r[EdHeure], 2, r[EdDate], sizes[Label1]);
    r[EdMinutes] = RightOf(r[Label1], 4, r[EdDate], sizes[EdMinutes]);
    r[Label2] = RightOf(r[EdMinutes], 2, r[EdDate], sizes[Label2]);
    r[EdSecondes] = RightOf(r[Label2], 4, r[EdDate], sizes[EdSecondes]);
    r[Label3] = RightOf(r[EdSecondes], 2, r[EdDate], sizes[Label3]);

    // With the reference sizes Label3 ends at 202, so both boxes start at 216, with tops at 308
    // and 327.
    r[CheckBox1] = At(r[Label3].Right() + 14, r[Panel1].Bottom() + 4, sizes[CheckBox1]);
    r[CheckBox2] = At(r[CheckBox1].left, r[CheckBox1].Bottom(), sizes[CheckBox2]);

    // The free-text row.
    r[EdVox] = At(r[Panel1].left, r[EdDate].Bottom() + 10, sizes[EdVox]);
    // Taller than the edit, the button starts above it: 353 + 11 - 17 = 347.
    r[SpeedButton2] = RightOf(r[EdVox], 0, r[EdVox], sizes[SpeedButton2]);
    r[Label4] = RightOf(r[SpeedButton2], 4, r[SpeedButton2], sizes[Label4]);
    return r;
}

}  // namespace orvalis
