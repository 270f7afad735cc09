// One clock tick: erase three hands, read the time, write the fields, maybe
// hand an announcement to a silent voice, paint three hands, hand over what
// changed; and, once a minute, the voice's ends as the window's loop runs them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "tests/support/doubles.h"

namespace {

// Says each text at once, and tells its end.
class SilentVoice : public orvalis::BackgroundVoice {
  public:
    void Begin(const std::string& text, orvalis::SpeechEnded ended) override {
        benchmark::DoNotOptimize(text.data());
        ended(nullptr);
    }
};

void BM_Timer1Timer(benchmark::State& run) {
    orvalis::ModuleState state;
    orvalis::testing::FakeView view;
    orvalis::testing::SettableClock clock;
    orvalis::testing::ScriptedDialog dialog;
    bool woken = false;
    orvalis::WindowTurns turns(state.Voice, dialog, [&woken] { woken = true; });
    orvalis::TWdMain window(state, view, clock, turns);
    window.FormCreate([] { return std::make_unique<SilentVoice>(); });
    window.FormShow();
    int second = 0;
    for (auto _ : run) {
        // Walk through a whole day, so every hand position and announcement occurs.
        clock.Set(second / 3600 % 24, second / 60 % 60, second % 60);
        window.Timer1Timer();
        if (std::exchange(woken, false)) turns.RunPosted();
        view.faceChanges.clear();
        ++second;
    }
    benchmark::DoNotOptimize(state.FaceCanvas.Pixels());
}
BENCHMARK(BM_Timer1Timer);

}  // namespace
