// One clock a session: the first start in the user's session holds a named
// object of the session's own namespace (Local\), in which it writes its
// window once that is shown; a later start finds the object, brings that
// window forward and ends, with no window or voice of its own.
#pragma once

#include <windows.h>

#include <optional>

namespace orvalis::windows_app {

// The object's name: the program's id, in the session's namespace, so that
// each user's session has a clock of its own.
inline constexpr wchar_t SessionClockName[] = L"Local\\org.orvalis.Orvalis";
// How long a later start gives the first clock, from its own start, to show
// its window and bring it forward: time for a first clock still starting to
// show it, and the bound of a clock that does not answer.
inline constexpr DWORD FirstClockBoundMs = 5000;

class SessionClaim;

// This start's claim on the session's clock, when it is the first; nothing
// once the first clock's window has come forward (or, while that clock is
// still starting, its start's error dialog). Raises an error with the
// program's French text when nothing has come forward within `boundMs`, for
// a first clock that is frozen. A first clock that is closing is waited for,
// within the bound, and this start then takes its place.
std::optional<SessionClaim> ClaimSessionClock(const wchar_t* name = SessionClockName,
                                              DWORD boundMs = FirstClockBoundMs);

// The first clock's hold on the session's object, for as long as it lives;
// an empty one where the object could not be had (the clock runs alone).
class SessionClaim {
  public:
    SessionClaim() = default;
    ~SessionClaim();
    SessionClaim(SessionClaim&& other) noexcept;
    SessionClaim& operator=(SessionClaim&&) = delete;
    SessionClaim(const SessionClaim&) = delete;
    SessionClaim& operator=(const SessionClaim&) = delete;

    // The window a later start brings forward: the clock's, once shown, and
    // none again before it goes.
    void Publish(HWND window) const;

  private:
    friend std::optional<SessionClaim> ClaimSessionClock(const wchar_t* name, DWORD boundMs);
    SessionClaim(HANDLE object, void* view) : object_(object), view_(view) {}
    // The first's: its process, for a later start to find before its window.
    void Hold() const;
    // A later start's: whether the first clock's window, or its start's
    // error dialog, came forward by `deadline` (GetTickCount64).
    bool BringForward(ULONGLONG deadline) const;

    HANDLE object_ = nullptr;
    void* view_ = nullptr;
};

}  // namespace orvalis::windows_app
