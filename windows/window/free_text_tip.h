// What the free text tells when what is typed or pasted into it does not fit:
// a balloon tip under the field, as Windows' own edits tell a character they
// refuse, which goes by itself after a while.
#pragma once

#include <windows.h>
// commctrl.h wants windows.h before it.
#include <commctrl.h>

#include <string>

namespace orvalis::windows_app {

// The tip's time on the screen, as long as Qt leaves a tip of its length.
inline constexpr UINT FreeTextTipMs = 10000;

class FreeTextTip {
  public:
    // A tip for `field`, owned by `owner`; `timerId` is the owner's timer
    // that ends the tip (the owner hands its WM_TIMER to Hide).
    FreeTextTip(HWND owner, HWND field, UINT_PTR timerId);
    ~FreeTextTip();
    FreeTextTip(const FreeTextTip&) = delete;
    FreeTextTip& operator=(const FreeTextTip&) = delete;

    // Shows `text` under the field, for FreeTextTipMs from now.
    void Show(const std::wstring& text);
    void Hide();
    HWND Handle() const { return tip_; }

  private:
    TOOLINFOW Tool(wchar_t* text) const;

    HWND owner_;
    HWND field_;
    UINT_PTR timerId_;
    HWND tip_ = nullptr;
    std::wstring text_;
};

}  // namespace orvalis::windows_app
