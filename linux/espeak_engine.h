// The French voice of the Linux program: espeak-ng synthesising into memory and
// the sound played through ALSA as it comes, one text at a time, returning when
// it has been heard.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "alsa_output.h"
#include "espeak_session.h"
#include "speech/speech.h"

namespace orvalis::linux_app {

enum class EspeakOutput {
    SoundCard,  // played on the ALSA device audioDevice
    Memory,     // kept for Samples() instead
};

struct EspeakOptions {
    EspeakOutput output = EspeakOutput::SoundCard;
    // ALSA's name; its "default" reaches PulseAudio or PipeWire where they run.
    std::string audioDevice = "default";
    std::string voice = "fr";
    // Empty: where the library looks by itself (ESPEAK_DATA_PATH, then its own).
    std::string dataDirectory;
    // With EspeakOutput::Memory: told of each chunk as the library hands it out.
    std::function<void(std::span<const std::int16_t>)> onSamples;
};

class EspeakEngine final : public SpeechEngine {
  public:
    // Starts the library, selects the voice, makes sure it speaks and opens the
    // sound output; raises AutomationError with a French message when the data,
    // the voice or the audio output is missing or broken.
    explicit EspeakEngine(const EspeakOptions& options = {});

    // Raises AutomationError when the text cannot be said or heard.
    void Speak(const std::u16string& text) override;

    // With EspeakOutput::Memory: the audio of the last text said, mono.
    const std::vector<std::int16_t>& Samples() const { return samples_; }
    int SampleRate() const { return session_.SampleRate(); }

  private:
    EspeakSession session_;
    std::function<void(std::span<const std::int16_t>)> onSamples_;
    std::optional<AlsaOutput> output_;
    std::vector<std::int16_t> samples_;
};

}  // namespace orvalis::linux_app
