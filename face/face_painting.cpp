#include "face.h"

namespace orvalis {
namespace {

// Each shape is a box around its point, this many pixels either side.
constexpr double DialSquareHalf = 2;   // 4 x 4
constexpr double QuarterMarkHalf = 8;  // 16 x 16, at 12, 3, 6 and 9
constexpr double HourMarkHalf = 5;     // 10 x 10, the other hours
constexpr int HandSquareHalf = 6;      // 12 x 12
constexpr int SecondDiscRadius = 12;   // 24 x 24
// The hub's box: columns and rows 140..159.
constexpr int HubFirst = 140;
constexpr int HubEnd = 160;

// The second hand's seventh mark is its disc.
constexpr int SecondDiscMark = 7;

void PaintSquare(FaceCanvas& canvas, PointD centre, double half) {
    canvas.Rectangle(RoundHalfEven(centre.x - half), RoundHalfEven(centre.y - half),
                     RoundHalfEven(centre.x + half), RoundHalfEven(centre.y + half));
}

void PaintHandSquare(FaceCanvas& canvas, PointD point) {
    const int px = RoundHalfEven(point.x);
    const int py = RoundHalfEven(point.y);
    canvas.Rectangle(px - HandSquareHalf, py - HandSquareHalf, px + HandSquareHalf,
                     py + HandSquareHalf);
}

void PaintHandDisc(FaceCanvas& canvas, PointD point) {
    const int px = RoundHalfEven(point.x);
    const int py = RoundHalfEven(point.y);
    canvas.Ellipse(px - SecondDiscRadius, py - SecondDiscRadius, px + SecondDiscRadius,
                   py + SecondDiscRadius);
}

void PaintHub(FaceCanvas& canvas) {
    canvas.Rectangle(HubFirst, HubFirst, HubEnd, HubEnd);
}

}  // namespace

void DrawFace(FaceCanvas& canvas, FaceGeometry& geometry) {
    geometry = ComputeFaceGeometry();
    const int width = FaceCanvas::Width;
    const int height = FaceCanvas::Height;
    // The background: a cream line along every row, the same pixels as one down
    // every column, written the way the bitmap lies in memory.
    canvas.SetPenColour(colours::Cream);
    for (int y = 0; y < height; ++y) canvas.Line(0, y, width, y);

    canvas.SetBrushColour(colours::Blue);
    PaintHub(canvas);

    for (const PointD& point : geometry.DialPoints) PaintSquare(canvas, point, DialSquareHalf);
    DrawHourMarks(canvas, geometry);
}

void DrawHourMarks(FaceCanvas& canvas, const FaceGeometry& geometry) {
    for (int i = 0; i < 60; i += DialPointsPerHour) {
        const bool quarter = i % 15 == 0;
        canvas.SetBrushColour(quarter ? colours::Orange : colours::MinuteBlue);
        PaintSquare(canvas, geometry.DialPoints[i], quarter ? QuarterMarkHalf : HourMarkHalf);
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
    // The eighth mark, after the disc, is a square again.
    for (int k = 1; k <= SecondHandLength; ++k) {
        const PointD point = geometry.SecondHandPoints[s][k - 1];
        canvas.SetBrushColour(colour);
        if (k == SecondDiscMark) {
            canvas.SetBrushColour(disc);
            PaintHandDisc(canvas, point);
        } else {
            PaintHandSquare(canvas, point);
        }
    }
}

}  // namespace orvalis
