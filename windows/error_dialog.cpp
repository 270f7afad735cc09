#include "error_dialog.h"

#include <commctrl.h>

#include "texts.h"
#include "wide_text.h"

namespace orvalis::windows_app {
namespace {

// The timer and other messages keep flowing while the dialog is up, and any of
// them may fail again; one dialog is enough to tell the user.
bool dialogOpen = false;

class OpenDialog {
  public:
    OpenDialog() { dialogOpen = true; }
    ~OpenDialog() { dialogOpen = false; }
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;
};

}  // namespace

void ShowErrorDialog(HWND owner, const std::string& text) {
    if (dialogOpen) return;
    const OpenDialog open;

    const std::wstring title = Widen(texts::ErrorTitle);
    const std::wstring content = Widen(text);
    const std::wstring goOn = Widen(texts::Continue);
    const std::wstring quit = Widen(texts::Quit);
    const TASKDIALOG_BUTTON buttons[] = {{ContinueButtonId, goOn.c_str()},
                                         {QuitButtonId, quit.c_str()}};

    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.dwFlags = TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = content.c_str();
    config.cButtons = ARRAYSIZE(buttons);
    config.pButtons = buttons;
    config.nDefaultButton = ContinueButtonId;

    int chosen = ContinueButtonId;
    if (FAILED(TaskDialogIndirect(&config, &chosen, nullptr, nullptr))) return;
    if (chosen == QuitButtonId) ExitProcess(QuitExitCode);
}

}  // namespace orvalis::windows_app
