#include "command_line.h"

#include <getopt.h>

#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "linux/messages/messages.h"

namespace orvalis::linux_app {
namespace {

constexpr const char* Help =
    "Utilisation : orvalis [OPTION]... [OPTION DE QT]...\n"
    "Horloge parlante : un cadran, la date et l'heure, et à la seconde 1 de chaque\n"
    "minute l'heure et la minute dites à voix haute en français.\n"
    "\n"
    "      --voice=auto     la voix du service de synthèse vocale (speech-dispatcher)\n"
    "                         s'il tourne déjà et en a une en français, sinon celle\n"
    "                         d'espeak-ng (défaut)\n"
    "      --voice=service  la voix du service de synthèse vocale, démarré au besoin\n"
    "      --voice=builtin  la voix d'espeak-ng, intégrée au programme\n"
    "      --voice=screen-reader\n"
    "                       le lecteur d'écran qui tourne (Orca), qui dit les phrases de\n"
    "                         sa propre voix et les montre en braille ; une touche ou un\n"
    "                         changement de focus les coupe, comme sa propre parole\n"
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    "                         (indisponible ici : il faut Qt 6.8 ou ultérieur, ce\n"
    "                         programme est construit avec Qt " QT_VERSION_STR
    ")\n"
#endif
    "      --help           affiche cette aide et termine\n"
    "      --version        affiche la version et termine\n"
    "      --               termine les options\n"
    "\n"
    "Les options de Qt s'écrivent avec un seul tiret, par exemple -platform NOM.\n"
    "Page de manuel : man orvalis\n";

constexpr const char* Version =
    "orvalis " ORVALIS_VERSION
    "\n"
    "Copyright (C) 2026 The Orvalis developers.\n"
    "Licence GPLv3+ : GNU GPL version 3 ou ultérieure <https://gnu.org/licenses/gpl.html>.\n"
    "Ceci est un logiciel libre : vous êtes libre de le modifier et de le redistribuer.\n"
    "Il n'y a AUCUNE GARANTIE, dans les limites permises par la loi.\n";

// The values of --voice, as the messages list them.
constexpr const char* VoiceValues = "auto, service, builtin ou screen-reader";

// What getopt_long answers for each option: beyond any character, so that an
// unknown one-letter option is never taken for one of these.
enum Code : int { VoiceOption = 256, HelpOption, VersionOption };

constexpr option Options[] = {
    {"voice", required_argument, nullptr, VoiceOption},
    {"help", no_argument, nullptr, HelpOption},
    {"version", no_argument, nullptr, VersionOption},
    {nullptr, 0, nullptr, 0},
};

// Qt's options are written with one dash, "-platform NAME".
bool InQtsForm(const char* argument) {
    return argument[0] == '-' && argument[1] != '-' && argument[1] != '\0';
}

std::string NameOf(int code) {
    for (const option& known : Options) {
        if (known.val == code) return known.name;
    }
    return {};
}

std::string TooMany(const char* argument) {
    return messages::ArgumentTooMany(argument);
}

bool ReadVoice(std::string_view value, CommandLine& line) {
    if (value == "auto") {
        line.voice = CommandLine::Voice::Automatic;
    } else if (value == "service") {
        line.voice = CommandLine::Voice::Service;
    } else if (value == "builtin") {
        line.voice = CommandLine::Voice::BuiltIn;
    } else if (value == "screen-reader") {
        // The announcement handed to a screen reader came with Qt 6.8.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        line.voice = CommandLine::Voice::ScreenReader;
#else
        line.error = messages::ScreenReaderNeedsQt(QT_VERSION_STR);
        return false;
#endif
    } else {
        line.error = messages::NotAVoice(VoiceValues, value);
        return false;
    }
    return true;
}

// Why getopt_long refused `argument`: `code` names our option that takes no
// value, else the option is unknown, or the beginning of more than one of ours.
std::string Refused(std::string_view argument, int code) {
    if (code >= VoiceOption) return messages::OptionTakesNoValue("--" + NameOf(code));
    std::vector<std::string> meant;
    if (argument.starts_with("--")) {
        const std::string_view name = argument.substr(2, argument.find('=') - 2);
        for (const option& known : Options) {
            if (known.name != nullptr && std::string_view(known.name).starts_with(name))
                meant.push_back("--" + std::string(known.name));
        }
    }
    if (meant.size() < 2) return messages::UnknownOption(argument);
    std::string list = meant.front();
    for (std::size_t i = 1; i < meant.size(); ++i)
        list += (i + 1 < meant.size() ? ", " : " ou ") + meant[i];
    return messages::AmbiguousOption(argument, list);
}

int Print(const char* text) {
    // A closed or full standard output is a failure, as GNU programs report it.
    const bool written = std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
    return written ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv, bool qtHasTaken) {
    // getopt_long's own type; it permutes nothing here ("-" leads the short
    // options, of which there are none), and changes no argument's text.
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (!qtHasTaken && i > 0 && InQtsForm(argv[i])) {
            if (i + 1 < argc && argv[i + 1][0] != '-') ++i;  // its value, perhaps
            continue;
        }
        arguments.push_back(const_cast<char*>(argv[i]));
    }
    const int count = static_cast<int>(arguments.size());
    CommandLine line;
    optind = 0;  // from the start, as glibc starts a scan afresh
    opterr = 0;  // our own words, in French
    while (true) {
        const int at = std::max(optind, 1);  // where the next argument read begins
        // getopt_long keeps its place in globals: safe here, read at start before
        // any thread of ours runs.
        // NOLINTNEXTLINE(concurrency-mt-unsafe)
        const int code = getopt_long(count, arguments.data(), "-:", Options, nullptr);
        switch (code) {
            case -1:
                // What follows "--" is no option, and the program takes no other argument.
                if (optind < count) line.error = TooMany(arguments[optind]);
                return line;
            case HelpOption:
                line.action = CommandLine::Action::Help;
                return line;
            case VersionOption:
                line.action = CommandLine::Action::Version;
                return line;
            case VoiceOption:
                if (!ReadVoice(optarg, line)) return line;
                break;
            case 1:  // an argument that is no option
                line.error = TooMany(optarg);
                return line;
            case ':':
                line.error = messages::OptionNeedsValue("--" + NameOf(optopt), VoiceValues);
                return line;
            default:
                line.error = Refused(arguments[at], optopt);
                return line;
        }
    }
}

int Answer(CommandLine::Action action) {
    return Print(action == CommandLine::Action::Version ? Version : Help);
}

int Refuse(const std::string& error) {
    std::fprintf(stderr, "orvalis : %s\n%s\n", error.c_str(), messages::SeeHelp);
    return 2;
}

}  // namespace orvalis::linux_app
