// The local clock of Windows and the user's short date format.
#pragma once

#include "ui/orvalis_main.h"

namespace orvalis::windows_app {

class SystemClock final : public LocalClock {
  public:
    LocalDateTime Now() const override;
    std::string ShortDate(const LocalDateTime& when) const override;
};

}  // namespace orvalis::windows_app
