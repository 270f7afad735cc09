#include "program_guard.h"

#include <windows.h>

#include "resources/texts.h"
#include "ui/error_policy.h"
#include "windows/support/wide_text.h"
#include "windows/window/error_dialog.h"

namespace orvalis::windows_app {

namespace {

// No window of ours may be left to own it, nor a loop of ours to run it: a
// plain message box, after which the guard ends the program by returning.
class LastWordDialog final : public ErrorDialog {
  public:
    ErrorChoice Show(const std::string& text) override {
        MessageBoxW(nullptr, Widen(text).c_str(), Widen(texts::ErrorTitle).c_str(),
                    MB_OK | MB_ICONERROR);
        return ErrorChoice::Quit;
    }
    void EndProgram() override {}
};

}  // namespace

int RunGuarded(const std::function<int()>& program) {
    LastWordDialog dialog;
    ErrorPolicy errors(dialog);
    int exitCode = 0;
    return errors.Run([&] { exitCode = program(); }) ? exitCode : static_cast<int>(QuitExitCode);
}

}  // namespace orvalis::windows_app
