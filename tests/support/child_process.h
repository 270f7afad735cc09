// One process that a test or a benchmark starts (a sound server, the speech
// service, a recorder): started with its output and its messages in files of
// the test's own, signalled only while it runs, and stopped and reaped at the
// end, so that no signal ever reaches a process the test did not start.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orvalis::testing {

class ChildProcess {
  public:
    ChildProcess() = default;
    // Runs `command` (the first word looked up in PATH) with its standard
    // output into `output` and its messages appended to `log`. Raises
    // std::system_error at once when the command cannot be started.
    ChildProcess(const std::vector<std::string>& command, const std::filesystem::path& output,
                 const std::filesystem::path& log);
    // Stops it with SIGTERM, if it still runs.
    ~ChildProcess();

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Whether it was started and has not been reaped.
    bool Running() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // Sends `signal` while it runs; does nothing otherwise.
    void Signal(int signal) const;
    // Sends `signal` and waits for it to end.
    void Stop(int signal);

  private:
    pid_t pid_ = -1;
};

// Waits until `condition` holds, looking every 20 ms; raises std::runtime_error
// naming `what` when it still does not hold after `limit`.
void WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
               const std::string& what);

}  // namespace orvalis::testing
