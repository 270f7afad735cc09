/*
 * Turns the command line into a voice choice, and that choice into a factory for the engine.
 * EngineFor itself connects to nothing: a missing service or sound output shows only when the
 * factory is called.
 */
#include "voice_choice.h"

#include <memory>
#include <string_view>

#include "alsa_output.h"
#include "espeak_engine.h"
#include "speechd_engine.h"

namespace orvalis::linux_app {
namespace {

std::unique_ptr<SpeechEngine> BuiltInVoice() {
    return std::make_unique<EspeakEngine>(AlsaOutput::Opener("default"));
}

}  // namespace

VoiceOption ReadVoiceOption(int argc, const char* const* argv) {
    constexpr std::string_view Prefix = "--voice=";
    VoiceOption option;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!argument.starts_with(Prefix)) continue;
        const std::string_view value = argument.substr(Prefix.size());
        // The last option wins, its error included: "--voice=x --voice=auto" leaves no error,
        // while the reverse order leaves one.
        option.error.clear();
        if (value == "service") {
            option.choice = VoiceChoice::Service;
        } else if (value == "builtin") {
            option.choice = VoiceChoice::BuiltIn;
        } else if (value == "auto") {
            option.choice = VoiceChoice::Automatic;
        } else {
            option.error = "la voix est --voice=service, --voice=builtin ou --voice=auto, pas « " +
                           std::string(argument) + " »";
        }
    }
    return option;
}

EngineFactory EngineFor(VoiceChoice choice) {
    switch (choice) {
        case VoiceChoice::Service:
            return [] { return std::make_unique<SpeechdEngine>(); };
        case VoiceChoice::BuiltIn:
            return BuiltInVoice;
        case VoiceChoice::Automatic:
            break;
    }
    // The return type is spelled out because the two returns have different pointer types. The
    // fallback covers only the making of the engine: a service that fails later, while speaking,
    // is not replaced here, and errors of the built-in voice reach the caller.
    return []() -> std::unique_ptr<SpeechEngine> {
        try {
            return std::make_unique<SpeechdEngine>();
        } catch (const AutomationError&) {
            // No service, or none that speaks French: the voice of the program.
            return BuiltInVoice();
        }
    };
}

}  // namespace orvalis::linux_app
