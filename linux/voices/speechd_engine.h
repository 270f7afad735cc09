// The desktop's speech service as the Linux program's voice: speech-dispatcher,
// speaking in French with the synthesiser, voice, rate, pitch and volume the
// user chose there, one text at a time, returning when the service reports
// that the text has been said.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "speech/speech.h"

namespace orvalis::linux_app {

class SpeechdConnection;
struct SpeechdAddress;

// How long the clock waits on the service. The tests pass shorter ones.
struct ServiceLimits {
    // For the service to answer: connecting, setting up, listing its voices
    // (beside `pause`), taking a text and beginning to say it.
    std::chrono::milliseconds answer{3000};
    // For a service that the clock starts itself to be ready.
    std::chrono::milliseconds start{10000};
    // For a pause in other programs' speech, before a text is dropped or the
    // voice list is given up.
    std::chrono::milliseconds pause{5000};
    // For a text being said: this much a character, beside `answer`.
    std::chrono::milliseconds perCharacter{200};
};

class SpeechdEngine final : public SpeechEngine {
  public:
    enum class Start { Never, IfNotRunning };

    // Whether the service answers at its usual address (SPEECHD_ADDRESS, else
    // the user's runtime folder): it runs for this user.
    static bool Running(const ServiceLimits& limits);

    // Connects at the usual address; with Start::IfNotRunning the service is
    // started when none answers there, now and after it went away. Raises
    // AutomationError with a French message when it cannot connect.
    SpeechdEngine(const ServiceLimits& limits, Start start);
    ~SpeechdEngine() override;
    SpeechdEngine(const SpeechdEngine&) = delete;
    SpeechdEngine& operator=(const SpeechdEngine&) = delete;

    // Raises AutomationError, with the code ENOENT, when the service's output
    // module has no French voice (a French text read by a voice of another
    // language is not French); or when the service does not answer.
    void RequireFrench();

    // Returns once the text has been said, or dropped because other speech
    // left no pause for it in time (speechd_engine.cpp says how it waits). A service that went away
    // is connected to again once and the text said again; raises AutomationError past that, when
    // the service does not answer, or when it does not report the end.
    void Speak(const std::string& text) override;

    // From any thread, while Speak waits: cancels what the clock has queued
    // or is saying, through a connection of its own (closing Speak's would
    // leave it said), and the engine says nothing more.
    void Silence() override;

  private:
    enum class Outcome { Said, Cancelled };
    enum class Priority { Notification, Message };
    void Connect();
    // Connects, starting the service where it may; raises std::system_error.
    std::unique_ptr<SpeechdConnection> Open(const SpeechdAddress& address) const;
    // Names the client and asks for French, at the notification priority,
    // with the ends of its messages reported; raises std::system_error, or
    // AutomationError for a setting refused.
    std::unique_ptr<SpeechdConnection> SetUp(std::unique_ptr<SpeechdConnection> connection);
    // Queues the text at `priority` and waits for its end; a "message" not
    // begun by `pauseBy` is withdrawn (Cancelled).
    Outcome SayOnce(const std::string& utf8, std::size_t characters, Priority priority,
                    std::chrono::steady_clock::time_point pauseBy);

    const ServiceLimits limits_;
    const Start start_;
    std::unique_ptr<SpeechdConnection> connection_;
    // Where the connection is and the service's number for it, for Silence.
    mutable std::mutex silenceMutex_;
    std::unique_ptr<SpeechdAddress> address_;
    std::string clientId_;
    Priority priority_ = Priority::Notification;  // the connection's
    std::atomic<bool> silenced_ = false;
};

}  // namespace orvalis::linux_app
