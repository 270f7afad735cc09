// A screen reader's reads of a field, from a process of its own as a screen
// reader's are: every period, the field's text by WM_GETTEXT, then its value
// through MSAA (AccessibleObjectFromWindow and get_accValue), each timed.
//
//     screen_reader FIELD SPAN_MS PERIOD_MS OUTPUT READING_EVENT
//
// FIELD is the window handle in decimal; READING_EVENT, the name of an event
// set once the first read is made, for the test to know that the reads have
// begun (a process may take seconds to start on a loaded machine). Each read
// is one line of OUTPUT:
// when it began (the performance counter, in seconds, the same in every
// process), the seconds WM_GETTEXT took, the seconds MSAA took, the text and
// the value ("-" for none).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "accessible_text.h"
#include "test_voice.h"

namespace {

using orvalis::testvoice::Seconds;
using orvalis::windows_app::testing::AccessibleText;

// Digits and plain letters only: the fields hold numbers.
std::string Plain(const std::wstring& text) {
    if (text.empty()) return "-";
    std::string plain;
    for (const wchar_t c : text) plain += c < 128 && c > 32 ? static_cast<char>(c) : '?';
    return plain;
}

std::wstring Text(HWND field) {
    wchar_t text[64] = L"";
    SendMessageW(field, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fputs("usage: screen_reader FIELD SPAN_MS PERIOD_MS OUTPUT READING_EVENT\n", stderr);
        return 2;
    }
    const auto field = reinterpret_cast<HWND>(std::strtoull(argv[1], nullptr, 10));
    const double span = std::atof(argv[2]) / 1000;
    const double period = std::atof(argv[3]) / 1000;
    std::FILE* output = std::fopen(argv[4], "w");
    const HANDLE reading = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[5]);
    if (output == nullptr || reading == nullptr || FAILED(CoInitialize(nullptr))) return 1;
    const double end = Seconds() + span;
    for (double start = Seconds(); start < end; start = Seconds()) {
        const std::wstring text = Text(field);
        const double textRead = Seconds();
        const std::wstring value = AccessibleText(field, &IAccessible::get_accValue);
        const double valueRead = Seconds();
        std::fprintf(output, "%.6f %.6f %.6f %s %s\n", start, textRead - start,
                     valueRead - textRead, Plain(text).c_str(), Plain(value).c_str());
        SetEvent(reading);
        const double left = start + period - Seconds();
        if (left > 0) Sleep(static_cast<DWORD>(left * 1000));
    }
    std::fclose(output);
    CloseHandle(reading);
    CoUninitialize();
    return 0;
}
