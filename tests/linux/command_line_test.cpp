// The program's own command line, read before Qt takes its options (leaving
// what is in Qt's form to Qt) and after (where what is left is ours or wrong).
#include "linux/command_line.h"

#include <gtest/gtest.h>

#include <QtGlobal>
#include <string>
#include <vector>

namespace orvalis::linux_app {
namespace {

using Action = CommandLine::Action;
using Voice = CommandLine::Voice;

struct Example {
    std::vector<const char*> arguments;
    bool qtHasTaken;
    Action action;
    Voice voice;
    std::string error;
};

TEST(CommandLine, ReadsTheProgramsOptionsAsAGnuProgramDoes) {
    constexpr Action Run = Action::Run;
    constexpr Voice Automatic = Voice::Automatic;
    const Example examples[] = {
        {{"orvalis"}, true, Run, Automatic, ""},
        {{"orvalis", "--voice=service"}, true, Run, Voice::Service, ""},
        {{"orvalis", "--voice", "builtin"}, true, Run, Voice::BuiltIn, ""},
        {{"orvalis", "--voice=builtin", "--voice=auto"}, true, Run, Automatic, ""},
        // A beginning that is one option's alone stands for it.
        {{"orvalis", "--vo=builtin"}, true, Run, Voice::BuiltIn, ""},
        {{"orvalis", "--voi", "service"}, true, Run, Voice::Service, ""},
        {{"orvalis", "--hel"}, false, Action::Help, Automatic, ""},
        {{"orvalis", "--vers"}, false, Action::Version, Automatic, ""},
        {{"orvalis", "--v"},
         false,
         Run,
         Automatic,
         "l'option « --v » est ambiguë : --voice ou --version"},
        {{"orvalis", "--voice"},
         false,
         Run,
         Automatic,
         "l'option « --voice » demande une valeur : auto, service, builtin ou screen-reader"},
        {{"orvalis", "--voice=sapi"},
         false,
         Run,
         Automatic,
         "la voix est auto, service, builtin ou screen-reader, pas « sapi »"},
        {{"orvalis", "--help=court"},
         false,
         Run,
         Automatic,
         "l'option « --help » ne prend pas de valeur"},
        // --help and --version answer where they stand.
        {{"orvalis", "--version", "--help"}, false, Action::Version, Automatic, ""},
        {{"orvalis", "--help", "--bogus"}, false, Action::Help, Automatic, ""},
        {{"orvalis", "--bogus", "--help"}, false, Run, Automatic, "option inconnue « --bogus »"},
        // Before Qt has seen them, its options (one dash, perhaps a value)
        // are left to it; all else is read, so that a wrong option is
        // named before the display is reached.
        {{"orvalis", "-platform", "xcb", "--voice", "builtin"}, false, Run, Voice::BuiltIn, ""},
        {{"orvalis", "-platform", "offscreen", "--help"}, false, Action::Help, Automatic, ""},
        {{"orvalis", "--bogus"}, false, Run, Automatic, "option inconnue « --bogus »"},
        {{"orvalis", "horloge"}, false, Run, Automatic, "argument en trop « horloge »"},
        {{"orvalis", "-reverse", "horloge"}, false, Run, Automatic, ""},
        {{"orvalis", "-x"}, false, Run, Automatic, ""},
        // Once Qt took its own, what is left is not Qt's.
        {{"orvalis", "horloge"}, true, Run, Automatic, "argument en trop « horloge »"},
        {{"orvalis", "-x"}, true, Run, Automatic, "option inconnue « -x »"},
        {{"orvalis", "-bogus"}, true, Run, Automatic, "option inconnue « -bogus »"},
        // "--" ends the options.
        {{"orvalis", "--", "--help"}, false, Run, Automatic, "argument en trop « --help »"},
        {{"orvalis", "--", "--voice=service"},
         true,
         Run,
         Automatic,
         "argument en trop « --voice=service »"},
        {{"orvalis", "--"}, true, Run, Automatic, ""},
    };
    for (const Example& example : examples) {
        const CommandLine line = ReadCommandLine(static_cast<int>(example.arguments.size()),
                                                 example.arguments.data(), example.qtHasTaken);
        std::string arguments;
        for (const char* argument : example.arguments) arguments += std::string(" ") + argument;
        SCOPED_TRACE(arguments + (example.qtHasTaken ? " (after Qt)" : " (before Qt)"));
        EXPECT_EQ(line.action, example.action);
        EXPECT_EQ(line.voice, example.voice);
        EXPECT_EQ(line.error, example.error);
    }
}

// The screen reader as the voice needs Qt 6.8's announcements: built with an
// older Qt, the choice is refused as a wrong value is, saying why.
TEST(CommandLine, TakesTheScreenReaderOnlyWhereQtCanHandItAnnouncements) {
    for (const bool qtHasTaken : {false, true}) {
        const std::vector<const char*> arguments = {"orvalis", "--voice=screen-reader"};
        const CommandLine line =
            ReadCommandLine(static_cast<int>(arguments.size()), arguments.data(), qtHasTaken);
        EXPECT_EQ(line.action, Action::Run);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        EXPECT_EQ(line.voice, Voice::ScreenReader);
        EXPECT_EQ(line.error, "");
#else
        EXPECT_EQ(line.voice, Voice::Automatic);
        EXPECT_EQ(
            line.error,
            "la voix screen-reader demande Qt 6.8 ou ultérieur, qui sait confier une "
            "annonce au lecteur d'écran ; ce programme est construit avec Qt " QT_VERSION_STR);
#endif
    }
}

}  // namespace
}  // namespace orvalis::linux_app
