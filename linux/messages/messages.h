// What the Linux program can tell its user, each message whole, with its
// fields: the error dialog's texts (the voices and the built-in voice's sound
// output) and the lines it writes when it cannot start. French, as the
// window's texts (resources/texts.h); a `why` is the library's or the
// system's own words, English as they give them.
#pragma once

#include <string>
#include <string_view>

namespace orvalis::linux_app::messages {

namespace detail {

template <typename... Parts>
std::string Sentence(const Parts&... parts) {
    std::string sentence;
    (sentence.append(std::string_view(parts)), ...);
    return sentence;
}

}  // namespace detail

using detail::Sentence;

// The built-in voice's sound output (ALSA).

inline std::string OutputNotOpened(std::string_view device, std::string_view why) {
    return Sentence("La sortie audio « ", device,
                    " » n'a pas pu être ouverte pour la synthèse vocale (", why, ").");
}

inline std::string OutputStopped(std::string_view device, std::string_view why) {
    return Sentence("La sortie audio « ", device,
                    " » a cessé de fonctionner pendant la synthèse vocale (", why, ").");
}

// The built-in voice (espeak-ng).

inline std::string EspeakStartedTwice() {
    return "La synthèse vocale espeak-ng ne peut être démarrée qu'une fois par programme.";
}

inline std::string EspeakDataUnreadable(std::string_view folder, std::string_view why) {
    return Sentence(
        "Les données de la synthèse vocale espeak-ng sont introuvables ou illisibles "
        "dans « ",
        folder, " » (paquet espeak-ng-data) (", why, ").");
}

inline std::string EspeakNotStarted(std::string_view why) {
    return Sentence("La synthèse vocale espeak-ng n'a pas pu être démarrée (", why, ").");
}

inline std::string EspeakVoiceNotFound(std::string_view voice, std::string_view why) {
    return Sentence("La voix « ", voice,
                    " » de la synthèse vocale espeak-ng est introuvable (paquet espeak-ng-data) (",
                    why, ").");
}

inline std::string EspeakVoiceNotChosen(std::string_view voice, std::string_view why) {
    return Sentence("La voix « ", voice, " » n'a pas pu être choisie (", why, ").");
}

inline std::string EspeakDictionaryMissing(std::string_view voice, std::string_view dictionary,
                                           std::string_view folder, std::string_view why) {
    return Sentence(
        "La voix « ", voice, " » de la synthèse vocale espeak-ng reste muette : le dictionnaire « ",
        dictionary, " » est absent de « ", folder, " » (paquet espeak-ng-data) (", why, ").");
}

inline std::string EspeakDataDamaged(std::string_view voice, std::string_view folder,
                                     std::string_view why) {
    return Sentence("La voix « ", voice,
                    " » de la synthèse vocale espeak-ng reste muette : ", "ses données dans « ",
                    folder, " » sont incomplètes ou abîmées (paquet espeak-ng-data) (", why, ").");
}

inline std::string EspeakTextNotSaid(std::string_view why) {
    return Sentence("La synthèse vocale n'a pas pu dire le texte (", why, ").");
}

// The service voice (speech-dispatcher).

inline std::string ServiceUnreachable(std::string_view why) {
    return Sentence("La synthèse vocale speech-dispatcher est injoignable (", why, ").");
}

inline std::string ServiceNotSpawned(std::string_view why) {
    return Sentence(
        "La synthèse vocale speech-dispatcher est injoignable "
        "(speech-dispatcher --spawn : ",
        why, ").");
}

inline std::string ServiceUnanswered() {
    return "La synthèse vocale speech-dispatcher ne répond pas.";
}

inline std::string ServiceNotStartedIn(long long seconds) {
    return Sentence("La synthèse vocale speech-dispatcher n'a pas démarré en ",
                    std::to_string(seconds), " s.");
}

inline std::string ServiceRefused(std::string_view command, int code, std::string_view answer) {
    return Sentence("La synthèse vocale speech-dispatcher a refusé « ", command, " » (",
                    std::to_string(code), " ", answer, ").");
}

inline std::string ServiceNoFrenchVoice(std::string_view module) {
    return Sentence(
        "La synthèse vocale speech-dispatcher n'a aucune voix française "
        "(module de sortie « ",
        module, " »).");
}

inline std::string ServiceLostTwice() {
    return "La synthèse vocale speech-dispatcher a cessé de fonctionner pendant la synthèse "
           "vocale, deux fois (connexion perdue).";
}

inline std::string ServiceRefusedSpeak() {
    return "La synthèse vocale speech-dispatcher a refusé le texte (SPEAK).";
}

inline std::string ServiceRefusedText() {
    return "La synthèse vocale speech-dispatcher a refusé le texte.";
}

inline std::string ServiceNoEndIn(long long seconds) {
    return Sentence("La synthèse vocale speech-dispatcher n'a pas signalé la fin du texte en ",
                    std::to_string(seconds), " s.");
}

// The screen reader as the voice.

// Told once when a phrase finds no screen reader listening.
inline std::string NoScreenReader() {
    return "Aucun lecteur d'écran n'écoute : l'horloge ne dit rien, ni les annonces ni le texte "
           "libre, tant qu'aucun lecteur d'écran (Orca) n'est lancé.";
}

// The reasons the service voice gives within the messages above.

inline std::string SpawnEndedBySignal(std::string_view signal) {
    return Sentence("signal ", signal);
}

inline std::string SpawnEndedWithStatus(int status) {
    return Sentence("statut ", std::to_string(status));
}

inline std::string AddressMalformed(std::string_view address) {
    return Sentence(
        "SPEECHD_ADDRESS n'est ni « unix_socket:CHEMIN » ni "
        "« inet_socket:HÔTE:PORT » : « ",
        address, " »");
}

inline std::string UnexpectedAnswer(int code) {
    return Sentence("réponse inattendue ", std::to_string(code));
}

inline std::string LineTooShort() {
    return "ligne trop courte";
}

// The command line's refusals, each on standard error after "orvalis : ".

inline std::string ArgumentTooMany(std::string_view argument) {
    return Sentence("argument en trop « ", argument, " »");
}

inline std::string NotAVoice(std::string_view values, std::string_view value) {
    return Sentence("la voix est ", values, ", pas « ", value, " »");
}

// `built`: the version of Qt the program is built with, "6.4.2".
inline std::string ScreenReaderNeedsQt(std::string_view built) {
    return Sentence(
        "la voix screen-reader demande Qt 6.8 ou ultérieur, qui sait confier une annonce au "
        "lecteur d'écran ; ce programme est construit avec Qt ",
        built);
}

inline std::string OptionTakesNoValue(std::string_view option) {
    return Sentence("l'option « ", option, " » ne prend pas de valeur");
}

inline std::string OptionNeedsValue(std::string_view option, std::string_view values) {
    return Sentence("l'option « ", option, " » demande une valeur : ", values);
}

inline std::string UnknownOption(std::string_view option) {
    return Sentence("option inconnue « ", option, " »");
}

// `meant`: the options it begins, "--verbose ou --version".
inline std::string AmbiguousOption(std::string_view option, std::string_view meant) {
    return Sentence("l'option « ", option, " » est ambiguë : ", meant);
}

// The line that follows a refusal.
inline constexpr char SeeHelp[] = "Saisissez « orvalis --help » pour plus d'informations.";

// When the window cannot be opened at all, on standard error.

inline std::string NoDisplayDefined() {
    return "orvalis : pas d'écran où ouvrir la fenêtre (ni DISPLAY ni WAYLAND_DISPLAY n'est "
           "défini).\n";
}

inline std::string DisplayUnanswered(std::string_view display) {
    return Sentence("orvalis : pas d'écran où ouvrir la fenêtre (l'écran « ", display,
                    " » ne répond pas).\n");
}

inline std::string QtNotStarted() {
    return "orvalis : la bibliothèque Qt n'a pas pu démarrer :\n";
}

// When the clock already running in the session does not answer a second
// start, on standard error; the second start ends there.
inline std::string FirstClockUnanswered(long long seconds) {
    return Sentence("orvalis : l'horloge déjà ouverte ne répond pas (rien en ",
                    std::to_string(seconds), " secondes) ; elle n'a pas pu être montrée.\n");
}

}  // namespace orvalis::linux_app::messages
