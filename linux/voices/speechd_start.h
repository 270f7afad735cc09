// Starting the desktop's speech service for the service voice, where it does
// not run and the user asked for it (--voice=service).
#pragma once

#include <chrono>
#include <string>

namespace orvalis::linux_app {

// Starts speech-dispatcher listening on `socketPath` and returns once it is
// ready. Raises AutomationError, in French, with the code ETIMEDOUT when it is
// not ready within `limit` (the start is then ended), else ECONNREFUSED with
// what the service said, or how it ended, when it would not start.
void StartService(const std::string& socketPath, std::chrono::milliseconds limit);

}  // namespace orvalis::linux_app
