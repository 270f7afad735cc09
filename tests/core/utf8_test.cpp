/*
 * Checks conversion between UTF-8 and UTF-16 both ways, with malformed input turned into U+FFFD
 * rather than refused.
 */
#include "speech/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace orvalis {
namespace {

TEST(DecodeUtf8Test, DecodesAndReplacesMalformedSequencesOneByOne) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string expected;
    };
    // A sequence cut short gives one U+FFFD for its valid beginning: E2 82 before "x" gives one.
    // Bytes that cannot go together give one each: ED A0 80 gives three. The "nul kept" row passes
    // its length, as a plain literal would end at the zero.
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

}  // namespace
}  // namespace orvalis
