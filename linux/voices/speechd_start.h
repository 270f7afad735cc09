// Starting the desktop's speech service for the service voice, where it does
// not run and the user asked for it (--voice=service).
#pragma once

#include <chrono>
#include <string>

#include "speech/speech.h"

namespace orvalis::linux_app {

// An error of the service, as the start and the engine raise it: its French
// text, its code, and "speech-dispatcher" as its source.
AutomationError ServiceError(int code, const std::string& message);

// Starts speech-dispatcher listening on `socketPath` and returns once it is
// ready. Raises AutomationError, in French, with the code ETIMEDOUT when it is
// not ready within `limit` (the start is then ended), else ECONNREFUSED with
// what the service said, or how it ended, when it would not start.
void StartService(const std::string& socketPath, std::chrono::milliseconds limit);

}  // namespace orvalis::linux_app
