/*
 * Copies between SYSTEMTIME and LocalDateTime around the Win32 clock and date calls.
 */
#include "system_clock.h"

#include <windows.h>

#include "windows/support/wide_text.h"

namespace orvalis::windows_app {

LocalDateTime SystemClock::Now() const {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear,   now.wMonth,  now.wDay,         now.wHour,
            now.wMinute, now.wSecond, now.wMilliseconds};
}

std::string SystemClock::ShortDate(const LocalDateTime& when) const {
    SYSTEMTIME date{};
    date.wYear = when.year;
    date.wMonth = when.month;
    date.wDay = when.day;
    wchar_t text[80];
    const int length = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr,
                                       text, 80, nullptr);
    // The returned length counts the terminating null, so a ten-character date returns 11 and the
    // view takes 10; 0 means failure and gives an empty string.
    return length > 0 ? Narrow(std::wstring_view(text, length - 1)) : std::string();
}

}  // namespace orvalis::windows_app
