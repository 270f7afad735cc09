#include "session_clock.h"

#include <stdexcept>

#include "windows/messages/messages.h"
#include "windows/window/main_window.h"

namespace orvalis::windows_app {
namespace {

// What the session's object holds: the first clock's window, 0 until it is
// shown and once it is closed. A new object is all zeros.
struct SharedWindow {
    LONG64 window;
};

// How often a later start looks again for a window not yet shown, or for a
// closing clock's object to go.
constexpr DWORD PollMs = 20;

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
    InterlockedExchange64(&static_cast<SharedWindow*>(view_)->window,
                          static_cast<LONG64>(reinterpret_cast<INT_PTR>(window)));
}

HWND SessionClaim::Window() const {
    if (view_ == nullptr) return nullptr;
    const LONG64 window =
        InterlockedCompareExchange64(&static_cast<SharedWindow*>(view_)->window, 0, 0);
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(window));
}

std::optional<SessionClaim> ClaimSessionClock(const wchar_t* name, DWORD boundMs) {
    const ULONGLONG deadline = GetTickCount64() + boundMs;
    for (;;) {
        {
            const HANDLE object = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                                     0, sizeof(SharedWindow), name);
            // Another user's object in this session is not ours to open: a
            // clock of that user's; ours runs alone, as it does when the
            // system gives no object at all.
            if (object == nullptr) return SessionClaim();
            const bool first = GetLastError() != ERROR_ALREADY_EXISTS;
            void* view =
                MapViewOfFile(object, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(SharedWindow));
            if (view == nullptr) {
                CloseHandle(object);
                return SessionClaim();
            }
            SessionClaim claim(object, view);
            if (first) return claim;
            // The claim goes at the end of this block, so that the object of a
            // first clock that ends meanwhile goes with it.
            const HWND window = claim.Window();
            const ULONGLONG now = GetTickCount64();
            if (window != nullptr && now < deadline) {
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                // This start was the user's: the foreground is ours to give.
                AllowSetForegroundWindow(process);
                DWORD_PTR answer = 0;
                if (SendMessageTimeoutW(window, BringForwardMessage, 0, 0,
                                        SMTO_ABORTIFHUNG | SMTO_BLOCK,
                                        static_cast<UINT>(deadline - now), &answer) != 0 &&
                    answer == BroughtForward)
                    return std::nullopt;
            }
        }
        if (GetTickCount64() >= deadline)
            throw std::runtime_error(messages::FirstClockUnanswered(boundMs / 1000));
        Sleep(PollMs);
    }
}

}  // namespace orvalis::windows_app
