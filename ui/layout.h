// The placement rules: from the natural sizes a shell measures with its own
// font to every control's rectangle, so that a wider label moves what follows.
#pragma once

#include "controls.h"

namespace orvalis {

struct Size {
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// The fixed parts of the window.
inline constexpr Size ClientSize{340, 419};  // WdMain's client area
inline constexpr Rect GroupBoxRect{8, 8, 324, 403};
// Where GroupBox1's client area starts inside it, and how big it is.
inline constexpr Rect GroupBoxClient{2, 18, 320, 383};
inline constexpr Size PanelSize{304, 304};
inline constexpr int PanelBorder = 4;  // a plain band of 2, then a lowered bevel of 2
inline constexpr Size SpeakButtonSize{36, 34};
inline constexpr Size SpeakGlyphSize{32, 26};

// What a shell measures: edits give their height for the font (their widths are
// fixed), labels and check boxes the size of their text. The group box, the
// panel and the face have fixed sizes and are not measured.
using NaturalSizes = PerControl<Size>;

// The sizes of the reference font, for which the rules give the designed layout.
NaturalSizes ReferenceSizes();

// Rectangles relative to the parent's client area: WdMain for GroupBox1,
// GroupBox1 for Panel1 and the rest, Panel1 for Img1.
using ControlRects = PerControl<Rect>;

ControlRects PlaceControls(const NaturalSizes& sizes);

}  // namespace orvalis
