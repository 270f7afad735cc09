/*
 * Turns HRESULTs into AutomationError exceptions carrying a UTF-8 message, and automation strings
 * into UTF-8 text.
 */
#include "automation_error.h"

#include <memory>
#include <string_view>

#include "speech/speech.h"
#include "wide_text.h"
#include "windows/messages/messages.h"

namespace orvalis::windows_app {
namespace {

struct LocalFreeDeleter {
    void operator()(wchar_t* text) const { LocalFree(text); }
};

}  // namespace

std::string SystemMessage(HRESULT code) {
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and writes its address
    // into `buffer`, hence the cast of a pointer to a pointer. On failure the length is 0 and
    // `buffer` stays null, so the view is empty and the fallback at the end is reached.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const std::unique_ptr<wchar_t, LocalFreeDeleter> owner(buffer);
    std::wstring_view text(buffer, length);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.remove_suffix(1);
    if (!text.empty()) return Narrow(text);
    // A code the system has no words for still has to say which code it was.
    return messages::OleError(static_cast<unsigned long>(code));
}

void ThrowAutomationError(HRESULT code) {
    throw AutomationError(code, SystemMessage(code));
}

std::string Utf8FromBstr(const wchar_t* text) {
    return text == nullptr ? std::string() : Narrow(text);
}

}  // namespace orvalis::windows_app
