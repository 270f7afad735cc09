// How long after SpeakText an announcement is heard, for an hour, a minute and
// a free text of 200 characters:
// - FirstSamples: until the built-in espeak-ng engine hands its first samples
//   to its sink, what synthesis alone costs (the sound is not played);
// - FirstSound: until they reach the sound server's sink, for both voices:
//   the built-in one played through ALSA, and speech-dispatcher's. The
//   benchmark starts a PulseAudio server with a null sink and
//   speech-dispatcher of its own (tests/support/test_desktop.h), and a
//   recorder of the sink's monitor, asking for 5 ms fragments, notes when
//   the first sound comes;
// - ServiceHourHeardWithScreenReaderBusy: the same for the service's voice
//   while another client speaks a sentence at Orca's priority, which the
//   announcement waits for;
// - AnnouncementsBesideABusyScreenReader: how many phrases of twelve
//   announcements are heard whole beside a screen reader that answers a key
//   every 2 to 4 s, cancelling its own speech as Orca does.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "linux/sound/alsa_output.h"
#include "linux/sound/sound_sink.h"
#include "linux/voices/espeak_engine.h"
#include "linux/voices/speechd_connection.h"
#include "linux/voices/speechd_engine.h"
#include "linux/voices/voice_thread.h"
#include "speech/speech.h"
#include "tests/support/test_desktop.h"

namespace {

using Clock = std::chrono::steady_clock;
using orvalis::linux_app::SoundSink;

// Notes when the first samples of a text came, and plays them on if `heard`.
class FirstSamplesSink final : public SoundSink {
  public:
    FirstSamplesSink(std::optional<Clock::time_point>& firstSamples, const bool& heard,
                     std::unique_ptr<SoundSink> output)
        : firstSamples_(firstSamples), heard_(heard), output_(std::move(output)) {}

    void Play(std::span<const std::int16_t> samples) override {
        if (!firstSamples_) firstSamples_ = Clock::now();
        if (heard_) output_->Play(samples);
    }
    void Finish() override {
        if (heard_) output_->Finish();
    }

  private:
    std::optional<Clock::time_point>& firstSamples_;
    const bool& heard_;
    std::unique_ptr<SoundSink> output_;
};

// Notes when the first sound reaches the sink, read from its monitor.
class SinkEar {
  public:
    SinkEar() : recorder_(popen(Command().c_str(), "r")), reader_([this] { Listen(); }) {}
    ~SinkEar() {
        // The recorder ends with its server, and the reader with it.
        if (recorder_ != nullptr) pclose(recorder_);
        reader_.detach();
    }

    void Arm() {
        heard_ = Clock::time_point{};
        armed_ = true;
    }
    std::optional<Clock::time_point> FirstSound() {
        armed_ = false;
        const auto heard = heard_.load();
        if (heard == Clock::time_point{}) return std::nullopt;
        return heard;
    }

  private:
    // The desktop's recorder, asking for 5 ms fragments.
    static std::string Command() {
        std::string command = "exec";
        for (const std::string& word : orvalis::testing::MonitorRecorder(5)) command += " " + word;
        return command;
    }

    void Listen() {
        std::int16_t samples[110];
        while (recorder_ != nullptr &&
               std::fread(samples, sizeof samples[0], 110, recorder_) == 110) {
            if (!armed_ || heard_.load() != Clock::time_point{}) continue;
            for (const std::int16_t sample : samples) {
                if (std::abs(sample) > orvalis::testing::Whisper) {
                    heard_ = Clock::now();
                    break;
                }
            }
        }
    }

    FILE* recorder_;
    std::atomic<bool> armed_ = false;
    std::atomic<Clock::time_point> heard_{};
    std::thread reader_;
};

// espeak-ng starts once a process, so the benchmarks share one built-in
// voice, playing to the desktop's sound server.
struct Voices {
    orvalis::testing::TestDesktop desktop{orvalis::testing::Service::French};
    SinkEar ear;
    std::optional<Clock::time_point> firstSamples;
    bool heard = false;  // the built-in voice plays, else synthesises only
    orvalis::SpeechVoice builtIn;
    orvalis::SpeechVoice service;

    Voices() {
        using orvalis::linux_app::VoiceThread;
        builtIn = orvalis::SpeechVoice(
            std::make_unique<VoiceThread>(std::make_unique<orvalis::linux_app::EspeakEngine>(
                [this](unsigned sampleRate) -> std::unique_ptr<SoundSink> {
                    return std::make_unique<FirstSamplesSink>(
                        firstSamples, heard,
                        std::make_unique<orvalis::linux_app::AlsaOutput>("default", sampleRate));
                })));
        service = orvalis::SpeechVoice(
            std::make_unique<VoiceThread>(std::make_unique<orvalis::linux_app::SpeechdEngine>(
                orvalis::linux_app::ServiceLimits{},
                orvalis::linux_app::SpeechdEngine::Start::Never)));
    }
};

Voices& Shared() {
    std::signal(SIGPIPE, SIG_IGN);
    static Voices voices;
    return voices;
}

// Hands `text` to the voice as the window does, and waits for its end, which
// the window is told of.
void Said(const orvalis::SpeechVoice& voice, const char* text) {
    std::promise<void> ended;
    orvalis::SpeakText(voice, text, [&ended](std::exception_ptr) { ended.set_value(); });
    ended.get_future().wait();
}

constexpr const char* FreeText200 =
    "Le petit train de montagne monte lentement vers le col, et les voyageurs regardent la "
    "vall\u00e9e o\u00f9 coule un ruisseau clair entre les sapins, tandis que le soleil du "
    "matin chauffe d\u00e9j\u00e0 les toits du bourg.";

void BM_SpeakTextToFirstSamples(benchmark::State& run, const char* utf8) {
    Voices& voices = Shared();
    voices.heard = false;
    for (auto _ : run) {
        voices.firstSamples.reset();
        const Clock::time_point start = Clock::now();
        Said(voices.builtIn, utf8);
        if (!voices.firstSamples) {
            run.SkipWithError("no samples");
            break;
        }
        run.SetIterationTime(std::chrono::duration<double>(*voices.firstSamples - start).count());
    }
}

void BM_SpeakTextToFirstSound(benchmark::State& run, bool throughService, const char* utf8) {
    Voices& voices = Shared();
    const orvalis::SpeechVoice& voice = throughService ? voices.service : voices.builtIn;
    voices.heard = true;
    for (auto _ : run) {
        // What the last text left in the sink's buffers is let go first.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        voices.ear.Arm();
        const Clock::time_point start = Clock::now();
        Said(voice, utf8);
        const std::optional<Clock::time_point> heard = voices.ear.FirstSound();
        if (!heard) {
            run.SkipWithError("nothing heard at the sink");
            break;
        }
        run.SetIterationTime(std::chrono::duration<double>(*heard - start).count());
    }
}

// A screen reader's sentence, said at Orca's priority and waited for.
constexpr const char* ScreenReaderSentence =
    "spd-say --wait --priority message --language fr "
    "'Bouton, Enregistrer le document, trois sur huit.'";

// Second 1 comes while a screen reader speaks (another client of the service,
// at Orca's priority): how long until the hour is heard, in all and from the
// end of the screen reader's sentence, the pause the clock waits for.
void BM_ServiceHourHeardWithScreenReaderBusy(benchmark::State& run) {
    Voices& voices = Shared();
    voices.heard = true;
    double afterThePause = 0;
    for (auto _ : run) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::atomic<Clock::time_point> sentenceEnded{};
        bool readerSpoke = false;
        std::thread reader([&] {
            readerSpoke = std::system(ScreenReaderSentence) == 0;
            sentenceEnded = Clock::now();
            voices.ear.Arm();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const Clock::time_point start = Clock::now();
        Said(voices.service, "quatorze heure");
        reader.join();
        if (!readerSpoke) {
            run.SkipWithError("the screen reader's sentence was not said (spd-say failed)");
            break;
        }
        const std::optional<Clock::time_point> heard = voices.ear.FirstSound();
        if (!heard) {
            run.SkipWithError("the hour was not heard after the screen reader");
            break;
        }
        afterThePause += std::chrono::duration<double>(*heard - sentenceEnded.load()).count();
        run.SetIterationTime(std::chrono::duration<double>(*heard - start).count());
    }
    run.counters["after_the_pause_ms"] =
        benchmark::Counter(afterThePause * 1000, benchmark::Counter::kAvgIterations);
}

// A screen reader answering a key every 2 to 4 s as Orca does: at each key it
// cancels its own speech and says its answer (two sentences at its priority,
// "message"), without waiting for their end; and announcements falling
// anywhere in it: the share of phrases heard whole. A phrase is said whole
// when its call returns before the limit for a pause; only one that found no
// pause is dropped, and its call returns at that limit.
void BM_AnnouncementsBesideABusyScreenReader(benchmark::State& run) {
    using orvalis::linux_app::SpeechdAddress;
    using orvalis::linux_app::SpeechdConnection;
    Voices& voices = Shared();
    std::atomic<bool> reading = true;
    std::atomic<int> unsaid = 0;
    std::thread screenReader([&] {
        const auto deadline = [] { return Clock::now() + std::chrono::seconds(3); };
        try {
            SpeechdConnection reader(SpeechdAddress::Usual(), deadline());
            reader.Ask("SET SELF CLIENT_NAME bench:reader:main", deadline());
            reader.Ask("SET SELF LANGUAGE fr", deadline());
            reader.Ask("SET SELF PRIORITY message", deadline());
            for (int key = 0; reading; ++key) {
                reader.Ask("CANCEL SELF", deadline());
                for (const char* sentence :
                     {"Minutes, texte en lecture seule.", "Cinq, sélectionné."}) {
                    reader.Ask("SPEAK", deadline());
                    if (reader.SendText(sentence, deadline()).code != 225) ++unsaid;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2000 + (key * 700) % 2000));
            }
        } catch (const std::system_error&) {
            ++unsaid;
        }
    });
    const auto limit = orvalis::linux_app::ServiceLimits{}.pause;
    int phrases = 0;
    int whole = 0;
    for (auto _ : run) {
        // Second 1 falls anywhere in the screen reader's rhythm.
        std::this_thread::sleep_for(std::chrono::milliseconds(500 + (phrases * 370) % 2500));
        const Clock::time_point start = Clock::now();
        for (const char* phrase : {"quatorze heure", "cinq minute"}) {
            const Clock::time_point said = Clock::now();
            Said(voices.service, phrase);
            ++phrases;
            if (Clock::now() - said < limit) ++whole;
        }
        run.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    reading = false;
    screenReader.join();
    if (unsaid > 0) run.SkipWithError("the screen reader's sentences were not all said");
    run.counters["phrases"] = phrases;
    run.counters["heard_whole"] = whole;
}

BENCHMARK_CAPTURE(BM_SpeakTextToFirstSamples, hour, "quatorze heure")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpeakTextToFirstSamples, minute, "cinq minute")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpeakTextToFirstSamples, free_text_200, FreeText200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Each text is heard to its end, so a few of them are enough.
BENCHMARK_CAPTURE(BM_SpeakTextToFirstSound, builtin_hour, false, "quatorze heure")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpeakTextToFirstSound, builtin_minute, false, "cinq minute")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpeakTextToFirstSound, service_hour, true, "quatorze heure")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpeakTextToFirstSound, service_minute, true, "cinq minute")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServiceHourHeardWithScreenReaderBusy)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
// Twelve announcements, hour and minute each.
BENCHMARK(BM_AnnouncementsBesideABusyScreenReader)
    ->UseManualTime()
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond);

}  // namespace
