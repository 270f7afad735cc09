// The real espeak-ng library, synthesising into memory. espeak-ng can be started
// once per process, so each test makes at most one engine and CTest runs every
// test in a process of its own.
#include "espeak_engine.h"

#include <espeak-ng/espeak_ng.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "espeak_status.h"

namespace orvalis::linux_app {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// Each sample counts as one moment in time, so 11025 samples at a rate of 22050 give 0.5 s. The
// cast keeps the division from dropping the fraction.
double Seconds(const EspeakEngine& engine) {
    return static_cast<double>(engine.Samples().size()) / engine.SampleRate();
}

// The loudest sample, whichever its sign, and 0 when there are no samples. The 16-bit samples
// widen to int before abs, so -32768 gives 32768 without overflow.
int Peak(const EspeakEngine& engine) {
    int peak = 0;
    for (const std::int16_t sample : engine.Samples()) peak = std::max(peak, std::abs(sample));
    return peak;
}

// Only the output differs from the default options: the samples are kept for the test to read, and
// no sound card is needed.
EspeakOptions InMemory() {
    EspeakOptions options;
    options.output = EspeakOutput::Memory;
    return options;
}

// Runs `make` and returns the AutomationError it raised.
template <typename Make>
AutomationError RaisedBy(Make make) {
    try {
        make();
    } catch (const AutomationError& error) {
        return error;
    }
    // A failure recorded here does not end the test, so the caller still gets an error to look at.
    // Its code 0 and empty text also fail the callers' own expectations.
    ADD_FAILURE() << "no AutomationError was raised";
    return AutomationError(0, "");
}

TEST(EspeakEngine, SaysTheHourInFrenchAsAudibleSpeechOfPlausibleLength) {
    EspeakEngine engine(InMemory());
    engine.Speak(u"quatorze heure");

    EXPECT_GT(engine.SampleRate(), 8000);
    EXPECT_GT(Seconds(engine), 0.5);
    EXPECT_LT(Seconds(engine), 3.0);
    // A buffer of zeros could have the right length too, so the loudness is checked as well.
    EXPECT_GT(Peak(engine), 2000);
}

TEST(EspeakEngine, SpeaksEveryKindOfText) {
    struct Case {
        const char* name;
        std::u16string text;
        double minSeconds;
        double maxSeconds;
    };
    // The empty text may give no samples at all, hence its lower bound of 0. U+1F600 takes two
    // UTF-16 units, which have to be read as one character.
    const Case cases[] = {
        {"empty", u"", 0.0, 0.3},
        {"free text", u"Un lapin blanc dans le champs", 1.0, 5.0},
        {"accents", u"z\u00e9ro minute, vinte trois heure, l'\u00e9t\u00e9 \u00e0 No\u00ebl", 1.5,
         7.0},
        {"outside the basic plane", u"un \U0001F600 sourire", 0.3, 6.0},
    };
    // Made outside the loop: a second engine in this process would raise an error instead of
    // speaking.
    EspeakEngine engine(InMemory());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NO_THROW(engine.Speak(c.text));
        EXPECT_GE(Seconds(engine), c.minSeconds);
        EXPECT_LE(Seconds(engine), c.maxSeconds);
    }
}

TEST(EspeakEngine, ReadsAccentsAsTheLettersTheyAre) {
    EspeakEngine engine(InMemory());
    engine.Speak(u"\u00e9t\u00e9");
    const double accented = Seconds(engine);
    engine.Speak(u"\u00c3\u00a9t\u00c3\u00a9");  // the same word's bytes misread as Latin-1

    // Two short syllables, against a spelling out of four odd characters.
    EXPECT_LT(accented, 1.2);
    EXPECT_GT(Seconds(engine), 2 * accented);
}

TEST(EspeakEngine, AVoiceThatDoesNotExistGivesAClearError) {
    EspeakOptions options = InMemory();
    options.voice = "xx-nulle-part";
    const AutomationError error = RaisedBy([&] { EspeakEngine engine(options); });

    EXPECT_EQ(error.Code(), static_cast<std::int32_t>(ENS_VOICE_NOT_FOUND));
    EXPECT_THAT(error.what(), AllOf(HasSubstr("La voix « xx-nulle-part »"),
                                    HasSubstr("introuvable"), HasSubstr("espeak-ng-data")));
}

TEST(EspeakEngine, MissingLibraryDataGivesAClearError) {
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / "orvalis-espeak-no-data";
    // The directory exists but holds nothing, so it is the data that is missing. A directory left
    // by an earlier run is no error here.
    std::filesystem::create_directories(empty);

    EspeakOptions options = InMemory();
    options.dataDirectory = empty.string();
    const AutomationError error = RaisedBy([&] { EspeakEngine engine(options); });

    EXPECT_NE(error.Code(), 0);
    EXPECT_THAT(error.what(), AllOf(HasSubstr("introuvables"), HasSubstr(empty.string()),
                                    HasSubstr("espeak-ng-data")));
}

TEST(EspeakEngine, ASoundCardThatCannotBeOpenedGivesAClearError) {
    try {
        // With the default options, not InMemory(). Where the engine can be made, control falls
        // through to the skip below.
        EspeakEngine engine;
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Code(), static_cast<std::int32_t>(ENS_AUDIO_ERROR));
        EXPECT_THAT(error.what(), HasSubstr("La sortie audio n'a pas pu être ouverte"));
        return;
    }
    GTEST_SKIP() << "this machine has a working audio output";
}

TEST(EspeakEngine, TheLibraryIsStartedOncePerProcess) {
    { EspeakEngine first(InMemory()); }

    // The first engine is already destroyed, so the error comes from the earlier start and not
    // from two engines alive together.
    const AutomationError error = RaisedBy([] { EspeakEngine second(InMemory()); });

    EXPECT_THAT(error.what(), HasSubstr("qu'une fois"));
}

TEST(EspeakStatus, AnErrorCarriesTheLibrarysStatusAndText) {
    // No engine is made here: the error is built from a status and a sentence alone. The library's
    // text goes in brackets and the full stop after them.
    const AutomationError error =
        StatusError(ENS_AUDIO_ERROR, "La synthèse vocale n'a pas pu dire le texte");

    EXPECT_EQ(error.Code(), static_cast<std::int32_t>(ENS_AUDIO_ERROR));
    EXPECT_STREQ(error.what(), ("La synthèse vocale n'a pas pu dire le texte (" +
                                StatusText(ENS_AUDIO_ERROR) + ").")
                                   .c_str());
    EXPECT_EQ(StatusText(ENS_AUDIO_ERROR), "Cannot initialize the audio device");
    EXPECT_EQ(error.Source(), "espeak-ng");
}

}  // namespace
}  // namespace orvalis::linux_app
