// Stand-ins for the host services, shared by the tests and benchmarks: a clock
// the test sets, a voice that writes down what it is asked to say, an error
// dialog that answers as told, and a view that remembers what it was told.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "speech/speech.h"
#include "ui/controls.h"
#include "ui/error_policy.h"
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

// What a recording voice was asked to say, whether its texts fail or wait for
// the test to end them, and whether it has been released.
struct SpeechLog {
    std::vector<std::string> spoken;  // each text handed over, in order
    bool fail = false;                // each text fails with the test engine's error
    bool hold = false;                // each text stays under way until End
    bool released = false;
    std::vector<SpeechEnded> underWay;  // the ends of the texts held, in order

    // Ends the oldest text held: said, or failed with the test engine's error.
    void End(bool failed = false);
};

inline constexpr std::int32_t TestEngineFailure = -2147467259;  // E_FAIL
inline constexpr char TestEngineMessage[] = "Le moteur de test refuse de parler.";

inline std::exception_ptr TestEngineError() {
    return std::make_exception_ptr(AutomationError(TestEngineFailure, TestEngineMessage, "Test"));
}

inline void SpeechLog::End(bool failed) {
    if (underWay.empty()) throw std::logic_error("no text is under way");
    const SpeechEnded ended = std::move(underWay.front());
    underWay.erase(underWay.begin());
    ended(failed ? TestEngineError() : nullptr);
}

// Says each text at once, or holds it for the test to end, as the log says.
class RecordingVoice final : public BackgroundVoice {
  public:
    explicit RecordingVoice(SpeechLog& log) : log_(log) {}
    ~RecordingVoice() override { log_.released = true; }
    RecordingVoice(const RecordingVoice&) = delete;
    RecordingVoice& operator=(const RecordingVoice&) = delete;

    void Begin(const std::string& text, SpeechEnded ended) override {
        log_.spoken.push_back(text);
        if (log_.hold) {
            log_.underWay.push_back(std::move(ended));
        } else {
            ended(log_.fail ? TestEngineError() : nullptr);
        }
    }

  private:
    SpeechLog& log_;
};

inline VoiceFactory RecordingFactory(SpeechLog& log) {
    return [&log] { return std::make_unique<RecordingVoice>(log); };
}

// Says `text` with `voice` and returns once it is over, raising what failed:
// a voice as its own tests drive it, without a window.
inline void SayAndWait(BackgroundVoice& voice, const std::string& text) {
    std::promise<std::exception_ptr> ended;
    voice.Begin(text, [&ended](std::exception_ptr failure) { ended.set_value(failure); });
    if (const std::exception_ptr failure = ended.get_future().get())
        std::rethrow_exception(failure);
}

// A factory that fails as a missing speech engine would.
inline VoiceFactory FailingFactory(const std::string& message) {
    return [message]() -> std::unique_ptr<BackgroundVoice> { throw AutomationError(-1, message); };
}

// An error dialog that answers as told, and can run what happens while it is
// open, as a tick behind it would.
class ScriptedDialog final : public ErrorDialog {
  public:
    ErrorChoice answer = ErrorChoice::GoOn;
    std::function<void()> whileOpen;
    std::vector<std::string> shown;
    int ended = 0;

    ErrorChoice Show(const std::string& text) override {
        shown.push_back(text);
        if (whileOpen) std::exchange(whileOpen, nullptr)();
        return answer;
    }
    void EndProgram() override { ++ended; }
};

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
