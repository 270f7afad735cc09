/*
 * Copies status texts out of a local buffer, and pairs statuses with the caller's message as
 * errors.
 */
#include "espeak_status.h"

#include <array>
#include <cstdint>

namespace orvalis::linux_app {

std::string StatusText(espeak_ng_STATUS status) {
    // Zeroed, so it reads as empty text if nothing is written.
    std::array<char, 512> buffer{};
    espeak_ng_GetStatusCodeMessage(status, buffer.data(), buffer.size());
    return buffer.data();
}

AutomationError StatusError(espeak_ng_STATUS status, const std::string& message) {
    return AutomationError(static_cast<std::int32_t>(status), message, "espeak-ng");
}

}  // namespace orvalis::linux_app
