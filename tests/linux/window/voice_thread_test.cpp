// The window while its voice speaks beside it: a text is handed over and the
// window goes on at once, every tick showing its time; the voice says the text
// on its own thread and tells its end; going, it silences what it says.
#include "linux/voices/voice_thread.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "window_fixture.h"

namespace orvalis::linux_app::testing {
namespace {

// What a gated engine was asked, and on which thread.
struct Gate {
    std::atomic<bool> open = false;
    std::mutex mutex;
    std::vector<std::string> said;
    std::vector<std::thread::id> threads;

    std::vector<std::string> Said() {
        const std::lock_guard lock(mutex);
        return said;
    }
};

// Says nothing until the test lets it, or until it is silenced, as a service
// cancelling the text does.
class GatedEngine final : public SpeechEngine {
  public:
    explicit GatedEngine(Gate& gate) : gate_(gate) {}

    void Speak(const std::string& text) override {
        while (!gate_.open) std::this_thread::yield();
        const std::lock_guard lock(gate_.mutex);
        gate_.said.push_back(text);
        gate_.threads.push_back(std::this_thread::get_id());
    }
    void Silence() override { gate_.open = true; }

  private:
    Gate& gate_;
};

using VoiceThreadTest = WindowTest;

TEST_F(VoiceThreadTest, TheWindowGoesOnWhileTheVoiceSaysTheTextOnItsOwnThread) {
    Gate gate;
    Create([&] { return std::make_unique<VoiceThread>(std::make_unique<GatedEngine>(gate)); });
    Show();
    TickAt(At(14, 5, 0));
    TickAt(At(14, 5, 1));  // the hour handed over, and the tick done
    EXPECT_EQ(Find<QLineEdit>("EdSecondes").text(), "1");
    TickAt(At(14, 5, 2));
    EXPECT_EQ(Find<QLineEdit>("EdSecondes").text(), "2");
    EXPECT_TRUE(gate.Said().empty());

    gate.open = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return gate.Said().size() == 2; }, 5000));
    EXPECT_EQ(gate.Said(), (std::vector<std::string>{"quatorze heure", "cinq minute"}));
    const std::lock_guard lock(gate.mutex);
    EXPECT_NE(gate.threads[0], std::this_thread::get_id());
    EXPECT_EQ(gate.threads[1], gate.threads[0]);
}

TEST(VoiceThreadAloneTest, TellsTheEndOnItsOwnThreadAndGoingSilencesTheTextUnderWay) {
    Gate gate;
    std::promise<std::thread::id> told;
    auto voice = std::make_unique<VoiceThread>(std::make_unique<GatedEngine>(gate));
    voice->Begin("un", [&](std::exception_ptr) { told.set_value(std::this_thread::get_id()); });
    gate.open = true;
    EXPECT_NE(told.get_future().get(), std::this_thread::get_id());

    gate.open = false;
    bool toldAgain = false;
    voice->Begin("deux", [&](std::exception_ptr) { toldAgain = true; });
    const auto going = std::chrono::steady_clock::now();
    voice.reset();  // the gate stays shut: only the silencing lets the text end
    EXPECT_LT(std::chrono::steady_clock::now() - going, std::chrono::seconds(1));
    EXPECT_FALSE(toldAgain) << "told after the voice went";
}

TEST(VoiceThreadAloneTest, AVoiceMadeBesideTheWindowFailsTheFirstTextWithItsError) {
    Gate gate;
    gate.open = true;
    int makings = 0;
    VoiceThread voice([&]() -> std::unique_ptr<SpeechEngine> {
        if (++makings == 1) throw AutomationError(-1, "pas encore");
        return std::make_unique<GatedEngine>(gate);
    });
    EXPECT_THROW(SayAndWait(voice, "un"), AutomationError);
    // The next text makes the voice again.
    SayAndWait(voice, "deux");
    EXPECT_EQ(makings, 2);
    EXPECT_EQ(gate.Said(), std::vector<std::string>{"deux"});
}

}  // namespace
}  // namespace orvalis::linux_app::testing
