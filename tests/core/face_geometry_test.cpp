/*
 * Pins down the numbers behind the clock face: the rounding rule, the sixty dial points, the steps
 * from the centre towards them and the points of the three hands. Apart from the rounding test,
 * each test computes its own geometry and compares it with tabulated values or with a property
 * that must hold all round the dial. Coordinates are in pixels, y growing downwards, about a
 * centre at (150, 150).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "face/face.h"

namespace orvalis {
namespace {

// This is not std::round, which takes 0.5 to 1 and 2.5 to 3; here both go to the even side, 0 and
// 2.
TEST(RoundHalfEvenTest, TiesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        int expected;
    };
    const Case cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},   {-0.5, 0},  {-1.5, -2},
                          {-2.5, -2}, {2.4, 2},   {2.6, 3},   {-2.6, -3}, {146.17, 146},
                          {0.0, 0},   {11.0, 11}, {-0.49, 0}, {7.5, 8}};
    for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
}

TEST(DialPointsTest, MatchReferenceValues) {
    struct Case {
        int index;
        PointD expected;
    };
    const Case cases[] = {{0, {148.1734, 30.0139}},
                          {15, {269.9794, 147.7779}},
                          {30, {152.6176, 269.9714}},
                          {45, {30.0378, 153.0130}},
                          {59, {134.0980, 31.0583}}};
    const FaceGeometry g = ComputeFaceGeometry();
    for (const Case& c : cases) {
        // The table has four decimals, so the tolerance is half a unit of the last one.
        EXPECT_NEAR(g.DialPoints[c.index].x, c.expected.x, 5e-5) << "index " << c.index;
        EXPECT_NEAR(g.DialPoints[c.index].y, c.expected.y, 5e-5) << "index " << c.index;
    }
}

TEST(DialPointsTest, LieOnTheDialCircleAnticlockwiseOfTheMinutes) {
    const FaceGeometry g = ComputeFaceGeometry();
    for (int i = 0; i < 60; ++i) {
        const PointD p = g.DialPoints[i];
        EXPECT_NEAR(std::hypot(p.x - 150, p.y - 150), 120, 1e-9) << i;
        // Angle clockwise from twelve o'clock; each point lags its minute a little.
        const double lagging = std::atan2(p.x - 150, 150 - p.y);
        // The exact angle of the minute, in radians clockwise from twelve.
        const double minute = i * 2 * std::numbers::pi / 60;
        // atan2 gives -pi to pi while the minute runs up to 2 pi, so the plain difference can be a
        // whole turn too large. At 45 it is 4.712 + 1.596 = 6.308, which remainder folds back to
        // 0.025.
        double behind = std::remainder(minute - lagging, 2 * std::numbers::pi);
        // A minute is about 0.105 radians, so a point lags by less than a third of one. Point 0,
        // 1.83 pixels left of the axis, lags by 0.0152, just above the lower bound.
        EXPECT_GT(behind, 0.015) << i;
        EXPECT_LT(behind, 0.029) << i;
    }
}

TEST(HandStepTest, StepsAndDirectionsTowardsDialPoints) {
    struct Case {
        int index;
        HandStep step;
        HandStep sign;
    };
    // Steps are sizes without sign, the direction comes apart: 7 goes 7 right and 8 up. The
    // direction changes just after a quarter, at 16, 31 and 46; on the quarter itself the step
    // that would turn is 0, so its sign has no effect.
    const Case cases[] = {{0, {0, 11}, {+1, -1}},  {1, {1, 11}, {+1, -1}},  {7, {7, 8}, {+1, -1}},
                          {15, {11, 0}, {+1, -1}}, {16, {11, 1}, {+1, +1}}, {30, {0, 11}, {+1, +1}},
                          {31, {1, 11}, {-1, +1}}, {45, {11, 0}, {-1, +1}}, {46, {11, 1}, {-1, -1}},
                          {53, {8, 8}, {-1, -1}},  {59, {1, 11}, {-1, -1}}};
    const FaceGeometry g = ComputeFaceGeometry();
    for (const Case& c : cases) {
        EXPECT_EQ(HandStepTowards(g.DialPoints[c.index]), c.step) << "index " << c.index;
        EXPECT_EQ(HandDirection(c.index), c.sign) << "index " << c.index;
    }
}

TEST(HandTablesTest, MatchReferenceValues) {
    using Points = std::vector<PointD>;
    const FaceGeometry g = ComputeFaceGeometry();
    // Copies a hand into a vector, so that hands of four, six and eight points fit in one table.
    const auto row = [](const auto& hand) { return Points(hand.begin(), hand.end()); };
    struct Case {
        const char* name;
        Points actual;
        Points expected;
    };
    // Point k, counted from 1, lies k steps from the centre. Second 7 steps by (7, -8): 157, 142
    // first and 206, 86 eighth. Hour 1 goes towards dial point 5, by (5, -10).
    const Case cases[] = {
        {"hour 0", row(g.HourHandPoints[0]), {{150, 139}, {150, 128}, {150, 117}, {150, 106}}},
        {"hour 1", row(g.HourHandPoints[1]), {{155, 140}, {160, 130}, {165, 120}, {170, 110}}},
        {"hour 3", row(g.HourHandPoints[3]), {{161, 150}, {172, 150}, {183, 150}, {194, 150}}},
        {"hour 7", row(g.HourHandPoints[7]), {{145, 160}, {140, 170}, {135, 180}, {130, 190}}},
        {"minute 16",
         row(g.MinuteHandPoints[16]),
         {{161, 151}, {172, 152}, {183, 153}, {194, 154}, {205, 155}, {216, 156}}},
        {"minute 59",
         row(g.MinuteHandPoints[59]),
         {{149, 139}, {148, 128}, {147, 117}, {146, 106}, {145, 95}, {144, 84}}},
        {"second 7",
         row(g.SecondHandPoints[7]),
         {{157, 142},
          {164, 134},
          {171, 126},
          {178, 118},
          {185, 110},
          {192, 102},
          {199, 94},
          {206, 86}}},
    };
    // Exact comparison of doubles is right here, as the points are whole numbers.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// The dial points themselves are off the axes, point 0 at x 148.17; the whole-pixel steps are what
// makes these hands straight.
TEST(HandTablesTest, QuarterHandsAreAxisAligned) {
    const FaceGeometry g = ComputeFaceGeometry();
    for (const PointD& p : g.MinuteHandPoints[0]) EXPECT_EQ(p.x, 150);
    for (const PointD& p : g.MinuteHandPoints[15]) EXPECT_EQ(p.y, 150);
    for (const PointD& p : g.MinuteHandPoints[30]) EXPECT_EQ(p.x, 150);
    for (const PointD& p : g.MinuteHandPoints[45]) EXPECT_EQ(p.y, 150);
}

TEST(HandTablesTest, HoursUseEveryFifthDialPointAndAllPointsStayNearTheCentre) {
    const FaceGeometry g = ComputeFaceGeometry();
    for (std::size_t h = 0; h < 12; ++h) {
        for (int k = 0; k < HourHandLength; ++k) {
            // Hour h shares its direction with minute 5 * h, so the shorter hand repeats the first
            // points of the longer one.
            EXPECT_EQ(g.HourHandPoints[h][k], g.MinuteHandPoints[5 * h][k]) << h;
        }
    }
    for (int s = 0; s < 60; ++s) {
        for (const PointD& p : g.SecondHandPoints[s]) {
            EXPECT_EQ(p.x, std::round(p.x));
            // Eight steps of at most 11 pixels make 88.
            EXPECT_LE(std::abs(p.x - 150), 88) << s;
            EXPECT_LE(std::abs(p.y - 150), 88) << s;
        }
    }
}

}  // namespace
}  // namespace orvalis
