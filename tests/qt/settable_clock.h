// A clock the test sets; its short date is day/month/year with four digits.
#pragma once

#include <string>

#include "ui/orvalis_main.h"

namespace orvalis::testing {

class SettableClock final : public LocalClock {
  public:
    // Holds until the next call, as time never advances by itself here.
    void Set(const LocalDateTime& now) { now_ = now; }
    LocalDateTime Now() const override { return now_; }
    // Day and month are not padded: 5 March 2026 gives "5/3/2026".
    std::string ShortDate(const LocalDateTime& when) const override {
        return std::to_string(when.day) + "/" + std::to_string(when.month) + "/" +
               std::to_string(when.year);
    }

  private:
    LocalDateTime now_{.year = 2026, .month = 12, .day = 15, .hour = 14, .minute = 5, .second = 30};
};

// Shares its date with the clock's initial value, so only the time of day differs. The casts are
// needed because braces refuse to narrow an int to 16 bits.
inline LocalDateTime At(int hour, int minute, int second) {
    return {.year = 2026,
            .month = 12,
            .day = 15,
            .hour = static_cast<std::uint16_t>(hour),
            .minute = static_cast<std::uint16_t>(minute),
            .second = static_cast<std::uint16_t>(second)};
}

}  // namespace orvalis::testing
