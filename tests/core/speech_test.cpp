/*
 * Checks how SpeakText passes a text to a voice and reports its end through a callback, using a
 * recording double whose log the tests read and drive. An empty voice reports by exception
 * instead.
 */
#include "speech/speech.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/doubles.h"

namespace orvalis {
namespace {

TEST(SpeakTextTest, HandsTheVoiceTheTextAndItsEnd) {
    testing::SpeechLog log;
    log.hold = true;
    const SpeechVoice voice(testing::RecordingFactory(log)());
    // Gets one entry per callback, so a repeated end would show as well as a wrong outcome; true
    // means a non-null exception_ptr came.
    std::vector<bool> ends;  // failed or not
    SpeakText(voice, "z\xC3\xA9ro minute",
              [&](std::exception_ptr f) { ends.push_back(f != nullptr); });
    EXPECT_EQ(log.spoken, std::vector<std::string>{"z\xC3\xA9ro minute"});
    EXPECT_TRUE(ends.empty());
    log.End(true);
    EXPECT_EQ(ends, std::vector<bool>{true});
}

TEST(SpeakTextTest, AnEmptyVoiceFailsAtOnceAndTellsNoEnd) {
    const SpeechVoice voice;
    bool ended = false;
    try {
        SpeakText(voice, "minuit", [&](std::exception_ptr) { ended = true; });
        FAIL() << "an empty voice spoke";
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Invalid variant operation");
    }
    EXPECT_FALSE(ended);
}

TEST(SpeechVoiceTest, ClearingReleasesTheVoice) {
    testing::SpeechLog log;
    // The log is declared before the voice and so outlives it, leaving released readable after
    // Clear.
    SpeechVoice voice(testing::RecordingFactory(log)());
    EXPECT_FALSE(voice.IsEmpty());
    voice.Clear();
    EXPECT_TRUE(voice.IsEmpty());
    EXPECT_TRUE(log.released);
}

}  // namespace
}  // namespace orvalis
