// How long after SpeakText the espeak-ng engine hands out its first samples:
// the wait before an announcement is heard, for an hour, a minute and a free
// text of 200 characters. The engine's sink only notes when its first samples
// came; playing adds only ALSA's own start.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "linux/espeak_engine.h"
#include "linux/sound_sink.h"
#include "speech/speech.h"

namespace {

using Clock = std::chrono::steady_clock;

// Notes when the first samples of a text came, and keeps none.
class FirstSamplesSink final : public orvalis::linux_app::SoundSink {
  public:
    explicit FirstSamplesSink(std::optional<Clock::time_point>& firstSamples)
        : firstSamples_(firstSamples) {}

    void Play(std::span<const std::int16_t>) override {
        if (!firstSamples_) firstSamples_ = Clock::now();
    }
    void Finish() override {}

  private:
    std::optional<Clock::time_point>& firstSamples_;
};

// espeak-ng starts once a process, so every benchmark here shares one voice.
struct TimedVoice {
    orvalis::SpeechVoice voice;
    std::optional<Clock::time_point> firstSamples;

    TimedVoice() {
        voice = orvalis::SpeechVoice(std::make_unique<orvalis::linux_app::EspeakEngine>(
            [this](unsigned) -> std::unique_ptr<orvalis::linux_app::SoundSink> {
                return std::make_unique<FirstSamplesSink>(firstSamples);
            }));
    }
};

TimedVoice& Shared() {
    static TimedVoice timed;
    return timed;
}

void BM_SpeakTextToFirstSamples(benchmark::State& run, const char* utf8) {
    TimedVoice& timed = Shared();
    for (auto _ : run) {
        orvalis::SpeechText text{std::string(utf8)};
        timed.firstSamples.reset();
        const Clock::time_point start = Clock::now();
        orvalis::SpeakText(timed.voice, text);
        if (!timed.firstSamples) {
            run.SkipWithError("no samples");
            break;
        }
        run.SetIterationTime(std::chrono::duration<double>(*timed.firstSamples - start).count());
    }
}

BENCHMARK_CAPTURE(BM_SpeakTextToFirstSamples, hour, "quatorze heure")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpeakTextToFirstSamples, minute, "cinq minute")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpeakTextToFirstSamples, free_text_200,
                  "Le petit train de montagne monte lentement vers le col, et les voyageurs "
                  "regardent la vall\u00e9e o\u00f9 coule un ruisseau clair entre les sapins, "
                  "tandis que le soleil du matin chauffe d\u00e9j\u00e0 les toits du bourg.")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
