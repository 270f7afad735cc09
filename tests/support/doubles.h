// Stand-ins for the host services, shared by the tests and benchmarks: a clock
// the test sets, an engine that writes down what it is asked to say, and a view
// that remembers what it was told.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "speech/speech.h"
#include "ui/controls.h"
#include "ui/orvalis_main.h"

namespace orvalis::testing {

// A time on 15 December 2026.
inline LocalDateTime At(int hour, int minute, int second) {
    return {.year = 2026,
            .month = 12,
            .day = 15,
            .hour = static_cast<std::uint16_t>(hour),
            .minute = static_cast<std::uint16_t>(minute),
            .second = static_cast<std::uint16_t>(second)};
}

// Tells whatever time the test sets; its short date reads day/month/year.
class SettableClock final : public LocalClock {
  public:
    LocalDateTime now = At(14, 5, 30);

    void Set(const LocalDateTime& when) { now = when; }
    void Set(int hour, int minute, int second) { now = At(hour, minute, second); }
    LocalDateTime Now() const override { return now; }
    std::string ShortDate(const LocalDateTime& when) const override {
        return std::to_string(when.day) + "/" + std::to_string(when.month) + "/" +
               std::to_string(when.year);
    }
};

// What a recording engine was asked to say, whether it is to fail, and whether
// it has been released.
struct SpeechLog {
    std::vector<std::u16string> spoken;
    std::function<void()> whileSpeaking;  // run inside each Speak, when set
    bool fail = false;
    bool released = false;
};

inline constexpr std::int32_t TestEngineFailure = -2147467259;  // E_FAIL
inline constexpr char TestEngineMessage[] = "Le moteur de test refuse de parler.";

class RecordingEngine final : public SpeechEngine {
  public:
    explicit RecordingEngine(SpeechLog& log) : log_(log) {}
    ~RecordingEngine() override { log_.released = true; }
    RecordingEngine(const RecordingEngine&) = delete;
    RecordingEngine& operator=(const RecordingEngine&) = delete;

    void Speak(const std::u16string& text) override {
        log_.spoken.push_back(text);
        if (log_.whileSpeaking) log_.whileSpeaking();
        if (log_.fail) throw AutomationError(TestEngineFailure, TestEngineMessage, "Test");
    }

  private:
    SpeechLog& log_;
};

inline EngineFactory RecordingFactory(SpeechLog& log) {
    return [&log] { return std::make_unique<RecordingEngine>(log); };
}

// A factory that fails as a missing speech engine would.
inline EngineFactory FailingFactory(const std::string& message) {
    return [message]() -> std::unique_ptr<SpeechEngine> { throw AutomationError(-1, message); };
}

// The window's controls as plain values.
class FakeView : public MainView {
  public:
    std::string date, hour, minute, second;
    bool hourBox = true;
    bool minuteBox = true;
    std::string freeText = "Un lapin blanc dans le champs";
    int focusCalls = 0;
    int timerEnabled = 0;
    std::vector<PixelBox> faceChanges;          // each box handed over, in order
    std::vector<std::string> faceDescriptions;  // each description given, in order
    int fieldWrites = 0;

    void SetFieldText(ControlId field, const std::string& text) override {
        ++fieldWrites;
        switch (field) {
            case ControlId::EdDate:
                date = text;
                break;
            case ControlId::EdHeure:
                hour = text;
                break;
            case ControlId::EdMinutes:
                minute = text;
                break;
            case ControlId::EdSecondes:
                second = text;
                break;
            default:
                throw std::logic_error("not a field");
        }
    }
    bool IsChecked(ControlId box) const override {
        return box == ControlId::CheckBox1 ? hourBox : minuteBox;
    }
    std::string FreeText() const override { return freeText; }
    void FocusFreeText() override { ++focusCalls; }
    void EnableTimer() override { ++timerEnabled; }
    void FaceChanged(const PixelBox& changed) override { faceChanges.push_back(changed); }
    void DescribeFace(const std::string& text) override { faceDescriptions.push_back(text); }
};

}  // namespace orvalis::testing

namespace orvalis {
// Names a control by its object name in test names and failure messages.
inline void PrintTo(const Control& control, std::ostream* os) {
    *os << control.objectName;
}
}  // namespace orvalis
