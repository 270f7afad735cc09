// The real espeak-ng library, its sound kept in memory or played through real
// ALSA devices that a test configuration defines. espeak-ng can be started
// once per process, so each test makes at most one engine in its own process
// and CTest runs every test in a process of its own.
#include "linux/voices/espeak_engine.h"

#include <espeak-ng/espeak_ng.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>

#include "linux/messages/messages.h"
#include "linux/sound/alsa_output.h"
#include "linux/voices/espeak_status.h"
#include "test_audio.h"

namespace orvalis::linux_app {
namespace {

using ::testing::AllOf;
using testing::Descriptor;
using ::testing::HasSubstr;
using testing::IntoMemory;
using testing::MemoryRecord;
using testing::TestAudio;

// Runs `make` and returns the AutomationError it raised.
template <typename Make>
AutomationError RaisedBy(Make make) {
    try {
        make();
    } catch (const AutomationError& error) {
        return error;
    }
    ADD_FAILURE() << "no AutomationError was raised";
    return AutomationError(0, "");
}

TEST(EspeakEngine, SaysTheHourInFrenchAsAudibleSpeechOfPlausibleLength) {
    MemoryRecord heard;
    EspeakEngine engine(IntoMemory(heard));
    engine.Speak("quatorze heure");

    EXPECT_GT(heard.sampleRate, 8000u);
    EXPECT_GT(heard.Seconds(), 0.5);
    EXPECT_LT(heard.Seconds(), 3.0);
    EXPECT_GT(heard.Peak(), 2000);
}

TEST(EspeakEngine, SpeaksEveryKindOfText) {
    struct Case {
        const char* name;
        std::string text;
        double minSeconds;
        double maxSeconds;
    };
    const Case cases[] = {
        {"empty", "", 0.0, 0.3},
        {"free text", "Un lapin blanc dans le champs", 1.0, 5.0},
        {"accents", "z\u00e9ro minute, vinte trois heure, l'\u00e9t\u00e9 \u00e0 No\u00ebl", 1.5,
         7.0},
        {"outside the basic plane", "un \U0001F600 sourire", 0.3, 6.0},
    };
    MemoryRecord heard;
    EspeakEngine engine(IntoMemory(heard));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NO_THROW(engine.Speak(c.text));
        EXPECT_GE(heard.Seconds(), c.minSeconds);
        EXPECT_LE(heard.Seconds(), c.maxSeconds);
    }
}

// As the window closing mid-phrase does, from the window's thread while the
// voice's speaks: the text ends at the next chunk, unfinished, and nothing is
// said after it.
TEST(EspeakEngine, SilencedMidTextItEndsAtOnceAndSaysNothingMore) {
    // Notes that the text is being heard.
    class Noting final : public SoundSink {
      public:
        Noting(std::unique_ptr<SoundSink> sink, std::atomic<bool>& heard)
            : sink_(std::move(sink)), heard_(heard) {}
        void Play(std::span<const std::int16_t> samples) override {
            sink_->Play(samples);
            heard_ = true;
        }
        void Finish() override { sink_->Finish(); }

      private:
        std::unique_ptr<SoundSink> sink_;
        std::atomic<bool>& heard_;
    };
    MemoryRecord heard;
    std::atomic<bool> begun = false;
    EspeakEngine engine([memory = IntoMemory(heard), &begun](unsigned rate) {
        return std::make_unique<Noting>(memory(rate), begun);
    });
    std::string text;
    for (int i = 0; i < 20; ++i) text += "Un lapin blanc dans le champs. ";
    std::thread silencer([&] {
        while (!begun) std::this_thread::yield();
        engine.Silence();
    });
    engine.Speak(text);
    silencer.join();
    EXPECT_TRUE(heard.lastText.empty()) << "the text was finished";
    EXPECT_LT(heard.playing.size(), std::size_t{10} * heard.sampleRate)
        << "far less than said whole";
    const std::size_t before = heard.playing.size();
    engine.Speak("minuit");
    EXPECT_EQ(heard.playing.size(), before);
}

TEST(EspeakEngine, ReadsAccentsAsTheLettersTheyAre) {
    MemoryRecord heard;
    EspeakEngine engine(IntoMemory(heard));
    engine.Speak("\u00e9t\u00e9");
    const double accented = heard.Seconds();
    engine.Speak("\u00c3\u00a9t\u00c3\u00a9");  // the same word's bytes misread as Latin-1

    // Two short syllables, against a spelling out of four odd characters.
    EXPECT_LT(accented, 1.2);
    EXPECT_GT(heard.Seconds(), 2 * accented);
}

TEST(EspeakEngine, AVoiceThatDoesNotExistGivesAClearError) {
    MemoryRecord heard;
    EspeakOptions options;
    options.voice = "xx-nulle-part";
    const AutomationError error =
        RaisedBy([&] { EspeakEngine engine(IntoMemory(heard), options); });

    EXPECT_EQ(error.Code(), static_cast<std::int32_t>(ENS_VOICE_NOT_FOUND));
    EXPECT_THAT(error.what(), AllOf(HasSubstr("La voix « xx-nulle-part »"),
                                    HasSubstr("introuvable"), HasSubstr("espeak-ng-data")));
}

TEST(EspeakEngine, MissingLibraryDataGivesAClearError) {
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / "orvalis-espeak-no-data";
    std::filesystem::create_directories(empty);

    MemoryRecord heard;
    EspeakOptions options;
    options.dataDirectory = empty.string();
    const AutomationError error =
        RaisedBy([&] { EspeakEngine engine(IntoMemory(heard), options); });

    EXPECT_NE(error.Code(), 0);
    EXPECT_THAT(error.what(), AllOf(HasSubstr("introuvables"), HasSubstr(empty.string()),
                                    HasSubstr("espeak-ng-data")));
}

TEST(EspeakEngine, ASoundCardThatCannotBeOpenedGivesAClearError) {
    try {
        EspeakEngine engine(AlsaOutput::Opener("default"));
    } catch (const AutomationError& error) {
        EXPECT_LT(error.Code(), 0);
        EXPECT_EQ(error.Source(), "ALSA");
        EXPECT_THAT(error.what(), HasSubstr("La sortie audio « default » n'a pas pu être ouverte"));
        return;
    }
    GTEST_SKIP() << "this machine has a working audio output";
}

TEST(EspeakEngine, TheLibraryIsStartedOncePerProcess) {
    MemoryRecord heard;
    {
        EspeakEngine first(IntoMemory(heard));
    }

    const AutomationError error = RaisedBy([&] { EspeakEngine second(IntoMemory(heard)); });

    EXPECT_THAT(error.what(), HasSubstr("qu'une fois"));
}

// Said to the devices: short enough for the tests' pipes to hold it, longer than
// ALSA's buffer, so that an output that dies is met while the phrase plays.
const std::string Phrase = "quatorze heure";

// What became of a process that met a fault while making its engine.
struct Outcome {
    bool wentOn = false;  // it came back from the fault and ended as it should
    std::int32_t code = 0;
    std::string error;
};

// Runs `run` in a child process. The library can be started once a process;
// the test's own process starts it once the fault has been repaired.
Outcome InChildProcess(const std::function<void()>& run) {
    std::array<int, 2> ends{};
    if (pipe(ends.data()) < 0) return {};
    Descriptor reader(ends[0]);
    Descriptor writer(ends[1]);
    const pid_t child = fork();
    if (child == 0) {
        std::string told = "0\n";
        try {
            run();
        } catch (const AutomationError& error) {
            told = std::to_string(error.Code()) + "\n" + error.what();
        }
        const auto written = write(writer.Get(), told.data(), told.size());
        _exit(written == static_cast<ssize_t>(told.size()) ? 0 : 1);
    }
    writer.Close();
    std::string told;
    std::array<char, 512> buffer{};
    for (ssize_t got = 0; (got = read(reader.Get(), buffer.data(), buffer.size())) > 0;) {
        told.append(buffer.data(), static_cast<std::size_t>(got));
    }
    int status = 0;
    waitpid(child, &status, 0);
    const std::size_t newline = told.find('\n');
    if (newline == std::string::npos) return {};
    return {.wentOn = WIFEXITED(status) && WEXITSTATUS(status) == 0,
            .code = std::stoi(told.substr(0, newline)),
            .error = told.substr(newline + 1)};
}

enum class Met { AtStart, WhileSpeaking };

struct Fault {
    const char* name;
    Met met;
    // What goes wrong, and what puts it right.
    std::function<void(TestAudio&, EspeakOptions&)> cause;
    std::function<void(TestAudio&)> repair;
    std::int32_t code;
    ::testing::Matcher<std::string> says;
};

const Fault Faults[] = {
    {.name = "TheReaderOfTheSoundStops",
     .met = Met::WhileSpeaking,
     .cause = [](TestAudio& audio, EspeakOptions&) { audio.StopPipeReader(); },
     .repair = [](TestAudio& audio) { audio.ReplacePipe(); },
     .code = -EIO,
     .says = HasSubstr("La sortie audio « piped » a cessé de fonctionner pendant la synthèse "
                       "vocale (Input/output error).")},
    {.name = "TheSoundCardIsUnpluggedWhileItPlays",
     .met = Met::WhileSpeaking,
     .cause =
         [](TestAudio& audio, EspeakOptions&) {
             audio.StopPipeReader();
             audio.Unplug();
         },
     .repair =
         [](TestAudio& audio) {
             audio.ReplacePipe();
             audio.PlugBack();
         },
     .code = -ENODEV,
     .says = HasSubstr("La sortie audio « piped » n'a pas pu être ouverte pour la synthèse "
                       "vocale (No such device).")},
    {.name = "TheSoundCardIsMissingAtStart",
     .met = Met::AtStart,
     .cause = [](TestAudio& audio, EspeakOptions&) { audio.Unplug(); },
     .repair = [](TestAudio& audio) { audio.PlugBack(); },
     .code = -ENODEV,
     .says = HasSubstr("La sortie audio « piped » n'a pas pu être ouverte pour la synthèse "
                       "vocale (No such device).")},
    {.name = "TheFrenchDictionaryIsMissing",
     .met = Met::AtStart,
     .cause =
         [](TestAudio& audio, EspeakOptions& options) {
             options.dataDirectory = audio.DataWithout("fr_dict").string();
         },
     .repair = [](TestAudio& audio) { audio.PutBack("fr_dict"); },
     .code = ENOENT,
     .says = AllOf(HasSubstr("La voix « fr » de la synthèse vocale espeak-ng reste muette : le "
                             "dictionnaire « fr_dict » est absent de « "),
                   HasSubstr("espeak-ng-data » (paquet espeak-ng-data) (No such file or "
                             "directory)."))},
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

class EspeakFault : public ::testing::TestWithParam<Fault> {
  protected:
    // As the program does: an output that dies under a write is an error.
    void SetUp() override { std::signal(SIGPIPE, SIG_IGN); }
};

TEST_P(EspeakFault, RaisesItsFrenchErrorAndTheNextTextIsHeardOnceRepaired) {
    const Fault& fault = GetParam();
    TestAudio audio;
    const SoundSinkFactory piped = AlsaOutput::Opener("piped");
    EspeakOptions options;

    if (fault.met == Met::AtStart) {
        fault.cause(audio, options);
        const Outcome started = InChildProcess([&] { EspeakEngine engine(piped, options); });
        EXPECT_TRUE(started.wentOn);
        EXPECT_EQ(started.code, fault.code);
        EXPECT_THAT(started.error, fault.says);

        fault.repair(audio);
        EspeakEngine engine(piped, options);
        engine.Speak(Phrase);
        EXPECT_GT(audio.Heard("piped"), 0u);
        return;
    }

    EspeakEngine engine(piped, options);
    engine.Speak(Phrase);
    ASSERT_GT(audio.Heard("piped"), 0u);

    fault.cause(audio, options);
    const AutomationError error = RaisedBy([&] { engine.Speak(Phrase); });
    EXPECT_EQ(error.Code(), fault.code);
    EXPECT_THAT(error.what(), fault.says);

    fault.repair(audio);
    EXPECT_NO_THROW(engine.Speak(Phrase));
    EXPECT_GT(audio.Heard("piped"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Faults, EspeakFault, ::testing::ValuesIn(Faults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EspeakEngine, AnOutputThatGoesAwayIsOpenedAgainAndThePhraseGoesOnWhereItWas) {
    std::signal(SIGPIPE, SIG_IGN);
    TestAudio audio;
    audio.MakeRecorder();
    EspeakEngine engine(AlsaOutput::Opener("recorded"));
    engine.Speak(Phrase);
    const std::size_t whole = audio.Heard("recorded");

    // The FIFO's reader stops and a plain file takes its place: the device dies
    // under the phrase, and opened again it writes to the file.
    audio.StopRecorderReader();
    audio.LeavePlainFile();
    EXPECT_NO_THROW(engine.Speak(Phrase));

    const auto rest = std::filesystem::file_size(audio.RecordedFile());
    EXPECT_GT(rest, 0u);
    EXPECT_LT(rest, whole);  // what the dead output swallowed is lost, not said again
}

TEST(EspeakStatus, AnErrorCarriesTheLibrarysStatusAndText) {
    const AutomationError error =
        StatusError(ENS_AUDIO_ERROR, messages::EspeakTextNotSaid(StatusText(ENS_AUDIO_ERROR)));

    EXPECT_EQ(error.Code(), static_cast<std::int32_t>(ENS_AUDIO_ERROR));
    EXPECT_STREQ(error.what(),
                 "La synthèse vocale n'a pas pu dire le texte (Cannot initialize the audio "
                 "device).");
    EXPECT_EQ(error.Source(), "espeak-ng");
}

}  // namespace
}  // namespace orvalis::linux_app
