// The GUI thread's message loop. It handles a message with the dialog
// manager's keyboard handling for the window it is for, so that Tab and
// Shift+Tab follow the tab order. Nothing the program does waits inside it:
// the voice tells its ends through the loop (ui/window_turns.h).
#pragma once

#include <windows.h>

namespace orvalis::windows_app {

// Runs until WM_QUIT and returns its exit code.
int RunMessageLoop();

// Handles one message taken from the queue as RunMessageLoop does, for a loop
// of a test's that stands in for it.
void HandleLoopMessage(MSG& message);

}  // namespace orvalis::windows_app
