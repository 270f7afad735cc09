#include <cmath>
#include <cstddef>

#include "face.h"

namespace orvalis {
namespace {

// The dial: a circle of this radius around the clock's centre, its angle
// stepped down by repeated subtraction from a little past three half turns
// until it passes the last; the rounding that accumulates is part of the look.
constexpr double DialRadius = 120;
constexpr double DialFirstAngle = 9.44;
constexpr double DialAngleStep = 0.1045;
constexpr double DialLastAngle = 3.24;

// Per square, a hand advances an eleventh of the way to its dial point on each
// axis, rounded.
constexpr double StepsToTheDial = 11;

void BuildDialPoints(FaceGeometry& geometry) {
    double angle = DialFirstAngle;
    std::size_t j = 0;
    while (j < geometry.DialPoints.size()) {
        geometry.DialPoints[j] = {std::sin(angle) * DialRadius + ClockCentre.x,
                                  std::cos(angle) * DialRadius + ClockCentre.y};
        angle -= DialAngleStep;
        ++j;
        if (angle < DialLastAngle) break;
    }
}

// A straight row of points from the centre towards a dial point; the step is
// rounded once per axis and then multiplied, not rounded per point.
template <std::size_t N>
void BuildHand(std::array<PointD, N>& hand, const FaceGeometry& geometry, int dialIndex) {
    const HandStep step = HandStepTowards(geometry.DialPoints[dialIndex]);
    const HandStep sign = HandDirection(dialIndex);
    for (std::size_t k = 1; k <= N; ++k) {
        const int n = static_cast<int>(k);
        hand[k - 1] = {ClockCentre.x + n * sign.sx * step.sx,
                       ClockCentre.y + n * sign.sy * step.sy};
    }
}

void BuildHandTables(FaceGeometry& geometry) {
    for (int h = 0; h < 12; ++h)
        BuildHand(geometry.HourHandPoints[h], geometry, DialPointsPerHour * h);
    for (int m = 0; m < 60; ++m) BuildHand(geometry.MinuteHandPoints[m], geometry, m);
    for (int s = 0; s < 60; ++s) BuildHand(geometry.SecondHandPoints[s], geometry, s);
}

}  // namespace

int RoundHalfEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5) return static_cast<int>(lower) + 1;
    if (fraction < 0.5) return static_cast<int>(lower);
    const int even = static_cast<int>(lower);
    return even % 2 == 0 ? even : even + 1;
}

HandStep HandStepTowards(PointD dialPoint) {
    return {RoundHalfEven(std::fabs(ClockCentre.x - dialPoint.x) / StepsToTheDial),
            RoundHalfEven(std::fabs(ClockCentre.y - dialPoint.y) / StepsToTheDial)};
}

HandStep HandDirection(int dialIndex) {
    if (dialIndex <= 15) return {+1, -1};
    if (dialIndex <= 30) return {+1, +1};
    if (dialIndex <= 45) return {-1, +1};
    return {-1, -1};
}

FaceGeometry ComputeFaceGeometry() {
    FaceGeometry geometry;
    BuildDialPoints(geometry);
    BuildHandTables(geometry);
    return geometry;
}

}  // namespace orvalis
