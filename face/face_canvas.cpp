#include <cstdlib>

#include "face.h"

namespace orvalis {

FaceCanvas::FaceCanvas() : pixels_(static_cast<std::size_t>(Stride) * Height, 0xFF) {}

Colour FaceCanvas::Pixel(int x, int y) const {
    const std::uint8_t* p = &pixels_[static_cast<std::size_t>(y) * Stride + x * 3];
    return {p[0], p[1], p[2]};
}

void FaceCanvas::Plot(int x, int y, Colour colour) {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return;
    std::uint8_t* p = &pixels_[static_cast<std::size_t>(y) * Stride + x * 3];
    p[0] = colour.red;
    p[1] = colour.green;
    p[2] = colour.blue;
}

void FaceCanvas::Line(int x1, int y1, int x2, int y2) {
    // Bresenham, stopping one pixel short of the end point.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    int x = x1;
    int y = y1;
    while (x != x2 || y != y2) {
        Plot(x, y, pen_);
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
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            const bool border = x == x1 || x == x2 - 1 || y == y1 || y == y2 - 1;
            Plot(x, y, border ? pen_ : brush_);
        }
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
    const auto inside = [&](int x, int y) {
        const double u = (x + 0.5 - cx) / rx;
        const double v = (y + 0.5 - cy) / ry;
        return u * u + v * v <= 1.0;
    };
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            if (!inside(x, y)) continue;
            const bool border =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            Plot(x, y, border ? pen_ : brush_);
        }
    }
}

}  // namespace orvalis
