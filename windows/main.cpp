// The Windows program: COM for the GUI thread, the window, the message loop,
// and everything undone in the reverse order.
#include <windows.h>

#include "message_loop.h"
#include "program_guard.h"
#include "sapi_engine.h"
#include "system_clock.h"
#include "ui/orvalis_main.h"
#include "windows/support/scoped_com.h"
#include "windows/window/main_window.h"

namespace {

int RunClock(int showCommand) {
    using namespace orvalis::windows_app;
    // The voice is created with the window and needs an apartment by then;
    // COM is uninitialised last, after the module's tear-down.
    const ScopedCom com;
    orvalis::ModuleState state;
    int exitCode = 0;
    {
        const SystemClock clock;
        MainWindow WdMain(state, clock, SapiEngineFactory());
        WdMain.Show(showCommand);
        exitCode = RunMessageLoop(WdMain.Handle());
    }  // the window goes here, and FormDestroy releases the voice with it
    state.TearDown();
    return exitCode;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    return orvalis::windows_app::RunGuarded([showCommand] { return RunClock(showCommand); });
}
