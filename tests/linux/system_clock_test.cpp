// The platform's clock: the date in the user's own short format, and a time
// that is a time.
#include "linux/system_clock.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QString>

#include "tests/support/doubles.h"

namespace orvalis::linux_app::testing {
namespace {

using orvalis::testing::At;

TEST(SystemClock, WritesTheDateInTheUsersShortFormat) {
    const LocalDateTime when = At(14, 5, 30);
    EXPECT_EQ(QString::fromStdString(SystemClock().ShortDate(when)),
              QLocale::system().toString(QDate(2026, 12, 15), QLocale::ShortFormat));
    const LocalDateTime now = SystemClock().Now();
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.hour, 23);
}

}  // namespace
}  // namespace orvalis::linux_app::testing
