// A window's text as the Win32 API holds it, whole, however long.
#pragma once

#include <windows.h>

#include <string>

namespace orvalis::windows_app {

std::wstring WindowText(HWND window);

}  // namespace orvalis::windows_app
