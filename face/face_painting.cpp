#include <cmath>
#include <cstddef>

#include "face.h"

namespace orvalis {
namespace {

void PaintSquare(FaceCanvas& canvas, PointD centre, double half) {
    canvas.Rectangle(RoundHalfEven(centre.x - half), RoundHalfEven(centre.y - half),
                     RoundHalfEven(centre.x + half), RoundHalfEven(centre.y + half));
}

void PaintHandSquare(FaceCanvas& canvas, PointD point) {
    const int px = RoundHalfEven(point.x);
    const int py = RoundHalfEven(point.y);
    canvas.Rectangle(px - 6, py - 6, px + 6, py + 6);
}

void PaintHandDisc(FaceCanvas& canvas, PointD point) {
    const int px = RoundHalfEven(point.x);
    const int py = RoundHalfEven(point.y);
    canvas.Ellipse(px - 12, py - 12, px + 12, py + 12);
}

void PaintHub(FaceCanvas& canvas) {
    canvas.Rectangle(140, 140, 160, 160);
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
    for (int h = 0; h < 12; ++h) BuildHand(geometry.HourHandPoints[h], geometry, 5 * h);
    for (int m = 0; m < 60; ++m) BuildHand(geometry.MinuteHandPoints[m], geometry, m);
    for (int s = 0; s < 60; ++s) BuildHand(geometry.SecondHandPoints[s], geometry, s);
}

}  // namespace

void DrawFace(FaceCanvas& canvas, FaceGeometry& geometry) {
    const int width = FaceCanvas::Width;
    const int height = FaceCanvas::Height;
    // The background: a cream line along every row, the same pixels as one down
    // every column, written the way the bitmap lies in memory.
    canvas.SetPenColour(colours::Cream);
    for (int y = 0; y < height; ++y) canvas.Line(0, y, width, y);

    canvas.SetBrushColour(colours::Blue);
    PaintHub(canvas);

    // The angle steps down by repeated subtraction from a little past three half
    // turns; the rounding that accumulates is part of the face's look.
    double angle = 9.44;
    std::size_t j = 0;
    while (j < geometry.DialPoints.size()) {
        const PointD point{std::sin(angle) * 120 + 150, std::cos(angle) * 120 + 150};
        geometry.DialPoints[j] = point;
        PaintSquare(canvas, point, 2);
        angle -= 0.1045;
        ++j;
        if (angle < 3.24) break;
    }

    BuildHandTables(geometry);
    DrawHourMarks(canvas, geometry);
}

void DrawHourMarks(FaceCanvas& canvas, const FaceGeometry& geometry) {
    for (int i = 0; i < 60; i += 5) {
        const bool quarter = i % 15 == 0;
        canvas.SetBrushColour(quarter ? colours::Orange : colours::MinuteBlue);
        PaintSquare(canvas, geometry.DialPoints[i], quarter ? 8 : 5);
    }
}

void DrawHourHand(FaceCanvas& canvas, const FaceGeometry& geometry, int h, Colour colour) {
    canvas.SetBrushColour(colours::Blue);
    PaintHub(canvas);
    for (const PointD& point : geometry.HourHandPoints[h]) {
        canvas.SetBrushColour(colour);
        PaintHandSquare(canvas, point);
    }
}

void DrawMinuteHand(FaceCanvas& canvas, const FaceGeometry& geometry, int m, Colour colour) {
    for (const PointD& point : geometry.MinuteHandPoints[m]) {
        canvas.SetBrushColour(colour);
        PaintHandSquare(canvas, point);
    }
}

void DrawSecondHand(FaceCanvas& canvas, const FaceGeometry& geometry, int s, Colour colour,
                    Colour disc) {
    // The seventh mark is the disc; the eighth is a square again.
    for (int k = 1; k <= SecondHandLength; ++k) {
        const PointD point = geometry.SecondHandPoints[s][k - 1];
        canvas.SetBrushColour(colour);
        if (k == 7) {
            canvas.SetBrushColour(disc);
            PaintHandDisc(canvas, point);
        } else {
            PaintHandSquare(canvas, point);
        }
    }
}

}  // namespace orvalis
