// The window while the clock speaks, with the program's voice on its thread
// and the test voice taking its time: a screen reader in another process reads
// the seconds field, the user's clicks and keys take effect, every tick shows
// its time, a click waits for the announcement or is not said twice, a failed
// text is shown from the loop while the clock ticks, and closing ends the
// program at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "test_voice.h"
#include "test_voice_registry.h"
#include "window_fixtures.h"
#include "windows/support/automation_error.h"
#include "windows/support/scoped_com.h"
#include "windows/support/wide_text.h"
#include "windows/support/window_text.h"
#include "windows/voices/sapi_engine.h"
#include "windows/window/error_dialog.h"
#include "windows/window/main_window.h"

namespace orvalis::windows_app {
namespace {

namespace tv = orvalis::testvoice;
using testing::BesideUs;
using testing::DialogAnswerer;
using testing::Process;
using testing::Pump;
using testing::PumpFor;
using testing::PumpUntil;
using testing::PumpUntilSaid;
using testing::ScreenPixels;
using testing::SettableClock;
using testing::VoiceWatch;
using tv::Seconds;

constexpr DWORD PhraseMs = 800;  // each phrase the test voice says takes this long
constexpr double AtOnce = 0.1;   // in seconds: what answers at once answers within this

// One read of the screen reader (screen_reader.cpp).
struct Read {
    double at = 0, textTook = 0, valueTook = 0;
    std::string text, value;
};

std::vector<Read> ReadsIn(const std::wstring& file) {
    std::ifstream in(std::string(file.begin(), file.end()));
    std::vector<Read> reads;
    for (Read read; in >> read.at >> read.textTook >> read.valueTook >> read.text >> read.value;)
        reads.push_back(read);
    return reads;
}

// Polls `done` from this thread until it holds, and returns how long it took
// (or the bound, and more, if it never did).
template <typename Condition>
double TimeUntil(Condition done) {
    const double start = Seconds();
    while (!done() && Seconds() - start < 1) Sleep(1);
    return Seconds() - start;
}

class AnswersWhileSpeakingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(com_.Started());
        tv::RegisterTestVoices();
        Record() = tv::Record{};
        Record().speakMs = PhraseMs;
    }
    void TearDown() override {
        window_.reset();
        // A text cut short by the window's going ends on its own thread,
        // which still uses the record and the test's hook until then.
        if (const DWORD voice = Record().createdOn) {
            if (const HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, voice)) {
                EXPECT_EQ(WaitForSingleObject(thread, 20000), WAIT_OBJECT_0)
                    << "the voice's thread never ended";
                CloseHandle(thread);
            }
        }
        Record().whileSpeaking = nullptr;
    }

    static tv::Record& Record() { return *TestVoiceRecord(); }

    void Open(const wchar_t* progId = tv::TestVoiceProgId) {
        window_ =
            std::make_unique<MainWindow>(state_, clock_, Watched(SapiVoiceFactory(progId), watch_));
        window_->Show(SW_SHOWNORMAL);
        KillTimer(Window(), Timer1Id);  // the ticks are the test's to give
        Pump(Window());
    }

    HWND Window() const { return window_->Handle(); }
    HWND Child(ControlId id) const { return GetDlgItem(Window(), DialogId(id)); }

    // A tick, returning as the window's handler does, the voice going on.
    void GiveTick(int hour, int minute, int second) {
        clock_.Set(hour, minute, second);
        SendMessageW(Window(), WM_TIMER, Timer1Id, 0);
        Pump(Window());
    }
    // A tick, and the window's loop run until what it had said is over.
    void Tick(int hour, int minute, int second) {
        GiveTick(hour, minute, second);
        ASSERT_TRUE(PumpUntilSaid(watch_)) << "the voice never ended";
    }
    void Click(HWND control) {
        SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }

    // The pixels of the face on the screen that are not those of the canvas.
    int FaceUnlikeTheCanvas() const {
        const std::vector<Colour> screen = ScreenPixels(Child(ControlId::Img1));
        int different = 0;
        for (int y = 0; y < FaceCanvas::Height; ++y)
            for (int x = 0; x < FaceCanvas::Width; ++x)
                different += screen[static_cast<size_t>(y) * FaceCanvas::Width + x] !=
                             state_.FaceCanvas.Pixel(x, y);
        return different;
    }

    std::vector<std::wstring> Said() const {
        std::vector<std::wstring> said;
        for (const tv::Call& call : Record().calls) said.push_back(call.text);
        return said;
    }

    const ScopedCom com_;
    ModuleState state_;
    SettableClock clock_;
    VoiceWatch watch_;
    std::unique_ptr<MainWindow> window_;
};

// As long as each phrase takes, in ms: the times the slow answers were seen with.
class ScreenReaderTest : public AnswersWhileSpeakingTest,
                         public ::testing::WithParamInterface<DWORD> {};

TEST_P(ScreenReaderTest, InAnotherProcessReadsTheSecondsAtOnceWhileTheClockSpeaks) {
    const DWORD phraseMs = GetParam();
    // A read that the voice holds up waits for the end of its phrase, and with
    // a read every 50 ms one falls early in each phrase: half a phrase lies
    // well between that wait and what a loaded machine takes to answer at all
    // (up to 0.19 s beside four busy processes on two cores, outside the
    // announcement as in it). A held-up window also lets in one read a phrase.
    const double heldUp = phraseMs / 1000.0 / 2;
    Record().speakMs = phraseMs;
    Open();
    Tick(14, 5, 0);
    wchar_t output[MAX_PATH];
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"rdr", 0, output);
    const std::wstring name = L"OrvalisReading" + std::to_wstring(GetCurrentProcessId());
    const HANDLE reading = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
    // Reads every 50 ms from before the announcement to after it.
    const Process reader(
        BesideUs(L"screen_reader.exe") + L" " +
        std::to_wstring(reinterpret_cast<ULONG_PTR>(Child(ControlId::EdSecondes))) + L" " +
        std::to_wstring(2 * phraseMs + 1600) + L" 50 " + output + L" " + name);
    // The announcement comes once the reads have begun, however long the
    // reader took to start.
    while (WaitForSingleObject(reading, 0) == WAIT_TIMEOUT &&
           WaitForSingleObject(reader.Handle(), 0) == WAIT_TIMEOUT)
        PumpFor(10);
    const bool began = WaitForSingleObject(reading, 0) == WAIT_OBJECT_0;
    CloseHandle(reading);
    ASSERT_TRUE(began) << "the screen reader ended with " << reader.ExitCode() << " before a read";
    PumpFor(800);
    Tick(14, 5, 1);
    ASSERT_TRUE(
        PumpUntil([&] { return WaitForSingleObject(reader.Handle(), 0) == WAIT_OBJECT_0; }, 30000))
        << "the screen reader never ended";
    ASSERT_EQ(reader.ExitCode(), 0u);
    const std::vector<Read> reads = ReadsIn(output);
    DeleteFileW(output);

    ASSERT_EQ(Record().calls.size(), 2u);
    const double from = Record().calls.front().startedAt;
    const double to = Record().calls.back().endedAt;
    EXPECT_GE(to - from, 2 * phraseMs / 1000.0 - 0.01);  // to the sleep's granularity
    double slowestDuring = 0, slowestOutside = 0;
    int during = 0;
    for (const Read& read : reads) {
        const double slowest = std::max(read.textTook, read.valueTook);
        if (read.at >= from && read.at <= to) {
            ++during;
            slowestDuring = std::max(slowestDuring, slowest);
            EXPECT_EQ(read.text, "1") << "the new second, read at " << read.at - from;
            EXPECT_EQ(read.value, "1") << "read at " << read.at - from;
        } else {
            slowestOutside = std::max(slowestOutside, slowest);
        }
        EXPECT_LT(slowest, heldUp) << "read at " << read.at - from << " s into the announcement";
    }
    EXPECT_GE(during, 3 * 2) << "of " << reads.size() << " reads";
    std::cout << "phrases of " << phraseMs << " ms: slowest read during the announcement "
              << slowestDuring << " s (" << during << " reads), outside it " << slowestOutside
              << " s (" << reads.size() - static_cast<size_t>(during) << " reads)\n";
}

INSTANTIATE_TEST_SUITE_P(PhraseLengths, ScreenReaderTest, ::testing::Values(800, 1500),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

TEST_F(AnswersWhileSpeakingTest, KeysAndClicksTakeEffectAtOnceAndTheFaceShowsTheTicksHands) {
    Open();
    Tick(14, 5, 0);
    const std::vector<Colour> before = ScreenPixels(Child(ControlId::Img1));
    const DWORD windowThread = GetCurrentThreadId();
    const auto focus = [windowThread] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(windowThread, &info);
        return info.hwndFocus;
    };
    const auto post = [](HWND control, UINT down, UINT up, WPARAM wParam, LPARAM lParam) {
        PostMessageW(control, down, wParam, lParam);
        PostMessageW(control, up, up == WM_LBUTTONUP ? 0 : wParam, lParam);
    };
    ASSERT_EQ(focus(), Child(ControlId::EdVox));
    const HWND afterTab = GetNextDlgTabItem(Window(), Child(ControlId::EdVox), FALSE);

    double typed = 1, tabbed = 1, unchecked = 1, painted = 1;
    std::vector<Colour> during;
    // All of it from the voice's thread, at the start of the hour's phrase, as
    // the user and the system would act on the window from outside it.
    Record().whileSpeaking = [&](std::size_t call) {
        if (call != 0) return;
        const HWND text = Child(ControlId::EdVox);
        PostMessageW(text, WM_CHAR, L'x', 1);
        typed = TimeUntil([&] { return WindowText(text) == L"x"; });
        post(focus(), WM_KEYDOWN, WM_KEYUP, VK_TAB, 1);
        tabbed = TimeUntil([&] { return focus() == afterTab; });
        post(Child(ControlId::CheckBox2), WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON,
             MAKELPARAM(5, 5));
        unchecked = TimeUntil([&] {
            return SendMessageW(Child(ControlId::CheckBox2), BM_GETCHECK, 0, 0) == BST_UNCHECKED;
        });
        PostMessageW(Window(), WM_TIMER, Timer1Id, 0);  // a tick due meanwhile
        post(Child(ControlId::SpeedButton2), WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON,
             MAKELPARAM(5, 5));
        const HWND face = Child(ControlId::Img1);
        InvalidateRect(face, nullptr, FALSE);
        painted = TimeUntil([&] { return GetUpdateRect(face, nullptr, FALSE) == FALSE; });
        during = ScreenPixels(face);
    };
    Tick(14, 5, 1);

    EXPECT_LT(typed, AtOnce);
    EXPECT_LT(tabbed, AtOnce);
    EXPECT_LT(unchecked, AtOnce);
    EXPECT_LT(painted, AtOnce);
    // The minute's box, unchecked during the hour's phrase, counts for the
    // minute's; the tick that fell ran, saying nothing while the hour was
    // said; the click waited for the announcement and said the text typed
    // meanwhile.
    EXPECT_EQ(Said(), (std::vector<std::wstring>{L"quatorze heure", L"x"}));
    EXPECT_EQ(WindowText(Child(ControlId::EdSecondes)), L"1");
    // Through the announcement the face showed the tick's new hands.
    const std::vector<Colour> after = ScreenPixels(Child(ControlId::Img1));
    EXPECT_FALSE(during == before) << "the face shown during the announcement is the one before";
    EXPECT_TRUE(during == after) << "the face shown during the announcement is not the tick's";
    EXPECT_EQ(FaceUnlikeTheCanvas(), 0);
}

// The hour is said, the click during it waits, and the minute fails: the free
// text is still said, the failure is shown once, from the loop, and every
// tick while the dialog is open shows its second.
TEST_F(AnswersWhileSpeakingTest, AClickQueuedBeforeAFailedAnnouncementIsSaidAndOneDialogShows) {
    Open();
    Record().whileSpeaking = [this](std::size_t call) {
        if (call == 0) {
            PostMessageW(Child(ControlId::SpeedButton2), WM_LBUTTONDOWN, MK_LBUTTON,
                         MAKELPARAM(5, 5));
            PostMessageW(Child(ControlId::SpeedButton2), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        }
        Record().behaviour = call == 1 ? tv::Behaviour::RaiseWithDescription : tv::Behaviour::Speak;
    };
    std::vector<std::wstring> secondsShown;
    DialogAnswerer answerer(ContinueButtonId, [&] {
        for (int second = 2; second <= 5; ++second) {
            GiveTick(14, 5, second);
            secondsShown.push_back(WindowText(Child(ControlId::EdSecondes)));
        }
    });
    Tick(14, 5, 1);

    EXPECT_EQ(Said(), (std::vector<std::wstring>{L"quatorze heure", L"cinq minute",
                                                 L"Un lapin blanc dans le champs"}));
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_NE(answerer.seen[0].text.find(tv::Description), std::wstring::npos)
        << answerer.seen[0].text;
    EXPECT_EQ(secondsShown, (std::vector<std::wstring>{L"2", L"3", L"4", L"5"}));
}

// A free text of 3 s clicked at 14:05:58: the ticks go on showing the time
// through it, the announcement at 14:06:01 is not said, and 14:07:01 is.
TEST_F(AnswersWhileSpeakingTest, ALongFreeTextAcrossAMinuteLeavesItsAnnouncementOutNotTheNext) {
    Record().speakMs = 3000;
    Open();
    Tick(14, 5, 58);
    Click(Child(ControlId::SpeedButton2));
    ASSERT_TRUE(PumpUntil([] { return !Record().calls.empty(); }, 5000));
    const double begun = Record().calls[0].startedAt;
    struct Shown {
        std::wstring minute, second;
        int unlike;
    };
    std::vector<Shown> shown;
    for (const auto& [minute, second] : {std::pair{5, 59}, {6, 0}, {6, 1}, {6, 2}}) {
        GiveTick(14, minute, second);
        shown.push_back({WindowText(Child(ControlId::EdMinutes)),
                         WindowText(Child(ControlId::EdSecondes)), FaceUnlikeTheCanvas()});
        PumpFor(100);
    }
    EXPECT_LT(Seconds() - begun, 3.0) << "the ticks came after the free text";
    ASSERT_TRUE(PumpUntilSaid(watch_));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const wchar_t* minutes[] = {L"5", L"6", L"6", L"6"};
        const wchar_t* seconds[] = {L"59", L"0", L"1", L"2"};
        EXPECT_EQ(shown[i].minute, minutes[i]) << "tick " << i;
        EXPECT_EQ(shown[i].second, seconds[i]) << "tick " << i;
        EXPECT_EQ(shown[i].unlike, 0) << "tick " << i << ": the face is not the tick's";
    }
    EXPECT_EQ(Said(), std::vector<std::wstring>{L"Un lapin blanc dans le champs"});

    Record().speakMs = 200;
    Tick(14, 7, 1);
    EXPECT_EQ(Said(), (std::vector<std::wstring>{L"Un lapin blanc dans le champs",
                                                 L"quatorze heure", L"sept minute"}));
}

// Clicks every 40 ms through the announcement and the text they ask for: one
// waits for the announcement, and the rest come while it is said.
TEST_F(AnswersWhileSpeakingTest, FiftyClicksWhileTheClockSpeaksSayTheTextAtMostTwice) {
    Record().speakMs = 800;
    Open();
    GiveTick(14, 5, 1);
    for (int click = 0; click < 50; ++click) {
        Click(Child(ControlId::SpeedButton2));
        PumpFor(40);
    }
    ASSERT_TRUE(PumpUntilSaid(watch_));
    const std::vector<std::wstring> said = Said();
    ASSERT_GE(said.size(), 3u);
    EXPECT_EQ(said[0], L"quatorze heure");
    EXPECT_EQ(said[1], L"cinq minute");
    const auto freeTexts = std::count(said.begin(), said.end(), L"Un lapin blanc dans le champs");
    EXPECT_GE(freeTexts, 1);
    EXPECT_LE(freeTexts, 2);
    EXPECT_EQ(said.size(), static_cast<std::size_t>(2 + freeTexts));
}

TEST_F(AnswersWhileSpeakingTest, AVoiceThatCannotBeMadeIsReportedBeforeTheWindowShows) {
    bool visibleWhileOpen = true;
    DialogAnswerer answerer(ContinueButtonId, [&] {
        visibleWhileOpen = IsWindowVisible(FindWindowW(MainWindowClass, nullptr)) != FALSE;
    });
    Open(L"Orvalis.NoSuchVoice");
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_NE(answerer.seen[0].text.find(Widen(SystemMessage(CO_E_CLASSSTRING))),
              std::wstring::npos)
        << answerer.seen[0].text;
    EXPECT_FALSE(visibleWhileOpen);
    EXPECT_TRUE(IsWindowVisible(Window()));
    EXPECT_TRUE(state_.Voice.IsEmpty());
}

TEST_F(AnswersWhileSpeakingTest, ClosingTheWindowWhileItSpeaksEndsTheProgramAtOnce) {
    const std::wstring name = L"OrvalisSpeaking" + std::to_wstring(GetCurrentProcessId());
    const HANDLE speaking = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
    // Each phrase takes 3 s: the close comes well inside the first.
    const Process clock(BesideUs(L"clock_under_test.exe") + L" 3000 " + name);
    ASSERT_EQ(WaitForSingleObject(speaking, 20000), WAIT_OBJECT_0) << "the clock never spoke";
    CloseHandle(speaking);
    const HWND window = FindWindowW(MainWindowClass, nullptr);
    ASSERT_NE(window, nullptr);
    const double closed = Seconds();
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(clock.Handle(), 5000), WAIT_OBJECT_0);
    const double took = Seconds() - closed;
    EXPECT_LT(took, 0.2);
    EXPECT_EQ(clock.ExitCode(), 0u);
    std::cout << "the program ended " << took << " s after the close\n";
}

}  // namespace
}  // namespace orvalis::windows_app
