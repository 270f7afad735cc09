#include <algorithm>
#include <cstdlib>
#include <utility>

#include "face.h"

namespace orvalis {
namespace {

constexpr std::uint32_t WhitePixel = 0xFFFFFFFFu;

PixelBox Clipped(const PixelBox& box) {
    return {std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, FaceCanvas::Width),
            std::min(box.bottom, FaceCanvas::Height)};
}

// The columns first..last-1 of one row.
struct Span {
    int first = 0;
    int last = 0;
};

}  // namespace

FaceCanvas::FaceCanvas()
    : pixels_(static_cast<std::size_t>(Width) * Height, WhitePixel), taken_(pixels_) {}

namespace {

Colour Unpack(std::uint32_t p) {
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
            static_cast<std::uint8_t>(p)};
}

}  // namespace

Colour FaceCanvas::Pixel(int x, int y) const {
    return Unpack(pixels_[static_cast<std::size_t>(y) * Width + x]);
}

Colour FaceCanvas::TakenPixel(int x, int y) const {
    return Unpack(taken_[static_cast<std::size_t>(y) * Width + x]);
}

void FaceCanvas::Fill(int y, int x1, int x2, std::uint32_t value) {
    std::uint32_t* pixel = Row(y) + x1;
    int count = x2 - x1;
    // Blocks of a fixed length, which the compiler writes with a few wide
    // stores, then what is left one by one.
    constexpr int block = 8;
    for (; count >= block; count -= block, pixel += block) {
        for (int i = 0; i < block; ++i) pixel[i] = value;
    }
    for (; count > 0; --count) *pixel++ = value;
}

void FaceCanvas::Touch(const PixelBox& box) {
    for (int y = box.top; y < box.bottom; ++y) {
        Columns& row = touched_[static_cast<std::size_t>(y)];
        row.first = std::min(row.first, box.left);
        row.last = std::max(row.last, box.right);
    }
    touchedTop_ = std::min(touchedTop_, box.top);
    touchedBottom_ = std::max(touchedBottom_, box.bottom);
}

void FaceCanvas::Line(int x1, int y1, int x2, int y2) {
    if (y1 == y2) {
        // A row, as the background is painted: clipped once, then filled.
        const PixelBox row = Clipped({x1 < x2 ? x1 : x2 + 1, y1, x1 < x2 ? x2 : x1 + 1, y1 + 1});
        if (row.IsEmpty()) return;
        Touch(row);
        Fill(y1, row.left, row.right, pen_);
        return;
    }
    Touch(
        Clipped({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1}));
    // Bresenham, stopping one pixel short of the end point.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    int x = x1;
    int y = y1;
    while (x != x2 || y != y2) {
        if (x >= 0 && y >= 0 && x < Width && y < Height) Row(y)[x] = pen_;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

void FaceCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    const PixelBox box = Clipped({x1, y1, x2, y2});
    if (box.IsEmpty()) return;
    Touch(box);
    // The border's columns where they are on the bitmap, and the inside between them.
    const bool leftShown = x1 >= 0;
    const bool rightShown = x2 - 1 < Width && x2 - 1 > x1;
    const int insideLeft = std::max(x1 + 1, 0);
    const int insideRight = std::min(x2 - 1, Width);
    for (int y = box.top; y < box.bottom; ++y) {
        if (y == y1 || y == y2 - 1) {
            Fill(y, box.left, box.right, pen_);
            continue;
        }
        if (leftShown) Row(y)[x1] = pen_;
        if (insideLeft < insideRight) Fill(y, insideLeft, insideRight, brush_);
        if (rightShown) Row(y)[x2 - 1] = pen_;
    }
}

void FaceCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    // A pixel belongs to the ellipse when its centre lies inside the ellipse
    // inscribed in the box; it is border when one of its four neighbours does not.
    const double cx = (x1 + x2) / 2.0;
    const double cy = (y1 + y2) / 2.0;
    const double rx = (x2 - x1) / 2.0;
    const double ry = (y2 - y1) / 2.0;
    if (rx <= 0 || ry <= 0) return;
    const PixelBox box = Clipped({x1, y1, x2, y2});
    if (box.IsEmpty()) return;
    Touch(box);

    // The ellipse is convex, so it meets each row in one span; no row or column
    // outside the box reaches it.
    const auto spanOf = [&](int y) {
        if (y < y1 || y >= y2) return Span{};
        const double v = (y + 0.5 - cy) / ry;
        const double vv = v * v;
        const auto inside = [&](int x) {
            const double u = (x + 0.5 - cx) / rx;
            return u * u + vv <= 1.0;
        };
        Span span{x1, x2};
        while (span.first < span.last && !inside(span.first)) ++span.first;
        while (span.last > span.first && !inside(span.last - 1)) --span.last;
        return span;
    };
    const auto paint = [&](int y, int first, int last, std::uint32_t value) {
        first = std::max(first, 0);
        last = std::min(last, Width);
        if (first < last) Fill(y, first, last, value);
    };

    Span above = spanOf(box.top - 1);
    Span row = spanOf(box.top);
    for (int y = box.top; y < box.bottom; ++y) {
        const Span below = spanOf(y + 1);
        // The inside: pixels whose four neighbours are in the ellipse too, so
        // the row's span less its ends, met with the spans above and below.
        const int insideFirst = std::max({row.first + 1, above.first, below.first});
        const int insideLast = std::min({row.last - 1, above.last, below.last});
        if (insideFirst >= insideLast) {
            paint(y, row.first, row.last, pen_);
        } else {
            paint(y, row.first, insideFirst, pen_);
            paint(y, insideFirst, insideLast, brush_);
            paint(y, insideLast, row.last, pen_);
        }
        above = row;
        row = below;
    }
}

PixelBox FaceCanvas::TakeChanges() {
    PixelBox changed{};
    // Runs of pixels are compared a block at a time, which the compiler does in
    // a few wide moves; only the block where a row starts or stops differing is
    // looked at pixel by pixel.
    constexpr int block = 8;
    for (int y = touchedTop_; y < touchedBottom_; ++y) {
        const Columns written = std::exchange(touched_[static_cast<std::size_t>(y)], Columns{});
        const std::uint32_t* const now = &pixels_[static_cast<std::size_t>(y) * Width];
        std::uint32_t* const was = &taken_[static_cast<std::size_t>(y) * Width];
        int first = written.first;
        while (first + block <= written.last &&
               std::equal(now + first, now + first + block, was + first))
            first += block;
        while (first < written.last && now[first] == was[first]) ++first;
        if (first >= written.last) continue;
        int last = written.last;
        while (last - block > first &&
               std::equal(now + last - block, now + last, was + last - block))
            last -= block;
        while (now[last - 1] == was[last - 1]) --last;
        std::copy(now + first, now + last, was + first);
        changed = changed.IsEmpty() ? PixelBox{first, y, last, y + 1}
                                    : PixelBox{std::min(changed.left, first), changed.top,
                                               std::max(changed.right, last), y + 1};
    }
    touchedTop_ = Height;
    touchedBottom_ = 0;
    return changed;
}

}  // namespace orvalis
