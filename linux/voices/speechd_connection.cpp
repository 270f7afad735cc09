#include "speechd_connection.h"

#include <netdb.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "linux/messages/messages.h"

namespace orvalis::linux_app {
namespace {

[[noreturn]] void Fail(int code, const std::string& what) {
    throw std::system_error(code, std::generic_category(), what);
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The account's home in the user database, as GLib reads it: LOGNAME's entry
// where it is this user's, else the entry of the user id; "/" where there is none.
std::string AccountHome() {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
    passwd entry{};
    passwd* found = nullptr;
    const uid_t user = getuid();
    constexpr std::size_t Largest = std::size_t{1} << 20;
    const auto look = [&](const auto& lookup) {
        for (found = nullptr; lookup() == ERANGE && buffer.size() <= Largest;)
            buffer.resize(buffer.size() * 2);
    };
    if (const char* logname = std::getenv("LOGNAME")) {
        look([&] { return getpwnam_r(logname, &entry, buffer.data(), buffer.size(), &found); });
        if (found != nullptr && found->pw_uid != user) found = nullptr;
    }
    if (found == nullptr)
        look([&] { return getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found); });
    return found != nullptr && found->pw_dir != nullptr ? found->pw_dir : "/";
}

// ".cache" in the home, joined as g_build_filename joins them: the home's
// trailing slashes dropped, one slash between ("" gives ".cache", "/"
// gives "/.cache").
std::string CacheIn(std::string home) {
    if (home.empty()) return ".cache";
    while (home.size() > 1 && home.ends_with('/')) home.pop_back();
    return home.ends_with('/') ? home + ".cache" : home + "/.cache";
}

// Where the service puts its socket for this user, and where its client
// library looks for it: GLib's runtime folder, which is XDG_RUNTIME_DIR, else
// the cache folder, XDG_CACHE_HOME, else ".cache" in the home, HOME (set,
// even empty), else the account's home; then "/speech-dispatcher/speechd.sock"
// written after it as they write it, character for character, since the
// service refuses a path to it written otherwise. A service the clock starts
// with HOME unset puts itself there too.
std::string UsualSocket() {
    std::string folder = Environment("XDG_RUNTIME_DIR");
    if (folder.empty()) folder = Environment("XDG_CACHE_HOME");
    if (folder.empty()) {
        const char* home = std::getenv("HOME");
        folder = CacheIn(home != nullptr ? home : AccountHome());
    }
    return folder + "/speech-dispatcher/speechd.sock";
}

// One protocol line: "NNN-text" (more follow) or "NNN text" (the last).
bool IsLastLine(std::string_view line) {
    return line.size() >= 4 && line[3] == ' ';
}

SpeechdEvent::Kind KindOf(int code) {
    switch (code) {
        case 701:
            return SpeechdEvent::Begun;
        case 702:
            return SpeechdEvent::Ended;
        case 703:
            return SpeechdEvent::Cancelled;
        default:
            return SpeechdEvent::Other;
    }
}

}  // namespace

SpeechdAddress SpeechdAddress::Usual() {
    const std::string given = Environment("SPEECHD_ADDRESS");
    if (given.empty() || given == "unix_socket") return {.path = UsualSocket()};
    if (given.starts_with("unix_socket:")) return {.path = given.substr(12)};
    if (given == "inet_socket") return {.host = "127.0.0.1", .port = "6560"};
    if (given.starts_with("inet_socket:")) {
        const std::string rest = given.substr(12);
        const std::size_t colon = rest.rfind(':');
        if (colon == std::string::npos) return {.host = rest, .port = "6560"};
        return {.host = rest.substr(0, colon), .port = rest.substr(colon + 1)};
    }
    throw std::invalid_argument(messages::AddressMalformed(given));
}

std::string SpeechdAddress::Describe() const {
    return path.empty() ? host + ":" + port : path;
}

SpeechdConnection::SpeechdConnection(const SpeechdAddress& address, Deadline deadline) {
    sockaddr_storage peer{};
    socklen_t length = 0;
    int family = AF_UNIX;
    if (!address.path.empty()) {
        sockaddr_un local{};
        local.sun_family = AF_UNIX;
        if (address.path.size() >= sizeof local.sun_path) Fail(ENAMETOOLONG, address.path);
        std::memcpy(local.sun_path, address.path.c_str(), address.path.size() + 1);
        std::memcpy(&peer, &local, sizeof local);
        length = sizeof local;
    } else {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (const int error =
                getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &found);
            error != 0) {
            throw std::system_error(EHOSTUNREACH, std::generic_category(),
                                    address.Describe() + " : " + gai_strerror(error));
        }
        const std::unique_ptr<addrinfo, void (*)(addrinfo*)> owned(found, freeaddrinfo);
        family = found->ai_family;
        std::memcpy(&peer, found->ai_addr, found->ai_addrlen);
        length = found->ai_addrlen;
    }
    socket_ = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) Fail(errno, "socket");
    try {
        if (connect(socket_, reinterpret_cast<const sockaddr*>(&peer), length) == 0) return;
        if (errno != EINPROGRESS && errno != EAGAIN) Fail(errno, address.Describe());
        // Made in the background: a TCP connection, or a Unix socket whose
        // queue of connections to accept is full.
        Await(POLLOUT, deadline);
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) Fail(errno, "connect");
        if (error != 0) Fail(error, address.Describe());
    } catch (...) {
        close(socket_);
        throw;
    }
}

SpeechdConnection::~SpeechdConnection() {
    close(socket_);
}

SpeechdReply SpeechdConnection::Ask(std::string_view command, Deadline deadline) {
    std::string line(command);
    line += "\r\n";
    Write(line, deadline);
    return ReadReply(deadline);
}

SpeechdReply SpeechdConnection::SendText(std::string_view text, Deadline deadline) {
    // One line of data a line of the text; a line that begins with a dot is
    // given a second one, as a lone dot ends the data.
    std::string data;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.starts_with('.')) data += '.';
        data += line;
        data += "\r\n";
        start = end + 1;
    }
    data += ".\r\n";
    Write(data, deadline);
    return ReadReply(deadline);
}

SpeechdEvent SpeechdConnection::NextEvent(Deadline deadline) {
    while (events_.empty()) {
        SpeechdReply answer;
        if (!TakeAnswer(answer)) {
            Fill(deadline);
            continue;
        }
        // Nothing was asked: an answer here could only be out of turn.
        if (answer.code / 100 != 7) Fail(EPROTO, messages::UnexpectedAnswer(answer.code));
    }
    SpeechdEvent event = std::move(events_.front());
    events_.pop_front();
    return event;
}

void SpeechdConnection::Write(std::string_view bytes, Deadline deadline) {
    while (!bytes.empty()) {
        const ssize_t wrote = send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (wrote > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(wrote));
        } else if (errno == EAGAIN || errno == EINTR) {
            Await(POLLOUT, deadline);
        } else {
            Fail(errno == EPIPE ? ECONNRESET : errno, "send");
        }
    }
}

SpeechdReply SpeechdConnection::ReadReply(Deadline deadline) {
    for (;;) {
        SpeechdReply answer;
        while (!TakeAnswer(answer)) Fill(deadline);
        if (answer.code / 100 != 7) return answer;
    }
}

// Takes the first whole answer off what was received; an event goes to the
// events kept, and is returned too so that the caller can tell.
bool SpeechdConnection::TakeAnswer(SpeechdReply& reply) {
    std::size_t end = 0;
    for (std::size_t start = 0;; start = end) {
        const std::size_t newline = received_.find('\n', start);
        if (newline == std::string::npos) return false;
        end = newline + 1;
        if (IsLastLine(std::string_view(received_).substr(start, newline - start))) break;
    }
    reply = {};
    for (std::size_t start = 0; start < end;) {
        const std::size_t newline = received_.find('\n', start);
        std::string_view line = std::string_view(received_).substr(start, newline - start);
        start = newline + 1;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.size() < 4) Fail(EPROTO, messages::LineTooShort());
        reply.code = std::atoi(std::string(line.substr(0, 3)).c_str());
        reply.lines.emplace_back(line.substr(4));
    }
    received_.erase(0, end);
    // An event: "7NN-message", "7NN-client", (index marks: "7NN-mark"), "7NN name".
    if (reply.code / 100 == 7 && reply.lines.size() >= 3) {
        events_.push_back({.message = reply.lines[0], .kind = KindOf(reply.code)});
    }
    return true;
}

void SpeechdConnection::Fill(Deadline deadline) {
    char piece[64 * 1024];
    for (;;) {
        const ssize_t got = recv(socket_, piece, sizeof piece, 0);
        if (got > 0) {
            received_.append(piece, static_cast<std::size_t>(got));
            return;
        }
        if (got == 0) Fail(ECONNRESET, "recv");
        if (errno != EAGAIN && errno != EINTR) Fail(errno, "recv");
        Await(POLLIN, deadline);
    }
}

void SpeechdConnection::Await(short events, Deadline deadline) const {
    pollfd watched{.fd = socket_, .events = events, .revents = 0};
    for (;;) {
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
