#include "control_metrics.h"

#include <commctrl.h>

#include "windows/support/wide_text.h"

namespace orvalis::windows_app {

Size LabelSize(HDC dc, const std::string& caption) {
    const std::wstring text = Widen(caption);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    return {extent.cx, extent.cy};
}

Size CheckBoxSize(HWND box) {
    SIZE ideal{};
    SendMessageW(box, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
    return {ideal.cx, ideal.cy};
}

int EditHeight(HDC dc) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // A one-line edit is its font's height, with a two-pixel border and a
    // two-pixel margin above and below.
    return metrics.tmHeight + 8;
}

}  // namespace orvalis::windows_app
