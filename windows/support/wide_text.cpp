#include "wide_text.h"

#include "speech/utf8.h"

namespace orvalis::windows_app {

// wchar_t is a UTF-16 unit on Windows, so the core's converters serve as they are.
std::wstring Widen(std::string_view utf8) {
    const std::u16string text = DecodeUtf8(utf8);
    return std::wstring(text.begin(), text.end());
}

std::string Narrow(std::wstring_view utf16) {
    return EncodeUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(utf16.data()), utf16.size()));
}

}  // namespace orvalis::windows_app
