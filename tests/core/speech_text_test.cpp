#include <gtest/gtest.h>

#include <memory>

#include "fixtures.h"
#include "speech/speech.h"

namespace orvalis {
namespace {

TEST(DecodeUtf8Test, DecodesAndReplacesMalformedSequencesOneByOne) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string expected;
    };
    const Case cases[] = {
        {"empty", "", u""},
        {"ascii", "Un lapin", u"Un lapin"},
        {"accents", "\xC3\xA9t\xC3\xA9 \xC3\xA0 No\xC3\xABl", u"\u00e9t\u00e9 \u00e0 No\u00ebl"},
        {"three bytes", "\xE2\x82\xAC 5", u"\u20ac 5"},
        {"four bytes", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
        {"stray byte",
         "a\xFF"
         "b",
         u"a\uFFFDb"},
        {"lone continuation", "\x80z", u"\uFFFDz"},
        {"cut at the end", "caf\xC3", u"caf\uFFFD"},
        {"cut before ascii", "\xC3(x", u"\uFFFD(x"},
        {"cut three-byte", "\xE2\x82x", u"\uFFFDx"},
        {"overlong", "\xC0\xAF!", u"\uFFFD\uFFFD!"},
        {"surrogate", "\xED\xA0\x80.", u"\uFFFD\uFFFD\uFFFD."},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"latin-1 text", "\xE9t\xE9", u"\uFFFDt\uFFFD"},
        {"nul kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.utf8), c.expected) << c.name;
}

TEST(EncodeUtf8Test, RoundTripsAndReplacesLoneSurrogates) {
    EXPECT_EQ(EncodeUtf8(u"z\u00e9ro \u20ac \U0001F600"),
              "z\xC3\xA9ro \xE2\x82\xAC \xF0\x9F\x98\x80");
    EXPECT_EQ(EncodeUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

TEST(SpeechTextTest, ConvertsInPlaceOnceAndStaysUtf16) {
    SpeechText text(std::string("\xC3\xA9t\xC3\xA9"));
    EXPECT_FALSE(text.IsUtf16());
    EXPECT_EQ(text.ConvertToUtf16(), u"\u00e9t\u00e9");
    EXPECT_TRUE(text.IsUtf16());
    EXPECT_EQ(text.ConvertToUtf16(), u"\u00e9t\u00e9");
    EXPECT_EQ(text.Utf8(), "\xC3\xA9t\xC3\xA9");

    SpeechText already(std::u16string(u"d\u00e9j\u00e0"));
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
