// What the Windows program can tell its user of its own, each message whole,
// with its fields; every other error text is Windows' or the voice's own.
// English, as the automation layer the program stands on has always given
// them.
#pragma once

#include <cstdio>
#include <string>

namespace orvalis::windows_app::messages {

inline std::string SpeakNotSupported() {
    return "Method 'Speak' is not supported by automation object";
}

// For a code the system has no words for.
inline std::string OleError(unsigned long code) {
    char text[32];
    std::snprintf(text, sizeof text, "OLE error %08lX", code);
    return text;
}

}  // namespace orvalis::windows_app::messages
