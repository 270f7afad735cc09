// The Linux program's voices on a desktop made by the test: a real PulseAudio
// server with a null sink, what reaches it recorded from its monitor, and a
// real speech-dispatcher playing to it (tests/support/test_desktop.h), with
// other clients of the service speaking through spd-say. Each case runs in a
// process of its own, as CTest runs every test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "linux/voices/speechd_engine.h"
#include "linux/voices/voice_choice.h"
#include "linux/voices/voice_thread.h"
#include "tests/support/doubles.h"
#include "tests/support/test_desktop.h"

namespace orvalis::linux_app {
namespace {

using namespace std::chrono_literals;
using orvalis::testing::Heard;
using orvalis::testing::OwnSound;
using orvalis::testing::OwnSoundOf;
using orvalis::testing::SayAndWait;
using orvalis::testing::Service;
using orvalis::testing::ShellWord;
using orvalis::testing::TestDesktop;
using ::testing::AllOf;
using ::testing::HasSubstr;
using Clock = std::chrono::steady_clock;

const std::string Hour = "quatorze heure";
const std::string Minute = "cinq minute";
const std::string Accented = "l'\u00e9t\u00e9 \u00e0 No\u00ebl";
const std::string Long =
    "Un lapin blanc dans le champs regarde passer le petit train de montagne, puis il rentre "
    "chez lui.";
// What a screen reader says as the user moves: a sentence, then a pause.
const std::string ScreenReaderSentence = "Bouton, Enregistrer le document, trois sur huit.";
// A page read without a pause.
const std::string ScreenReaderPage =
    "Le lecteur d'\u00e9cran lit un long paragraphe, phrase apr\u00e8s phrase, sans se presser, "
    "et personne ne doit lui couper la parole.";

// From the first sound heard to the last.
double SpanOf(const std::vector<Heard>& heard) {
    return heard.empty() ? 0 : heard.back().end - heard.front().start;
}

// The stretches heard, parted in two where the silence between them is longest.
std::pair<Heard, Heard> PartedAtTheLongestSilence(const std::vector<Heard>& heard) {
    std::size_t parting = 1;
    for (std::size_t i = 1; i < heard.size(); ++i) {
        if (heard[i].start - heard[i - 1].end > heard[parting].start - heard[parting - 1].end) {
            parting = i;
        }
    }
    return {{heard.front().start, heard[parting - 1].end},
            {heard[parting].start, heard.back().end}};
}

std::size_t ThreadsOfThisProcess() {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                      std::filesystem::directory_iterator{}));
}

// Another client of the service, at the priority Orca speaks at, saying
// `text` after `delay`; it waits for its end.
class OtherClient {
  public:
    OtherClient(const std::string& text, std::chrono::milliseconds delay)
        : speaking_([text, delay] {
              std::this_thread::sleep_for(delay);
              const std::string command =
                  "spd-say --wait --priority message --language fr " + ShellWord(text);
              EXPECT_EQ(std::system(command.c_str()), 0);
          }) {}
    ~OtherClient() { speaking_.join(); }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

  private:
    std::thread speaking_;
};

struct Scene {
    TestDesktop& desktop;
    BackgroundVoice& voice;
    std::size_t threadsBefore;  // the process's, once the voice was made
};

struct Case {
    const char* name;
    Service service;
    VoiceChoice choice;
    // Which voice was made: the service's, or the built-in one; none when
    // the making itself is to fail.
    std::optional<bool> speaksThroughService;
    std::function<void(Scene&)> run;
    ServiceLimits limits = {};
    // Done to the desktop before the voice is made.
    std::function<void(TestDesktop&)> before = nullptr;
};

void HeardWithItsLength(Scene& scene, const std::string& text) {
    scene.desktop.StartRecording();
    SayAndWait(scene.voice, text);
    const std::vector<Heard> heard = scene.desktop.StopRecording();
    ASSERT_FALSE(heard.empty());
    const double own = OwnSoundOf(text).Spoken();
    EXPECT_NEAR(SpanOf(heard), own, 0.3 * own);
}

void HourThenMinuteWithTheVoicesOwnPause(Scene& scene) {
    scene.desktop.StartRecording();
    SayAndWait(scene.voice, Hour);
    SayAndWait(scene.voice, Minute);
    const std::vector<Heard> heard = scene.desktop.StopRecording();
    const OwnSound hour = OwnSoundOf(Hour);
    const OwnSound minute = OwnSoundOf(Minute);
    // The pause between the two phrases said one after the other: the end of
    // the hour's sound to the end of its phrase, then the start of the minute's.
    const double ownPause = hour.seconds - hour.heard.back().end + minute.heard.front().start;
    // From the hour's first sound to the minute's last, no more than the
    // voice's own pause between them. PulseAudio may leave less of it when
    // the minute's stream is opened just as the hour's is drained (0.13 to
    // 0.15 s of 0.32 s, seen through the built-in voice): the two phrases
    // may then run into one stretch.
    ASSERT_FALSE(heard.empty());
    const double spoken = hour.Spoken() + minute.Spoken();
    EXPECT_GT(SpanOf(heard), 0.85 * spoken);
    EXPECT_LT(SpanOf(heard), spoken + ownPause + 0.15);
    if (heard.size() < 2) return;
    const auto [first, second] = PartedAtTheLongestSilence(heard);
    const double hourSpan = hour.Spoken();
    EXPECT_NEAR(first.Seconds(), hourSpan, 0.3 * hourSpan);
    EXPECT_NEAR(second.Seconds(), minute.Spoken(), 0.3 * minute.Spoken());
}

// `first` heard whole, then, after a silence, `second` heard whole: nothing
// of the two at once.
void HeardOneAfterTheOther(const std::vector<Heard>& heard, const std::string& first,
                           const std::string& second) {
    ASSERT_GE(heard.size(), 2u);
    const auto [before, after] = PartedAtTheLongestSilence(heard);
    const double firstOwn = OwnSoundOf(first).Spoken();
    const double secondOwn = OwnSoundOf(second).Spoken();
    EXPECT_NEAR(before.Seconds(), firstOwn, 0.3 * firstOwn);
    EXPECT_NEAR(after.Seconds(), secondOwn, 0.3 * secondOwn);
}

void WaitsForThePauseInOtherSpeech(Scene& scene) {
    scene.desktop.StartRecording();
    {
        const OtherClient reader(ScreenReaderSentence, 0ms);
        std::this_thread::sleep_for(1000ms);
        // Second 1 comes while the screen reader speaks.
        SayAndWait(scene.voice, Hour);
    }
    HeardOneAfterTheOther(scene.desktop.StopRecording(), ScreenReaderSentence, Hour);
}

void CutByOtherSpeechThenSaidAgainWhole(Scene& scene) {
    scene.desktop.StartRecording();
    {
        // The screen reader starts to speak in the middle of the phrase.
        const OtherClient reader(ScreenReaderSentence, 1000ms);
        SayAndWait(scene.voice, Long);
    }
    const std::vector<Heard> heard = scene.desktop.StopRecording();
    ASSERT_GE(heard.size(), 2u);
    // The phrase's start, the screen reader's sentence, then the whole phrase.
    const auto [cut, whole] = PartedAtTheLongestSilence(heard);
    const double own = OwnSoundOf(Long).Spoken();
    EXPECT_NEAR(whole.Seconds(), own, 0.3 * own);
    const double sentence = OwnSoundOf(ScreenReaderSentence).Spoken();
    EXPECT_NEAR(cut.Seconds(), 1.0 + sentence, 0.6 + 0.3 * sentence);
}

void DroppedWhenOtherSpeechLeavesNoPause(Scene& scene) {
    scene.desktop.StartRecording();
    {
        const OtherClient reader(ScreenReaderPage, 0ms);
        std::this_thread::sleep_for(1000ms);
        const auto start = Clock::now();
        EXPECT_NO_THROW(SayAndWait(scene.voice, Hour));
        // The case's limit for a pause, and what one offer costs.
        EXPECT_LT(Clock::now() - start, 1500ms);
    }
    // The page heard whole, and nothing after it.
    const std::vector<Heard> heard = scene.desktop.StopRecording();
    ASSERT_FALSE(heard.empty());
    const double own = OwnSoundOf(ScreenReaderPage).Spoken();
    EXPECT_NEAR(SpanOf(heard), own, 0.3 * own);
}

void ServiceNotStartedByTheClock(Scene& scene) {
    HeardWithItsLength(scene, Hour);
    EXPECT_FALSE(scene.desktop.SpeechServiceAnswers());
}

void ServiceStartedByTheClock(Scene& scene) {
    HeardWithItsLength(scene, Hour);
    EXPECT_TRUE(scene.desktop.SpeechServiceAnswers());
}

void ServiceKilledMidPhrase(Scene& scene) {
    scene.desktop.StartRecording();
    std::thread killer([&] {
        std::this_thread::sleep_for(800ms);
        scene.desktop.KillSpeechService(false);
    });
    // The clock starts the service again, and the phrase is said again whole.
    EXPECT_NO_THROW(SayAndWait(scene.voice, Long));
    killer.join();
    const std::vector<Heard> heard = scene.desktop.StopRecording();
    ASSERT_FALSE(heard.empty());
    // Killed while it spoke, the phrase is heard cut, then, once the service
    // is back, again whole; killed before its first sound (the service may
    // take longer than the kill's 0.8 s to be heard), once, whole. The
    // silence between the two is the service's time to start again, which
    // is its own: from a fraction of a second with speech-dispatcher 0.11 to
    // seconds with 0.12, whose modules list their voices first. So the phrase
    // is parted only at a silence longer than any of its own pauses.
    const OwnSound own = OwnSoundOf(Long);
    double ownPause = 0;
    for (std::size_t i = 1; i < own.heard.size(); ++i) {
        ownPause = std::max(ownPause, own.heard[i].start - own.heard[i - 1].end);
    }
    Heard whole{heard.front().start, heard.back().end};
    if (heard.size() >= 2) {
        const auto [cut, again] = PartedAtTheLongestSilence(heard);
        if (again.start - cut.end > ownPause + 0.1) {
            EXPECT_LT(cut.Seconds(), own.Spoken());
            whole = again;
        }
    }
    EXPECT_NEAR(whole.Seconds(), own.Spoken(), 0.3 * own.Spoken());

    // Killed for good: the error, then the next text is said once it is back.
    std::thread again([&] {
        std::this_thread::sleep_for(800ms);
        scene.desktop.KillSpeechService(true);
    });
    try {
        SayAndWait(scene.voice, Long);
        ADD_FAILURE() << "no error";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Source(), "speech-dispatcher");
        EXPECT_THAT(error.what(), AllOf(HasSubstr("La synthèse vocale speech-dispatcher est "
                                                  "injoignable (speech-dispatcher --spawn : "),
                                        HasSubstr("Autospawn")));
    }
    again.join();
    scene.desktop.StartSpeechService();
    HeardWithItsLength(scene, Hour);
}

// The service does not answer: the error within the case's limit for an
// answer, no thread of the call left behind, and the next text heard once
// the service answers again.
void NoAnswerWithin(Scene& scene, const std::function<void()>& freeze,
                    const std::function<void()>& thaw, const std::string& message) {
    freeze();
    const auto start = Clock::now();
    try {
        SayAndWait(scene.voice, Hour);
        ADD_FAILURE() << "no error";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Code(), ETIMEDOUT);
        EXPECT_EQ(error.Source(), "speech-dispatcher");
        EXPECT_EQ(error.what(), message);
    }
    EXPECT_LT(Clock::now() - start, 3500ms);  // the case's 2 s, with room for a loaded machine
    EXPECT_EQ(ThreadsOfThisProcess(), scene.threadsBefore);
    thaw();
    HeardWithItsLength(scene, Hour);
}

void SoundServerKilledMidPhraseAndStartedAgain(Scene& scene) {
    std::thread killer([&] {
        std::this_thread::sleep_for(800ms);
        scene.desktop.KillSoundServer();
    });
    try {
        SayAndWait(scene.voice, Long);
        ADD_FAILURE() << "no error";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Source(), "ALSA");
        EXPECT_THAT(error.what(), HasSubstr("La sortie audio « default » "));
    }
    killer.join();
    scene.desktop.StartSoundServer();
    HeardWithItsLength(scene, Hour);
}

// The voice list takes the service the better part of a second.
const ServiceLimits TwoSecondsToAnswer{.answer = 2000ms};
// The voice list may wait for a pause in other speech beside the answer's limit.
const ServiceLimits TwoSecondsToList{.answer = 1000ms, .pause = 1000ms};
const std::string NoAnswer = "La synthèse vocale speech-dispatcher ne répond pas.";

const Case Cases[] = {
    {.name = "ServiceSaysAPhraseOfTheVoicesLength",
     .service = Service::French,
     .choice = VoiceChoice::Automatic,
     .speaksThroughService = true,
     .run = [](Scene& scene) { HeardWithItsLength(scene, Hour); }},
    // The service lists its voices once the sentence under way is said: the
    // voice made through it is the whole case.
    {.name = "ServiceListsItsVoicesOnceAnotherProgramHasSpoken",
     .service = Service::French,
     .choice = VoiceChoice::Automatic,
     .speaksThroughService = true,
     .run = [](Scene&) {},
     .limits = {.answer = 1000ms},
     .before =
         [](TestDesktop&) {
             const std::string command =
                 "spd-say --priority message --language fr " + ShellWord(ScreenReaderSentence);
             ASSERT_EQ(std::system(command.c_str()), 0);
             std::this_thread::sleep_for(300ms);  // begun
         }},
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
    {.name = "ServiceNotRunningTheBuiltInVoiceSpeaksAndNoServiceIsStarted",
     .service = Service::NotRunning,
     .choice = VoiceChoice::Automatic,
     .speaksThroughService = false,
     .run = ServiceNotStartedByTheClock},
    {.name = "ServiceNotRunningIsStartedWhenAskedFor",
     .service = Service::NotRunning,
     .choice = VoiceChoice::Service,
     .speaksThroughService = true,
     .run = ServiceStartedByTheClock},
    {.name = "ServiceThatMayNotStartSaysWhy",
     .service = Service::NotStartable,
     .choice = VoiceChoice::Service,
     .speaksThroughService = std::nullopt,
     .run =
         [](Scene& scene) {
             try {
                 SayAndWait(scene.voice, Hour);
                 ADD_FAILURE() << "no error";
             } catch (const AutomationError& error) {
                 EXPECT_EQ(error.Code(), ECONNREFUSED);
                 EXPECT_STREQ(error.what(),
                              "La synthèse vocale speech-dispatcher est injoignable "
                              "(speech-dispatcher --spawn : Autospawn requested but disabled "
                              "in configuration).");
             }
         }},
    {.name = "ServiceWithoutFrenchTheBuiltInVoiceSpeaks",
     .service = Service::EnglishOnly,
     .choice = VoiceChoice::Automatic,
     .speaksThroughService = false,
     .run = [](Scene& scene) { HeardWithItsLength(scene, Hour); }},
    {.name = "AnnouncementWaitsForThePauseInAnotherClientsSpeech",
     .service = Service::French,
     .choice = VoiceChoice::Automatic,
     .speaksThroughService = true,
     .run = WaitsForThePauseInOtherSpeech},
    {.name = "AnnouncementCutByAnotherClientIsSaidAgainWhole",
     .service = Service::French,
     .choice = VoiceChoice::Automatic,
     .speaksThroughService = true,
     .run = CutByOtherSpeechThenSaidAgainWhole},
    {.name = "AnnouncementDroppedWhenAnotherClientLeavesNoPause",
     .service = Service::French,
     .choice = VoiceChoice::Automatic,
     .speaksThroughService = true,
     .run = DroppedWhenOtherSpeechLeavesNoPause,
     .limits = {.pause = 1000ms}},
    {.name = "ServiceKilledMidPhrase",
     .service = Service::French,
     .choice = VoiceChoice::Service,
     .speaksThroughService = true,
     .run = ServiceKilledMidPhrase},
    {.name = "ServiceFrozenBeforeItWasConnectedTo",
     .service = Service::French,
     .choice = VoiceChoice::Automatic,
     .speaksThroughService = std::nullopt,
     .run =
         [](Scene& scene) {
             NoAnswerWithin(scene, [] {}, [&] { scene.desktop.ThawSpeechService(); }, NoAnswer);
         },
     .limits = TwoSecondsToAnswer,
     .before = [](TestDesktop& desktop) { desktop.FreezeSpeechService(); }},
    {.name = "ServiceFrozenWhileListingItsVoices",
     .service = Service::French,
     .choice = VoiceChoice::Automatic,
     .speaksThroughService = std::nullopt,
     .run =
         [](Scene& scene) {
             NoAnswerWithin(scene, [] {}, [&] { scene.desktop.ThawSpeechModules(); }, NoAnswer);
         },
     .limits = TwoSecondsToList,
     .before = [](TestDesktop& desktop) { desktop.FreezeSpeechModules(); }},
    {.name = "ServiceFrozenWhenATextComes",
     .service = Service::French,
     .choice = VoiceChoice::Automatic,
     .speaksThroughService = true,
     .run =
         [](Scene& scene) {
             NoAnswerWithin(
                 scene, [&] { scene.desktop.FreezeSpeechService(); },
                 [&] { scene.desktop.ThawSpeechService(); }, NoAnswer);
         },
     .limits = TwoSecondsToAnswer},
    {.name = "ServiceFrozenWhileSayingATextEndsInItsLengthsLimit",
     .service = Service::French,
     .choice = VoiceChoice::Automatic,
     .speaksThroughService = true,
     .run =
         [](Scene& scene) {
             std::thread freezer([&] {
                 std::this_thread::sleep_for(300ms);
                 scene.desktop.FreezeSpeechService();
             });
             try {
                 SayAndWait(scene.voice, Hour);
                 ADD_FAILURE() << "no error";
             } catch (const AutomationError& error) {
                 EXPECT_EQ(error.Code(), ETIMEDOUT);
                 // 2 s, and 14 characters of 200 ms.
                 EXPECT_STREQ(error.what(),
                              "La synthèse vocale speech-dispatcher n'a pas signalé la fin du "
                              "texte en 5 s.");
             }
             freezer.join();
             scene.desktop.ThawSpeechService();
             HeardWithItsLength(scene, Hour);
         },
     .limits = TwoSecondsToAnswer},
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
    if (c.before) c.before(desktop);
    const std::unique_ptr<BackgroundVoice> engine = EngineFor(c.choice, c.limits)();
    // The voice's own thread among them.
    const std::size_t threads = ThreadsOfThisProcess();
    auto& voice = dynamic_cast<VoiceThread&>(*engine);
    if (c.speaksThroughService) {
        EXPECT_EQ(dynamic_cast<const SpeechdEngine*>(voice.Made()) != nullptr,
                  *c.speaksThroughService);
    }
    Scene scene{desktop, *engine, threads};
    c.run(scene);
}

INSTANTIATE_TEST_SUITE_P(Cases, OnADesktop, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A session without HOME or XDG_RUNTIME_DIR (a service's, or `env -i`): the
// service the clock starts puts its socket in the account's home, from the
// user database, and the clock looks for it there. The account is the test's
// own, through nss_wrapper's user database, in a run of this test of its own:
// the service never touches the real home.
const char AccountHomeVariable[] = "ORVALIS_TEST_ACCOUNT_HOME";

void RunAgainWithAnAccountOfItsOwn() {
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    std::string made = (std::filesystem::temp_directory_path() / "orvalis-account-XXXXXX").string();
    ASSERT_NE(mkdtemp(made.data()), nullptr);
    const std::filesystem::path folder = made;
    const std::filesystem::path home = folder / "home";
    std::filesystem::create_directories(home);
    std::ofstream(folder / "passwd") << "orvalis-test:x:" << getuid() << ":" << getgid()
                                     << ":Orvalis test:" << home.string() << ":/bin/sh\n";
    std::ofstream(folder / "group") << "orvalis-test:x:" << getgid() << ":\n";
    setenv("LD_PRELOAD", "libnss_wrapper.so", 1);
    setenv("NSS_WRAPPER_PASSWD", (folder / "passwd").c_str(), 1);
    setenv("NSS_WRAPPER_GROUP", (folder / "group").c_str(), 1);
    setenv("LOGNAME", "orvalis-test", 1);
    setenv(AccountHomeVariable, home.c_str(), 1);
    const std::string command = ShellWord(std::filesystem::read_symlink("/proc/self/exe")) +
                                " --gtest_filter=" + test.test_suite_name() + "." + test.name();
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Ends the service started in the account's home, if one was, found by its
// own pid file there, and waits for it (it ends its modules first).
class ServiceIn {
  public:
    explicit ServiceIn(std::filesystem::path runtime) : runtime_(std::move(runtime)) {}
    ~ServiceIn() {
        pid_t service = 0;
        std::ifstream(runtime_ / "pid" / "speech-dispatcher.pid") >> service;
        if (service <= 0 || kill(service, SIGTERM) != 0) return;
        orvalis::testing::WaitUntil([&] { return kill(service, 0) != 0; }, 10s,
                                    "the end of the service started in the account's home");
    }
    ServiceIn(const ServiceIn&) = delete;
    ServiceIn& operator=(const ServiceIn&) = delete;
    const std::filesystem::path& Runtime() const { return runtime_; }

  private:
    std::filesystem::path runtime_;
};

TEST(WithoutHomeOrRuntimeFolder, TheClockFindsTheServiceItStartsInTheAccountsHome) {
    const char* accountHome = std::getenv(AccountHomeVariable);
    if (accountHome == nullptr) return RunAgainWithAnAccountOfItsOwn();
    std::signal(SIGPIPE, SIG_IGN);
    TestDesktop desktop(Service::NotRunning);
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"}) unsetenv(name);
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    ASSERT_STREQ(account->pw_dir, accountHome);
    const ServiceIn started(std::filesystem::path(accountHome) / ".cache" / "speech-dispatcher");
    const std::unique_ptr<BackgroundVoice> engine = EngineFor(VoiceChoice::Service, {})();
    auto& voice = dynamic_cast<VoiceThread&>(*engine);
    EXPECT_NE(dynamic_cast<const SpeechdEngine*>(voice.Made()), nullptr);
    Scene scene{desktop, *engine, ThreadsOfThisProcess()};
    HeardWithItsLength(scene, Hour);
    EXPECT_TRUE(std::filesystem::is_socket(started.Runtime() / "speechd.sock"));
    EXPECT_FALSE(desktop.SpeechServiceAnswers());
}

}  // namespace
}  // namespace orvalis::linux_app
