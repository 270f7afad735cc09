// The window while its voice speaks beside it: its events go on being handled,
// no other handler of the program runs, and the handler returns once the text
// has been said.
#include "linux/voices/voice_thread.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTimer>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "window_fixture.h"

namespace orvalis::linux_app::testing {
namespace {

// Says nothing until the test lets it; notes what it was asked, and on which
// thread.
class GatedEngine final : public SpeechEngine {
  public:
    GatedEngine(std::atomic<bool>& open, std::vector<std::u16string>& said,
                std::vector<std::thread::id>& threads)
        : open_(open), said_(said), threads_(threads) {}

    void Speak(const std::u16string& text) override {
        while (!open_) std::this_thread::yield();
        said_.push_back(text);
        threads_.push_back(std::this_thread::get_id());
    }
    // Lets the text under way end, as a service cancelling it does.
    void Silence() override { open_ = true; }

  private:
    std::atomic<bool>& open_;
    std::vector<std::u16string>& said_;
    std::vector<std::thread::id>& threads_;
};

class VoiceThreadTest : public WindowTest {
  protected:
    // The window shown, its voice a gated engine on the voice's thread.
    void ShowWithAGatedVoice() {
        Create([this] {
            return std::make_unique<VoiceThread>(
                std::make_unique<GatedEngine>(open, said, threads));
        });
        Show();
    }

    std::atomic<bool> open = false;
    std::vector<std::u16string> said;
    std::vector<std::thread::id> threads;
};

TEST_F(VoiceThreadTest, WhileItSpeaksTheWindowHandlesItsEventsAndDropsTheTick) {
    ShowWithAGatedVoice();
    TickAt(At(14, 5, 0));
    // Comes while the hour is being said: a tick, which finds its handler
    // busy, then the voice let go.
    bool handledDuringSpeech = false;
    QTimer::singleShot(0, [&] {
        handledDuringSpeech = true;
        TickAt(At(14, 5, 2));
        open = true;
    });
    TickAt(At(14, 5, 1));

    EXPECT_TRUE(handledDuringSpeech);
    EXPECT_EQ(said, (std::vector<std::u16string>{u"quatorze heure", u"cinq minute"}));
    EXPECT_EQ(Find<QLineEdit>("EdSecondes").text(), "1");
    // Both on the voice's own thread.
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[1], threads[0]);
}

TEST_F(VoiceThreadTest, SilencedFromTheWindowsThreadTheEngineEndsTheTextUnderWay) {
    ShowWithAGatedVoice();
    // As the window does when it is closed while the hour is being said:
    // through the interface, from the window's thread.
    QTimer::singleShot(0, [&] { state.Voice.Engine()->Silence(); });
    TickAt(At(14, 5, 1));

    EXPECT_EQ(said, (std::vector<std::u16string>{u"quatorze heure", u"cinq minute"}));
}

TEST_F(VoiceThreadTest, AVoiceMadeBesideTheWindowRaisesItsErrorWithTheFirstText) {
    open = true;
    int makings = 0;
    VoiceThread voice([&]() -> std::unique_ptr<SpeechEngine> {
        if (++makings == 1) throw AutomationError(-1, "pas encore");
        return std::make_unique<GatedEngine>(open, said, threads);
    });
    EXPECT_THROW(voice.Speak(u"un"), AutomationError);
    // The next text makes the voice again.
    voice.Speak(u"deux");
    EXPECT_EQ(makings, 2);
    EXPECT_EQ(said, std::vector<std::u16string>{u"deux"});
}

}  // namespace
}  // namespace orvalis::linux_app::testing
