// The system's local time and the user's regional short date format.
#pragma once

#include "ui/orvalis_main.h"

namespace orvalis::linux_app {

class SystemClock final : public LocalClock {
  public:
    LocalDateTime Now() const override;
    std::string ShortDate(const LocalDateTime& when) const override;
};

}  // namespace orvalis::linux_app
