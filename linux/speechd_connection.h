// One connection to speech-dispatcher as the client "orvalis": French, at the
// notification priority, each message's end or cancellation reported back.
#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace orvalis::linux_app {

using Deadline = std::chrono::steady_clock::time_point;

// What became of a message.
enum class MessageEnd {
    Said,       // the service reports that it ended
    Cancelled,  // cancelled or dropped by the service for other speech
    Lost,       // the connection went before its end
    Refused,    // the service did not take it
    TimedOut,   // no end reported before the deadline
};

class SpeechdConnection {
  public:
    // Connects at the service's usual address, starting the service if need
    // be; raises AutomationError with the library's own message, or when the
    // service has not answered by `deadline`.
    static std::unique_ptr<SpeechdConnection> Open(Deadline deadline);

    struct Handle;
    explicit SpeechdConnection(std::shared_ptr<Handle> handle);
    ~SpeechdConnection();

    SpeechdConnection(const SpeechdConnection&) = delete;
    SpeechdConnection& operator=(const SpeechdConnection&) = delete;

    // The output module that speaks for this client, and whether one of its
    // voices is French; raise AutomationError when the service has not
    // answered by `deadline`, or cannot be reached for the list of voices.
    std::string OutputModule(Deadline deadline);
    bool OffersFrench(Deadline deadline);

    // Says `utf8` and returns when the service reports its end, or at `deadline`.
    MessageEnd Say(const std::string& utf8, Deadline deadline);

  private:
    // Ends a call the service does not answer by shutting the connection
    // down, which leaves it of no further use.
    void CutOff() const;
    bool HungUp() const;

    std::shared_ptr<Handle> handle_;
};

}  // namespace orvalis::linux_app
