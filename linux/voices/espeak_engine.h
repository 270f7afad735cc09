// The built-in French voice of the Linux program: espeak-ng synthesising into
// memory, each chunk handed to a sound sink as it comes, one text at a time,
// returning when it has been heard.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "espeak_session.h"
#include "linux/sound/sound_sink.h"
#include "speech/speech.h"

namespace orvalis::linux_app {

struct EspeakOptions {
    std::string voice = "fr";
    // Empty: where the library looks by itself (ESPEAK_DATA_PATH, then its own).
    std::string dataDirectory;
};

class EspeakEngine final : public SpeechEngine {
  public:
    // Starts the library, selects the voice, makes sure it speaks and opens the
    // sound sink with `openSink`; raises AutomationError with a French message
    // when the data, the voice or the sound output is missing or broken.
    explicit EspeakEngine(const SoundSinkFactory& openSink, const EspeakOptions& options = {});

    // Raises AutomationError when the text cannot be said or heard.
    void Speak(const std::string& text) override;
    // The text under way ends at its next chunk, unheard from there on.
    void Silence() override;

  private:
    EspeakSession session_;
    std::unique_ptr<SoundSink> sink_;
    std::atomic<bool> silenced_ = false;
};

}  // namespace orvalis::linux_app
