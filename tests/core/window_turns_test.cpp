#include "ui/window_turns.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/doubles.h"

namespace orvalis {
namespace {

using testing::ScriptedDialog;
using testing::SpeechLog;

// The turns with a held voice; the test is the window's loop, woken by count.
class WindowTurnsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log.hold = true;
        voice = SpeechVoice(testing::RecordingFactory(log)());
    }
    static WindowTurns::Step Phrase(std::string text) {
        return [text = std::move(text)] { return &text; };
    }

    SpeechLog log;
    SpeechVoice voice;
    ScriptedDialog dialog;
    std::atomic<int> wakes = 0;
    WindowTurns turns{voice, dialog, [this] { ++wakes; }};
};

TEST_F(WindowTurnsTest, WhatEscapesAHandlerIsShownFromTheLoopNotInsideIt) {
    turns.Run([] { throw std::runtime_error("Disque plein"); });
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_EQ(wakes, 1);
    turns.RunPosted();
    EXPECT_EQ(dialog.shown, std::vector<std::string>{"Disque plein"});

    turns.RunNow([] { throw std::runtime_error("Voix absente"); });  // at once
    EXPECT_EQ(dialog.shown.back(), "Voix absente");
}

// The voice tells its end on its own thread; the next text is handed over
// only by the window's loop.
TEST_F(WindowTurnsTest, AnEndToldFromTheVoicesThreadIsRunByTheLoop) {
    turns.Announce({Phrase("une heure"), Phrase("cinq minute")});
    std::thread([this] { log.End(); }).join();
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(log.spoken, std::vector<std::string>{"une heure"});
    turns.RunPosted();
    EXPECT_EQ(log.spoken, (std::vector<std::string>{"une heure", "cinq minute"}));
}

TEST_F(WindowTurnsTest, AnAnnouncementWhileAnythingIsSaidIsNotSaid) {
    turns.SayFreeText("long");
    turns.Announce({Phrase("une heure")});
    log.End();
    turns.RunPosted();
    EXPECT_EQ(log.spoken, std::vector<std::string>{"long"});

    turns.Announce({Phrase("une heure")});
    turns.Announce({Phrase("une heure")});  // a second tick in the same second
    log.End();
    turns.RunPosted();
    EXPECT_EQ(log.spoken, (std::vector<std::string>{"long", "une heure"}));
}

// A step left out, a failed text and a text that cannot be handed over: the
// turns go on with what waits.
TEST_F(WindowTurnsTest, WhatFailsIsShownOnceItsEventIsDoneAndTheNextTextIsSaid) {
    turns.Announce({[]() -> const std::string* { return nullptr; }, Phrase("cinq minute")});
    turns.SayFreeText("bonjour");
    EXPECT_EQ(log.spoken, std::vector<std::string>{"cinq minute"});
    dialog.whileOpen = [this] {
        EXPECT_EQ(log.spoken.back(), "bonjour") << "handed over before the dialog";
    };
    log.End(true);
    turns.RunPosted();
    EXPECT_EQ(dialog.shown, std::vector<std::string>{testing::TestEngineMessage});
    log.End();
    turns.RunPosted();

    // Without a voice, a text fails as it is asked for, and the next is tried.
    voice.Clear();
    EXPECT_THROW(turns.SayFreeText("encore"), InvalidOperationError);
    EXPECT_THROW(turns.Announce({Phrase("une heure")}), InvalidOperationError);
    EXPECT_EQ(log.spoken, (std::vector<std::string>{"cinq minute", "bonjour"}));
}

TEST_F(WindowTurnsTest, ADialogThatCannotBeShownLeavesTheNextOneToBeShown) {
    dialog.whileOpen = [] { throw std::runtime_error("pas d'écran"); };
    turns.Run([] { throw std::runtime_error("un"); });
    turns.Run([] { throw std::runtime_error("deux"); });
    turns.RunPosted();
    EXPECT_EQ(dialog.shown, (std::vector<std::string>{"un", "deux"}));
}

}  // namespace
}  // namespace orvalis
