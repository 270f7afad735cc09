// The clock as the program runs it: COM for the window's thread, the window,
// the message loop, and everything undone in the reverse order.
#pragma once

#include "speech/speech.h"
#include "ui/orvalis_main.h"

namespace orvalis::windows_app {

// Shows the window with `showCommand`, runs until it is closed and returns the
// loop's exit code.
int RunClock(int showCommand, const LocalClock& clock, const VoiceFactory& createVoice);

}  // namespace orvalis::windows_app
