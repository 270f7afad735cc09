// Runs the window's handlers so that no exception ever crosses into Qt: what a
// handler raises is caught here and shown in the error dialog.
#pragma once

#include <functional>

namespace orvalis::linux_app {

// Shows the error before returning: for window creation and destruction, when
// no event loop runs that could show it later.
void RunHandlerNow(const std::function<void()>& handler);

// Shows the error from the event loop once the current event is done, so that
// the timer keeps ticking behind the dialog.
void RunHandler(const std::function<void()>& handler);

}  // namespace orvalis::linux_app
