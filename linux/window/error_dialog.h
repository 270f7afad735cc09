// The standard error dialog: the error's text, then the choice to go on or to
// end the program at once.
#pragma once

#include "ui/error_policy.h"

namespace orvalis::linux_app {

class StandardErrorDialog final : public ErrorDialog {
  public:
    // Modal. Closing it any other way than by "Quitter" goes on.
    ErrorChoice Show(const std::string& text) override;
    // At once: no window is closed, no handler runs.
    void EndProgram() override;
};

}  // namespace orvalis::linux_app
