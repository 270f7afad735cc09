// One clock a session, with the real program: a second start brings the first
// clock's window forward (restored if minimised) and ends with status 0,
// saying nothing and leaving one clock; a second start while the first is
// still starting waits for its window, or brings its start's error dialog
// forward; a first clock whose window's thread is frozen is told in one French dialog within the
// bound, and nothing is said twice.
#include "windows/session_clock.h"

#include <gtest/gtest.h>
#include <sddl.h>

#include <iostream>
#include <string>
#include <vector>

#include "test_voice.h"
#include "window_fixtures.h"
#include "windows/messages/messages.h"
#include "windows/support/wide_text.h"
#include "windows/window/error_dialog.h"
#include "windows/window/main_window.h"

namespace orvalis::windows_app {
namespace {

using testing::BesideUs;
using testing::Process;
using testing::PumpUntil;
using testvoice::Seconds;

// The test's clocks: the program's body with the tests' voice, which takes
// this long a phrase and sets the event named after it as each phrase begins.
constexpr const wchar_t* ClockUnderTest = L"clock_under_test.exe 100 ";
// What answers at once answers within this, in ms: a start under Wine.
constexpr DWORD WithinMs = 3000;

std::vector<HWND> WindowsOf(DWORD process, const wchar_t* className) {
    struct Search {
        DWORD process;
        const wchar_t* className;
        std::vector<HWND> found;
    } search{process, className, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if ((search.process == 0 || owner == search.process) &&
                std::wstring(name) == search.className && IsWindowVisible(window) != FALSE)
                search.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The clocks' windows on the screen, of every process.
std::vector<HWND> ClockWindows() {
    return WindowsOf(0, MainWindowClass);
}

// An event of the test's, set by a clock as each of its phrases begins.
class SpokenEvent {
  public:
    explicit SpokenEvent(const std::wstring& who)
        : name_(L"OrvalisSaid" + who + std::to_wstring(GetCurrentProcessId())),
          event_(CreateEventW(nullptr, TRUE, FALSE, name_.c_str())) {}
    ~SpokenEvent() { CloseHandle(event_); }
    SpokenEvent(const SpokenEvent&) = delete;
    SpokenEvent& operator=(const SpokenEvent&) = delete;

    const std::wstring& Name() const { return name_; }
    bool Set() const { return WaitForSingleObject(event_, 0) == WAIT_OBJECT_0; }

  private:
    std::wstring name_;
    HANDLE event_;
};

// A window of the test's own, put in front of the clock before a second start.
class OtherWindow {
  public:
    OtherWindow()
        : window_(CreateWindowExW(0, L"STATIC", L"Autre fenêtre", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  300, 200, 320, 200, nullptr, nullptr, nullptr, nullptr)) {}
    ~OtherWindow() { DestroyWindow(window_); }
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;

    // Whether it took the foreground and kept it for a moment: the clock's
    // own activation at its start may come from the display late and take
    // it back, and is then asked for again.
    bool ComeForward() const {
        ULONGLONG heldSince = 0;
        return PumpUntil(
            [&] {
                if (GetForegroundWindow() != window_) {
                    heldSince = 0;
                    SetForegroundWindow(window_);
                    return false;
                }
                if (heldSince == 0) heldSince = GetTickCount64();
                return GetTickCount64() - heldSince >= 300;
            },
            WithinMs);
    }

  private:
    HWND window_;
};

// Waits, handling this thread's messages, for `process`'s clock window.
HWND ClockWindowOf(const Process& process) {
    HWND window = nullptr;
    PumpUntil(
        [&] {
            const std::vector<HWND> found = WindowsOf(process.Id(), MainWindowClass);
            window = found.empty() ? nullptr : found.front();
            return window != nullptr;
        },
        20000);
    return window;
}

bool Ended(const Process& process) {
    return WaitForSingleObject(process.Handle(), 0) == WAIT_OBJECT_0;
}

struct SecondStart {
    const char* name;
    const wchar_t* program;  // after the tests' folder
    bool firstMinimised;
};

// The second start's command: the tests' clock is given `said`, which the
// program, with a voice of the system's, cannot set.
std::wstring SecondLine(const SecondStart& start, const SpokenEvent& said) {
    std::wstring line = BesideUs(start.program);
    if (line.find(L"clock_under_test") != std::wstring::npos) line += said.Name();
    return line;
}

void PrintTo(const SecondStart& start, std::ostream* out) {
    *out << start.name;
}

class SessionClockTest : public ::testing::TestWithParam<SecondStart> {};

const SecondStart secondStarts[] = {
    {"TheClockBesideItsWindow", L"clock_under_test.exe 100 ", false},
    {"TheClockWithTheFirstMinimised", L"clock_under_test.exe 100 ", true},
    {"TheProgramWithTheFirstMinimised", L"..\\..\\orvalis.exe", true},
};

INSTANTIATE_TEST_SUITE_P(Second, SessionClockTest, ::testing::ValuesIn(secondStarts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SessionClockTest, BringsTheFirstWindowForwardAndEndsWithStatusZero) {
    const SecondStart& start = GetParam();
    const SpokenEvent firstSaid(L"First");
    const SpokenEvent secondSaid(L"Second");
    const Process first(BesideUs(ClockUnderTest) + firstSaid.Name());
    const HWND window = ClockWindowOf(first);
    ASSERT_NE(window, nullptr) << "the first clock's window never showed";
    const OtherWindow other;
    ASSERT_TRUE(other.ComeForward());
    if (start.firstMinimised) {
        ShowWindow(window, SW_MINIMIZE);
        ASSERT_TRUE(PumpUntil([&] { return IsIconic(window) != FALSE; }, WithinMs));
    }

    const double started = Seconds();
    const Process second(SecondLine(start, secondSaid));
    ASSERT_TRUE(PumpUntil([&] { return Ended(second); }, FirstClockBoundMs + WithinMs));
    const double took = Seconds() - started;
    EXPECT_EQ(second.ExitCode(), 0u);
    std::cout << "the second start ended " << took << " s after it began\n";

    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window; }, WithinMs))
        << "the foreground is " << GetForegroundWindow() << ", the clock " << window;
    EXPECT_FALSE(IsIconic(window));
    EXPECT_FALSE(Ended(first));
    EXPECT_EQ(ClockWindows(), std::vector<HWND>{window});
    EXPECT_FALSE(secondSaid.Set()) << "the second start spoke";
}

TEST(SessionClockStartTest, ASecondStartWhileTheFirstIsStartingWaitsForItsWindow) {
    // Started one after the other at once, before either has a window: the one
    // that took the session's object first is the clock.
    const SpokenEvent saidA(L"A");
    const SpokenEvent saidB(L"B");
    const Process a(BesideUs(ClockUnderTest) + saidA.Name());
    const Process b(BesideUs(ClockUnderTest) + saidB.Name());
    ASSERT_TRUE(PumpUntil([&] { return Ended(a) || Ended(b); }, 20000));
    const bool aEnded = Ended(a);
    const Process& ended = aEnded ? a : b;
    const Process& clock = aEnded ? b : a;
    EXPECT_EQ(ended.ExitCode(), 0u);
    EXPECT_FALSE((aEnded ? saidA : saidB).Set()) << "the second start spoke";
    const HWND window = ClockWindowOf(clock);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window; }, WithinMs));
    EXPECT_EQ(ClockWindows(), std::vector<HWND>{window});
    EXPECT_FALSE(Ended(clock));
}

TEST(SessionClockStartTest, AFirstStillInItsStartsErrorDialogHasThatDialogBroughtForward) {
    // Its voice cannot be made: the dialog shows before its window.
    const SpokenEvent firstSaid(L"Voiceless");
    const SpokenEvent secondSaid(L"Second");
    const Process first(BesideUs(ClockUnderTest) + firstSaid.Name() + L" Orvalis.NoSuchVoice");
    std::vector<HWND> dialogs;
    ASSERT_TRUE(PumpUntil(
        [&] {
            dialogs = WindowsOf(first.Id(), L"#32770");
            return !dialogs.empty();
        },
        20000));
    const OtherWindow other;
    ASSERT_TRUE(other.ComeForward());

    const Process second(BesideUs(ClockUnderTest) + secondSaid.Name());
    ASSERT_TRUE(PumpUntil([&] { return Ended(second); }, FirstClockBoundMs + WithinMs));
    EXPECT_EQ(second.ExitCode(), 0u);
    EXPECT_FALSE(secondSaid.Set()) << "the second start spoke";
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == dialogs.front(); }, WithinMs))
        << "the foreground is " << GetForegroundWindow() << ", the dialog " << dialogs.front();
    EXPECT_EQ(WindowsOf(first.Id(), L"#32770").size(), 1u);
    EXPECT_TRUE(ClockWindows().empty());

    // Answered, the first clock goes on to show its window.
    PostMessageW(dialogs.front(), TDM_CLICK_BUTTON, ContinueButtonId, 0);
    const HWND window = ClockWindowOf(first);
    EXPECT_NE(window, nullptr);
    EXPECT_EQ(ClockWindows(), std::vector<HWND>{window});
}

TEST(SessionClockStartTest, TheClockHoldsItsSessionsObjectWhileItRuns) {
    const SpokenEvent said(L"Holder");
    {
        const Process clock(BesideUs(ClockUnderTest) + said.Name());
        const HWND window = ClockWindowOf(clock);
        ASSERT_NE(window, nullptr);
        const HANDLE object = OpenFileMappingW(FILE_MAP_READ, FALSE, SessionClockName);
        ASSERT_NE(object, nullptr) << "no object in the session's namespace";
        const void* view = MapViewOfFile(object, FILE_MAP_READ, 0, 0, 0);
        ASSERT_NE(view, nullptr);
        // Written there just after the window shows.
        const auto* held = static_cast<const volatile LONG64*>(view);
        EXPECT_TRUE(PumpUntil(
            [&] { return *held == static_cast<LONG64>(reinterpret_cast<INT_PTR>(window)); },
            WithinMs));
        UnmapViewOfFile(view);
        CloseHandle(object);
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_EQ(WaitForSingleObject(clock.Handle(), 20000), WAIT_OBJECT_0);
        EXPECT_EQ(clock.ExitCode(), 0u);
    }
    EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, SessionClockName), nullptr)
        << "the object outlived its clock";
}

TEST(SessionClockStartTest, AnObjectOfTheNameThatIsNotOursLeavesTheClockToRunAlone) {
    // As another user's clock in this session holds it: no access for anyone.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:", SDDL_REVISION_1,
                                                                     &descriptor, nullptr));
    SECURITY_ATTRIBUTES security{sizeof security, descriptor, FALSE};
    const HANDLE others = CreateFileMappingW(INVALID_HANDLE_VALUE, &security, PAGE_READWRITE, 0,
                                             sizeof(LONG64), SessionClockName);
    LocalFree(descriptor);
    ASSERT_NE(others, nullptr);
    ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));

    const SpokenEvent said(L"Alone");
    const Process clock(BesideUs(ClockUnderTest) + said.Name());
    EXPECT_NE(ClockWindowOf(clock), nullptr) << "the clock did not run";
    EXPECT_TRUE(PumpUntil([&] { return said.Set(); }, 20000)) << "the clock did not speak";
    CloseHandle(others);
}

// The static texts and the buttons' captions of a dialog of another process.
std::vector<std::wstring> TextsIn(HWND dialog) {
    std::vector<std::wstring> texts;
    EnumChildWindows(
        dialog,
        [](HWND control, LPARAM data) -> BOOL {
            wchar_t text[512] = {};
            GetWindowTextW(control, text, 512);
            if (text[0] != L'\0')
                reinterpret_cast<std::vector<std::wstring>*>(data)->push_back(text);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

class SessionClockFrozenTest : public ::testing::TestWithParam<SecondStart> {};

const SecondStart frozenSeconds[] = {
    {"TheClock", L"clock_under_test.exe 100 ", false},
    {"TheProgram", L"..\\..\\orvalis.exe", false},
};

INSTANTIATE_TEST_SUITE_P(Second, SessionClockFrozenTest, ::testing::ValuesIn(frozenSeconds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SessionClockFrozenTest, TellsOfAFrozenFirstInOneFrenchDialogAndEndsFailed) {
    const SpokenEvent firstSaid(L"Frozen");
    const SpokenEvent secondSaid(L"Second");
    const Process first(BesideUs(ClockUnderTest) + firstSaid.Name());
    const HWND window = ClockWindowOf(first);
    ASSERT_NE(window, nullptr);
    // Its first announcement, at its 14:05:01, once said: then the window's
    // thread stops, as a program's that hangs.
    ASSERT_TRUE(PumpUntil([&] { return firstSaid.Set(); }, 20000));
    PumpUntil([] { return false; }, 500);
    const HANDLE thread =
        OpenThread(THREAD_SUSPEND_RESUME, FALSE, GetWindowThreadProcessId(window, nullptr));
    ASSERT_NE(thread, nullptr);
    ASSERT_NE(SuspendThread(thread), static_cast<DWORD>(-1));

    const double started = Seconds();
    const Process second(SecondLine(GetParam(), secondSaid));
    std::vector<HWND> dialogs;
    PumpUntil(
        [&] {
            dialogs = WindowsOf(second.Id(), L"#32770");
            return !dialogs.empty() || Ended(second);
        },
        FirstClockBoundMs + WithinMs);
    const double shownAfter = Seconds() - started;
    ASSERT_EQ(dialogs.size(), 1u) << "the second start showed no dialog";
    const std::vector<std::wstring> texts = TextsIn(dialogs.front());
    std::wstring all;
    for (const std::wstring& text : texts) all += text + L"\n";
    const std::wstring expected = Widen(messages::FirstClockUnanswered(FirstClockBoundMs / 1000));
    EXPECT_NE(all.find(expected), std::wstring::npos) << Narrow(all);
    wchar_t title[64] = {};
    GetWindowTextW(dialogs.front(), title, 64);
    EXPECT_EQ(std::wstring(title), L"Erreur");
    EXPECT_GE(shownAfter, FirstClockBoundMs / 1000.0 - 0.1);
    std::cout << "the dialog showed " << shownAfter << " s after the second start\n";

    PostMessageW(dialogs.front(), WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(PumpUntil([&] { return Ended(second); }, WithinMs));
    EXPECT_EQ(second.ExitCode(), QuitExitCode);
    EXPECT_FALSE(secondSaid.Set()) << "the second start spoke";

    // The first goes on as it was, alone (still counted as hung, for not
    // having looked at its queue for seconds, until it answers).
    ResumeThread(thread);
    CloseHandle(thread);
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, WithinMs, &answer), 0);
    EXPECT_FALSE(Ended(first));
    EXPECT_EQ(ClockWindows(), std::vector<HWND>{window});
}

}  // namespace
}  // namespace orvalis::windows_app
