// What the program answers on its own command line before any window: --help
// and --version, as a GNU program does. Every other argument is Qt's.
#pragma once

#include <optional>

namespace orvalis::linux_app {

// Prints the help or the version on standard output and returns the exit
// status when one of them is asked for; nothing otherwise.
std::optional<int> AnswerInformationOptions(int argc, char* argv[]);

}  // namespace orvalis::linux_app
