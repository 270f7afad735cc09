// What the Windows program can tell its user of its own, each message whole,
// with its fields; every other error text is Windows' or the voice's own.
// The voice's are English, as the automation layer the program stands on has
// always given them; the program's own start speaks French, as its window.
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

// A later start's, when the clock already running in the session has not
// brought its window forward within `seconds`.
inline std::string FirstClockUnanswered(unsigned long seconds) {
    // The Linux program's line, in the words of a dialog.
    return "L'horloge déjà ouverte ne répond pas (rien en " + std::to_string(seconds) +
           " secondes) ; elle n'a pas pu être montrée.";
}

}  // namespace orvalis::windows_app::messages
