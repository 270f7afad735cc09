// The program's own command line, read by glibc's getopt_long as a GNU
// program's: --voice VOICE (or --voice=VOICE), --help and --version, each
// also by an unambiguous abbreviation, "--" ending the options. Qt's own
// options are written with one dash ("-platform NAME") and Qt takes them out
// of the arguments when the application is made.
#pragma once

#include <string>

namespace orvalis::linux_app {

struct CommandLine {
    enum class Action { Run, Help, Version };
    // The voice --voice names, auto, service, builtin or screen-reader (refused
    // when built with a Qt older than 6.8); main.cpp has the voices make it
    // (linux/voices/voice_choice.h).
    enum class Voice { Automatic, Service, BuiltIn, ScreenReader };
    Action action = Action::Run;
    Voice voice = Voice::Automatic;
    std::string error;  // in French: the first argument refused, and why
};

// Reads the arguments after the program's name, in order, and stops at the
// first it refuses. With `qtHasTaken` false (before Qt has seen them, and so
// before the display is reached), an argument of one dash and the one after
// it, unless that has a dash too, are left for Qt; with it true, whatever is
// left is ours or wrong. The last --voice counts; --help or --version answers
// where it stands, so that what comes after it is not read.
CommandLine ReadCommandLine(int argc, const char* const* argv, bool qtHasTaken);

// Prints the help or the version on standard output and returns the exit
// status.
int Answer(CommandLine::Action action);

// Prints `error` on standard error as GNU programs do and returns the exit
// status, 2.
int Refuse(const std::string& error);

}  // namespace orvalis::linux_app
