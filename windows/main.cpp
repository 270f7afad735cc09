// The Windows program: COM for the GUI thread, the window, the message loop,
// and everything undone in the reverse order.
#include <objbase.h>
#include <windows.h>

#include "main_window.h"
#include "message_loop.h"
#include "orvalis_main.h"
#include "sapi_engine.h"
#include "system_clock.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    // The voice is created with the window and needs an apartment by then.
    const bool comStarted = SUCCEEDED(CoInitialize(nullptr));

    orvalis::ModuleState state;
    int exitCode = 0;
    {
        const orvalis::windows_app::SystemClock clock;
        orvalis::windows_app::MainWindow WdMain(state, clock,
                                                orvalis::windows_app::SapiEngineFactory());
        WdMain.Show(showCommand);
        exitCode = orvalis::windows_app::RunMessageLoop(WdMain.Handle());
    }  // the window goes here, and FormDestroy releases the voice with it
    state.TearDown();

    if (comStarted) CoUninitialize();
    return exitCode;
}
