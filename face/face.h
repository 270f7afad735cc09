// The clock face: its geometry tables, the bitmap it is painted into, and the
// painters for the fixed face and the three hands.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvalis {

// A 24-bit RGB colour.
struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

namespace colours {
inline constexpr Colour Cream{255, 251, 240};
inline constexpr Colour Blue{0, 0, 255};
inline constexpr Colour Orange{255, 128, 0};
inline constexpr Colour MinuteBlue{0, 155, 230};
inline constexpr Colour SecondPink{240, 98, 180};
inline constexpr Colour DiscViolet{201, 128, 244};
inline constexpr Colour White{255, 255, 255};
}  // namespace colours

// Nearest integer, ties to even: the processor's default rounding.
int RoundHalfEven(double value);

struct PointD {
    double x = 0;
    double y = 0;

    friend constexpr bool operator==(const PointD&, const PointD&) = default;
};

// Two pixels right of and below the bitmap's middle, on purpose.
inline constexpr PointD ClockCentre{150, 150};

inline constexpr int HourHandLength = 4;
inline constexpr int MinuteHandLength = 6;
inline constexpr int SecondHandLength = 8;

// The hour hand points at its hour's mark: five dial points an hour.
inline constexpr int DialPointsPerHour = 5;

// Where the dial marks and every hand position's squares are. Element k-1 of a
// hand's row is its k-th point, counted from the centre outwards.
struct FaceGeometry {
    std::array<PointD, 60> DialPoints{};
    std::array<std::array<PointD, HourHandLength>, 12> HourHandPoints{};
    std::array<std::array<PointD, MinuteHandLength>, 60> MinuteHandPoints{};
    std::array<std::array<PointD, SecondHandLength>, 60> SecondHandPoints{};
};

struct HandStep {
    int sx = 0;
    int sy = 0;

    friend constexpr bool operator==(const HandStep&, const HandStep&) = default;
};

// Per-point advance of a hand towards a dial point, rounded once per axis.
HandStep HandStepTowards(PointD dialPoint);

// Signs (gx, gy) of a hand's direction towards dial index 0..59.
HandStep HandDirection(int dialIndex);

// Every table of the face's geometry: the dial points first, then the hands
// towards them. The only trigonometry there is.
FaceGeometry ComputeFaceGeometry();

// A box of pixels: columns left..right-1 and rows top..bottom-1.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    friend constexpr bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The face's 296 x 296 bitmap with a pen and a brush, drawn without
// anti-aliasing. Shapes are clipped to the bitmap.
class FaceCanvas {
  public:
    static constexpr int Width = 296;
    static constexpr int Height = 296;

    FaceCanvas();

    void SetPenColour(Colour colour) { pen_ = Pack(colour); }
    void SetBrushColour(Colour colour) { brush_ = Pack(colour); }

    // From (x1, y1) towards (x2, y2) in the pen colour; the end point is not painted.
    void Line(int x1, int y1, int x2, int y2);
    // Covers columns x1..x2-1 and rows y1..y2-1: a one-pixel border in the pen
    // colour around an inside in the brush colour.
    void Rectangle(int x1, int y1, int x2, int y2);
    // The ellipse inscribed in the same box as Rectangle, bordered the same way.
    void Ellipse(int x1, int y1, int x2, int y2);

    Colour Pixel(int x, int y) const;
    // Rows top to bottom, each Width pixels of 0xFFRRGGBB: in memory on a
    // little-endian machine that is Qt's Format_RGB32 and a 32-bit DIB of Windows,
    // so a shell shows these words as they are.
    const std::uint32_t* Pixels() const { return pixels_.data(); }
    static constexpr int Stride = Width * 4;  // bytes per row

    // The smallest box holding every pixel that differs from the bitmap as it was
    // at the previous call (from white at the first), and the bitmap becomes that
    // reference. Empty when no pixel differs.
    PixelBox TakeChanges();
    // The bitmap as it was at the last TakeChanges, laid out as Pixels(): what a
    // view shows, so that a repaint in the middle of a tick (while the clock
    // speaks) shows the hands of before it, never the erased ones.
    const std::uint32_t* TakenPixels() const { return taken_.data(); }
    Colour TakenPixel(int x, int y) const;

  private:
    static constexpr std::uint32_t Pack(Colour c) {
        return 0xFF000000u | std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue;
    }
    std::uint32_t* Row(int y) { return &pixels_[static_cast<std::size_t>(y) * Width]; }
    // Columns x1..x2-1 of row y, all inside the bitmap.
    void Fill(int y, int x1, int x2, std::uint32_t value);
    // Widens, row by row, where pixels were written since TakeChanges by a box
    // already clipped.
    void Touch(const PixelBox& box);

    std::vector<std::uint32_t> pixels_;
    std::vector<std::uint32_t> taken_;  // the bitmap at the last TakeChanges
    // Where pixels may differ from taken_: the columns first..last-1 of each row,
    // in the rows touchedTop_..touchedBottom_-1.
    struct Columns {
        int first = Width;
        int last = 0;
    };
    std::array<Columns, Height> touched_{};
    int touchedTop_ = Height;
    int touchedBottom_ = 0;
    std::uint32_t pen_ = Pack({});
    std::uint32_t brush_ = Pack(colours::White);
};

// Fills `geometry` (ComputeFaceGeometry), then paints the cream background, the
// hub, the 60 dial squares and the hour marks where it puts them.
void DrawFace(FaceCanvas& canvas, FaceGeometry& geometry);
void DrawHourMarks(FaceCanvas& canvas, const FaceGeometry& geometry);

// The hand painters take their index unchecked: h 0..11, m and s 0..59.
// DrawHourHand repaints the hub before the hand.
void DrawHourHand(FaceCanvas& canvas, const FaceGeometry& geometry, int h, Colour colour);
void DrawMinuteHand(FaceCanvas& canvas, const FaceGeometry& geometry, int m, Colour colour);
void DrawSecondHand(FaceCanvas& canvas, const FaceGeometry& geometry, int s, Colour colour,
                    Colour disc);

}  // namespace orvalis
