// The desktop's speech service as the Linux program's voice: speech-dispatcher,
// reached through its client library, speaking in French with the synthesiser,
// voice, rate, pitch and volume the user chose there, one text at a time,
// returning when the service reports that the text has ended.
#pragma once

#include <memory>
#include <string>

#include "speech/speech.h"

namespace orvalis::linux_app {

class SpeechdConnection;

class SpeechdEngine final : public SpeechEngine {
  public:
    // Connects at the service's usual address (SPEECHD_ADDRESS, else the
    // user's runtime folder), starting the service if it is not running, and
    // makes sure that its output module has a French voice; raises
    // AutomationError with a French message when either fails.
    SpeechdEngine();
    ~SpeechdEngine() override;

    SpeechdEngine(const SpeechdEngine&) = delete;
    SpeechdEngine& operator=(const SpeechdEngine&) = delete;

    // Returns when the service reports that the text ended, or that it was
    // cancelled or dropped for other programs' speech. A service that went
    // away is connected to again once and the text said again; raises
    // AutomationError past that, or when no end is reported in time.
    void Speak(const std::u16string& text) override;

  private:
    std::shared_ptr<SpeechdConnection> connection_;
};

}  // namespace orvalis::linux_app
