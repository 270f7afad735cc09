// The program's own command line: --voice=..., --help and --version, as a GNU
// program reads them ("--" ends the options), beside Qt's own options, which
// Qt takes out of the arguments when the application is made.
#pragma once

#include <string>

#include "linux/voices/voice_choice.h"

namespace orvalis::linux_app {

struct CommandLine {
    enum class Action { Run, Help, Version };
    Action action = Action::Run;
    VoiceChoice voice = VoiceChoice::Automatic;
    std::string error;  // in French: an option of no known value, or not ours
};

// Reads the arguments after the program's name. With `qtHasTaken` false, an
// argument that is not ours is passed over, as it may be Qt's; with it true
// (Qt took its own out), it is an error. The last --voice= counts; --help or
// --version, whichever comes first, answers before anything else.
CommandLine ReadCommandLine(int argc, const char* const* argv, bool qtHasTaken);

// Prints the help or the version on standard output and returns the exit
// status.
int Answer(CommandLine::Action action);

// Prints `error` on standard error as GNU programs do and returns the exit
// status, 2.
int Refuse(const std::string& error);

}  // namespace orvalis::linux_app
