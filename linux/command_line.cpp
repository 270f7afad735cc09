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

std::optional<int> AnswerInformationOptions(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") return Print(Help);
        if (argument == "--version") return Print(Version);
        if (argument == "--") break;
    }
    return std::nullopt;
}

}  // namespace orvalis::linux_app
