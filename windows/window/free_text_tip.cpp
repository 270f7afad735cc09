/*
 * Shows a tracked balloon tip under a field and ends it by a timer of the owner window. Show sets
 * the text, then the place, then activates the tip and starts the timer; the owner's WM_TIMER must
 * reach Hide, which undoes both.
 */
#include "free_text_tip.h"

#include <commctrl.h>

namespace orvalis::windows_app {
namespace {

// Wide enough for the sentence in two lines, under a field of the window's width.
constexpr int TipWidth = 320;

}  // namespace

FreeTextTip::FreeTextTip(HWND owner, HWND field, UINT_PTR timerId)
    : owner_(owner), field_(field), timerId_(timerId) {
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    if (tip_ == nullptr) return;
    // Shown where and when the program says, not where the mouse rests.
    TOOLINFOW tool = Tool(text_.data());
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, TipWidth);
}

FreeTextTip::~FreeTextTip() {
    if (tip_ != nullptr) DestroyWindow(tip_);
}

TOOLINFOW FreeTextTip::Tool(wchar_t* text) const {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    // The tip finds its tool by hwnd and uId together, so later messages must carry the same pair.
    tool.hwnd = field_;
    tool.uId = 1;
    tool.lpszText = text;
    return tool;
}

void FreeTextTip::Show(const std::wstring& text) {
    if (tip_ == nullptr) return;
    text_ = text;
    TOOLINFOW tool = Tool(text_.data());
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    RECT field;
    GetWindowRect(field_, &field);
    SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(field.left + 8, field.bottom));
    SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    // Setting a running timer again restarts it: a second Show after 4 s keeps the tip until 14 s.
    SetTimer(owner_, timerId_, FreeTextTipMs, nullptr);
}

void FreeTextTip::Hide() {
    // A window timer repeats until killed, so without this WM_TIMER would come every 10 s.
    KillTimer(owner_, timerId_);
    if (tip_ == nullptr) return;
    TOOLINFOW tool = Tool(text_.data());
    SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace orvalis::windows_app
