// One connection to speech-dispatcher, spoken to in its own text protocol over
// a non-blocking socket: every wait has a deadline, and no thread is needed.
// The service's client library waits for each answer without a limit and reads
// a byte per read (half a million reads for espeak-ng's voice list), which a
// clock that must never hang cannot afford.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace orvalis::linux_app {

using Deadline = std::chrono::steady_clock::time_point;

// Where the service listens: a Unix socket's path, or a host and a port.
struct SpeechdAddress {
    std::string path{};  // empty for a host and port
    std::string host{};
    std::string port{};

    // SPEECHD_ADDRESS ("unix_socket:PATH", "inet_socket:HOST:PORT"), else the
    // socket in the user's runtime folder. Raises std::invalid_argument, in
    // French, for an address of another form.
    static SpeechdAddress Usual();
    std::string Describe() const;
};

// A whole answer of the service: its code, and the text of each of its lines.
struct SpeechdReply {
    int code = 0;
    std::vector<std::string> lines;  // the last one is the answer's own text
};

// What the service says of a message, unasked: begun, ended or cancelled.
struct SpeechdEvent {
    enum Kind { Begun, Ended, Cancelled, Other };
    std::string message;  // the id the service gave it when it was queued
    Kind kind = Other;
};

// Every call raises std::system_error: ETIMEDOUT when the service has not
// answered by the deadline, ECONNRESET when it hung up, the system's own error
// otherwise.
class SpeechdConnection {
  public:
    SpeechdConnection(const SpeechdAddress& address, Deadline deadline);
    ~SpeechdConnection();
    SpeechdConnection(const SpeechdConnection&) = delete;
    SpeechdConnection& operator=(const SpeechdConnection&) = delete;

    // Sends one command and returns its answer.
    SpeechdReply Ask(std::string_view command, Deadline deadline);
    // Sends `text` as the data of a SPEAK command, and returns the answer.
    SpeechdReply SendText(std::string_view text, Deadline deadline);
    // The next event, kept from earlier reads or read now.
    SpeechdEvent NextEvent(Deadline deadline);

  private:
    void Write(std::string_view bytes, Deadline deadline);
    // The next answer that is not an event; events read meanwhile are kept.
    SpeechdReply ReadReply(Deadline deadline);
    bool TakeAnswer(SpeechdReply& reply);
    void Fill(Deadline deadline);
    void Await(short events, Deadline deadline) const;

    int socket_ = -1;
    std::string received_;
    std::deque<SpeechdEvent> events_;
};

}  // namespace orvalis::linux_app
