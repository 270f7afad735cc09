#include "ui/handler_turns.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace orvalis {
namespace {

// A handler that, like one that speaks, lets the window's events in while it
// runs: `during` stands for what the window receives meanwhile.
class HandlerTurnsTest : public ::testing::Test {
  protected:
    std::vector<std::string> ran;
    std::vector<std::string> reported;
    std::vector<bool> busyWhenReported;
    HandlerTurns turns{[this](const std::string& text) {
        reported.push_back(text);
        busyWhenReported.push_back(turns.Busy());
    }};

    std::function<void()> Handler(std::string name, std::function<void()> during = {}) {
        return [this, name, during] {
            ran.push_back(name + " begins");
            if (during) during();
            ran.push_back(name + " ends");
        };
    }
};

TEST_F(HandlerTurnsTest, ATickDuringAHandlerIsDroppedAndAClickRunsAfterIt) {
    turns.Run(WhenBusy::Drop, Handler("tick", [this] {
                  EXPECT_TRUE(turns.Busy());
                  turns.Run(WhenBusy::Drop, Handler("second tick"));
                  turns.Run(WhenBusy::RunAfter, Handler("click"));
                  turns.Run(WhenBusy::RunAfter, Handler("another click"));
              }));
    EXPECT_EQ(ran,
              (std::vector<std::string>{"tick begins", "tick ends", "click begins", "click ends",
                                        "another click begins", "another click ends"}));
    EXPECT_FALSE(turns.Busy());
}

TEST_F(HandlerTurnsTest, AClickKeptForLaterDropsTheTicksThatFallInIt) {
    turns.Run(WhenBusy::RunAfter, Handler("click", [this] {
                  turns.Run(WhenBusy::RunAfter, Handler("click again", [this] {
                                turns.Run(WhenBusy::Drop, Handler("tick"));
                            }));
              }));
    EXPECT_EQ(ran, (std::vector<std::string>{"click begins", "click ends", "click again begins",
                                             "click again ends"}));
}

// The dialog comes once the turn is over, so ticks go on behind it; a handler
// kept for later still runs after a failed one.
TEST_F(HandlerTurnsTest, AnErrorIsReportedOutsideTheTurnAndTheNextHandlerStillRuns) {
    turns.Run(WhenBusy::Drop, [this] {
        turns.Run(WhenBusy::RunAfter, Handler("click"));
        throw std::runtime_error("Voix absente");
    });
    EXPECT_EQ(reported, std::vector<std::string>{"Voix absente"});
    EXPECT_EQ(busyWhenReported, std::vector<bool>{false});
    EXPECT_EQ(ran, (std::vector<std::string>{"click begins", "click ends"}));

    turns.Run(WhenBusy::Drop, Handler("tick"));
    EXPECT_EQ(ran.back(), "tick ends");
}

}  // namespace
}  // namespace orvalis
