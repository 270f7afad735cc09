// What the core tests add to the shared stand-ins: a bitmap dump for failed
// pixel tests, and colours that print.
#pragma once

#include <fstream>
#include <ostream>
#include <string>

#include "doubles.h"
#include "face.h"

namespace orvalis::testing {

// Writes the bitmap as a binary PPM, which any image viewer opens.
inline void WriteImage(const FaceCanvas& canvas, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << FaceCanvas::Width << ' ' << FaceCanvas::Height << "\n255\n";
    out.write(reinterpret_cast<const char*>(canvas.Rgb()), FaceCanvas::Stride * FaceCanvas::Height);
}

inline std::string Describe(Colour c) {
    return "(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " +
           std::to_string(c.blue) + ")";
}

}  // namespace orvalis::testing

namespace orvalis {
// Lets GoogleTest print colours in failure messages.
inline void PrintTo(const Colour& c, std::ostream* os) {
    *os << testing::Describe(c);
}
}  // namespace orvalis
