#include "wide_text.h"

#include <windows.h>

#include <limits>
#include <stdexcept>

namespace orvalis::windows_app {
namespace {

// The system's conversions count in ints.
void CheckLength(std::size_t size) {
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::length_error("a text too long for the system's conversions");
}

}  // namespace

// An ill-formed sequence becomes U+FFFD, in either direction, as the system
// converts it: a text read from a control is never refused.
std::wstring Widen(std::string_view utf8) {
    if (utf8.empty()) return {};
    CheckLength(utf8.size());
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    return wide;
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    CheckLength(utf16.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), utf8.data(),
                        length, nullptr, nullptr);
    return utf8;
}

}  // namespace orvalis::windows_app
