/*
 * Shows an error and asks whether to go on or quit. Show first tries the task dialog function it
 * holds, and falls back to a message box with the same two choices when that call fails.
 */
#include "error_dialog.h"

#include <optional>

#include "resources/texts.h"
#include "windows/support/wide_text.h"
#include "windows/support/windows_hook.h"

namespace orvalis::windows_app {
namespace {

// Gives the message box's Yes and No buttons the dialog's own captions while
// it lives. A Yes/No box has no close box and ignores Escape, so, as with the
// task dialog, ending is never an accident.
class ButtonCaptions {
  public:
    ButtonCaptions() : hook_(WH_CBT, Hook) {}
    ButtonCaptions(const ButtonCaptions&) = delete;
    ButtonCaptions& operator=(const ButtonCaptions&) = delete;

  private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        // This code arrives just before the box becomes active, when its buttons already exist and
        // can be renamed.
        if (code == HCBT_ACTIVATE) {
            const HWND box = reinterpret_cast<HWND>(wParam);
            SetDlgItemTextW(box, IDYES, Widen(texts::Continue).c_str());
            SetDlgItemTextW(box, IDNO, Widen(texts::Quit).c_str());
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    WindowsHook hook_;
};

// Whether the user chose to quit; nothing when the dialog could not be shown.
std::optional<bool> QuitChosenInTaskDialog(HWND owner, const std::wstring& title,
                                           const std::wstring& content,
                                           TaskDialogFunction showTaskDialog) {
    // The button array and the config keep bare pointers into these strings, so they must live
    // until the dialog returns.
    const std::wstring goOn = Widen(texts::Continue);
    const std::wstring quit = Widen(texts::Quit);
    const TASKDIALOG_BUTTON buttons[] = {{ContinueButtonId, goOn.c_str()},
                                         {QuitButtonId, quit.c_str()}};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    // TDF_ALLOW_DIALOG_CANCELLATION is left out, so Escape does not dismiss the dialog.
    config.dwFlags = TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = content.c_str();
    config.cButtons = ARRAYSIZE(buttons);
    config.pButtons = buttons;
    config.nDefaultButton = ContinueButtonId;

    int chosen = ContinueButtonId;
    if (FAILED(showTaskDialog(&config, &chosen, nullptr, nullptr))) return std::nullopt;
    return chosen == QuitButtonId;
}

bool QuitChosenInMessageBox(HWND owner, const std::wstring& title, const std::wstring& content) {
    // Hooked before the box is created and until it has returned. A box that fails returns 0,
    // which is not IDNO, so the program goes on.
    const ButtonCaptions captions;
    return MessageBoxW(owner, content.c_str(), title.c_str(), MB_YESNO | MB_ICONERROR) == IDNO;
}

}  // namespace

ErrorChoice StandardErrorDialog::Show(const std::string& text) {
    // A hidden window is not used as owner; the dialog then has none.
    const HWND owner = owner_ != nullptr && IsWindowVisible(owner_) ? owner_ : nullptr;
    const std::wstring title = Widen(texts::ErrorTitle);
    const std::wstring content = Widen(text);
    const std::optional<bool> chosen =
        QuitChosenInTaskDialog(owner, title, content, showTaskDialog_);
    // Tests whether there is an answer, not which: a `false` from the task dialog means go on and
    // does not open the message box.
    const bool quit = chosen ? *chosen : QuitChosenInMessageBox(owner, title, content);
    return quit ? ErrorChoice::Quit : ErrorChoice::GoOn;
}

void StandardErrorDialog::EndProgram() {
    // Ends the process without unwinding, so destructors of objects on the stack do not run.
    ExitProcess(QuitExitCode);
}

}  // namespace orvalis::windows_app
