#include "clock_program.h"

#include <optional>

#include "session_clock.h"
#include "windows/support/message_loop.h"
#include "windows/support/scoped_com.h"
#include "windows/window/main_window.h"

namespace orvalis::windows_app {

int RunClock(int showCommand, const LocalClock& clock, const VoiceFactory& createVoice) {
    const std::optional<SessionClaim> claim = ClaimSessionClock();
    if (!claim) return 0;
    // The window's accessibility needs an apartment on its thread (the voice
    // has its own); COM is uninitialised last, after the module's tear-down.
    const ScopedCom com;
    ModuleState state;
    int exitCode = 0;
    {
        MainWindow WdMain(state, clock, createVoice);
        WdMain.Show(showCommand);
        // A later start brings forward a window that is on the screen, and
        // none once it goes.
        claim->Publish(WdMain.Handle());
        exitCode = RunMessageLoop();
        claim->Publish(nullptr);
    }  // the window goes here, and FormDestroy releases the voice with it
    state.TearDown();
    return exitCode;
}

}  // namespace orvalis::windows_app
