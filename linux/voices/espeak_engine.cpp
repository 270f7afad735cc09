#include "espeak_engine.h"

#include <espeak-ng/espeak_ng.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <span>

#include "espeak_status.h"
#include "linux/messages/messages.h"

namespace orvalis::linux_app {
namespace {

using ChunkHandler = std::function<void(std::span<const std::int16_t>)>;

// Raised by a sink to stop a text the engine was silenced in.
struct Silenced {};

// What the synth callback works for during one text: where the samples go, and
// what failed there. No exception may cross the library's C frames, so one is
// carried around them.
struct Synthesis {
    const ChunkHandler& sink;
    std::exception_ptr failure;
};

int HandOut(short* wave, int count, espeak_EVENT* events) {
    if (wave == nullptr || count <= 0 || events == nullptr || events->user_data == nullptr) {
        return 0;
    }
    auto& synthesis = *static_cast<Synthesis*>(events->user_data);
    try {
        synthesis.sink({wave, static_cast<std::size_t>(count)});
    } catch (...) {
        synthesis.failure = std::current_exception();
        return 1;  // stop synthesising
    }
    return 0;  // go on synthesising
}

// Says `utf8` as it stands: no markup, no phoneme input, only its encoding
// named. Each chunk goes to `sink` as the library hands it out.
void Say(const std::string& utf8, const ChunkHandler& sink) {
    Synthesis synthesis{sink, nullptr};
    espeak_ng_STATUS said = espeak_ng_Synthesize(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0,
                                                 espeakCHARS_UTF8, nullptr, &synthesis);
    if (said == ENS_OK) said = espeak_ng_Synchronize();
    if (synthesis.failure) std::rethrow_exception(synthesis.failure);
    if (said != ENS_OK) throw StatusError(said, messages::EspeakTextNotSaid(StatusText(said)));
}

// A voice whose data are incomplete is selected all the same and then says
// nothing: without its dictionary the library hands out a few samples of
// silence and reports success. A clock that is silent without a word is the
// one failure that matters, so the voice is heard once at start.
void CheckVoiceSpeaks(const std::string& voice) {
    bool audible = false;
    Say("minuit", [&audible](std::span<const std::int16_t> chunk) {
        audible = audible || std::ranges::any_of(chunk, [](std::int16_t s) { return s != 0; });
    });
    if (audible) return;

    const std::string data = EspeakSession::DataPath();
    // The library names a language's dictionary after the language, "fr-fr"
    // reading "fr_dict"; the current voice's languages follow a priority byte.
    const std::string language = espeak_GetCurrentVoice()->languages + 1;
    const std::string dictionary = language.substr(0, language.find('-')) + "_dict";
    if (!std::filesystem::exists(std::filesystem::path(data) / dictionary)) {
        const auto missing = static_cast<espeak_ng_STATUS>(ENOENT);
        throw StatusError(missing, messages::EspeakDictionaryMissing(voice, dictionary, data,
                                                                     StatusText(missing)));
    }
    const auto damaged = static_cast<espeak_ng_STATUS>(ENODATA);
    throw StatusError(damaged, messages::EspeakDataDamaged(voice, data, StatusText(damaged)));
}

}  // namespace

EspeakEngine::EspeakEngine(const SoundSinkFactory& openSink, const EspeakOptions& options)
    : session_(options.dataDirectory) {
    espeak_SetSynthCallback(HandOut);

    const espeak_ng_STATUS chosen = espeak_ng_SetVoiceByName(options.voice.c_str());
    if (chosen == ENS_VOICE_NOT_FOUND) {
        throw StatusError(chosen, messages::EspeakVoiceNotFound(options.voice, StatusText(chosen)));
    }
    if (chosen != ENS_OK) {
        throw StatusError(chosen,
                          messages::EspeakVoiceNotChosen(options.voice, StatusText(chosen)));
    }
    CheckVoiceSpeaks(options.voice);

    // Opened now, so that a missing output is reported at start.
    sink_ = openSink(static_cast<unsigned>(session_.SampleRate()));
}

void EspeakEngine::Speak(const std::string& text) {
    if (silenced_) return;
    // Each chunk is heard as soon as the library has it; once silenced, the
    // next chunk stops the synthesis, and what the output holds goes unheard.
    try {
        Say(text, [this](std::span<const std::int16_t> chunk) {
            if (silenced_) throw Silenced();
            sink_->Play(chunk);
        });
    } catch (const Silenced&) {
        return;
    }
    sink_->Finish();
}

void EspeakEngine::Silence() {
    silenced_ = true;
}

}  // namespace orvalis::linux_app
