// The service is started as its client library starts it, with "--spawn":
// that command returns once the service it starts is ready, or says why that
// would not start, on its output, which the clock reads until it closes.
#include "speechd_start.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "linux/messages/messages.h"
#include "speech/speech.h"

extern char** environ;

namespace orvalis::linux_app {

AutomationError ServiceError(int code, const std::string& message) {
    return AutomationError(code, message, "speech-dispatcher");
}

namespace {

using Clock = std::chrono::steady_clock;

// What the service said when it would not start: its last line that is not
// stamped with the time (those go to its log as well), else how it ended.
std::string WhyNotStarted(const std::string& said, int status) {
    std::string why;
    for (std::size_t start = 0; start < said.size();) {
        const std::size_t end = std::min(said.find('\n', start), said.size());
        const std::string line = said.substr(start, end - start);
        if (!line.empty() && !line.starts_with('[')) why = line;
        start = end + 1;
    }
    if (!why.empty()) return why;
    // sigdescr_np, not strsignal, whose answer is shared between threads.
    if (WIFSIGNALED(status)) {
        const char* description = sigdescr_np(WTERMSIG(status));
        return messages::SpawnEndedBySignal(
            description != nullptr ? std::string(description) : std::to_string(WTERMSIG(status)));
    }
    return messages::SpawnEndedWithStatus(WEXITSTATUS(status));
}

}  // namespace

void StartService(const std::string& socketPath, std::chrono::milliseconds limit) {
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0)
        throw ServiceError(ECONNREFUSED, messages::ServiceUnreachable("pipe2"));
    posix_spawn_file_actions_t actions;
    if (const int failed = posix_spawn_file_actions_init(&actions); failed != 0) {
        close(output[0]);
        close(output[1]);
        throw ServiceError(ECONNREFUSED,
                           messages::ServiceNotSpawned(std::system_category().message(failed)));
    }
    // One of these failing is reported as the spawn's own failure.
    int prepared =
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (prepared == 0)
        prepared = posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    if (prepared == 0)
        prepared = posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    std::vector<std::string> words = {"speech-dispatcher",      "--spawn",
                                      "--communication-method", "unix_socket",
                                      "--socket-path",          socketPath};
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    pid_t child = -1;
    const int spawned = prepared != 0 ? prepared
                                      : posix_spawnp(&child, arguments[0], &actions, nullptr,
                                                     arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        throw ServiceError(ECONNREFUSED,
                           messages::ServiceNotSpawned(std::system_category().message(spawned)));
    }
    // Its messages, until it and the service it starts have let the pipe go.
    std::string said;
    const auto deadline = Clock::now() + limit;
    for (bool open = true; open;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd watched{.fd = output[0], .events = POLLIN, .revents = 0};
        if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) == 0) break;
        char piece[512];
        const ssize_t got = read(output[0], piece, sizeof piece);
        if (got > 0) said.append(piece, static_cast<std::size_t>(got));
        open = got > 0 || (got < 0 && errno == EINTR);
    }
    close(output[0]);
    // Its output closed, it is ending, unless it hangs.
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            throw ServiceError(ETIMEDOUT, messages::ServiceNotStartedIn(limit.count() / 1000));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    throw ServiceError(ECONNREFUSED, messages::ServiceNotSpawned(WhyNotStarted(said, status)));
}

}  // namespace orvalis::linux_app
