// The window classes of our own controls and of the main window.
#pragma once

#include <windows.h>

namespace orvalis::windows_app {

// Registers the class `name` of this module, once per process, with the arrow
// cursor and `extraBytes` window bytes for each window of it.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, int extraBytes = 0);

}  // namespace orvalis::windows_app
