#include "command_line.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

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
    "      --help           affiche cette aide et termine\n"
    "      --version        affiche la version et termine\n"
    "      --               termine les options\n"
    "\n"
    "Les autres options sont celles de Qt, par exemple -platform NOM.\n"
    "Page de manuel : man orvalis\n";

constexpr const char* Version =
    "orvalis " ORVALIS_VERSION
    "\n"
    "Copyright (C) 2026 The Orvalis developers.\n"
    "Licence GPLv3+ : GNU GPL version 3 ou ultérieure <https://gnu.org/licenses/gpl.html>.\n"
    "Ceci est un logiciel libre : vous êtes libre de le modifier et de le redistribuer.\n"
    "Il n'y a AUCUNE GARANTIE, dans les limites permises par la loi.\n";

int Print(const char* text) {
    // A closed or full standard output is a failure, as GNU programs report it.
    const bool written = std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
    return written ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv, bool qtHasTaken) {
    constexpr std::string_view VoicePrefix = "--voice=";
    CommandLine line;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument == "--help") {
            if (line.action == CommandLine::Action::Run) line.action = CommandLine::Action::Help;
        } else if (!optionsEnded && argument == "--version") {
            if (line.action == CommandLine::Action::Run) line.action = CommandLine::Action::Version;
        } else if (!optionsEnded && argument.starts_with(VoicePrefix)) {
            const std::string_view value = argument.substr(VoicePrefix.size());
            line.error.clear();
            if (value == "service") {
                line.voice = VoiceChoice::Service;
            } else if (value == "builtin") {
                line.voice = VoiceChoice::BuiltIn;
            } else if (value == "auto") {
                line.voice = VoiceChoice::Automatic;
            } else {
                line.error =
                    "la voix est --voice=service, --voice=builtin ou --voice=auto, "
                    "pas « " +
                    std::string(argument) + " »";
            }
        } else if (qtHasTaken && line.error.empty()) {
            // The program takes no other argument: after "--", none at all.
            line.error = optionsEnded ? "argument en trop « " + std::string(argument) + " »"
                                      : "option inconnue « " + std::string(argument) + " »";
        }
    }
    return line;
}

int Answer(CommandLine::Action action) {
    return Print(action == CommandLine::Action::Version ? Version : Help);
}

int Refuse(const std::string& error) {
    std::fprintf(stderr, "orvalis : %s\nSaisissez « orvalis --help » pour plus d'informations.\n",
                 error.c_str());
    return 2;
}

}  // namespace orvalis::linux_app
