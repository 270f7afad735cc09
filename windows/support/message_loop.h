// The GUI thread's message loops: the program's own, and the one it runs while
// a handler waits for the voice. Both handle a message the same way, with the
// dialog manager's keyboard handling for the window it is for, so that Tab and
// Shift+Tab follow the tab order.
#pragma once

#include <windows.h>

namespace orvalis::windows_app {

// Runs until WM_QUIT and returns its exit code.
int RunMessageLoop();

// Handles this thread's messages as RunMessageLoop does until `done` is
// signalled: sent messages (a screen reader's WM_GETOBJECT or WM_GETTEXT),
// repaints, timers and the user's keys and clicks. The handler that waits
// cannot be left halfway, so a WM_QUIT meanwhile (the window was closed) ends
// the program at once, with its exit code, without waiting for `done`.
void AnswerUntil(HANDLE done);

}  // namespace orvalis::windows_app
