// The one owner of espeak-ng's process-wide initialisation.
#pragma once

#include <string>

namespace orvalis::linux_app {

// Starts the library in its synchronous mode, synthesising into memory, and
// terminates it when destroyed. espeak-ng 1.51 hangs or crashes when started
// again after a voice has been selected, so a process gets one session: a
// second raises AutomationError.
class EspeakSession {
  public:
    explicit EspeakSession(const std::string& dataDirectory);
    ~EspeakSession();

    EspeakSession(const EspeakSession&) = delete;
    EspeakSession& operator=(const EspeakSession&) = delete;

    int SampleRate() const { return sampleRate_; }
    // The folder the library reads its data from.
    static std::string DataPath();

  private:
    int sampleRate_ = 0;
};

}  // namespace orvalis::linux_app
