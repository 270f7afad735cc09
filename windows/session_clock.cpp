#include "session_clock.h"

#include <stdexcept>

#include "windows/messages/messages.h"
#include "windows/window/main_window.h"

namespace orvalis::windows_app {
namespace {

// What the session's object holds, written by the first clock: its process
// from the start, and its window once shown (0 before, and once it is
// closed). A new object is all zeros.
struct SharedClock {
    LONG64 window;
    LONG64 process;
};

// How often a later start looks again for a window not yet shown, or for a
// closing clock's object to go.
constexpr DWORD PollMs = 20;

LONG64 Read(LONG64& value) {
    return InterlockedCompareExchange64(&value, 0, 0);
}

// A window of `process` on the screen: before its clock's window shows, the
// error dialog of its start.
HWND VisibleWindowOf(DWORD process) {
    struct Search {
        DWORD process;
        HWND found;
    } search{process, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != search.process || IsWindowVisible(window) == FALSE) return TRUE;
            search.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Sends `message` to `window` and returns its answer, or nothing when its
// thread did not handle it by `deadline`, or the window is gone.
std::optional<LRESULT> Answer(HWND window, UINT message, ULONGLONG deadline) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return std::nullopt;
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(window, message, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                            static_cast<UINT>(deadline - now), &answer) == 0)
        return std::nullopt;
    return static_cast<LRESULT>(answer);
}

}  // namespace

SessionClaim::~SessionClaim() {
    if (view_ != nullptr) UnmapViewOfFile(view_);
    if (object_ != nullptr) CloseHandle(object_);
}

SessionClaim::SessionClaim(SessionClaim&& other) noexcept
    : object_(other.object_), view_(other.view_) {
    other.object_ = nullptr;
    other.view_ = nullptr;
}

void SessionClaim::Publish(HWND window) const {
    if (view_ == nullptr) return;
    InterlockedExchange64(&static_cast<SharedClock*>(view_)->window,
                          static_cast<LONG64>(reinterpret_cast<INT_PTR>(window)));
}

void SessionClaim::Hold() const {
    InterlockedExchange64(&static_cast<SharedClock*>(view_)->process, GetCurrentProcessId());
}

bool SessionClaim::BringForward(ULONGLONG deadline) const {
    auto& shared = *static_cast<SharedClock*>(view_);
    const auto window = reinterpret_cast<HWND>(static_cast<INT_PTR>(Read(shared.window)));
    const auto process = static_cast<DWORD>(Read(shared.process));
    if (window != nullptr) {
        // This start was the user's: the foreground is ours to give.
        AllowSetForegroundWindow(process);
        return Answer(window, BringForwardMessage, deadline) == BroughtForward;
    }
    // A clock still starting: its window is not shown yet, but the error
    // dialog of its voice may be, waiting for the user, who wants it.
    const HWND dialog = process != 0 ? VisibleWindowOf(process) : nullptr;
    if (dialog == nullptr || !Answer(dialog, WM_NULL, deadline)) return false;
    SetForegroundWindow(dialog);
    return true;
}

std::optional<SessionClaim> ClaimSessionClock(const wchar_t* name, DWORD boundMs) {
    const ULONGLONG deadline = GetTickCount64() + boundMs;
    for (;;) {
        {
            const HANDLE object = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                                     0, sizeof(SharedClock), name);
            // Another user's object in this session is not ours to open: a
            // clock of that user's; ours runs alone, as it does when the
            // system gives no object at all.
            if (object == nullptr) return SessionClaim();
            const bool first = GetLastError() != ERROR_ALREADY_EXISTS;
            void* view =
                MapViewOfFile(object, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(SharedClock));
            if (view == nullptr) {
                CloseHandle(object);
                return SessionClaim();
            }
            SessionClaim claim(object, view);
            if (first) {
                claim.Hold();
                return claim;
            }
            // The claim goes at the end of this block, so that the object of a
            // first clock that ends meanwhile goes with it.
            if (claim.BringForward(deadline)) return std::nullopt;
        }
        if (GetTickCount64() >= deadline)
            throw std::runtime_error(messages::FirstClockUnanswered(boundMs / 1000));
        Sleep(PollMs);
    }
}

}  // namespace orvalis::windows_app
