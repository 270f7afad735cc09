// The GUI thread's message loop, with the dialog manager's keyboard handling
// for `window` so that Tab and Shift+Tab follow the tab order.
#pragma once

#include <windows.h>

namespace orvalis::windows_app {

// Runs until WM_QUIT and returns its exit code.
int RunMessageLoop(HWND window);

}  // namespace orvalis::windows_app
