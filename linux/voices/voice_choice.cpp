#include "voice_choice.h"

#include <cerrno>
#include <memory>

#include "espeak_engine.h"
#include "linux/sound/alsa_output.h"
#include "speechd_engine.h"
#include "voice_thread.h"

namespace orvalis::linux_app {
namespace {

std::unique_ptr<SpeechEngine> BuiltInVoice() {
    return std::make_unique<EspeakEngine>(AlsaOutput::Opener("default"));
}

}  // namespace

EngineFactory EngineFor(VoiceChoice choice) {
    return EngineFor(choice, ServiceLimits{});
}

EngineFactory EngineFor(VoiceChoice choice, const ServiceLimits& limits) {
    // The service that is asked for: started if it is not running.
    const auto service = [limits]() -> std::unique_ptr<SpeechEngine> {
        auto engine = std::make_unique<SpeechdEngine>(limits, SpeechdEngine::Start::IfNotRunning);
        engine->RequireFrench();
        return engine;
    };
    // The service only where it already runs for the user, as it does for a
    // screen reader: one started for the clock alone would cost its start
    // and speak where nothing else does.
    const auto automatic = [limits]() -> std::unique_ptr<SpeechEngine> {
        auto engine = std::make_unique<SpeechdEngine>(limits, SpeechdEngine::Start::Never);
        try {
            engine->RequireFrench();
        } catch (const AutomationError& error) {
            if (error.Code() != ENOENT) throw;  // no French voice
            return BuiltInVoice();
        }
        return engine;
    };
    return [=]() -> std::unique_ptr<SpeechEngine> {
        switch (choice) {
            case VoiceChoice::Service:
                return std::make_unique<VoiceThread>(service);
            case VoiceChoice::BuiltIn:
                return std::make_unique<VoiceThread>(BuiltInVoice());
            case VoiceChoice::Automatic:
                break;
        }
        if (!SpeechdEngine::Running(limits)) return std::make_unique<VoiceThread>(BuiltInVoice());
        return std::make_unique<VoiceThread>(automatic);
    };
}

}  // namespace orvalis::linux_app
