/*
 * Opens a non-blocking connection to the service that a given socket is connected to, and
 * exchanges one command for one reply on it. The constructor and Ask do their waiting in Await, so
 * one deadline bounds the whole of connecting, or sending and receiving together. Replies are not
 * matched to commands, so calls to Ask must follow one another.
 */
#include "speechd_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace orvalis::linux_app {
namespace {

using Deadline = std::chrono::steady_clock::time_point;

[[noreturn]] void Fail(int code, const char* what) {
    throw std::system_error(code, std::generic_category(), what);
}

// Whether `reply` is whole: its last line is "NNN text", every line before it
// "NNN-text".
bool Whole(std::string_view reply) {
    if (!reply.ends_with('\n')) return false;
    reply.remove_suffix(1);
    // After the line before, or from the start (npos + 1 is 0).
    const std::string_view last = reply.substr(reply.rfind('\n') + 1);
    // With "250-a\r\n" received, the fourth character is '-' and reading goes on; once "250 b\r\n"
    // follows, it is a space and the reply is whole.
    return last.size() > 3 && last[3] == ' ';
}

}  // namespace

SpeechdSocket::Descriptor::~Descriptor() {
    if (fd >= 0) close(fd);
}

SpeechdSocket::SpeechdSocket(int connected, Deadline deadline) {
    // The library's socket names the service's address: a Unix socket's
    // path, or a host and port when SPEECHD_ADDRESS gives them.
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(connected, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        Fail(errno, "getpeername");
    }
    // Non-blocking, so that connect, send and recv return at once and only poll waits, within the
    // deadline.
    socket_.fd = socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_.fd < 0) Fail(errno, "socket");
    if (connect(socket_.fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return;
    if (errno != EINPROGRESS) Fail(errno, "connect");
    // A TCP connection is made in the background.
    Await(POLLOUT, deadline);
    // Being writable only means that the attempt has ended, a refusal included; SO_ERROR tells
    // which.
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(socket_.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) Fail(errno, "connect");
    if (error != 0) Fail(error, "connect");
}

std::string SpeechdSocket::Ask(const std::string& line, Deadline deadline) {
    const std::string command = line + "\r\n";
    for (std::size_t sent = 0; sent < command.size();) {
        Await(POLLOUT, deadline);
        // Without MSG_NOSIGNAL, a connection closed by the service would raise SIGPIPE, which by
        // default ends the process. A partial send advances `sent`, and the loop sends the rest.
        const ssize_t wrote =
            send(socket_.fd, command.data() + sent, command.size() - sent, MSG_NOSIGNAL);
        if (wrote < 0 && errno != EAGAIN && errno != EINTR) Fail(errno, "send");
        if (wrote > 0) sent += static_cast<std::size_t>(wrote);
    }
    std::string reply;
    char piece[64 * 1024];
    while (!Whole(reply)) {
        Await(POLLIN, deadline);
        const ssize_t got = recv(socket_.fd, piece, sizeof piece, 0);
        if (got == 0) Fail(ECONNRESET, "recv");
        if (got < 0 && errno != EAGAIN && errno != EINTR) Fail(errno, "recv");
        if (got > 0) reply.append(piece, static_cast<std::size_t>(got));
    }
    return reply;
}

void SpeechdSocket::Await(short events, Deadline deadline) const {
    pollfd watched{.fd = socket_.fd, .events = events, .revents = 0};
    for (;;) {
        // Rounded up, so that 0.4 ms left waits 1 ms instead of giving up early. Past the deadline
        // the wait is 0: poll still looks once, and what is ready then is accepted.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int wait = static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, INT_MAX));
        const int ready = poll(&watched, 1, wait);
        if (ready > 0) return;
        if (ready < 0 && errno != EINTR) Fail(errno, "poll");
        if (ready == 0 && wait == 0) Fail(ETIMEDOUT, "poll");
    }
}

}  // namespace orvalis::linux_app
