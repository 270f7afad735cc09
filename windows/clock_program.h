// The clock as the program runs it: one a session (session_clock.h), COM for
// the window's thread, the window, the message loop, and everything undone in
// the reverse order.
#pragma once

#include "speech/speech.h"
#include "ui/orvalis_main.h"

namespace orvalis::windows_app {

// Shows the window with `showCommand`, runs until it is closed and returns the
// loop's exit code. Where a clock already runs in the session, brings its
// window forward instead and returns 0, with no window or voice made; raises
// the error of a clock that does not answer (ClaimSessionClock).
int RunClock(int showCommand, const LocalClock& clock, const VoiceFactory& createVoice);

}  // namespace orvalis::windows_app
