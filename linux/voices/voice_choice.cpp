#include "voice_choice.h"

#include <QtGlobal>
#include <cerrno>
#include <future>
#include <memory>

#include "espeak_engine.h"
#include "linux/messages/messages.h"
#include "linux/sound/alsa_output.h"
#include "speechd_engine.h"
#include "voice_thread.h"
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include "reader_voice.h"
#endif

namespace orvalis::linux_app {
namespace {

std::unique_ptr<SpeechEngine> BuiltInVoice() {
    return std::make_unique<EspeakEngine>(AlsaOutput::Opener("default"));
}

}  // namespace

VoiceFactory EngineFor(VoiceChoice choice) {
    return EngineFor(choice, ServiceLimits{});
}

VoiceFactory EngineFor(VoiceChoice choice, const ServiceLimits& limits) {
    // The screen reader speaks in its own process: nothing to make, no thread.
    if (choice == VoiceChoice::ScreenReader) {
        return []() -> std::unique_ptr<BackgroundVoice> {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
            return std::make_unique<ReaderVoice>();
#else
            throw AutomationError(ENOSYS, messages::ScreenReaderNeedsQt(QT_VERSION_STR));
#endif
        };
    }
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
    // The built-in voice takes a fifth of the time the window takes to open
    // (its data read, the voice heard once, the sound output opened): it is
    // made from now on, on a thread of its own, while the window is built, and
    // the factory waits for it, so that its error still comes before the
    // window opens.
    if (choice == VoiceChoice::BuiltIn ||
        (choice == VoiceChoice::Automatic && !SpeechdEngine::Running(limits))) {
        auto making = std::make_shared<std::future<std::unique_ptr<SpeechEngine>>>(
            std::async(std::launch::async, BuiltInVoice));
        return [making]() -> std::unique_ptr<BackgroundVoice> {
            return std::make_unique<VoiceThread>(making->get());
        };
    }
    return [=]() -> std::unique_ptr<BackgroundVoice> {
        if (choice == VoiceChoice::Service) return std::make_unique<VoiceThread>(service);
        return std::make_unique<VoiceThread>(automatic);
    };
}

}  // namespace orvalis::linux_app
