/*
 * Gives the window tests their tools: pumping messages until a condition or a time limit,
 * answering dialogs through a hook, reading pixels off the screen, counting handles and running
 * other programs. The pumping functions share HandleWaiting, so messages are treated as in the
 * program's own loop. A watched voice counts the texts begun and the ends told, and PumpUntilSaid
 * waits for the two to match. The hook callback is static and reaches its object through the
 * global current, so one DialogAnswerer serves at a time.
 */
#include "window_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "windows/support/gdi_handles.h"
#include "windows/support/message_loop.h"
#include "windows/support/wide_text.h"
#include "windows/support/window_text.h"

namespace orvalis::windows_app::testing {
namespace {

DialogAnswerer* current = nullptr;

// Handles every message waiting for this thread as the program's loop does.
void HandleWaiting() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) HandleLoopMessage(message);
}

class WatchedVoice final : public BackgroundVoice {
  public:
    WatchedVoice(std::unique_ptr<BackgroundVoice> voice, VoiceWatch& watch)
        : voice_(std::move(voice)), watch_(watch) {}

    void Begin(const std::string& text, SpeechEnded ended) override {
        // Counted before the voice starts: an end told before Begin returns would otherwise put
        // told ahead of begun.
        ++watch_.begun;
        try {
            // The callback refers to the VoiceWatch itself and not to this object, so it is the
            // VoiceWatch that must outlive every end still to come.
            voice_->Begin(text, [ended = std::move(ended),
                                 &watch = watch_](const std::exception_ptr& failure) {
                ended(failure);
                ++watch.told;
            });
        } catch (...) {
            // A text whose Begin throws must not be waited for: left in the count, it would keep
            // PumpUntilSaid going until its bound.
            --watch_.begun;
            throw;
        }
    }

  private:
    std::unique_ptr<BackgroundVoice> voice_;
    VoiceWatch& watch_;
};

}  // namespace

std::wstring ClassOf(HWND window) {
    wchar_t name[64];
    return std::wstring(name, GetClassNameW(window, name, 64));
}

DialogAnswerer::DialogAnswerer(int button, std::function<void()> whileOpen)
    : button_(button), whileOpen_(std::move(whileOpen)), hook_(WH_CBT, Hook) {
    current = this;
}

DialogAnswerer::~DialogAnswerer() {
    // Runs before hook_ is destroyed, so a dialog activated in between finds null and is passed
    // over.
    current = nullptr;
}

LRESULT CALLBACK DialogAnswerer::Hook(int code, WPARAM wParam, LPARAM lParam) {
    const HWND window = reinterpret_cast<HWND>(wParam);
    // #32770 is the system's dialog class, message boxes included. By activation the dialog has
    // its controls, so their texts can be read.
    if (code == HCBT_ACTIVATE && current != nullptr && ClassOf(window) == L"#32770")
        current->Answer(window);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void DialogAnswerer::Answer(HWND dialog) {
    // A dialog can be activated more than once but is answered the first time only. The handle
    // goes in before whileOpen_ runs, so a new activation during it returns here.
    if (!answered_.insert(dialog).second) return;
    SeenDialog dialogSeen{WindowText(dialog), {}, {}};
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM into) -> BOOL {
            auto& seenDialog = *reinterpret_cast<SeenDialog*>(into);
            const std::wstring text = WindowText(child);
            if (ClassOf(child) == L"Button") seenDialog.buttons.push_back(text);
            if (ClassOf(child) == L"Static" && !text.empty()) seenDialog.text += text + L"\n";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialogSeen));
    seen.push_back(dialogSeen);
    if (whileOpen_) whileOpen_();
    // Posted, so that the dialog's own loop picks the answer up once it runs.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button_, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button_)));
}

std::vector<Colour> ScreenPixels(HWND control) {
    RECT client;
    GetClientRect(control, &client);
    POINT origin{0, 0};
    ClientToScreen(control, &origin);
    const int width = client.right;
    const int height = client.bottom;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so the first row in memory is the top one.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const WindowDc screen(nullptr);
    const MemoryDc memory(screen.Get());
    const GdiObject<HBITMAP> bitmap(
        CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const SelectedObject selected(memory.Get(), bitmap.Get());
    BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), origin.x, origin.y, SRCCOPY);
    // GDI may batch its calls; the flush completes the copy before the bits are read directly.
    GdiFlush();

    std::vector<Colour> pixels;
    const auto* bgrx = static_cast<const BYTE*>(bits);
    // Each pixel is four bytes: blue, green, red and one unused. Pixel 1 thus has its red at 4 * 1
    // + 2 = 6. Rows of 32-bit pixels need no padding, so one index runs through them all.
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i)
        pixels.push_back({bgrx[4 * i + 2], bgrx[4 * i + 1], bgrx[4 * i]});
    return pixels;
}

DWORD GdiObjectCount() {
    if (const DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return count;
    DWORD count = 0;
    for (ULONG_PTR index = 1; index <= 0xFFFF; ++index)
        count += GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0;
    return count;
}

DWORD UserObjectCount() {
    if (const DWORD count = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)) return count;
    DWORD count = 0;
    for (ULONG_PTR index = 1; index <= 0xFFFF; ++index)
        count += IsWindow(reinterpret_cast<HWND>(index)) != FALSE;
    return count;
}

bool PumpUntil(const std::function<bool()>& done, DWORD boundMs) {
    const ULONGLONG until = GetTickCount64() + boundMs;
    for (;;) {
        // Messages come before the condition and the condition before the bound, so even a bound
        // of 0 handles what is waiting and asks once.
        HandleWaiting();
        if (done()) return true;
        const ULONGLONG now = GetTickCount64();
        // Leaving here also keeps the unsigned until - now above zero below: with 3 ms left the
        // wait is at most 3 ms, with 100 it is 5.
        if (now >= until) return false;
        // A condition another thread makes true posts nothing: look again soon.
        MsgWaitForMultipleObjectsEx(0, nullptr,
                                    static_cast<DWORD>(std::min<ULONGLONG>(5, until - now)),
                                    QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

void PumpFor(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

VoiceFactory Watched(VoiceFactory make, VoiceWatch& watch) {
    return [make = std::move(make), &watch]() -> std::unique_ptr<BackgroundVoice> {
        return std::make_unique<WatchedVoice>(make(), watch);
    };
}

bool PumpUntilSaid(const VoiceWatch& watch, DWORD boundMs) {
    return PumpUntil(
        [&watch] {
            if (watch.begun != watch.told) return false;
            // The last end was posted to the window before it was counted:
            // once that is handled, the window may have handed over another.
            HandleWaiting();
            return watch.begun == watch.told;
        },
        boundMs);
}

void Pump(HWND window) {
    HandleWaiting();
    // Without RDW_INVALIDATE this paints only what was already invalid.
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
}

std::wstring BesideUs(const wchar_t* program) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    // Keeps the last separator. Without one, npos + 1 wraps to 0, the folder is empty and the
    // program's name comes back alone.
    return folder.substr(0, folder.find_last_of(L"\\/") + 1) + program;
}

Process::Process(const std::wstring& commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // CreateProcessW may write into its command line, so it gets a copy it can change.
    std::wstring line = commandLine;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info_))
        ADD_FAILURE() << "cannot start " << Narrow(commandLine);
}

Process::~Process() {
    if (info_.hProcess == nullptr) return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(info_.hProcess, 1);
        // TerminateProcess returns before the process has ended; the wait makes sure it is gone
        // when the test goes on.
        WaitForSingleObject(info_.hProcess, INFINITE);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

DWORD Process::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

}  // namespace orvalis::windows_app::testing
