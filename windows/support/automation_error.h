// The automation errors of the engine, with the system's own text for a code.
#pragma once

#include <windows.h>

#include <string>

namespace orvalis::windows_app {

// What the system says about `code`, in UTF-8, without the trailing line break.
std::string SystemMessage(HRESULT code);

// Raises orvalis::AutomationError with `code` and the system's text for it.
[[noreturn]] void ThrowAutomationError(HRESULT code);

// UTF-16 automation string to UTF-8; the null BSTR is the empty string.
std::string Utf8FromBstr(const wchar_t* text);

}  // namespace orvalis::windows_app
