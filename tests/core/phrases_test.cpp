/*
 * Checks the hour and minute phrases that FillPhraseTables writes: exact strings at chosen
 * indexes, then rules run over the tables, then a second fill. Each test takes its own tables from
 * Filled, so a change in one cannot reach another. Spacing and plurals count, since whole strings
 * are compared.
 */
#include <gtest/gtest.h>

#include <string>

#include "speech/speech.h"

namespace orvalis {
namespace {

PhraseTables Filled() {
    PhraseTables tables;
    FillPhraseTables(tables);
    return tables;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    // The size test must come first: the subtraction is unsigned and would wrap for a shorter
    // text, making compare throw. For "une heure" and " heure", 9 - 6 = 3, so comparison starts at
    // the space.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(PhraseTablesTest, SpotPhrasesAreSpelledAsTheClockSaysThem) {
    const PhraseTables t = Filled();
    struct Case {
        const std::string& phrase;
        std::string expected;
    };
    const Case cases[] = {
        {t.HourPhrases[0], "minuit"},
        {t.HourPhrases[1], "une heure"},
        {t.HourPhrases[12], "douze heure"},
        {t.HourPhrases[13], "treize heure"},
        {t.HourPhrases[17], "dix sept heure"},
        {t.HourPhrases[20], "vinte heure"},
        {t.HourPhrases[21], "vinte et une heure"},
        {t.HourPhrases[23], "vinte trois heure"},
        {t.MinutePhrases[0], "z\xC3\xA9ro minute"},
        {t.MinutePhrases[1], "une minute"},
        {t.MinutePhrases[2], "deux minutes"},
        {t.MinutePhrases[9], "neuf  minute"},
        {t.MinutePhrases[21], "vingt et une minute"},
        {t.MinutePhrases[22], "vingt deux minutes"},
        {t.MinutePhrases[29], "vingt neuf  minute"},
        {t.MinutePhrases[30], "trente minute"},
        {t.MinutePhrases[42], "quarante deux minute"},
        {t.MinutePhrases[59], "cinquante neuf minute"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.phrase, c.expected);
}

TEST(PhraseTablesTest, QuirksHoldAcrossTheWholeTables) {
    const PhraseTables t = Filled();
    // Starts at 1 because entry 0 is "minuit", which has no " heure" ending.
    for (int h = 1; h < 24; ++h) {
        const std::string text = t.HourPhrases[h];
        EXPECT_TRUE(EndsWith(text, " heure")) << h;
        EXPECT_EQ(text.rfind("vinte", 0) == 0, h >= 20) << h;
    }
    for (int m = 0; m < 60; ++m) {
        const std::string text = t.MinutePhrases[m];
        // The plural belongs to 2 and 22 alone; 42, for one, ends in "minute".
        EXPECT_EQ(EndsWith(text, "minutes"), m == 2 || m == 22) << m;
        EXPECT_EQ(text.find("  ") != std::string::npos, m == 9 || m == 29) << m;
        EXPECT_EQ(text.rfind("vingt", 0) == 0, m >= 20 && m <= 29) << m;
    }
    for (const std::string& p : t.HourPhrases) {
        EXPECT_EQ(p.find_first_of("-0123456789"), std::string::npos) << p;
    }
    for (const std::string& p : t.MinutePhrases) {
        EXPECT_EQ(p.find_first_of("-0123456789"), std::string::npos) << p;
    }
}

TEST(PhraseTablesTest, FillingAgainGivesTheSameTextsBack) {
    PhraseTables t = Filled();
    // Spoils one entry so that the second fill has to overwrite it, not merely leave good text in
    // place.
    t.HourPhrases[14] = "autre";
    FillPhraseTables(t);
    const PhraseTables fresh = Filled();
    EXPECT_EQ(t.HourPhrases, fresh.HourPhrases);
    EXPECT_EQ(t.MinutePhrases, fresh.MinutePhrases);
}

}  // namespace
}  // namespace orvalis
