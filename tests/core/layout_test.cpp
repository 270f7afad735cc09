/*
 * Checks the tab order and the control placement as plain data, with no window involved. The
 * placement tests feed natural sizes to PlaceControls and compare the rectangles it returns. One
 * pins the result for the reference sizes, and the other two change a few sizes and check which
 * controls move and which stay.
 */
#include "ui/layout.h"

#include <gtest/gtest.h>

#include <string_view>

namespace orvalis {

// Stays outside the unnamed namespace, where argument-dependent lookup from GoogleTest would not
// find it.
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << "}";
}

namespace {

using enum ControlId;

TEST(ControlTableTest, TabGoesThroughTheFieldsThenCheckBox1ThenTheFreeTextThenCheckBox2) {
    const std::array<ControlId, TabStopCount> expected{EdDate,    EdHeure, EdMinutes, EdSecondes,
                                                       CheckBox1, EdVox,   CheckBox2};
    EXPECT_EQ(TabOrder(), expected);
}

TEST(PlaceControlsTest, ReferenceSizesGiveTheDesignedLayout) {
    ControlRects expected;
    expected[GroupBox1] = {8, 8, 324, 403};
    expected[Panel1] = {8, 0, 304, 304};
    expected[Img1] = {4, 4, 296, 296};
    expected[EdDate] = {8, 320, 70, 23};
    expected[EdHeure] = {86, 320, 24, 23};
    expected[Label1] = {112, 324, 7, 15};
    expected[EdMinutes] = {123, 320, 24, 23};
    expected[Label2] = {149, 324, 18, 15};
    expected[EdSecondes] = {171, 320, 24, 23};
    expected[Label3] = {197, 324, 5, 15};
    expected[CheckBox1] = {216, 308, 97, 19};
    expected[CheckBox2] = {216, 327, 103, 19};
    expected[EdVox] = {8, 353, 172, 23};
    expected[SpeedButton2] = {180, 347, 36, 34};
    expected[Label4] = {220, 357, 53, 15};
    const ControlRects actual = PlaceControls(ReferenceSizes());
    for (const Control& c : Controls) EXPECT_EQ(actual[c.id], expected[c.id]) << c.objectName;
}

// Label1 grows from 7 to 17, so EdMinutes goes from 123 to 133 and the rest of the row shifts by
// the same 10.
TEST(PlaceControlsTest, AWiderLabelMovesEverythingAfterItInTheRow) {
    NaturalSizes sizes = ReferenceSizes();
    sizes[Label1].width += 10;
    const ControlRects before = PlaceControls(ReferenceSizes());
    const ControlRects after = PlaceControls(sizes);
    const ControlId moved[] = {EdMinutes, Label2, EdSecondes, Label3, CheckBox1, CheckBox2};
    for (const Control& c : Controls) {
        // Starting from the old rectangle also checks that controls missing from the list keep
        // their place and size.
        Rect expected = before[c.id];
        for (const ControlId id : moved) {
            if (id == c.id) expected.left += 10;
        }
        if (c.id == Label1) expected.width += 10;
        EXPECT_EQ(after[c.id], expected) << c.objectName;
    }
}

TEST(PlaceControlsTest, ATallerFontRecentresTheRows) {
    NaturalSizes sizes = ReferenceSizes();
    for (const ControlId edit : {EdDate, EdHeure, EdMinutes, EdSecondes, EdVox}) {
        sizes[edit].height = 27;
    }
    for (const ControlId label : {Label1, Label2, Label3, Label4}) sizes[label].height = 18;
    const ControlRects r = PlaceControls(sizes);
    // Halves round down: 27 / 2 gives 13, and the label's centre meets the field's at 333.
    EXPECT_EQ(r[Label1].top, 320 + 13 - 9);
    EXPECT_EQ(r[EdVox].top, 320 + 27 + 10);
    // The button, still 34 high, is centred on EdVox: 357 + 13 - 17 = 353.
    EXPECT_EQ(r[SpeedButton2].top, r[EdVox].top + 13 - 17);
    EXPECT_EQ(r[Label4].top, r[SpeedButton2].top + 17 - 9);
    EXPECT_EQ(r[CheckBox1].top, 308);  // tied to the panel, not to the row
}

}  // namespace
}  // namespace orvalis
