// The standard error dialog: an escaped error's text, and the choice to go on
// or to end the program at once.
#pragma once

#include <windows.h>
// commctrl.h needs windows.h before it.
#include <commctrl.h>

#include <string>

#include "ui/error_policy.h"

namespace orvalis::windows_app {

inline constexpr int ContinueButtonId = 1001;
inline constexpr int QuitButtonId = 1002;
inline constexpr UINT QuitExitCode = 1;

// How the dialog is shown; tests put a failing one in its place.
using TaskDialogFunction = decltype(&TaskDialogIndirect);

// Shows `text` modally over `owner` while that window is visible (it may be
// null), and ends the process at once when the user quits. Where the task
// dialog cannot be shown, a plain message box offers the same choices.
class StandardErrorDialog final : public ErrorDialog {
  public:
    explicit StandardErrorDialog(const HWND& owner,
                                 TaskDialogFunction showTaskDialog = TaskDialogIndirect)
        : owner_(owner), showTaskDialog_(showTaskDialog) {}

    ErrorChoice Show(const std::string& text) override;
    void EndProgram() override;

  private:
    const HWND& owner_;
    TaskDialogFunction showTaskDialog_;
};

}  // namespace orvalis::windows_app
