// What the window tests share: a settable clock, a recording engine, a hook
// that answers the error dialog, and the pixels of a control on the screen.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "face/face.h"
#include "ui/orvalis_main.h"

namespace orvalis::win32::testing {

// The time is whatever the test sets; the date reads day/month/year.
class SettableClock final : public LocalClock {
  public:
    LocalDateTime now{2026, 12, 15, 14, 5, 30, 0};

    LocalDateTime Now() const override { return now; }
    std::string ShortDate(const LocalDateTime& when) const override;
};

// Keeps what it is asked to say, and whether it has been released.
struct SpeechLog {
    std::vector<std::u16string> spoken;
    bool released = false;
};

class RecordingEngine final : public SpeechEngine {
  public:
    explicit RecordingEngine(SpeechLog& log) : log_(log) {}
    ~RecordingEngine() override { log_.released = true; }
    void Speak(const std::u16string& text) override { log_.spoken.push_back(text); }

  private:
    SpeechLog& log_;
};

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
    HHOOK hook_;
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

// Handles every message waiting for this thread, then paints what is invalid.
void Pump(HWND window);

}  // namespace orvalis::win32::testing
