// The program's UTF-8 texts to and from the UTF-16 of the Win32 API.
#pragma once

#include <string>
#include <string_view>

namespace orvalis::windows_app {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace orvalis::windows_app
