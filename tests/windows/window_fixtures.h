// What the window tests share besides the clock and the voice: a hook that
// answers the error dialog, the pixels of a control on the screen, loops
// that handle the window's messages until the voice is done, and the
// programs a test starts.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "face/face.h"
#include "tests/support/doubles.h"
#include "ui/orvalis_main.h"
#include "windows/support/windows_hook.h"

namespace orvalis::windows_app::testing {

// The shared stand-ins for the clock and the voice.
using orvalis::testing::RecordingFactory;
using orvalis::testing::SettableClock;
using orvalis::testing::SpeechLog;

// The name of the window class `window` belongs to.
std::wstring ClassOf(HWND window);

// What an error dialog showed.
struct SeenDialog {
    std::wstring title;
    std::wstring text;                  // its static texts, one per line
    std::vector<std::wstring> buttons;  // its buttons' captions
};

// While it lives, every dialog this thread opens is read and answered with
// `button`, with `whileOpen` run first from inside the dialog.
class DialogAnswerer {
  public:
    explicit DialogAnswerer(int button, std::function<void()> whileOpen = {});
    ~DialogAnswerer();
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    std::vector<SeenDialog> seen;

  private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    void Answer(HWND dialog);

    int button_;
    std::function<void()> whileOpen_;
    WindowsHook hook_;
    std::set<HWND> answered_;
};

// The client area of `control` as the screen shows it, row by row.
std::vector<Colour> ScreenPixels(HWND control);

// Live GDI and USER objects of this process. Wine keeps no such count (its
// GetGuiResources says 0), so there they are counted through its handle
// tables, which take a handle by its index alone: every GDI object of the
// process, and every window of the session.
DWORD GdiObjectCount();
DWORD UserObjectCount();

// Handles every message waiting for this thread as the program's loop does,
// then paints what is invalid.
void Pump(HWND window);

// Handles this thread's messages as the program's loop does (RunMessageLoop,
// keys through the dialog manager) until `done` holds, or for `boundMs` at
// most; whether it held.
bool PumpUntil(const std::function<bool()>& done, DWORD boundMs);
// Handles this thread's messages as the program's loop does for `ms`.
void PumpFor(DWORD ms);

// How many texts a voice was handed and how many ends it has told, each
// counted once the voice's own end has been told to the window.
struct VoiceWatch {
    std::atomic<int> begun = 0;
    std::atomic<int> told = 0;
};

// The voices of `make`, watched by `watch`.
VoiceFactory Watched(VoiceFactory make, VoiceWatch& watch);

// Handles this thread's messages as the program's loop does until every text
// the watched voice was handed has ended and the window has handed it no
// other, or for `boundMs` at most; whether it was so.
bool PumpUntilSaid(const VoiceWatch& watch, DWORD boundMs = 20000);

// The path of `program` in the folder of this test's executable (it may
// climb out of it with "..\\").
std::wstring BesideUs(const wchar_t* program);

// A process of the test's own, started from `commandLine`, and ended if still
// running when the test is done.
class Process {
  public:
    explicit Process(const std::wstring& commandLine);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    HANDLE Handle() const { return info_.hProcess; }
    DWORD Id() const { return info_.dwProcessId; }
    // STILL_ACTIVE while it runs.
    DWORD ExitCode() const;

  private:
    PROCESS_INFORMATION info_{};
};

}  // namespace orvalis::windows_app::testing
