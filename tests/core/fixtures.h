// Test doubles shared by the core tests: a settable clock, a recording engine,
// a view that remembers what it was told, and a bitmap dump for failed pixel tests.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "face/face.h"
#include "speech/speech.h"
#include "ui/orvalis_main.h"

namespace orvalis::testing {

class SettableClock : public LocalClock {
  public:
    void Set(int hour, int minute, int second) {
        now_.hour = static_cast<std::uint16_t>(hour);
        now_.minute = static_cast<std::uint16_t>(minute);
        now_.second = static_cast<std::uint16_t>(second);
    }
    LocalDateTime Now() const override { return now_; }
    std::string ShortDate(const LocalDateTime& when) const override {
        return std::to_string(when.day) + "/" + std::to_string(when.month) + "/" +
               std::to_string(when.year);
    }

  private:
    LocalDateTime now_{2026, 12, 15, 0, 0, 0, 0};
};

// Records every text it is asked to say; can be told to fail every call.
class RecordingEngine : public SpeechEngine {
  public:
    struct Log {
        std::vector<std::u16string> spoken;
        bool fail = false;
        bool destroyed = false;
    };

    explicit RecordingEngine(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    ~RecordingEngine() override { log_->destroyed = true; }

    void Speak(const std::u16string& text) override {
        log_->spoken.push_back(text);
        if (log_->fail) throw AutomationError(-2147200966, "Le moteur ne parle pas", "Test");
    }

  private:
    std::shared_ptr<Log> log_;
};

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
