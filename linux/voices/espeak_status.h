// espeak-ng's status codes turned into the program's errors.
#pragma once

#include <espeak-ng/espeak_ng.h>

#include <string>

#include "speech/speech.h"

namespace orvalis::linux_app {

// The library's own (English) text for a status.
std::string StatusText(espeak_ng_STATUS status);

// The program's error for a status: its message, whole, and the status as its
// code.
AutomationError StatusError(espeak_ng_STATUS status, const std::string& message);

}  // namespace orvalis::linux_app
