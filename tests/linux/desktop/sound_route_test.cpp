// The built-in voice on the three ways a desktop's sound goes: ALSA's pulse
// plugin to PulseAudio, the same plugin to PipeWire's pulse server, and
// PipeWire's own ALSA plugin. Each is a real server that the test starts and
// kills (tests/support/test_desktop.h), what reaches its null sink recorded
// from the sink's monitor. Each case runs in a process of its own, as CTest
// runs every test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "linux/sound/alsa_output.h"
#include "linux/voices/espeak_engine.h"
#include "tests/support/test_desktop.h"

namespace orvalis::linux_app {
namespace {

using namespace std::chrono_literals;
using orvalis::testing::Heard;
using orvalis::testing::OwnSound;
using orvalis::testing::OwnSoundOf;
using orvalis::testing::Service;
using orvalis::testing::SoundRoute;
using orvalis::testing::TestDesktop;
using ::testing::AnyOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string Hour = "quatorze heure";
const std::string Minute = "cinq minute";

// The processor time this process has spent, in seconds.
double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Scene {
    TestDesktop& desktop;
    EspeakEngine& engine;
};

// The hour then the minute, as the clock says them at second 1; the error
// that ended it, if one did.
std::optional<AutomationError> Announce(Scene& scene) {
    try {
        scene.engine.Speak(Hour);
        scene.engine.Speak(Minute);
    } catch (const AutomationError& error) {
        return error;
    }
    return std::nullopt;
}

// The announcement heard whole: from the hour's first sound to the minute's
// last, each phrase's own length and, between them, no more than the voice's
// own pause (through some servers a little less: the stretches of sound may
// then run into one).
void HeardWhole(Scene& scene) {
    scene.desktop.StartRecording();
    const std::optional<AutomationError> failed = Announce(scene);
    const std::vector<Heard> heard = scene.desktop.StopRecording();
    if (failed) FAIL() << failed->what();
    ASSERT_FALSE(heard.empty());
    const OwnSound hour = OwnSoundOf(Hour);
    const OwnSound minute = OwnSoundOf(Minute);
    const double spoken = hour.Spoken() + minute.Spoken();
    const double ownPause = hour.seconds - hour.heard.back().end + minute.heard.front().start;
    const double span = heard.back().end - heard.front().start;
    std::printf(
        "heard %.2f s in %zu stretches; the phrases' own sound %.2f s, and the voice's "
        "own pause %.2f s: a gap of %.2f s\n",
        span, heard.size(), spoken, ownPause, span - spoken);
    EXPECT_GT(span, 0.85 * spoken);
    EXPECT_LT(span, spoken + ownPause + 0.15);
}

// The French error of the sound output, within a few seconds of the fault.
void ExpectOutputError(const std::optional<AutomationError>& failed,
                       std::chrono::steady_clock::time_point since) {
    const double seconds = SecondsSince(since);
    if (!failed) FAIL() << "the announcement was not cut";
    std::printf("error after %.2f s: %s\n", seconds, failed->what());
    EXPECT_EQ(failed->Source(), "ALSA");
    EXPECT_LT(failed->Code(), 0);
    EXPECT_THAT(failed->what(),
                AnyOf(StartsWith("La sortie audio « default » a cessé de fonctionner pendant la "
                                 "synthèse vocale ("),
                      StartsWith("La sortie audio « default » n'a pas pu être ouverte pour la "
                                 "synthèse vocale (")));
    EXPECT_LT(seconds, 5.0);
}

// While the server stays down, an announcement a second for three seconds,
// each an error, at little cost: no loop waits for the server.
void StaysDownCheaply(Scene& scene) {
    const double before = ProcessorSeconds();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto since = std::chrono::steady_clock::now();
        ExpectOutputError(Announce(scene), since);
        std::this_thread::sleep_until(since + 1s);
    }
    const double spent = ProcessorSeconds() - before;
    std::printf("processor time over 3 s with the server down: %.3f s\n", spent);
    EXPECT_LT(spent, 0.5);
}

// The server killed `after` into the hour: the announcement ends in the error
// with the server still down, and once it is back the next is heard whole.
void KilledMidPhrase(Scene& scene, std::chrono::milliseconds after) {
    std::thread killer([&] {
        std::this_thread::sleep_for(after);
        scene.desktop.KillSoundServer();
    });
    const auto since = std::chrono::steady_clock::now();
    const std::optional<AutomationError> failed = Announce(scene);
    killer.join();
    ExpectOutputError(failed, since);
    StaysDownCheaply(scene);
    scene.desktop.StartSoundServer();
    HeardWhole(scene);
}

// Killed while the clock waits for the next minute, the device for the next
// phrase already open: the next announcement ends in the error.
void KilledBetweenTwoMinutes(Scene& scene) {
    HeardWhole(scene);
    scene.desktop.KillSoundServer();
    StaysDownCheaply(scene);
    scene.desktop.StartSoundServer();
    HeardWhole(scene);
}

struct Case {
    const char* name;
    std::function<void(Scene&)> run;
};

const Case Cases[] = {
    {"HeardWholeWithNoGap", HeardWhole},
    {"KilledEarlyInTheHour", [](Scene& scene) { KilledMidPhrase(scene, 200ms); }},
    {"KilledLateInTheHour", [](Scene& scene) { KilledMidPhrase(scene, 600ms); }},
    {"KilledBetweenTwoMinutesThenDownAtThePhrase", KilledBetweenTwoMinutes},
};

struct Route {
    const char* name;
    SoundRoute route;
};

const Route Routes[] = {
    {"PulseAudio", SoundRoute::PulseAudio},
    {"PipeWirePulse", SoundRoute::PipeWirePulse},
    {"PipeWireAlsa", SoundRoute::PipeWireAlsa},
};

void PrintTo(const Route& route, std::ostream* out) {
    *out << route.name;
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class OnARoute : public ::testing::TestWithParam<std::tuple<Route, Case>> {
  protected:
    // As the program does: an output that dies under a write is an error,
    // never the end of the process.
    void SetUp() override { std::signal(SIGPIPE, SIG_IGN); }
};

TEST_P(OnARoute, EveryFaultIsReportedAndTheVoiceComesBack) {
    const auto& [route, c] = GetParam();
    TestDesktop desktop(Service::NotStartable, route.route);
    EspeakEngine engine(AlsaOutput::Opener("default"));
    Scene scene{desktop, engine};
    c.run(scene);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OnARoute, ::testing::Combine(::testing::ValuesIn(Routes), ::testing::ValuesIn(Cases)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace orvalis::linux_app
