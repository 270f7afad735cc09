// Which voice speaks for the Linux program: chosen once, when the voice is
// made, by the option --voice service|builtin|auto|screen-reader (auto when it
// is absent; linux/command_line.h reads it).
#pragma once

#include "speech/speech.h"

namespace orvalis::linux_app {

struct ServiceLimits;

enum class VoiceChoice {
    Automatic,     // the desktop's speech service if it runs and has a French voice, else the
                   // built-in one
    Service,       // speech-dispatcher, started if need be, or the error saying why not
    BuiltIn,       // espeak-ng inside the program, played through ALSA's "default"
    ScreenReader,  // the running screen reader, handed each text as an announcement
                   // (reader_voice.h; built with Qt 6.8 and later)
};

// Makes the voice `choice` names, speaking beside the window (voice_thread.h).
// What needs the speech service's answers is done while the window opens; its
// errors come with the first text. The built-in voice is begun at once, and
// the factory, called once, hands it over when made or raises its error.
// The program's voice waits on the service within its usual limits; the tests
// pass shorter ones.
VoiceFactory EngineFor(VoiceChoice choice);
VoiceFactory EngineFor(VoiceChoice choice, const ServiceLimits& limits);

}  // namespace orvalis::linux_app
