// The program's own body (RunClock, in its guard) with the test voice, whose every phrase
// takes the time it is told, and a clock that starts at 14:05:00 and runs, so
// that the first announcement comes a second after the start.
//
//     clock_under_test SPEAK_MS [SPEAKING_EVENT [VOICE]]
//
// SPEAKING_EVENT, when given, is the name of an event set as each phrase
// begins, for a test in another process to act during the announcement.
// VOICE is the voice's ProgID in place of the tests' voice: one that does not
// exist has the start show its error dialog before the window.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "test_voice.h"
#include "test_voice_registry.h"
#include "windows/clock_program.h"
#include "windows/program_guard.h"
#include "windows/voices/sapi_engine.h"

namespace {

class RunningClock final : public orvalis::LocalClock {
  public:
    orvalis::LocalDateTime Now() const override {
        const ULONGLONG elapsed = GetTickCount64() - started_;
        const ULONGLONG second = StartSecond + elapsed / 1000;
        return {2026,
                12,
                31,
                static_cast<std::uint16_t>(second / 3600 % 24),
                static_cast<std::uint16_t>(second / 60 % 60),
                static_cast<std::uint16_t>(second % 60),
                static_cast<std::uint16_t>(elapsed % 1000)};
    }
    std::string ShortDate(const orvalis::LocalDateTime&) const override { return "31/12/2026"; }

  private:
    static constexpr ULONGLONG StartSecond = 14 * 3600 + 5 * 60;
    const ULONGLONG started_ = GetTickCount64();
};

}  // namespace

int main(int argc, char** argv) {
    namespace tv = orvalis::testvoice;
    if (argc < 2 || argc > 4) {
        std::fputs("usage: clock_under_test SPEAK_MS [SPEAKING_EVENT [VOICE]]\n", stderr);
        return 2;
    }
    tv::RegisterTestVoices();
    tv::Record& record = *TestVoiceRecord();
    record.speakMs = static_cast<DWORD>(std::atoi(argv[1]));
    const HANDLE speaking = argc >= 3 ? OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]) : nullptr;
    if (argc >= 3 && speaking == nullptr) return 1;
    const std::wstring voice = argc == 4 ? std::wstring(argv[3], argv[3] + std::strlen(argv[3]))
                                         : std::wstring(tv::TestVoiceProgId);
    record.whileSpeaking = [speaking](std::size_t) {
        if (speaking != nullptr) SetEvent(speaking);
    };
    return orvalis::windows_app::RunGuarded([&voice] {
        const RunningClock clock;
        return orvalis::windows_app::RunClock(SW_SHOWNORMAL, clock,
                                              orvalis::windows_app::SapiVoiceFactory(voice));
    });
}
