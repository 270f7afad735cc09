// The Linux program's voices on a desktop made by the test: a real PulseAudio
// server with a null sink, what reaches it recorded from its monitor, and a
// real speech-dispatcher playing to it (tests/linux/test_desktop.h). Each case
// runs in a process of its own, as CTest runs every test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "linux/speechd_engine.h"
#include "linux/voice_choice.h"
#include "speech/utf8.h"
#include "test_desktop.h"

namespace orvalis::linux_app {
namespace {

using namespace std::chrono_literals;
using ::testing::AllOf;
using ::testing::HasSubstr;
using testing::Heard;
using testing::Service;
using testing::StretchesOfSound;
using testing::TestDesktop;

const std::string Hour = "quatorze heure";
const std::string Minute = "cinq minute";
const std::string Accented = "l'\u00e9t\u00e9 \u00e0 No\u00ebl";
const std::string Long =
    "Un lapin blanc dans le champs regarde passer le petit train de montagne, puis il rentre "
    "chez lui.";
const std::string OtherClients =
    "Le lecteur d'\u00e9cran lit un long paragraphe, phrase apr\u00e8s phrase, sans se presser, "
    "et personne ne doit lui couper la parole.";

// The built-in voice's own sound for `text`, as espeak-ng's command makes it:
// the stretches of sound, and the length of the whole, silence included.
struct OwnSound {
    std::vector<Heard> heard;
    double seconds = 0;
};

// `text` as one word of the shell.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

OwnSound OwnSoundOf(const std::string& text) {
    const std::string command = "espeak-ng -v fr --stdout " + Quoted(text);
    std::unique_ptr<FILE, int (*)(FILE*)> out(popen(command.c_str(), "r"), pclose);
    std::string bytes;
    char buffer[4096];
    for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, out.get())) > 0;) {
        bytes.append(buffer, got);
    }
    constexpr std::size_t WaveHeader = 44;
    std::vector<std::int16_t> samples((bytes.size() - WaveHeader) / 2);
    std::memcpy(samples.data(), bytes.data() + WaveHeader, samples.size() * 2);
    return {StretchesOfSound(samples, TestDesktop::SampleRate),
            static_cast<double>(samples.size()) / TestDesktop::SampleRate};
}

// From the first sound of `text` to its last.
double SpokenSeconds(const OwnSound& own) {
    return own.heard.empty() ? 0 : own.heard.back().end - own.heard.front().start;
}

std::u16string Utf16(const std::string& utf8) {
    return DecodeUtf8(utf8);
}

// From the first sound heard to the last.
double SpanOf(const std::vector<Heard>& heard) {
    return heard.empty() ? 0 : heard.back().end - heard.front().start;
}

struct Scene {
    TestDesktop& desktop;
    SpeechEngine& engine;
};

struct Case {
    const char* name;
    Service service;
    VoiceChoice choice;
    bool speaksThroughService;  // else the built-in voice
    std::function<void(Scene&)> run;
};

void HeardWithItsLength(Scene& scene, const std::string& text) {
    scene.desktop.StartRecording();
    scene.engine.Speak(Utf16(text));
    const std::vector<Heard> heard = scene.desktop.StopRecording();
    ASSERT_FALSE(heard.empty());
    const double own = SpokenSeconds(OwnSoundOf(text));
    EXPECT_NEAR(SpanOf(heard), own, 0.3 * own);
}

void HourThenMinuteWithTheVoicesOwnPause(Scene& scene) {
    scene.desktop.StartRecording();
    scene.engine.Speak(Utf16(Hour));
    scene.engine.Speak(Utf16(Minute));
    const std::vector<Heard> heard = scene.desktop.StopRecording();
    const OwnSound hour = OwnSoundOf(Hour);
    const OwnSound minute = OwnSoundOf(Minute);
    // The pause between the two phrases said one after the other: the end of
    // the hour's sound to the end of its phrase, then the start of the minute's.
    const double ownPause = hour.seconds - hour.heard.back().end + minute.heard.front().start;
    // The two phrases are parted where the silence is longest.
    ASSERT_GE(heard.size(), 2u);
    std::size_t parting = 1;
    for (std::size_t i = 1; i < heard.size(); ++i) {
        if (heard[i].start - heard[i - 1].end > heard[parting].start - heard[parting - 1].end) {
            parting = i;
        }
    }
    const std::vector<Heard> phrases = {{heard.front().start, heard[parting - 1].end},
                                        {heard[parting].start, heard.back().end}};
    const double hourSpan = SpokenSeconds(hour);
    EXPECT_NEAR(phrases[0].Seconds(), hourSpan, 0.3 * hourSpan);
    EXPECT_NEAR(phrases[1].Seconds(), SpokenSeconds(minute), 0.3 * SpokenSeconds(minute));
    // What the voice leaves between them, give or take a tenth of a second.
    EXPECT_LT(phrases[1].start - phrases[0].end, ownPause + 0.15);
}

void OtherClientsLongMessageKeepsTheFloor(Scene& scene) {
    scene.desktop.StartRecording();
    // Another client, at the priority Orca speaks at, waiting for its end.
    const std::string other =
        "spd-say --wait --priority message --language fr " + Quoted(OtherClients);
    std::thread reader([&] { EXPECT_EQ(std::system(other.c_str()), 0); });
    std::this_thread::sleep_for(1500ms);
    scene.engine.Speak(Utf16(Hour));  // returns, cancelled
    reader.join();
    const std::vector<Heard> heard = scene.desktop.StopRecording();
    ASSERT_FALSE(heard.empty());
    // One message heard, whole, and nothing after it.
    const double own = SpokenSeconds(OwnSoundOf(OtherClients));
    EXPECT_NEAR(SpanOf(heard), own, 0.3 * own);
}

void ServiceKilledMidPhrase(Scene& scene) {
    scene.desktop.StartRecording();
    std::thread killer([&] {
        std::this_thread::sleep_for(800ms);
        scene.desktop.KillSpeechService(false);
    });
    // The library starts the service again, and the phrase is said again whole.
    EXPECT_NO_THROW(scene.engine.Speak(Utf16(Long)));
    killer.join();
    const std::vector<Heard> heard = scene.desktop.StopRecording();
    ASSERT_FALSE(heard.empty());
    const double own = SpokenSeconds(OwnSoundOf(Long));
    EXPECT_NEAR(heard.back().end - heard.front().start, own + 0.8, 0.5 * own);

    // Killed for good: the error, then the next text is said once it is back.
    std::thread again([&] {
        std::this_thread::sleep_for(800ms);
        scene.desktop.KillSpeechService(true);
    });
    try {
        scene.engine.Speak(Utf16(Long));
        ADD_FAILURE() << "no error";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Source(), "speech-dispatcher");
        EXPECT_THAT(error.what(), AllOf(HasSubstr("La synthèse vocale speech-dispatcher est "
                                                  "injoignable ("),
                                        HasSubstr("Autospawn")));
    }
    again.join();
    scene.desktop.StartSpeechService();
    HeardWithItsLength(scene, Hour);
}

void ServiceStopsAnswering(Scene& scene) {
    scene.desktop.FreezeSpeechService();
    try {
        scene.engine.Speak(Utf16(Hour));
        ADD_FAILURE() << "no error";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Code(), ETIMEDOUT);
        EXPECT_EQ(error.Source(), "speech-dispatcher");
        // 30 s for a queue, and the text's own length.
        EXPECT_STREQ(error.what(),
                     "La synthèse vocale speech-dispatcher n'a pas signalé la fin du texte en "
                     "32 s.");
    }
    // Answering again, it is connected to afresh.
    scene.desktop.ThawSpeechService();
    HeardWithItsLength(scene, Hour);
}

void SoundServerKilledMidPhraseAndStartedAgain(Scene& scene) {
    std::thread killer([&] {
        std::this_thread::sleep_for(800ms);
        scene.desktop.KillSoundServer();
    });
    try {
        scene.engine.Speak(Utf16(Long));
        ADD_FAILURE() << "no error";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Source(), "ALSA");
        EXPECT_THAT(error.what(), HasSubstr("La sortie audio « default » "));
    }
    killer.join();
    scene.desktop.StartSoundServer();
    HeardWithItsLength(scene, Hour);
}

const Case Cases[] = {
    {.name = "ServiceSaysAPhraseOfTheVoicesLength",
     .service = Service::French,
     .choice = VoiceChoice::Automatic,
     .speaksThroughService = true,
     .run = [](Scene& scene) { HeardWithItsLength(scene, Hour); }},
    {.name = "BuiltInSaysAPhraseOfTheVoicesLength",
     .service = Service::French,
     .choice = VoiceChoice::BuiltIn,
     .speaksThroughService = false,
     .run = [](Scene& scene) { HeardWithItsLength(scene, Hour); }},
    {.name = "ServiceSaysTheHourThenTheMinute",
     .service = Service::French,
     .choice = VoiceChoice::Service,
     .speaksThroughService = true,
     .run = HourThenMinuteWithTheVoicesOwnPause},
    {.name = "BuiltInSaysTheHourThenTheMinute",
     .service = Service::French,
     .choice = VoiceChoice::BuiltIn,
     .speaksThroughService = false,
     .run = HourThenMinuteWithTheVoicesOwnPause},
    {.name = "ServiceReadsAccents",
     .service = Service::French,
     .choice = VoiceChoice::Service,
     .speaksThroughService = true,
     .run = [](Scene& scene) { HeardWithItsLength(scene, Accented); }},
    {.name = "ServiceAbsentAtStartTheBuiltInVoiceSpeaks",
     .service = Service::NotStartable,
     .choice = VoiceChoice::Automatic,
     .speaksThroughService = false,
     .run = [](Scene& scene) { HeardWithItsLength(scene, Hour); }},
    {.name = "ServiceWithoutFrenchTheBuiltInVoiceSpeaks",
     .service = Service::EnglishOnly,
     .choice = VoiceChoice::Automatic,
     .speaksThroughService = false,
     .run = [](Scene& scene) { HeardWithItsLength(scene, Hour); }},
    {.name = "AnotherClientsLongMessageIsNotCutOff",
     .service = Service::French,
     .choice = VoiceChoice::Service,
     .speaksThroughService = true,
     .run = OtherClientsLongMessageKeepsTheFloor},
    {.name = "ServiceKilledMidPhrase",
     .service = Service::French,
     .choice = VoiceChoice::Service,
     .speaksThroughService = true,
     .run = ServiceKilledMidPhrase},
    {.name = "ServiceStopsAnswering",
     .service = Service::French,
     .choice = VoiceChoice::Service,
     .speaksThroughService = true,
     .run = ServiceStopsAnswering},
    {.name = "SoundServerKilledMidPhraseAndStartedAgain",
     .service = Service::French,
     .choice = VoiceChoice::BuiltIn,
     .speaksThroughService = false,
     .run = SoundServerKilledMidPhraseAndStartedAgain},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class OnADesktop : public ::testing::TestWithParam<Case> {
  protected:
    // As the program does: an output or a service that dies under a write is
    // an error, never the end of the process.
    void SetUp() override { std::signal(SIGPIPE, SIG_IGN); }
};

TEST_P(OnADesktop, TheVoiceIsHeardAsItShouldBe) {
    const Case& c = GetParam();
    TestDesktop desktop(c.service);
    const std::unique_ptr<SpeechEngine> engine = EngineFor(c.choice)();
    EXPECT_EQ(dynamic_cast<SpeechdEngine*>(engine.get()) != nullptr, c.speaksThroughService);
    Scene scene{desktop, *engine};
    c.run(scene);
}

INSTANTIATE_TEST_SUITE_P(Cases, OnADesktop, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The voices are listed over a connection apart from the library's: a module
// that never sends them ends in the same time limit as any other call.
TEST_F(OnADesktop, AModuleThatNeverListsItsVoicesEndsInTheTimeLimitsError) {
    TestDesktop desktop(Service::ModuleStopped);
    try {
        SpeechdEngine engine;
        ADD_FAILURE() << "no error";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Code(), ETIMEDOUT);
        EXPECT_EQ(error.Source(), "speech-dispatcher");
        EXPECT_STREQ(error.what(), "La synthèse vocale speech-dispatcher ne répond pas.");
    }
}

TEST(VoiceOption, ChoosesTheVoiceOrSaysWhatItTakes) {
    struct Example {
        std::vector<const char*> arguments;
        VoiceChoice choice;
        bool wrong;
    };
    const Example examples[] = {
        {{"orvalis"}, VoiceChoice::Automatic, false},
        {{"orvalis", "--voice=service"}, VoiceChoice::Service, false},
        {{"orvalis", "-platform", "xcb", "--voice=builtin"}, VoiceChoice::BuiltIn, false},
        {{"orvalis", "--voice=builtin", "--voice=auto"}, VoiceChoice::Automatic, false},
        {{"orvalis", "--voice=sapi"}, VoiceChoice::Automatic, true},
    };
    for (const Example& example : examples) {
        const VoiceOption option =
            ReadVoiceOption(static_cast<int>(example.arguments.size()), example.arguments.data());
        EXPECT_EQ(option.choice, example.choice);
        EXPECT_EQ(!option.error.empty(), example.wrong) << option.error;
    }
}

}  // namespace
}  // namespace orvalis::linux_app
