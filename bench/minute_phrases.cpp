// What the clock says at second 1 of the minute HOUR:MINUTE, one phrase a line,
// so that bench/desktop can have the espeak-ng command line say the same.
#include <charconv>
#include <cstdio>
#include <string_view>

#include "speech/speech.h"

namespace {

// A number within 0..limit-1, or -1.
int Index(std::string_view text, int limit) {
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return -1;
    return value >= 0 && value < limit ? value : -1;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int hour = argc == 3 ? Index(argv[1], 24) : -1;
    const int minute = argc == 3 ? Index(argv[2], 60) : -1;
    if (hour < 0 || minute < 0) {
        std::fputs("usage: minute_phrases HOUR MINUTE\n", stderr);
        return 2;
    }
    orvalis::PhraseTables phrases;
    orvalis::FillPhraseTables(phrases);
    std::printf("%s\n%s\n", phrases.HourPhrases[hour].c_str(),
                phrases.MinutePhrases[minute].c_str());
    return 0;
}
