#include "ui/orvalis_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fixtures.h"

namespace orvalis {
namespace {

using testing::RecordingEngine;

// A fresh module with a recording voice, shown at a set time.
class WindowModuleTest : public ::testing::Test {
  protected:
    void SetUp() override { window.FormCreate(testing::RecordingFactory(log)); }
    void TearDown() override {
        if (HasFailure()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            testing::WriteImage(state.FaceCanvas, std::string(info->name()) + ".ppm");
        }
    }

    void ShowAt(int h, int m, int s) {
        clock.Set(h, m, s);
        window.FormShow();
    }
    void TickAt(int h, int m, int s) {
        clock.Set(h, m, s);
        window.Timer1Timer();
    }
    std::vector<std::u16string> Spoken() const { return log.spoken; }
    Colour PixelAt(PointD p) const {
        return state.FaceCanvas.Pixel(RoundHalfEven(p.x), RoundHalfEven(p.y));
    }
    // The centre of the outermost square of each hand, where no other hand lies.
    Colour HourTip(int h) const { return PixelAt(state.Geometry.HourHandPoints[h][3]); }
    Colour MinuteTip(int m) const { return PixelAt(state.Geometry.MinuteHandPoints[m][5]); }
    Colour SecondTip(int s) const { return PixelAt(state.Geometry.SecondHandPoints[s][7]); }

    testing::SpeechLog log;
    ModuleState state;
    testing::FakeView view;
    testing::SettableClock clock;
    TWdMain window{state, view, clock};
};

TEST_F(WindowModuleTest, ShowPaintsTheFaceRecordsTheTimeAndStartsTheTimer) {
    ShowAt(14, 5, 30);
    EXPECT_EQ(state.LastHour, 2);
    EXPECT_EQ(state.LastMinute, 5);
    EXPECT_EQ(state.LastSecond, 30);
    EXPECT_EQ(state.Phrases.HourPhrases[14].Utf8(), "quatorze heure");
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
        std::vector<std::u16string> spoken;
        std::string hourField, minuteField, secondField;
        int handHour;
    };
    const Case cases[] = {
        {"midnight", 0, 0, 1, true, true, {u"minuit", u"z\u00e9ro minute"}, "0", "0", "1", 0},
        {"half past noon",
         12,
         30,
         1,
         true,
         true,
         {u"douze heure", u"trente minute"},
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
         {u"vinte trois heure", u"cinquante neuf minute"},
         "23",
         "59",
         "1",
         11},
        {"second zero", 14, 5, 0, true, true, {}, "14", "5", "0", 2},
        {"second one",
         14,
         5,
         1,
         true,
         true,
         {u"quatorze heure", u"cinq minute"},
         "14",
         "5",
         "1",
         2},
        {"second two", 14, 5, 2, true, true, {}, "14", "5", "2", 2},
        {"minute box only", 14, 5, 1, false, true, {u"cinq minute"}, "14", "5", "1", 2},
        {"hour box only", 9, 29, 1, true, false, {u"neuf heure"}, "9", "29", "1", 9},
        {"both boxes off", 14, 5, 1, false, false, {}, "14", "5", "1", 2},
        {"no leading zeros", 7, 5, 9, true, true, {}, "7", "5", "9", 7},
    };
    for (const Case& c : cases) {
        testing::SpeechLog spoken;  // outlives the voice that writes to it
        ModuleState fresh;
        testing::FakeView v;
        testing::SettableClock t;
        TWdMain w(fresh, v, t);
        w.FormCreate(testing::RecordingFactory(spoken));
        t.Set(c.h, c.m, 40);
        w.FormShow();
        v.hourBox = c.hourBox;
        v.minuteBox = c.minuteBox;
        t.Set(c.h, c.m, c.s);
        w.Timer1Timer();
        EXPECT_EQ(spoken.spoken, c.spoken) << c.name;
        EXPECT_EQ(v.hour, c.hourField) << c.name;
        EXPECT_EQ(v.minute, c.minuteField) << c.name;
        EXPECT_EQ(v.second, c.secondField) << c.name;
        EXPECT_EQ(v.date, "15/12/2026") << c.name;
        EXPECT_EQ(fresh.LastHour, c.handHour) << c.name;
        EXPECT_EQ(fresh.LastMinute, c.m) << c.name;
        EXPECT_EQ(fresh.LastSecond, c.s) << c.name;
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

TEST_F(WindowModuleTest, FailedAnnouncementSkipsTheRestOfTheTickAndTheNextRecovers) {
    ShowAt(14, 4, 59);
    TickAt(14, 5, 0);
    log.fail = true;
    clock.Set(14, 5, 1);
    EXPECT_THROW(window.Timer1Timer(), AutomationError);
    EXPECT_EQ(Spoken(), std::vector<std::u16string>{u"quatorze heure"});  // minute not tried
    EXPECT_EQ(view.second, "1");
    EXPECT_EQ(state.CurHour, 14);  // not folded
    EXPECT_EQ(state.LastHour, 2);
    EXPECT_EQ(state.LastMinute, 5);
    EXPECT_EQ(state.LastSecond, 0);
    EXPECT_EQ(SecondTip(0), colours::White);  // erased, and nothing painted anew
    EXPECT_EQ(SecondTip(1), colours::Cream);
    EXPECT_EQ(HourTip(2), colours::White);

    log.fail = false;
    TickAt(14, 5, 2);
    EXPECT_EQ(state.LastSecond, 2);
    EXPECT_EQ(SecondTip(2), colours::SecondPink);
    EXPECT_EQ(HourTip(2), colours::Orange);
}

// A window that repaints while the clock speaks shows the face as last handed
// over: the hands of before the tick, never the erased ones.
TEST_F(WindowModuleTest, TheFaceShownKeepsItsHandsWhileTheClockSpeaks) {
    ShowAt(14, 4, 59);
    TickAt(14, 5, 0);
    const auto taken = [&](PointD p) {
        return state.FaceCanvas.TakenPixel(RoundHalfEven(p.x), RoundHalfEven(p.y));
    };
    const PointD secondTip = state.Geometry.SecondHandPoints[0][7];
    const PointD hourTip = state.Geometry.HourHandPoints[2][3];
    std::vector<Colour> shownWhileSpeaking;
    log.whileSpeaking = [&] {
        EXPECT_EQ(SecondTip(0), colours::White) << "the canvas has the hands erased";
        shownWhileSpeaking.push_back(taken(secondTip));
        shownWhileSpeaking.push_back(taken(hourTip));
        EXPECT_TRUE(view.faceChanges.empty()) << "nothing handed over during the tick";
    };
    view.faceChanges.clear();
    TickAt(14, 5, 1);
    EXPECT_EQ(shownWhileSpeaking, (std::vector<Colour>{colours::SecondPink, colours::Orange,
                                                       colours::SecondPink, colours::Orange}));
    EXPECT_EQ(view.faceChanges.size(), 1u);
    EXPECT_EQ(taken(state.Geometry.SecondHandPoints[1][7]), colours::SecondPink);

    // A failed announcement hands over the erased face as it leaves the tick.
    log.fail = true;
    clock.Set(14, 6, 1);
    view.faceChanges.clear();
    log.whileSpeaking = [&] { shownWhileSpeaking.push_back(taken(hourTip)); };
    EXPECT_THROW(window.Timer1Timer(), AutomationError);
    EXPECT_EQ(shownWhileSpeaking.back(), colours::Orange);
    EXPECT_EQ(view.faceChanges.size(), 1u);
    EXPECT_EQ(taken(hourTip), colours::White);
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

    // Hands left erased by a failed announcement show no time: the description
    // waits for the tick that paints them.
    log.fail = true;
    clock.Set(13, 11, 1);
    EXPECT_THROW(window.Timer1Timer(), AutomationError);
    EXPECT_EQ(view.faceDescriptions.size(), 4u);
    log.fail = false;
    TickAt(13, 11, 2);
    EXPECT_EQ(view.faceDescriptions.back(), "13 h 11");
}

TEST_F(WindowModuleTest, EmptyVoiceFailsOnlyTheAnnouncingTicks) {
    window.FormDestroy();
    EXPECT_TRUE(log.released);
    ShowAt(8, 0, 59);
    EXPECT_THROW(TickAt(8, 1, 1), InvalidOperationError);
    EXPECT_FALSE(state.Phrases.HourPhrases[8].IsUtf16());
    EXPECT_EQ(state.LastSecond, 59);
    TickAt(8, 1, 2);
    EXPECT_EQ(state.LastSecond, 2);
    view.hourBox = view.minuteBox = false;
    TickAt(8, 2, 1);  // nothing to say, so nothing fails
    EXPECT_EQ(state.LastSecond, 1);
}

TEST_F(WindowModuleTest, SpokenPhraseStaysUtf16UntilTheTablesAreFilledAgain) {
    ShowAt(14, 4, 59);
    TickAt(14, 5, 1);
    EXPECT_TRUE(state.Phrases.HourPhrases[14].IsUtf16());
    EXPECT_TRUE(state.Phrases.MinutePhrases[5].IsUtf16());
    EXPECT_FALSE(state.Phrases.HourPhrases[15].IsUtf16());
    window.FormShow();
    EXPECT_FALSE(state.Phrases.HourPhrases[14].IsUtf16());
}

TEST_F(WindowModuleTest, SpeakButtonSaysTheFreeTextAsItStands) {
    struct Case {
        std::string typed;
        std::u16string heard;
    };
    const Case cases[] = {
        {"Un lapin blanc dans le champs", u"Un lapin blanc dans le champs"},
        {"", u""},
        {"\xC3\x89lodie a mang\xC3\xA9 \xC3\xA0 No\xC3\xABl",
         u"\u00c9lodie a mang\u00e9 \u00e0 No\u00ebl"},
        {"<pitch absmiddle=\"5\">oui</pitch>", u"<pitch absmiddle=\"5\">oui</pitch>"},
    };
    for (const Case& c : cases) {
        log.spoken.clear();
        view.freeText = c.typed;
        window.SpeedButton2Click();
        EXPECT_EQ(Spoken(), std::vector<std::u16string>{c.heard}) << c.typed;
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
        testing::SpeechLog log;
        ModuleState state;
        testing::FakeView view;
        testing::SettableClock clock;
        TWdMain window(state, view, clock);
        window.FormCreate(testing::RecordingFactory(log));
        const FaceCanvas& canvas = state.FaceCanvas;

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
        const auto tick = [&](const Tick& t) {
            log.fail = t.fails;
            clock.Set(t.h, t.m, t.s);
            if (t.fails) {
                EXPECT_THROW(window.Timer1Timer(), AutomationError) << c.name;
            } else {
                window.Timer1Timer();
            }
        };

        clock.Set(14, 5, 10);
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
    ModuleState state;
    testing::FakeView view;
    testing::SettableClock clock;
    TWdMain window(state, view, clock);
    EXPECT_THROW(window.FormCreate(testing::FailingFactory("Cha\xC3\xAEne de classe non valide")),
                 AutomationError);
    EXPECT_TRUE(state.Voice.IsEmpty());

    testing::SpeechLog log;
    window.FormCreate(testing::RecordingFactory(log));
    window.FormShow();
    state.TearDown();
    EXPECT_TRUE(log.released);
    EXPECT_TRUE(state.Voice.IsEmpty());
    EXPECT_EQ(state.Phrases.HourPhrases[0].Utf8(), "");
    state.TearDown();  // a second tear-down is harmless
}

}  // namespace
}  // namespace orvalis
