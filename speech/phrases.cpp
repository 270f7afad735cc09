#include "speech.h"

namespace orvalis {
namespace {

// Spelled as the clock has always said them: "vinte" for the hours of the
// evening, "deux minutes" and "vingt deux minutes" alone in the plural, and two
// spaces in the ninth and twenty-ninth minutes. The "é" of "zéro" is written as
// its UTF-8 bytes so that no compiler setting can change them.
constexpr std::array<const char*, 24> HourTexts = {
    "minuit",       "une heure",          "deux heure",       "trois heure",       "quatre heure",
    "cinq heure",   "six heure",          "sept heure",       "huit heure",        "neuf heure",
    "dix heure",    "onze heure",         "douze heure",      "treize heure",      "quatorze heure",
    "quinze heure", "seize heure",        "dix sept heure",   "dix huit heure",    "dix neuf heure",
    "vinte heure",  "vinte et une heure", "vinte deux heure", "vinte trois heure",
};

constexpr std::array<const char*, 60> MinuteTexts = {
    "z\xC3\xA9ro minute",
    "une minute",
    "deux minutes",
    "trois minute",
    "quatre minute",
    "cinq minute",
    "six minute",
    "sept minute",
    "huit minute",
    "neuf  minute",
    "dix minute",
    "onze minute",
    "douze minute",
    "treize minute",
    "quatorze minute",
    "quinze minute",
    "seize minute",
    "dix sept minute",
    "dix huit minute",
    "dix neuf minute",
    "vingt minute",
    "vingt et une minute",
    "vingt deux minutes",
    "vingt trois minute",
    "vingt quatre minute",
    "vingt cinq minute",
    "vingt six minute",
    "vingt sept minute",
    "vingt huit minute",
    "vingt neuf  minute",
    "trente minute",
    "trente et une minute",
    "trente deux minute",
    "trente trois minute",
    "trente quatre minute",
    "trente cinq minute",
    "trente six minute",
    "trente sept minute",
    "trente huit minute",
    "trente neuf minute",
    "quarante minute",
    "quarante et une minute",
    "quarante deux minute",
    "quarante trois minute",
    "quarante quatre minute",
    "quarante cinq minute",
    "quarante six minute",
    "quarante sept minute",
    "quarante huit minute",
    "quarante neuf minute",
    "cinquante minute",
    "cinquante et une minute",
    "cinquante deux minute",
    "cinquante trois minute",
    "cinquante quatre minute",
    "cinquante cinq minute",
    "cinquante six minute",
    "cinquante sept minute",
    "cinquante huit minute",
    "cinquante neuf minute",
};

}  // namespace

void FillPhraseTables(PhraseTables& tables) {
    for (std::size_t h = 0; h < HourTexts.size(); ++h) tables.HourPhrases[h] = HourTexts[h];
    for (std::size_t m = 0; m < MinuteTexts.size(); ++m) tables.MinutePhrases[m] = MinuteTexts[m];
}

}  // namespace orvalis
