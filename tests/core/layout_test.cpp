#include "layout.h"

#include <gtest/gtest.h>

namespace orvalis {

void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << "}";
}

namespace {

struct Placed {
    const char* name;
    Rect ControlRects::*field;
};

const Placed AllControls[] = {
    {"GroupBox1", &ControlRects::GroupBox1},
    {"Panel1", &ControlRects::Panel1},
    {"Img1", &ControlRects::Img1},
    {"EdDate", &ControlRects::EdDate},
    {"EdHeure", &ControlRects::EdHeure},
    {"Label1", &ControlRects::Label1},
    {"EdMinutes", &ControlRects::EdMinutes},
    {"Label2", &ControlRects::Label2},
    {"EdSecondes", &ControlRects::EdSecondes},
    {"Label3", &ControlRects::Label3},
    {"CheckBox1", &ControlRects::CheckBox1},
    {"CheckBox2", &ControlRects::CheckBox2},
    {"EdVox", &ControlRects::EdVox},
    {"SpeedButton2", &ControlRects::SpeedButton2},
    {"Label4", &ControlRects::Label4},
};

TEST(PlaceControlsTest, ReferenceSizesGiveTheDesignedLayout) {
    const ControlRects expected{
        .GroupBox1 = {8, 8, 324, 403},
        .Panel1 = {8, 0, 304, 304},
        .Img1 = {4, 4, 296, 296},
        .EdDate = {8, 320, 70, 23},
        .EdHeure = {86, 320, 24, 23},
        .Label1 = {112, 324, 7, 15},
        .EdMinutes = {123, 320, 24, 23},
        .Label2 = {149, 324, 18, 15},
        .EdSecondes = {171, 320, 24, 23},
        .Label3 = {197, 324, 5, 15},
        .CheckBox1 = {216, 308, 97, 19},
        .CheckBox2 = {216, 327, 103, 19},
        .EdVox = {8, 353, 172, 23},
        .SpeedButton2 = {180, 347, 36, 34},
        .Label4 = {220, 357, 53, 15},
    };
    const ControlRects actual = PlaceControls(ReferenceSizes());
    for (const Placed& c : AllControls) EXPECT_EQ(actual.*c.field, expected.*c.field) << c.name;
}

TEST(PlaceControlsTest, AWiderLabelMovesEverythingAfterItInTheRow) {
    NaturalSizes sizes = ReferenceSizes();
    sizes.Label1.width += 10;
    const ControlRects before = PlaceControls(ReferenceSizes());
    const ControlRects after = PlaceControls(sizes);
    const char* moved[] = {"EdMinutes", "Label2", "EdSecondes", "Label3", "CheckBox1", "CheckBox2"};
    for (const Placed& c : AllControls) {
        Rect expected = before.*c.field;
        for (const char* name : moved) {
            if (std::string_view(name) == c.name) expected.left += 10;
        }
        if (std::string_view(c.name) == "Label1") expected.width += 10;
        EXPECT_EQ(after.*c.field, expected) << c.name;
    }
}

TEST(PlaceControlsTest, ATallerFontRecentresTheRows) {
    NaturalSizes sizes = ReferenceSizes();
    sizes.EdDate.height = sizes.EdHeure.height = sizes.EdMinutes.height = 27;
    sizes.EdSecondes.height = sizes.EdVox.height = 27;
    sizes.Label1.height = sizes.Label2.height = sizes.Label3.height = sizes.Label4.height = 18;
    const ControlRects r = PlaceControls(sizes);
    EXPECT_EQ(r.Label1.top, 320 + 13 - 9);
    EXPECT_EQ(r.EdVox.top, 320 + 27 + 10);
    EXPECT_EQ(r.SpeedButton2.top, r.EdVox.top + 13 - 17);
    EXPECT_EQ(r.Label4.top, r.SpeedButton2.top + 17 - 9);
    EXPECT_EQ(r.CheckBox1.top, 308);  // tied to the panel, not to the row
}

}  // namespace
}  // namespace orvalis
