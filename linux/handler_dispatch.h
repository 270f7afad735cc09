// Runs the window's handlers so that no exception ever crosses into Qt: what a
// handler raises is caught here and shown in the error dialog, one at a time.
#pragma once

#include <QObject>
#include <functional>

#include "error_dialog.h"
#include "ui/error_policy.h"

namespace orvalis::linux_app {

class HandlerDispatch {
  public:
    HandlerDispatch() : errors_(dialog_) {}
    HandlerDispatch(const HandlerDispatch&) = delete;
    HandlerDispatch& operator=(const HandlerDispatch&) = delete;

    // Shows the error before returning: for window creation and destruction,
    // when no event loop runs that could show it later.
    void RunNow(const std::function<void()>& handler);

    // Shows the error from the event loop once the current event is done, so
    // that the timer keeps ticking behind the dialog.
    void Run(const std::function<void()>& handler);

  private:
    StandardErrorDialog dialog_;
    ErrorPolicy errors_;
    QObject queue_;  // a dialog still queued goes with the dispatch
};

}  // namespace orvalis::linux_app
