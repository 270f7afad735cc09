// The Windows program: the clock with the system's time and its SAPI voice.
#include <windows.h>

#include "clock_program.h"
#include "program_guard.h"
#include "system_clock.h"
#include "windows/voices/sapi_engine.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    using namespace orvalis::windows_app;
    return RunGuarded([showCommand] {
        const SystemClock clock;
        return RunClock(showCommand, clock, SapiVoiceFactory());
    });
}
