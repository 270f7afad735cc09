// The standard error dialog: an escaped error's text, and the choice to go on
// or to end the program at once.
#pragma once

#include <windows.h>
// commctrl.h needs windows.h before it.
#include <commctrl.h>

#include <string>

namespace orvalis::windows_app {

inline constexpr int ContinueButtonId = 1001;
inline constexpr int QuitButtonId = 1002;
inline constexpr UINT QuitExitCode = 1;

// How the dialog is shown; tests put a failing one in its place.
using TaskDialogFunction = decltype(&TaskDialogIndirect);

// Shows `text` modally over `owner` (which may be null) and returns when the
// user goes on; quitting ends the process on the spot. Errors that escape while
// one dialog is open are not shown: at most one is open at a time. Where the
// task dialog cannot be shown, a plain message box offers the same choices.
void ShowErrorDialog(HWND owner, const std::string& text,
                     TaskDialogFunction showTaskDialog = TaskDialogIndirect);

}  // namespace orvalis::windows_app
