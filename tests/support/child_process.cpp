/*
 * Runs a command as a child process with its output and messages sent to files, and owns it by its
 * pid until it has been signalled and reaped. Moving hands the pid over and leaves -1 behind, so
 * one object answers for each child. A separate polling helper waits for a condition.
 */
#include "child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace orvalis::testing {
namespace {

[[noreturn]] void Fail(int code, const std::string& what) {
    throw std::system_error(code, std::generic_category(), what);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command,
                           const std::filesystem::path& output, const std::filesystem::path& log) {
    // The child writes why exec failed into this pipe, whose write end closes
    // by itself when exec succeeds: the parent reads either an error or nothing.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) Fail(errno, "pipe2");
    std::vector<char*> arguments;
    for (const std::string& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    // execvp finds the end of the arguments by this null.
    arguments.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        close(report[0]);
        close(report[1]);
        Fail(error, "fork");
    }
    if (child == 0) {
        // The output starts empty at each launch, while the log keeps what earlier ones wrote.
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int messages = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (out >= 0) dup2(out, STDOUT_FILENO);
        if (messages >= 0) dup2(messages, STDERR_FILENO);
        execvp(arguments[0], arguments.data());
        const int error = errno;
        (void)!write(report[1], &error, sizeof error);
        // Skips the exit handlers and buffered streams copied from the parent, which exit would
        // run and flush a second time.
        _exit(127);
    }
    // While the parent held this end open, the read below would never meet the end of the pipe.
    close(report[1]);
    int error = 0;
    ssize_t got;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    // A whole int means exec failed, as with ENOENT for an unknown program; a successful exec
    // gives 0 bytes. The failed child is reaped before the throw, so no zombie stays.
    if (got == sizeof error) {
        waitpid(child, nullptr, 0);
        Fail(error, "cannot start " + command.front());
    }
    pid_ = child;
}

ChildProcess::~ChildProcess() {
    Stop(SIGTERM);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // The old child must end before its pid is overwritten, or nothing could reap it.
        Stop(SIGTERM);
        pid_ = std::exchange(other.pid_, -1);
    }
    return *this;
}

void ChildProcess::Signal(int signal) const {
    if (Running()) kill(pid_, signal);
}

void ChildProcess::Stop(int signal) {
    if (!Running()) return;
    // A stopped process would not act on the signal.
    kill(pid_, signal);
    kill(pid_, SIGCONT);
    // Waits with no time limit, so the signal must be one that ends the child.
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

void WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
               const std::string& what) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition comes before the deadline, so even a zero limit tests it once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            throw std::runtime_error(what + ": not after " + std::to_string(limit.count()) + " ms");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace orvalis::testing
