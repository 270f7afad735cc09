/*
 * Checks a text value that starts as UTF-8 or UTF-16 and is converted in place when spoken.
 * SpeakText takes it by reference, so the caller can see afterwards whether conversion happened.
 * The recording engine writes what it receives to a log, which also sets failures and shows
 * release.
 */
#include <gtest/gtest.h>

#include <memory>

#include "fixtures.h"
#include "speech/speech.h"

namespace orvalis {
namespace {

TEST(SpeechTextTest, ConvertsInPlaceOnceAndStaysUtf16) {
    SpeechText text(std::string("\xC3\xA9t\xC3\xA9"));
    EXPECT_FALSE(text.IsUtf16());
    EXPECT_EQ(text.ConvertToUtf16(), u"\u00e9t\u00e9");
    EXPECT_TRUE(text.IsUtf16());
    EXPECT_EQ(text.ConvertToUtf16(), u"\u00e9t\u00e9");
    // The UTF-8 form can still be asked for after the conversion, with the same bytes as at the
    // start.
    EXPECT_EQ(text.Utf8(), "\xC3\xA9t\xC3\xA9");

    SpeechText already(std::u16string(u"d\u00e9j\u00e0"));
    // Keeps the address of the returned string: equal contents would not tell a reused string from
    // a fresh copy.
    const std::u16string* storage = &already.ConvertToUtf16();
    EXPECT_EQ(&already.ConvertToUtf16(), storage);  // passed on as it is, not re-made
    EXPECT_EQ(*storage, u"d\u00e9j\u00e0");

    SpeechText empty;
    EXPECT_EQ(empty.ConvertToUtf16(), u"");
}

TEST(SpeakTextTest, HandsTheEngineUtf16AndLeavesTheValueConverted) {
    testing::SpeechLog log;
    const SpeechVoice voice(std::make_unique<testing::RecordingEngine>(log));
    SpeechText text(std::string("quatorze heure"));
    SpeakText(voice, text);
    // The second call meets a value that is already UTF-16, and must hand over the same text
    // again.
    SpeakText(voice, text);
    EXPECT_EQ(log.spoken, (std::vector<std::u16string>{u"quatorze heure", u"quatorze heure"}));
    EXPECT_TRUE(text.IsUtf16());
}

TEST(SpeakTextTest, EmptyVoiceFailsFirstAndLeavesTheTextAlone) {
    const SpeechVoice voice;
    SpeechText text(std::string("minuit"));
    try {
        SpeakText(voice, text);
        FAIL() << "an empty voice spoke";
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Invalid variant operation");
    }
    // Still UTF-8, which shows that the voice is checked before the text is converted.
    EXPECT_FALSE(text.IsUtf16());
    EXPECT_EQ(text.Utf8(), "minuit");
}

TEST(SpeakTextTest, EngineErrorsReachTheCallerWithTheirDetails) {
    testing::SpeechLog log;
    log.fail = true;
    const SpeechVoice voice(std::make_unique<testing::RecordingEngine>(log));
    SpeechText text(std::string("une heure"));
    try {
        SpeakText(voice, text);
        FAIL() << "no error";
    } catch (const AutomationError& error) {
        // Code, message and source are each compared, so an error rewrapped on its way through
        // SpeakText with any of them lost would fail here.
        EXPECT_EQ(error.Code(), testing::TestEngineFailure);
        EXPECT_STREQ(error.what(), testing::TestEngineMessage);
        EXPECT_EQ(error.Source(), "Test");
    }
}

TEST(SpeechVoiceTest, ClearingReleasesTheEngine) {
    testing::SpeechLog log;
    SpeechVoice voice(std::make_unique<testing::RecordingEngine>(log));
    EXPECT_FALSE(voice.IsEmpty());
    voice.Clear();
    EXPECT_TRUE(log.released);
    EXPECT_TRUE(voice.IsEmpty());
    voice.Clear();  // again: no effect
    EXPECT_TRUE(voice.IsEmpty());
}

}  // namespace
}  // namespace orvalis
