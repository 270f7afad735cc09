#include "espeak_engine.h"

#include <espeak-ng/espeak_ng.h>

#include "espeak_status.h"

namespace orvalis::linux_app {
namespace {

// Receives the audio in memory mode; the engine's buffer comes as user data.
int CollectSamples(short* wave, int count, espeak_EVENT* events) {
    if (wave != nullptr && count > 0 && events != nullptr && events->user_data != nullptr) {
        auto& samples = *static_cast<std::vector<std::int16_t>*>(events->user_data);
        samples.insert(samples.end(), wave, wave + count);
    }
    return 0;  // go on synthesising
}

// Says `utf8` as it stands: no markup, no phoneme input, only its encoding named.
espeak_ng_STATUS Say(const std::string& utf8, void* userData) {
    const espeak_ng_STATUS said = espeak_ng_Synthesize(
        utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, userData);
    return said != ENS_OK ? said : espeak_ng_Synchronize();
}

AutomationError AudioError(espeak_ng_STATUS status) {
    return StatusError(status, "La sortie audio n'a pas pu être ouverte pour la synthèse vocale");
}

}  // namespace

EspeakEngine::EspeakEngine(const EspeakOptions& options)
    : session_(options.dataDirectory, options.output) {
    espeak_SetSynthCallback(options.output == EspeakOutput::Memory ? CollectSamples : nullptr);

    const espeak_ng_STATUS chosen = espeak_ng_SetVoiceByName(options.voice.c_str());
    if (chosen == ENS_VOICE_NOT_FOUND) {
        throw StatusError(chosen, "La voix « " + options.voice +
                                      " » de la synthèse vocale espeak-ng est introuvable "
                                      "(paquet espeak-ng-data)");
    }
    if (chosen != ENS_OK) {
        throw StatusError(chosen, "La voix « " + options.voice + " » n'a pas pu être choisie");
    }

    // The library opens the sound card only when it first plays; an empty text
    // makes it do so now, so that a missing output is reported at start.
    if (options.output == EspeakOutput::SoundCard) {
        const espeak_ng_STATUS opened = Say("", nullptr);
        if (opened != ENS_OK) throw AudioError(opened);
    }
}

void EspeakEngine::Speak(const std::u16string& text) {
    samples_.clear();
    const espeak_ng_STATUS said = Say(EncodeUtf8(text), &samples_);
    if (said == ENS_AUDIO_ERROR) throw AudioError(said);
    if (said != ENS_OK) throw StatusError(said, "La synthèse vocale n'a pas pu dire le texte");
}

}  // namespace orvalis::linux_app
