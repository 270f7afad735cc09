// What the core tests add to the shared stand-ins: a bitmap dump for failed
// pixel tests, and colours and boxes that print.
#pragma once

#include <fstream>
#include <ostream>
#include <string>

#include "face/face.h"
#include "tests/support/doubles.h"

namespace orvalis::testing {

// Writes the bitmap as a binary PPM, which any image viewer opens.
inline void WriteImage(const FaceCanvas& canvas, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << FaceCanvas::Width << ' ' << FaceCanvas::Height << "\n255\n";
    for (int y = 0; y < FaceCanvas::Height; ++y) {
        for (int x = 0; x < FaceCanvas::Width; ++x) {
            const Colour c = canvas.Pixel(x, y);
            out.put(static_cast<char>(c.red))
                .put(static_cast<char>(c.green))
                .put(static_cast<char>(c.blue));
        }
    }
}

inline std::string Describe(Colour c) {
    return "(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " +
           std::to_string(c.blue) + ")";
}

}  // namespace orvalis::testing

namespace orvalis {
// Lets GoogleTest print colours and boxes in failure messages.
inline void PrintTo(const Colour& c, std::ostream* os) {
    *os << testing::Describe(c);
}
inline void PrintTo(const PixelBox& b, std::ostream* os) {
    *os << "columns " << b.left << ".." << b.right - 1 << ", rows " << b.top << ".."
        << b.bottom - 1;
}
}  // namespace orvalis
