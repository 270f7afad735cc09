#include "speech.h"

namespace orvalis {

void SpeakText(const SpeechVoice& voice, SpeechText& text) {
    if (voice.IsEmpty()) throw InvalidOperationError();
    voice.Engine()->Speak(text.ConvertToUtf16());
}

}  // namespace orvalis
