#include "ui/orvalis_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fixtures.h"

namespace orvalis {
namespace {

// A fresh module with a recording voice, its turns woken by the test, which
// runs what the window's loop would with RunPosted.
struct Module {
    Module() { window.FormCreate(testing::RecordingFactory(log)); }

    void ShowAt(int h, int m, int s) {
        clock.Set(h, m, s);
        window.FormShow();
    }
    // A tick, then the voice's ends as the window's loop would run them.
    void TickAt(int h, int m, int s) {
        clock.Set(h, m, s);
        window.Timer1Timer();
        turns.RunPosted();
    }
    void Click() {
        turns.Run([this] { window.SpeedButton2Click(); });
        turns.RunPosted();
    }
    // The oldest text held ends, and the loop runs what follows.
    void End(bool failed = false) {
        log.End(failed);
        turns.RunPosted();
    }
    std::vector<std::string> Spoken() const { return log.spoken; }

    testing::SpeechLog log;  // outlives the voice that writes to it
    ModuleState state;
    testing::FakeView view;
    testing::SettableClock clock;
    testing::ScriptedDialog dialog;
    int wakes = 0;
    WindowTurns turns{state.Voice, dialog, [this] { ++wakes; }};
    TWdMain window{state, view, clock, turns};
};

class WindowModuleTest : public ::testing::Test, public Module {
  protected:
    void TearDown() override {
        if (HasFailure()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            testing::WriteImage(state.FaceCanvas, std::string(info->name()) + ".ppm");
        }
    }

    Colour PixelAt(PointD p) const {
        return state.FaceCanvas.Pixel(RoundHalfEven(p.x), RoundHalfEven(p.y));
    }
    Colour TakenAt(PointD p) const {
        return state.FaceCanvas.TakenPixel(RoundHalfEven(p.x), RoundHalfEven(p.y));
    }
    // The centre of the outermost square of each hand, where no other hand lies.
    Colour HourTip(int h) const { return PixelAt(state.Geometry.HourHandPoints[h][3]); }
    Colour MinuteTip(int m) const { return PixelAt(state.Geometry.MinuteHandPoints[m][5]); }
    Colour SecondTip(int s) const { return PixelAt(state.Geometry.SecondHandPoints[s][7]); }
};

TEST_F(WindowModuleTest, ShowPaintsTheFaceRecordsTheTimeAndStartsTheTimer) {
    ShowAt(14, 5, 30);
    EXPECT_EQ(state.LastHour, 2);
    EXPECT_EQ(state.LastMinute, 5);
    EXPECT_EQ(state.LastSecond, 30);
    EXPECT_EQ(state.Phrases.HourPhrases[14], "quatorze heure");
    EXPECT_EQ(view.focusCalls, 1);
    EXPECT_EQ(view.timerEnabled, 1);
    EXPECT_EQ(view.faceChanges, (std::vector<PixelBox>{{0, 0, 296, 296}}));
    // No hands yet, and the fields stay empty until the first tick.
    EXPECT_EQ(HourTip(2), colours::Cream);
    EXPECT_EQ(SecondTip(30), colours::Cream);
    EXPECT_EQ(state.FaceCanvas.Pixel(150, 150), colours::Blue);
    EXPECT_EQ(view.hour + view.minute + view.second + view.date, "");
    EXPECT_TRUE(Spoken().empty());
}

TEST_F(WindowModuleTest, TicksShowSpeakAndMoveTheHands) {
    struct Case {
        const char* name;
        int h, m, s;
        bool hourBox, minuteBox;
        std::vector<std::string> spoken;
        std::string hourField, minuteField, secondField;
        int handHour;
    };
    const Case cases[] = {
        {"midnight", 0, 0, 1, true, true, {"minuit", "z\xC3\xA9ro minute"}, "0", "0", "1", 0},
        {"half past noon",
         12,
         30,
         1,
         true,
         true,
         {"douze heure", "trente minute"},
         "12",
         "30",
         "1",
         0},
        {"last minute",
         23,
         59,
         1,
         true,
         true,
         {"vinte trois heure", "cinquante neuf minute"},
         "23",
         "59",
         "1",
         11},
        {"second zero", 14, 5, 0, true, true, {}, "14", "5", "0", 2},
        {"second one", 14, 5, 1, true, true, {"quatorze heure", "cinq minute"}, "14", "5", "1", 2},
        {"second two", 14, 5, 2, true, true, {}, "14", "5", "2", 2},
        {"minute box only", 14, 5, 1, false, true, {"cinq minute"}, "14", "5", "1", 2},
        {"hour box only", 9, 29, 1, true, false, {"neuf heure"}, "9", "29", "1", 9},
        {"both boxes off", 14, 5, 1, false, false, {}, "14", "5", "1", 2},
        {"no leading zeros", 7, 5, 9, true, true, {}, "7", "5", "9", 7},
    };
    for (const Case& c : cases) {
        Module fresh;
        fresh.ShowAt(c.h, c.m, 40);
        fresh.view.hourBox = c.hourBox;
        fresh.view.minuteBox = c.minuteBox;
        fresh.TickAt(c.h, c.m, c.s);
        EXPECT_EQ(fresh.Spoken(), c.spoken) << c.name;
        EXPECT_EQ(fresh.view.hour, c.hourField) << c.name;
        EXPECT_EQ(fresh.view.minute, c.minuteField) << c.name;
        EXPECT_EQ(fresh.view.second, c.secondField) << c.name;
        EXPECT_EQ(fresh.view.date, "15/12/2026") << c.name;
        EXPECT_EQ(fresh.state.LastHour, c.handHour) << c.name;
        EXPECT_EQ(fresh.state.LastMinute, c.m) << c.name;
        EXPECT_EQ(fresh.state.LastSecond, c.s) << c.name;
        EXPECT_TRUE(fresh.dialog.shown.empty()) << c.name;
    }
}

TEST_F(WindowModuleTest, FirstTickErasesWhereNoHandWasThenPaints) {
    ShowAt(14, 5, 10);
    TickAt(14, 20, 40);
    EXPECT_EQ(SecondTip(10), colours::White);
    EXPECT_EQ(MinuteTip(5), colours::White);
    EXPECT_EQ(HourTip(2), colours::Orange);  // same hour: erased, then painted again
    EXPECT_EQ(MinuteTip(20), colours::MinuteBlue);
    EXPECT_EQ(SecondTip(40), colours::SecondPink);
    EXPECT_EQ(PixelAt(state.Geometry.SecondHandPoints[40][6]), colours::DiscViolet);
}

TEST_F(WindowModuleTest, MinuteHandLiesOverTheHourAndSecondHandOverBoth) {
    ShowAt(3, 15, 0);
    const PointD shared = state.Geometry.HourHandPoints[3][0];
    TickAt(3, 15, 45);  // hour and minute hands along the same ray
    EXPECT_EQ(PixelAt(shared), colours::MinuteBlue);
    TickAt(3, 15, 15);  // and the second hand too
    EXPECT_EQ(PixelAt(shared), colours::SecondPink);
}

TEST_F(WindowModuleTest, HourHandHoldsUntilTheHour) {
    ShowAt(14, 59, 58);
    TickAt(14, 59, 59);
    EXPECT_EQ(state.LastHour, 2);
    EXPECT_EQ(HourTip(2), colours::Orange);
    TickAt(15, 0, 0);
    EXPECT_EQ(state.LastHour, 3);
    EXPECT_EQ(HourTip(3), colours::Orange);
    EXPECT_EQ(HourTip(2), colours::White);
}

// Without a voice the announcement fails as it is asked for: the rest of the
// tick is skipped, and the view is given the erased face as the error leaves it.
TEST_F(WindowModuleTest, AnAnnouncementWithoutAVoiceSkipsTheRestOfTheTickAndTheNextRecovers) {
    ShowAt(14, 4, 59);
    TickAt(14, 5, 0);
    window.FormDestroy();
    clock.Set(14, 5, 1);
    view.faceChanges.clear();
    EXPECT_THROW(window.Timer1Timer(), InvalidOperationError);
    EXPECT_EQ(view.second, "1");
    EXPECT_EQ(state.CurHour, 14);  // not folded
    EXPECT_EQ(state.LastHour, 2);
    EXPECT_EQ(state.LastMinute, 5);
    EXPECT_EQ(state.LastSecond, 0);
    EXPECT_EQ(SecondTip(0), colours::White);  // erased, and nothing painted anew
    EXPECT_EQ(SecondTip(1), colours::Cream);
    EXPECT_EQ(HourTip(2), colours::White);
    EXPECT_EQ(view.faceChanges.size(), 1u);
    EXPECT_EQ(TakenAt(state.Geometry.HourHandPoints[2][3]), colours::White);

    TickAt(14, 5, 2);
    EXPECT_EQ(state.LastSecond, 2);
    EXPECT_EQ(SecondTip(2), colours::SecondPink);
    EXPECT_EQ(HourTip(2), colours::Orange);
}

// A phrase that fails once it is under way is shown in the dialog, once the
// event is done; the minute's phrase is not tried, and the tick had long shown
// its time.
TEST_F(WindowModuleTest, AFailedPhraseIsShownAndEndsTheAnnouncement) {
    ShowAt(14, 4, 59);
    log.hold = true;
    TickAt(14, 5, 1);
    EXPECT_EQ(state.LastSecond, 1);
    EXPECT_EQ(SecondTip(1), colours::SecondPink);
    log.End(true);
    EXPECT_TRUE(dialog.shown.empty()) << "the end is the loop's to run";
    turns.RunPosted();
    EXPECT_EQ(dialog.shown, std::vector<std::string>{testing::TestEngineMessage});
    EXPECT_EQ(Spoken(), std::vector<std::string>{"quatorze heure"});  // minute not tried
    EXPECT_TRUE(log.underWay.empty());

    TickAt(14, 6, 1);  // the next minute is said as ever
    EXPECT_EQ(Spoken().back(), "quatorze heure");
    End();
    EXPECT_EQ(Spoken().back(), "six minute");
}

// Every tick shows the time while the clock speaks: the face handed over has
// the tick's hands, the fields and the description move on, and what falls in
// the announcement says nothing more.
TEST_F(WindowModuleTest, EveryTickShowsItsTimeWhileTheClockSpeaks) {
    ShowAt(14, 4, 59);
    TickAt(14, 5, 0);
    log.hold = true;
    view.faceChanges.clear();
    TickAt(14, 5, 1);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"quatorze heure"});
    EXPECT_EQ(view.faceChanges.size(), 1u);
    EXPECT_EQ(TakenAt(state.Geometry.SecondHandPoints[1][7]), colours::SecondPink);
    EXPECT_EQ(TakenAt(state.Geometry.SecondHandPoints[0][7]), colours::White);
    EXPECT_EQ(TakenAt(state.Geometry.HourHandPoints[2][3]), colours::Orange);

    TickAt(14, 5, 1);  // a second tick in second 1, while the hour is said
    TickAt(14, 5, 2);
    EXPECT_EQ(view.second, "2");
    EXPECT_EQ(TakenAt(state.Geometry.SecondHandPoints[2][7]), colours::SecondPink);
    End();
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"quatorze heure", "cinq minute"}));
    TickAt(14, 5, 3);
    End();
    EXPECT_EQ(Spoken().size(), 2u);
    EXPECT_TRUE(log.underWay.empty());
    EXPECT_EQ(view.faceDescriptions.back(), "14 h 05");
    // Said, the announcement of a second tick in second 1 is said again.
    TickAt(14, 5, 1);
    EXPECT_EQ(Spoken().size(), 3u);
}

// Each phrase's box is read when its turn comes.
TEST_F(WindowModuleTest, ABoxSwitchedDuringTheHoursPhraseCountsForTheMinutes) {
    ShowAt(9, 29, 59);
    log.hold = true;
    TickAt(9, 30, 1);
    view.minuteBox = false;
    End();
    EXPECT_EQ(Spoken(), std::vector<std::string>{"neuf heure"});
    EXPECT_TRUE(log.underWay.empty());

    view.minuteBox = true;
    view.hourBox = false;
    TickAt(9, 31, 1);
    EXPECT_EQ(Spoken().back(), "trente et une minute");
}

TEST_F(WindowModuleTest, AFieldIsWrittenOnlyWhenItsTextChanges) {
    ShowAt(14, 5, 30);
    TickAt(14, 5, 30);
    EXPECT_EQ(view.fieldWrites, 4);  // the first tick fills the four fields
    TickAt(14, 5, 31);
    EXPECT_EQ(view.fieldWrites, 5);  // the seconds alone
    TickAt(14, 5, 31);               // two ticks in one second
    EXPECT_EQ(view.fieldWrites, 5);
    TickAt(14, 6, 0);
    EXPECT_EQ(view.fieldWrites, 7);
    EXPECT_EQ(view.minute, "6");
    EXPECT_EQ(view.second, "0");
}

// A screen reader hears the face's time once a minute, when its hands show it.
TEST_F(WindowModuleTest, TheFaceIsDescribedWhenTheMinuteItShowsChanges) {
    ShowAt(23, 59, 58);
    EXPECT_TRUE(view.faceDescriptions.empty()) << "no hands yet";
    TickAt(23, 59, 58);
    TickAt(23, 59, 59);
    TickAt(0, 0, 0);
    TickAt(0, 0, 1);
    TickAt(0, 1, 0);
    TickAt(13, 10, 0);
    EXPECT_EQ(view.faceDescriptions,
              (std::vector<std::string>{"23 h 59", "0 h 00", "0 h 01", "13 h 10"}));

    // Hands left erased by an announcement without a voice show no time: the
    // description waits for the tick that paints them.
    window.FormDestroy();
    clock.Set(13, 11, 1);
    EXPECT_THROW(window.Timer1Timer(), InvalidOperationError);
    EXPECT_EQ(view.faceDescriptions.size(), 4u);
    TickAt(13, 11, 2);
    EXPECT_EQ(view.faceDescriptions.back(), "13 h 11");
}

TEST_F(WindowModuleTest, EmptyVoiceFailsOnlyTheAnnouncingTicks) {
    window.FormDestroy();
    EXPECT_TRUE(log.released);
    ShowAt(8, 0, 59);
    EXPECT_THROW(TickAt(8, 1, 1), InvalidOperationError);
    EXPECT_EQ(state.LastSecond, 59);
    TickAt(8, 1, 2);
    EXPECT_EQ(state.LastSecond, 2);
    view.hourBox = view.minuteBox = false;
    TickAt(8, 2, 1);  // nothing to say, so nothing fails
    EXPECT_EQ(state.LastSecond, 1);
}

TEST_F(WindowModuleTest, SpeakButtonSaysTheFreeTextAsItStands) {
    // The text as typed, markup and all: the voice is handed the same bytes.
    const std::string typed[] = {
        "Un lapin blanc dans le champs",
        "",
        "\xC3\x89lodie a mang\xC3\xA9 \xC3\xA0 No\xC3\xABl",
        "<pitch absmiddle=\"5\">oui</pitch>",
    };
    for (const std::string& text : typed) {
        log.spoken.clear();
        view.freeText = text;
        Click();
        EXPECT_EQ(Spoken(), std::vector<std::string>{text}) << text;
    }
}

TEST_F(WindowModuleTest, SpeakButtonWithoutVoiceRaisesTheInvalidOperation) {
    window.FormDestroy();
    try {
        window.SpeedButton2Click();
        FAIL() << "spoke without a voice";
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Invalid variant operation");
    }
}

// What clicks on the speak button do while the clock speaks: one free text
// waits at most, behind the announcement under way; a click while the free
// text is being said or waits adds nothing.
TEST_F(WindowModuleTest, ClicksWhileTheClockSpeaksAddOneFreeTextAtMost) {
    ShowAt(14, 4, 59);
    log.hold = true;
    TickAt(14, 5, 1);
    view.freeText = "premier";
    Click();
    view.freeText = "second";
    Click();  // one text waits already
    End();
    End();
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"quatorze heure", "cinq minute", "premier"}));

    for (int i = 0; i < 50; ++i) Click();  // while "premier" is said
    End();
    EXPECT_EQ(Spoken().size(), 3u);
    EXPECT_TRUE(log.underWay.empty());
    Click();
    EXPECT_EQ(Spoken().back(), "second");
}

// A free text longer than a minute: the ticks show their time all along, the
// minute that falls in it is not said, and the next one is.
TEST_F(WindowModuleTest, ALongFreeTextHoldsTheMinuteBackButNotTheTicks) {
    ShowAt(14, 5, 30);
    log.hold = true;
    Click();
    for (int second = 31; second < 60 + 30; ++second) {
        TickAt(14, 5 + second / 60, second % 60);
        EXPECT_EQ(view.second, std::to_string(second % 60));
        EXPECT_EQ(state.LastSecond, second % 60);
    }
    EXPECT_EQ(view.minute, "6");
    EXPECT_EQ(view.faceDescriptions.back(), "14 h 06");
    End();
    EXPECT_EQ(Spoken(), std::vector<std::string>{"Un lapin blanc dans le champs"});
    TickAt(14, 7, 1);
    EXPECT_EQ(Spoken().back(), "quatorze heure");
}

// A click during an announcement that then fails: the free text is said, the
// error is shown from the loop, and the ticks behind the dialog show their
// seconds.
TEST_F(WindowModuleTest,
       AClickKeptDuringAnAnnouncementThatFailsIsSaidAndTheClockTicksBehindTheDialog) {
    ShowAt(14, 4, 59);
    log.hold = true;
    TickAt(14, 5, 1);
    Click();
    std::vector<std::string> secondsBehind;
    dialog.whileOpen = [&] {
        for (int second = 2; second < 6; ++second) {
            TickAt(14, 5, second);
            secondsBehind.push_back(view.second);
        }
        End();  // the free text, said behind the dialog
    };
    End(true);
    EXPECT_EQ(dialog.shown, std::vector<std::string>{testing::TestEngineMessage});
    EXPECT_EQ(secondsBehind, (std::vector<std::string>{"2", "3", "4", "5"}));
    EXPECT_EQ(Spoken(),
              (std::vector<std::string>{"quatorze heure", "Un lapin blanc dans le champs"}));
    EXPECT_TRUE(log.underWay.empty());
    TickAt(14, 6, 1);
    EXPECT_EQ(Spoken().back(), "quatorze heure");
}

bool Holds(const PixelBox& box, int x, int y) {
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

// The view is handed only boxes of the face, and a screen that repaints just
// those boxes from the face as handed over stays the same as the canvas, tick
// after tick.
TEST(FacePresentationTest, EachTickHandsOverEveryPixelItChangedAndNoMore) {
    struct Tick {
        int h, m, s;
        bool fails = false;
    };
    struct Case {
        const char* name;
        std::vector<Tick> before;  // after showing at 14:05:10
        Tick tick;
        std::size_t boxes;  // handed over by the tick
    };
    const Case cases[] = {
        {"first tick", {}, {14, 5, 11}, 1},
        {"a second", {{14, 5, 11}}, {14, 5, 12}, 1},
        {"the same second again", {{14, 5, 12}}, {14, 5, 12}, 0},
        {"a minute change", {{14, 5, 59}}, {14, 6, 0}, 1},
        {"the hour hand moving", {{14, 59, 59}}, {15, 0, 0}, 1},
        {"an announcement", {{14, 6, 0}}, {14, 6, 1}, 1},
        {"a failed announcement", {{14, 6, 0}}, {14, 6, 1, true}, 1},
        {"the tick after a failed one", {{14, 6, 0}, {14, 6, 1, true}}, {14, 6, 2}, 1},
        {"the clock set back after a failed one", {{14, 6, 0}, {14, 6, 1, true}}, {14, 6, 0}, 1},
    };
    for (const Case& c : cases) {
        Module module;
        testing::FakeView& view = module.view;
        TWdMain& window = module.window;
        const FaceCanvas& canvas = module.state.FaceCanvas;

        std::vector<Colour> screen(std::size_t{FaceCanvas::Width} * FaceCanvas::Height,
                                   colours::White);
        const auto repaint = [&] {
            for (const PixelBox& box : view.faceChanges) {
                for (int y = box.top; y < box.bottom; ++y) {
                    for (int x = box.left; x < box.right; ++x)
                        screen[y * FaceCanvas::Width + x] = canvas.TakenPixel(x, y);
                }
            }
            view.faceChanges.clear();
        };
        const auto differing = [&] {
            int count = 0;
            for (int y = 0; y < FaceCanvas::Height; ++y) {
                for (int x = 0; x < FaceCanvas::Width; ++x)
                    count += !(screen[y * FaceCanvas::Width + x] == canvas.Pixel(x, y));
            }
            return count;
        };
        // A failing tick is one without a voice.
        const auto tick = [&](const Tick& t) {
            module.clock.Set(t.h, t.m, t.s);
            if (t.fails) {
                SpeechVoice voice = std::move(module.state.Voice);
                EXPECT_THROW(window.Timer1Timer(), InvalidOperationError) << c.name;
                module.state.Voice = std::move(voice);
            } else {
                window.Timer1Timer();
            }
            module.turns.RunPosted();
        };

        module.clock.Set(14, 5, 10);
        window.FormShow();
        repaint();
        for (const Tick& t : c.before) {
            tick(t);
            repaint();
        }
        ASSERT_EQ(differing(), 0) << c.name << ": before the tick";

        const FaceCanvas before = canvas;
        tick(c.tick);
        const std::vector<PixelBox> boxes = view.faceChanges;
        PixelBox changed{};
        int outside = 0;
        for (int y = 0; y < FaceCanvas::Height; ++y) {
            for (int x = 0; x < FaceCanvas::Width; ++x) {
                if (canvas.Pixel(x, y) == before.Pixel(x, y)) continue;
                changed = changed.IsEmpty() ? PixelBox{x, y, x + 1, y + 1}
                                            : PixelBox{std::min(changed.left, x), changed.top,
                                                       std::max(changed.right, x + 1), y + 1};
                outside += std::none_of(boxes.begin(), boxes.end(),
                                        [&](const PixelBox& b) { return Holds(b, x, y); });
            }
        }
        EXPECT_EQ(outside, 0) << c.name << ": changed pixels left out";
        EXPECT_EQ(boxes.size(), c.boxes) << c.name;
        if (boxes.size() == 1) {
            EXPECT_EQ(boxes[0], changed) << c.name << ": more than changed";
        }
        repaint();
        EXPECT_EQ(differing(), 0) << c.name << ": after the tick";
    }
}

TEST(WindowModuleLifeTest, FailedCreationLeavesTheVoiceEmptyAndTearDownFreesAll) {
    testing::SpeechLog log;
    ModuleState state;
    testing::FakeView view;
    testing::SettableClock clock;
    testing::ScriptedDialog dialog;
    WindowTurns turns(state.Voice, dialog, [] {});
    TWdMain window(state, view, clock, turns);
    EXPECT_THROW(window.FormCreate(testing::FailingFactory("Cha\xC3\xAEne de classe non valide")),
                 AutomationError);
    EXPECT_TRUE(state.Voice.IsEmpty());

    window.FormCreate(testing::RecordingFactory(log));
    window.FormShow();
    state.TearDown();
    EXPECT_TRUE(log.released);
    EXPECT_TRUE(state.Voice.IsEmpty());
    EXPECT_EQ(state.Phrases.HourPhrases[0], "");
    state.TearDown();  // a second tear-down is harmless
}

}  // namespace
}  // namespace orvalis
