// A raised picture button that never takes the keyboard focus: a click leaves
// the focus where it was, and no key reaches it. It tells its parent of a
// click the way a push button does, with WM_COMMAND and BN_CLICKED.
#pragma once

#include <windows.h>

namespace orvalis::windows_app {

inline constexpr wchar_t SpeakButtonClass[] = L"OrvalisSpeakButton";

// Registers the window class, once per process.
void RegisterSpeakButtonClass();

// The glyph shown centred on the button; magenta pixels are transparent. The
// bitmap stays the caller's and must outlive the button.
void SetSpeakButtonGlyph(HWND button, HBITMAP glyph);

}  // namespace orvalis::windows_app
