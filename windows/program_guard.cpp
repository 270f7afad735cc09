#include "program_guard.h"

#include <windows.h>

#include "error_dialog.h"
#include "resources/texts.h"
#include "support/wide_text.h"
#include "ui/error_policy.h"

namespace orvalis::windows_app {

int RunGuarded(const std::function<int()>& program) {
    int exitCode = 0;
    const auto error = ErrorRaisedBy([&] { exitCode = program(); });
    if (!error) return exitCode;
    // No window of ours may be left to own it, nor a loop of ours to run it.
    MessageBoxW(nullptr, Widen(*error).c_str(), Widen(texts::ErrorTitle).c_str(),
                MB_OK | MB_ICONERROR);
    return static_cast<int>(QuitExitCode);
}

}  // namespace orvalis::windows_app
