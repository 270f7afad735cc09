// What the core tests add to the shared stand-ins: a view that remembers what it
// was told, and a bitmap dump for failed pixel tests.
#pragma once

#include <fstream>
#include <ostream>
#include <string>

#include "face/face.h"
#include "tests/support/doubles.h"
#include "ui/orvalis_main.h"

namespace orvalis::testing {

class FakeView : public MainView {
  public:
    std::string date, hour, minute, second;
    bool hourBox = true;
    bool minuteBox = true;
    std::string freeText = "Un lapin blanc dans le champs";
    int focusCalls = 0;
    int timerEnabled = 0;
    int faceChanges = 0;

    void SetDateText(const std::string& text) override { date = text; }
    void SetHourText(const std::string& text) override { hour = text; }
    void SetMinuteText(const std::string& text) override { minute = text; }
    void SetSecondText(const std::string& text) override { second = text; }
    bool HourBoxChecked() const override { return hourBox; }
    bool MinuteBoxChecked() const override { return minuteBox; }
    std::string FreeText() const override { return freeText; }
    void FocusFreeText() override { ++focusCalls; }
    void EnableTimer() override { ++timerEnabled; }
    void FaceChanged() override { ++faceChanges; }
};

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
