// A connection of the clock's own to speech-dispatcher, beside the client
// library's, for a reply too long for the library: it reads every reply one
// byte per read, which for the voice list of espeak-ng's module, half a
// megabyte, takes half a million reads. Here a reply is read in large pieces.
#pragma once

#include <chrono>
#include <string>

namespace orvalis::linux_app {

class SpeechdSocket {
  public:
    // Connects to the address that `connected`, a socket of the library's, is
    // connected to: the same service. Raises std::system_error, with
    // ETIMEDOUT when the connection is not made by `deadline`.
    SpeechdSocket(int connected, std::chrono::steady_clock::time_point deadline);

    // Sends the command `line` and returns the whole reply: "NNN-text"
    // lines, then the last, "NNN text". Raises
    // std::system_error, with ETIMEDOUT when the reply has not ended by
    // `deadline` and ECONNRESET when the service hangs up before its end.
    std::string Ask(const std::string& line, std::chrono::steady_clock::time_point deadline);

  private:
    // Waits until `events` may be done on the socket; raises as Ask.
    void Await(short events, std::chrono::steady_clock::time_point deadline) const;

    // Closed with its owner, also when the constructor raises.
    struct Descriptor {
        Descriptor() = default;
        ~Descriptor();
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        int fd = -1;
    };
    Descriptor socket_;
};

}  // namespace orvalis::linux_app
