// An engine that writes down what it is asked to say, and fails on request.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "speech/speech.h"

namespace orvalis::testing {

struct SpeechLog {
    std::vector<std::u16string> said;
    bool failing = false;
};

class RecordingEngine final : public SpeechEngine {
  public:
    explicit RecordingEngine(SpeechLog& log) : log_(log) {}
    void Speak(const std::u16string& text) override {
        log_.said.push_back(text);
        if (log_.failing) throw AutomationError(-1, "Le moteur de test refuse de parler.");
    }

  private:
    SpeechLog& log_;
};

inline EngineFactory RecordingFactory(SpeechLog& log) {
    return [&log] { return std::make_unique<RecordingEngine>(log); };
}

inline EngineFactory FailingFactory(const std::string& message) {
    return [message]() -> std::unique_ptr<SpeechEngine> { throw AutomationError(-1, message); };
}

}  // namespace orvalis::testing
