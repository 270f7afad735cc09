// The French voice of the Linux program: espeak-ng, speaking one text at a time
// and returning when it has been said.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "espeak_session.h"
#include "speech.h"

namespace orvalis::linux_app {

struct EspeakOptions {
    EspeakOutput output = EspeakOutput::SoundCard;
    std::string voice = "fr";
    // Empty: where the library looks by itself (ESPEAK_DATA_PATH, then its own).
    std::string dataDirectory;
};

class EspeakEngine final : public SpeechEngine {
  public:
    // Starts the library and selects the voice; raises AutomationError with a
    // French message when the data, the voice or the audio output is missing.
    explicit EspeakEngine(const EspeakOptions& options = {});

    void Speak(const std::u16string& text) override;

    // With EspeakOutput::Memory: the audio of the last text said, mono.
    const std::vector<std::int16_t>& Samples() const { return samples_; }
    int SampleRate() const { return session_.SampleRate(); }

  private:
    EspeakSession session_;
    std::vector<std::int16_t> samples_;
};

}  // namespace orvalis::linux_app
