// The program's own command line, read before Qt takes its options (passing
// over what may be Qt's) and after (where what is left is ours or wrong).
#include "linux/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvalis::linux_app {
namespace {

using Action = CommandLine::Action;

struct Example {
    std::vector<const char*> arguments;
    bool qtHasTaken;
    Action action;
    VoiceChoice voice;
    std::string error;
};

TEST(CommandLine, ReadsTheProgramsOptionsAsAGnuProgramDoes) {
    const Example examples[] = {
        {{"orvalis"}, true, Action::Run, VoiceChoice::Automatic, ""},
        {{"orvalis", "--voice=service"}, true, Action::Run, VoiceChoice::Service, ""},
        {{"orvalis", "-platform", "xcb", "--voice=builtin"},
         false,
         Action::Run,
         VoiceChoice::BuiltIn,
         ""},
        {{"orvalis", "--voice=builtin", "--voice=auto"},
         true,
         Action::Run,
         VoiceChoice::Automatic,
         ""},
        {{"orvalis", "--voice=sapi"},
         false,
         Action::Run,
         VoiceChoice::Automatic,
         "la voix est --voice=service, --voice=builtin ou --voice=auto, pas « --voice=sapi »"},
        {{"orvalis", "--version", "--help"}, false, Action::Version, VoiceChoice::Automatic, ""},
        {{"orvalis", "-platform", "offscreen", "--help"},
         false,
         Action::Help,
         VoiceChoice::Automatic,
         ""},
        // "--" ends the options, for both readings alike.
        {{"orvalis", "--", "--help"}, false, Action::Run, VoiceChoice::Automatic, ""},
        {{"orvalis", "--", "--voice=service"},
         true,
         Action::Run,
         VoiceChoice::Automatic,
         "argument en trop « --voice=service »"},
        {{"orvalis", "--"}, true, Action::Run, VoiceChoice::Automatic, ""},
        // Once Qt took its own, what is left is not Qt's.
        {{"orvalis", "--bogus"}, false, Action::Run, VoiceChoice::Automatic, ""},
        {{"orvalis", "--bogus"},
         true,
         Action::Run,
         VoiceChoice::Automatic,
         "option inconnue « --bogus »"},
        {{"orvalis", "-x"}, true, Action::Run, VoiceChoice::Automatic, "option inconnue « -x »"},
        {{"orvalis", "horloge"},
         true,
         Action::Run,
         VoiceChoice::Automatic,
         "option inconnue « horloge »"},
    };
    for (const Example& example : examples) {
        const CommandLine line = ReadCommandLine(static_cast<int>(example.arguments.size()),
                                                 example.arguments.data(), example.qtHasTaken);
        SCOPED_TRACE(example.arguments.back());
        EXPECT_EQ(line.action, example.action);
        EXPECT_EQ(line.voice, example.voice);
        EXPECT_EQ(line.error, example.error);
    }
}

}  // namespace
}  // namespace orvalis::linux_app
