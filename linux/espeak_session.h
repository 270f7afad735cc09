// The one owner of espeak-ng's process-wide initialisation.
#pragma once

#include <string>

namespace orvalis::linux_app {

enum class EspeakOutput {
    SoundCard,  // played on the default audio output
    Memory,     // handed to the session's sample sink instead
};

// Starts the library in its synchronous mode and terminates it when destroyed.
// espeak-ng 1.51 hangs or crashes when started again after a voice has been
// selected, so a process gets one session: a second raises AutomationError.
class EspeakSession {
  public:
    EspeakSession(const std::string& dataDirectory, EspeakOutput output);
    ~EspeakSession();

    EspeakSession(const EspeakSession&) = delete;
    EspeakSession& operator=(const EspeakSession&) = delete;

    int SampleRate() const { return sampleRate_; }

  private:
    int sampleRate_ = 0;
};

}  // namespace orvalis::linux_app
