// Runs the window's handlers so that no exception ever crosses into Qt: what a
// handler raises is caught here and shown in the error dialog, one at a time.
// No handler runs while another does (ui/handler_turns.h): while the voice
// speaks the window goes on handling its events (voice_thread.h), a tick that
// falls then is dropped and a click waits for the handler to return.
#pragma once

#include <QObject>
#include <functional>

#include "error_dialog.h"
#include "ui/error_policy.h"
#include "ui/handler_turns.h"

namespace orvalis::linux_app {

class HandlerDispatch {
  public:
    HandlerDispatch();
    HandlerDispatch(const HandlerDispatch&) = delete;
    HandlerDispatch& operator=(const HandlerDispatch&) = delete;

    // Shows the error before returning: for window creation and destruction,
    // when no event loop runs that could show it later.
    void RunNow(const std::function<void()>& handler);

    // Shows the error from the event loop once the current event is done, so
    // that the timer keeps ticking behind the dialog. While a handler runs,
    // `handler` is dropped or runs after it, as `whenBusy` says.
    void Run(WhenBusy whenBusy, std::function<void()> handler);

    // While a handler runs (and so, speaks).
    bool Busy() const { return turns_.Busy(); }

  private:
    StandardErrorDialog dialog_;
    ErrorPolicy errors_;
    QObject queue_;  // a dialog still queued goes with the dispatch
    HandlerTurns turns_;
};

}  // namespace orvalis::linux_app
