/*
 * Starts a text on the given voice, checking first that there is one.
 */
#include "speech.h"

namespace orvalis {

void SpeakText(const SpeechVoice& voice, const std::string& text, SpeechEnded ended) {
    if (voice.IsEmpty()) throw InvalidOperationError();
    voice.Engine()->Begin(text, std::move(ended));
}

}  // namespace orvalis
