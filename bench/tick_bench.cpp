// One clock tick: erase three hands, read the time, write the fields, maybe
// announce (into a silent engine), paint three hands, hand over what changed.
#include <benchmark/benchmark.h>

#include <memory>

#include "tests/support/doubles.h"

namespace {

class SilentEngine : public orvalis::SpeechEngine {
  public:
    void Speak(const std::u16string& text) override { benchmark::DoNotOptimize(text.data()); }
};

void BM_Timer1Timer(benchmark::State& run) {
    orvalis::ModuleState state;
    orvalis::testing::FakeView view;
    orvalis::testing::SettableClock clock;
    orvalis::TWdMain window(state, view, clock);
    window.FormCreate([] { return std::make_unique<SilentEngine>(); });
    window.FormShow();
    int second = 0;
    for (auto _ : run) {
        // Walk through a whole day, so every hand position and announcement occurs.
        clock.Set(second / 3600 % 24, second / 60 % 60, second % 60);
        window.Timer1Timer();
        view.faceChanges.clear();
        ++second;
    }
    benchmark::DoNotOptimize(state.FaceCanvas.Pixels());
}
BENCHMARK(BM_Timer1Timer);

}  // namespace
