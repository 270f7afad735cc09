// The Windows program: COM for the GUI thread, the window, the message loop,
// and everything undone in the reverse order.
#include <objbase.h>
#include <windows.h>

#include "speech/sapi/sapi_engine.h"
#include "ui/orvalis_main.h"
#include "ui/win32/main_window.h"
#include "ui/win32/message_loop.h"
#include "ui/win32/system_clock.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    // The voice is created with the window and needs an apartment by then.
    const bool comStarted = SUCCEEDED(CoInitialize(nullptr));

    orvalis::ModuleState state;
    int exitCode = 0;
    {
        const orvalis::win32::SystemClock clock;
        orvalis::win32::MainWindow WdMain(state, clock, orvalis::sapi::SapiEngineFactory());
        WdMain.Show(showCommand);
        exitCode = orvalis::win32::RunMessageLoop(WdMain.Handle());
    }  // the window goes here, and FormDestroy releases the voice with it
    state.TearDown();

    if (comStarted) CoUninitialize();
    return exitCode;
}
