// The Windows clock: the short date of the user's regional settings.
#include "windows/system_clock.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "windows/support/wide_text.h"

namespace orvalis::windows_app {
namespace {

// Checks the Windows clock against the system itself: each listed day goes both through
// SystemClock and through GetDateFormatEx with the user's default locale, and the two texts must
// agree once the expected one is narrowed. The expected text is worked out at run time, so no
// regional format is written into the tests. A separate test reads the current time and checks
// only the range of its fields.
struct DateCase {
    const char* name;
    LocalDateTime when;
};

void PrintTo(const DateCase& date, std::ostream* out) {
    *out << date.name;
}

class ShortDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(ShortDateTest, IsTheUsersShortDateFormatForThatDay) {
    const LocalDateTime& when = GetParam().when;
    SYSTEMTIME date{};
    date.wYear = when.year;
    date.wMonth = when.month;
    date.wDay = when.day;
    wchar_t expected[80];
    ASSERT_GT(GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr, expected,
                              80, nullptr),
              0);
    const std::string text = SystemClock().ShortDate(when);
    EXPECT_EQ(text, Narrow(expected));
    // Keeps the two sides from agreeing on a text that lacks the day: for LeapDay it must contain
    // "29".
    EXPECT_NE(text.find(std::to_string(when.day)), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    SomeDays, ShortDateTest,
    ::testing::Values(DateCase{"NewYear", {2027, 1, 1, 0, 0, 0, 0}},
                      DateCase{"LeapDay", {2028, 2, 29, 12, 0, 0, 0}},
                      DateCase{"LastDayOfTheYear", {2026, 12, 31, 23, 59, 59, 999}}),
    [](const ::testing::TestParamInfo<DateCase>& info) { return std::string(info.param.name); });

TEST(SystemClockTest, NowIsAValidLocalTime) {
    const LocalDateTime now = SystemClock().Now();
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_LE(now.hour, 23);
    EXPECT_LE(now.minute, 59);
    EXPECT_LE(now.second, 59);
    EXPECT_LE(now.millisecond, 999);
}

}  // namespace
}  // namespace orvalis::windows_app
