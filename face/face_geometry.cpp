#include <cmath>

#include "face.h"

namespace orvalis {
namespace {

// Per square, a hand advances an eleventh of the way to its dial point on each
// axis, rounded.
constexpr double StepsToTheDial = 11;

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

}  // namespace orvalis
