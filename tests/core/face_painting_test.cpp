/*
 * Checks, pixel by pixel, the canvas that the clock is drawn on and then the clock face itself.
 * The canvas tests draw lines, rectangles and ellipses on a fresh white bitmap and look at edges,
 * clipping and the box of changes. The face tests start from a fixture that has already painted
 * the fixed face; the footprint test and the second hand's paint on a copy of it, so that one face
 * serves many hands. Counting colours over the whole bitmap catches stray pixels that single
 * probes would miss.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

#include "face/face.h"
#include "fixtures.h"

namespace orvalis {
namespace {

// std::map needs a strict order of its keys. Comparing red, then green, then blue makes two
// colours share an entry just when all three parts are equal.
struct ColourOrder {
    bool operator()(Colour a, Colour b) const {
        return std::tie(a.red, a.green, a.blue) < std::tie(b.red, b.green, b.blue);
    }
};
using ColourCounts = std::map<Colour, int, ColourOrder>;

// Counts the whole bitmap, so the numbers add up to 296 * 296; a colour that does not occur has no
// entry.
ColourCounts Histogram(const FaceCanvas& canvas) {
    ColourCounts counts;
    for (int y = 0; y < FaceCanvas::Height; ++y) {
        for (int x = 0; x < FaceCanvas::Width; ++x) ++counts[canvas.Pixel(x, y)];
    }
    return counts;
}

// A painted face; a failing test leaves its bitmap beside the test binary.
class FacePaintingTest : public ::testing::Test {
  protected:
    // GoogleTest makes a new fixture for each test, so what one test paints on the face never
    // reaches another.
    void SetUp() override { DrawFace(canvas, geometry); }
    void TearDown() override {
        if (HasFailure()) {
            // The image is named after the running test and shows the fixture's canvas; a hand
            // painted on a copy is not in it.
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            testing::WriteImage(canvas, std::string(info->name()) + ".ppm");
        }
    }

    FaceCanvas canvas;
    FaceGeometry geometry;
};

TEST(FaceCanvasTest, LineOmitsItsEndPointAndIsClipped) {
    FaceCanvas canvas;
    canvas.SetPenColour(colours::Blue);
    // Paints rows 5, 6 and 7; row 8, the end point, stays white.
    canvas.Line(10, 5, 10, 8);
    EXPECT_EQ(canvas.Pixel(10, 5), colours::Blue);
    EXPECT_EQ(canvas.Pixel(10, 7), colours::Blue);
    EXPECT_EQ(canvas.Pixel(10, 8), colours::White);
    canvas.Line(0, 3, 4, 3);
    EXPECT_EQ(canvas.Pixel(3, 3), colours::Blue);
    EXPECT_EQ(canvas.Pixel(4, 3), colours::White);
    canvas.Line(9, 4, 5, 4);  // leftwards too
    EXPECT_EQ(canvas.Pixel(9, 4), colours::Blue);
    EXPECT_EQ(canvas.Pixel(6, 4), colours::Blue);
    EXPECT_EQ(canvas.Pixel(5, 4), colours::White);
    canvas.Line(-10, 2, 400, 2);  // and clipped at both ends
    EXPECT_EQ(canvas.Pixel(0, 2), colours::Blue);
    EXPECT_EQ(canvas.Pixel(295, 2), colours::Blue);
    canvas.Line(290, 0, 290, 400);  // runs off the bitmap without harm
    EXPECT_EQ(canvas.Pixel(290, 295), colours::Blue);
}

TEST(FaceCanvasTest, RectangleCoversItsBoxLessTheLastRowAndColumn) {
    FaceCanvas canvas;
    canvas.SetPenColour(colours::Cream);
    canvas.SetBrushColour(colours::Orange);
    // Covers columns 10 to 13 and rows 20 to 24. The border is one pixel wide, which leaves
    // columns 11 and 12 and rows 21 to 23 for the brush: the 2 * 3 pixels counted below.
    canvas.Rectangle(10, 20, 14, 25);
    EXPECT_EQ(canvas.Pixel(10, 20), colours::Cream);
    EXPECT_EQ(canvas.Pixel(13, 24), colours::Cream);
    EXPECT_EQ(canvas.Pixel(14, 24), colours::White);
    EXPECT_EQ(canvas.Pixel(13, 25), colours::White);
    EXPECT_EQ(canvas.Pixel(11, 21), colours::Orange);
    EXPECT_EQ(canvas.Pixel(12, 23), colours::Orange);
    EXPECT_EQ(Histogram(canvas)[colours::Orange], 2 * 3);
    // The right and bottom borders would lie at 299, off the bitmap, so the last visible pixel has
    // the brush's colour: clipping must not draw a new border along the edge.
    canvas.Rectangle(290, 290, 300, 300);  // clipped at the bitmap's edge
    EXPECT_EQ(canvas.Pixel(295, 295), colours::Orange);
}

TEST(FaceCanvasTest, EllipseFillsItsBoxSymmetricallyInsideABorder) {
    FaceCanvas canvas;
    canvas.SetPenColour(colours::Cream);
    canvas.SetBrushColour(colours::DiscViolet);
    // The box holds pixels 100 to 123, so the mirror image of 100 + i is 123 - i.
    canvas.Ellipse(100, 100, 124, 124);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(canvas.Pixel(100 + i, 112), canvas.Pixel(123 - i, 112)) << i;
        EXPECT_EQ(canvas.Pixel(112, 100 + i), canvas.Pixel(112, 123 - i)) << i;
        // The box is square, so swapping x and y must give the same picture: row 111 and column
        // 111 agree, and by the mirror rule row 112 does too.
        EXPECT_EQ(canvas.Pixel(100 + i, 111), canvas.Pixel(111, 100 + i)) << i;
    }
    EXPECT_EQ(canvas.Pixel(100, 112), colours::Cream);  // border touches the box's sides
    EXPECT_EQ(canvas.Pixel(112, 123), colours::Cream);
    EXPECT_EQ(canvas.Pixel(112, 112), colours::DiscViolet);
    EXPECT_EQ(canvas.Pixel(101, 112), colours::DiscViolet);
    EXPECT_EQ(canvas.Pixel(100, 100), colours::White);  // corners stay outside
    EXPECT_EQ(canvas.Pixel(124, 112), colours::White);
}

// Every pixel of a shape against the rule that defines it, for boxes inside,
// across the edges and corners of the bitmap, and degenerate ones.
TEST(FaceCanvasTest, ShapesCoverExactlyTheirBoxRuleWhereverTheyAreClipped) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
    };
    // The last three boxes must paint nothing: one begins beyond column 295, one has no width, and
    // one has its corners swapped.
    const Case cases[] = {
        {"hand disc", 100, 100, 124, 124},
        {"one pixel", 10, 10, 11, 11},
        {"two by three", 30, 40, 32, 43},
        {"odd and flat", 50, 50, 63, 58},
        {"tall", 70, 20, 79, 61},
        {"over the left edge", -7, 40, 17, 64},
        {"over the top edge", 60, -12, 84, 12},
        {"over a corner", 285, 287, 309, 311},
        {"wider than the bitmap", -20, 100, 320, 131},
        {"outside", 300, 10, 320, 30},
        {"empty", 5, 5, 5, 9},
        {"inverted", 20, 20, 10, 10},
    };
    constexpr Colour pen = colours::Cream;
    constexpr Colour brush = colours::DiscViolet;
    for (const Case& c : cases) {
        // Halves matter: the box from 50 to 63 has its centre at 56.5, which integer division
        // would move.
        const double cx = (c.x1 + c.x2) / 2.0;
        const double cy = (c.y1 + c.y2) / 2.0;
        const double rx = (c.x2 - c.x1) / 2.0;
        const double ry = (c.y2 - c.y1) / 2.0;
        const auto inEllipse = [&](int x, int y) {
            // A pixel is judged by its centre, hence the 0.5. In the hand disc, (100, 112) gives u
            // = -0.958 and v = 0.042, a sum of 0.92, so it is inside; (99, 112) gives u = -1.042
            // and is outside.
            const double u = (x + 0.5 - cx) / rx;
            const double v = (y + 0.5 - cy) / ry;
            // The radii must be positive: squaring would hide the sign of an inverted box and make
            // it look like a real ellipse.
            return rx > 0 && ry > 0 && u * u + v * v <= 1.0;
        };
        const auto inBox = [&](int x, int y) {
            return x >= c.x1 && x < c.x2 && y >= c.y1 && y < c.y2;
        };
        const auto rectangleAt = [&](int x, int y) {
            if (!inBox(x, y)) return colours::White;
            // A box one or two pixels wide is all border, as in the two by three case, where the
            // brush never shows.
            const bool border = x == c.x1 || x == c.x2 - 1 || y == c.y1 || y == c.y2 - 1;
            return border ? pen : brush;
        };
        const auto ellipseAt = [&](int x, int y) {
            if (!inEllipse(x, y)) return colours::White;
            // A pixel is border when one of its four neighbours is outside the ellipse. The
            // neighbours are judged by the rule and not by the bitmap, so being cut off at the
            // bitmap's edge does not make a pixel border.
            const bool border = !inEllipse(x - 1, y) || !inEllipse(x + 1, y) ||
                                !inEllipse(x, y - 1) || !inEllipse(x, y + 1);
            return border ? pen : brush;
        };
        FaceCanvas rectangle;
        FaceCanvas ellipse;
        for (FaceCanvas* canvas : {&rectangle, &ellipse}) {
            canvas->SetPenColour(pen);
            canvas->SetBrushColour(brush);
        }
        rectangle.Rectangle(c.x1, c.y1, c.x2, c.y2);
        ellipse.Ellipse(c.x1, c.y1, c.x2, c.y2);
        int wrongRectangle = 0;
        int wrongEllipse = 0;
        for (int y = 0; y < FaceCanvas::Height; ++y) {
            for (int x = 0; x < FaceCanvas::Width; ++x) {
                // Adds 1 for each pixel that differs, so a failing case gives one line with a
                // count instead of one line per pixel.
                wrongRectangle += !(rectangle.Pixel(x, y) == rectangleAt(x, y));
                wrongEllipse += !(ellipse.Pixel(x, y) == ellipseAt(x, y));
            }
        }
        EXPECT_EQ(wrongRectangle, 0) << c.name;
        EXPECT_EQ(wrongEllipse, 0) << c.name;
    }
}

TEST(FaceCanvasTest, TakeChangesBoxesThePixelsThatDifferSinceTheLastTake) {
    FaceCanvas canvas;
    EXPECT_TRUE(canvas.TakeChanges().IsEmpty()) << "a fresh canvas is all white";
    canvas.SetPenColour(colours::Cream);
    canvas.SetBrushColour(colours::Orange);
    canvas.Rectangle(10, 20, 14, 25);
    // The box is half open, like the arguments of Rectangle: right and bottom are one past the
    // last changed pixel.
    EXPECT_EQ(canvas.TakeChanges(), (PixelBox{10, 20, 14, 25}));
    EXPECT_TRUE(canvas.TakeChanges().IsEmpty()) << "taken once";

    // What counts is the pixels' colours, not that something was drawn.
    canvas.Rectangle(10, 20, 14, 25);  // the same pixels again
    EXPECT_TRUE(canvas.TakeChanges().IsEmpty());

    // Painted over and back: nothing differs in the end.
    canvas.SetBrushColour(colours::White);
    canvas.Rectangle(8, 18, 16, 27);
    canvas.SetPenColour(colours::White);
    // The first pass leaves a cream border round a white inside; this one, with a white pen,
    // clears that border too before the old rectangle is drawn again.
    canvas.Rectangle(8, 18, 16, 27);
    canvas.SetPenColour(colours::Cream);
    canvas.SetBrushColour(colours::Orange);
    canvas.Rectangle(10, 20, 14, 25);
    EXPECT_TRUE(canvas.TakeChanges().IsEmpty());

    // Only the inside changes colour; the border stays; and the bitmap clips.
    canvas.SetBrushColour(colours::Blue);
    canvas.Rectangle(10, 20, 14, 25);
    canvas.Ellipse(284, -6, 300, 10);
    // The rectangle's inside, columns 11 and 12 and rows 21 to 23, gives left 11 and bottom 24.
    // The ellipse reaches past the top and right edges, which gives top 0 and right 296. One box
    // spans both.
    EXPECT_EQ(canvas.TakeChanges(), (PixelBox{11, 0, 296, 24}));
}

// Of the 60 dial squares, 12 lie under the hour marks, 4 at the quarters and 8 between them, which
// leaves 48 to be seen.
TEST_F(FacePaintingTest, FixedFaceHasExactlyTheHubDialSquaresAndMarks) {
    // Hub 18 x 18, 48 visible dial squares of 2 x 2, marks of 14 x 14 and 8 x 8 inside.
    const ColourCounts expected = {
        {colours::Blue, 18 * 18 + 48 * 4},
        {colours::Orange, 4 * 14 * 14},
        {colours::MinuteBlue, 8 * 8 * 8},
        {colours::Cream, 296 * 296 - (18 * 18 + 48 * 4) - 4 * 14 * 14 - 8 * 8 * 8},
    };
    // Equal maps have the same keys as well, so this also proves that no white of the fresh canvas
    // is left and that no other colour appears.
    EXPECT_EQ(Histogram(canvas), expected);
    EXPECT_EQ(canvas.Pixel(0, 0), colours::Cream);
    EXPECT_EQ(canvas.Pixel(295, 295), colours::Cream);
}

// The box takes 140 to 159 with its border, so the blue takes 141 to 158. Row 139 and column 160
// are checked too, to show that nothing spills past the border.
TEST_F(FacePaintingTest, HubIsABlueBoxWithACreamBorder) {
    for (int i = 140; i <= 159; ++i) {
        EXPECT_EQ(canvas.Pixel(i, 140), colours::Cream) << i;
        EXPECT_EQ(canvas.Pixel(i, 159), colours::Cream) << i;
        EXPECT_EQ(canvas.Pixel(140, i), colours::Cream) << i;
        EXPECT_EQ(canvas.Pixel(159, i), colours::Cream) << i;
        EXPECT_EQ(canvas.Pixel(i, 139), colours::Cream) << i;
        EXPECT_EQ(canvas.Pixel(160, i), colours::Cream) << i;
    }
    for (int y = 141; y <= 158; ++y) {
        for (int x = 141; x <= 158; ++x) EXPECT_EQ(canvas.Pixel(x, y), colours::Blue);
    }
}

TEST_F(FacePaintingTest, MarksCoverTheirDialSquares) {
    for (int i = 0; i < 60; ++i) {
        const PointD p = geometry.DialPoints[i];
        // The square's box starts 2 before the point, rounded, and the 1 steps over its border.
        // For point 0, x 148.17 gives 146 + 1 = 147 and y 30.01 gives 28 + 1 = 29.
        const int left = RoundHalfEven(p.x - 2) + 1;
        const int top = RoundHalfEven(p.y - 2) + 1;
        // The quarters are tested first, since a multiple of 15 is also a multiple of 5.
        const Colour expected = i % 15 == 0  ? colours::Orange
                                : i % 5 == 0 ? colours::MinuteBlue
                                             : colours::Blue;
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
                EXPECT_EQ(canvas.Pixel(left + dx, top + dy), expected) << "dial " << i;
            }
        }
    }
    // A quarter mark is 16 x 16 with its border: the top one spans 140..155 by 22..37.
    EXPECT_EQ(canvas.Pixel(140, 22), colours::Cream);
    // The inside runs from 141 to 154 and from 23 to 36, the 14 by 14 pixels of the colour count.
    EXPECT_EQ(canvas.Pixel(141, 23), colours::Orange);
    EXPECT_EQ(canvas.Pixel(154, 36), colours::Orange);
    EXPECT_EQ(canvas.Pixel(155, 37), colours::Cream);
}

TEST_F(FacePaintingTest, HourHandRepaintsTheHubThenItsFirstSquareOverIt) {
    canvas.SetBrushColour(colours::Orange);
    canvas.Rectangle(145, 145, 150, 150);  // a stain that the hub repaint must clear
    // Hour 3 has its first point at (161, 150). The square round it spans 155 to 166 by 144 to 155
    // with its border, so it covers the right part of the hub, and the checks below follow from
    // that.
    DrawHourHand(canvas, geometry, 3, colours::White);
    // This pixel lay inside the orange stain; blue means that the hub was painted again before the
    // square.
    EXPECT_EQ(canvas.Pixel(146, 146), colours::Blue);
    for (int y = 144; y <= 155; ++y) {
        EXPECT_EQ(canvas.Pixel(155, y), colours::Cream) << y;  // the square's left border
    }
    for (int x = 155; x <= 166; ++x) EXPECT_EQ(canvas.Pixel(x, 144), colours::Cream) << x;
    for (int y = 145; y <= 154; ++y) {
        // Only columns up to 159 are read, the part of the square that lies over the hub.
        for (int x = 156; x <= 159; ++x) EXPECT_EQ(canvas.Pixel(x, y), colours::White);
    }
    EXPECT_EQ(canvas.Pixel(157, 143), colours::Blue);  // the hub above the square
    EXPECT_EQ(canvas.Pixel(154, 150), colours::Blue);  // and left of it
}

TEST_F(FacePaintingTest, SecondHandsSeventhMarkIsTheDisc) {
    for (int s : {0, 7, 23, 41}) {
        // A fresh copy for each hand, so that no earlier one shows through.
        FaceCanvas painted = canvas;
        DrawSecondHand(painted, geometry, s, colours::SecondPink, colours::DiscViolet);
        const auto& hand = geometry.SecondHandPoints[s];
        // Marks are counted from 1 here, while the table starts at 0.
        const auto at = [&](int k) {
            return painted.Pixel(RoundHalfEven(hand[k - 1].x), RoundHalfEven(hand[k - 1].y));
        };
        EXPECT_EQ(at(7), colours::DiscViolet) << s;
        // The eighth point is some 11 pixels from the seventh, inside a disc of radius 12 round
        // it, so pink here shows that the last mark is painted after the disc.
        EXPECT_EQ(at(8), colours::SecondPink) << s;
        EXPECT_EQ(at(5), colours::SecondPink) << s;
        // One disc: a 24-pixel row of violet-and-border would not fit a square.
        const auto counts = Histogram(painted);
        // More than a 12 by 12 square could give and less than a full 24 by 24 one: the shape is
        // large and round. at() throws if there is no violet at all, which fails the test as well.
        EXPECT_GT(counts.at(colours::DiscViolet), 12 * 12) << s;
        EXPECT_LT(counts.at(colours::DiscViolet), 24 * 24) << s;
    }
}

// Paints a hand with a pen that differs from the background, so that every pixel
// of the hand, border included, shows, then checks it stays clear of every dial
// square and hour mark (and their borders) and overlaps the hub.
class HandFootprintTest : public FacePaintingTest {
  protected:
    // Takes the painting as a function, so that one check serves all three hands. The hand's
    // pixels are found by comparing the painted copy with the untouched face.
    void ExpectClearOfTheDial(const std::function<void(FaceCanvas&)>& paint,
                              const std::string& what) {
        FaceCanvas painted = canvas;
        painted.SetPenColour(colours::Orange);
        paint(painted);
        bool overHub = false;
        for (int y = 0; y < FaceCanvas::Height; ++y) {
            for (int x = 0; x < FaceCanvas::Width; ++x) {
                if (painted.Pixel(x, y) == canvas.Pixel(x, y)) continue;
                // The hub with its border, where a hand begins and may paint; only pixels outside
                // it are held against the dial.
                if (x >= 140 && x < 160 && y >= 140 && y < 160) {
                    overHub = true;
                    continue;
                }
                // An ASSERT leaves only this function, so a hand is reported at its first bad
                // pixel and the caller goes on to the next hand.
                ASSERT_FALSE(NearDialMark(x, y))
                    << what << " touches the dial at " << x << ", " << y;
            }
        }
        // Without this, a hand that painted nothing would pass.
        EXPECT_TRUE(overHub) << what;
    }

  private:
    // A dial square or hour mark's coloured pixel at or next to (x, y).
    bool NearDialMark(int x, int y) const {
        // Looking one pixel round takes in the cream border of the marks, which cannot be told
        // from the background by its colour.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = x + dx;
                const int py = y + dy;
                // Pixels at the bitmap's edge have neighbours outside it, which must not be read.
                if (px < 0 || py < 0 || px >= FaceCanvas::Width || py >= FaceCanvas::Height)
                    continue;
                if (px >= 139 && px <= 160 && py >= 139 && py <= 160) continue;  // the hub
                // On the untouched face, whatever is not cream outside the hub belongs to a dial
                // square or an hour mark.
                if (!(canvas.Pixel(px, py) == colours::Cream)) return true;
            }
        }
        return false;
    }
};

TEST_F(HandFootprintTest, NoHandEverTouchesADialSquareOrHourMark) {
    // Each position is tried, 12 for the hours and 60 each for minutes and seconds. The brush is
    // white because the fixed face has no white, so the filled parts differ from whatever they
    // cover.
    for (int h = 0; h < 12; ++h) {
        ExpectClearOfTheDial([&](FaceCanvas& c) { DrawHourHand(c, geometry, h, colours::White); },
                             "hour hand " + std::to_string(h));
    }
    for (int i = 0; i < 60; ++i) {
        ExpectClearOfTheDial([&](FaceCanvas& c) { DrawMinuteHand(c, geometry, i, colours::White); },
                             "minute hand " + std::to_string(i));
        ExpectClearOfTheDial(
            [&](FaceCanvas& c) { DrawSecondHand(c, geometry, i, colours::White, colours::White); },
            "second hand " + std::to_string(i));
    }
}

}  // namespace
}  // namespace orvalis
