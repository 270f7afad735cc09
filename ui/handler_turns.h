// The rule both programs follow for the window's handlers: one at a time.
// A handler that speaks returns only once the text has been said, and the
// window goes on answering meanwhile, screen readers and the user alike; what
// asks for a handler in that time is dropped or kept for later, never run
// inside the one that speaks.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>

namespace orvalis {

enum class WhenBusy {
    // A tick: the next one decodes the time anew, so one that falls while
    // another handler runs is dropped.
    Drop,
    // A click: the user asked for it, so it runs once the handler under way
    // has returned.
    RunAfter,
};

class HandlerTurns {
  public:
    // `report` shows what escaped a handler; it is called once that handler's
    // turn is over, so that the timer keeps ticking behind a dialog.
    explicit HandlerTurns(std::function<void(const std::string&)> report)
        : report_(std::move(report)) {}
    HandlerTurns(const HandlerTurns&) = delete;
    HandlerTurns& operator=(const HandlerTurns&) = delete;

    // Runs `handler` now, or, while another handler runs, as `whenBusy` says;
    // the handlers kept for later run, in order, before this returns.
    void Run(WhenBusy whenBusy, std::function<void()> handler);

    // True while a handler runs: a window closed now ends the program at once.
    bool Busy() const { return busy_; }

  private:
    void RunNow(const std::function<void()>& handler);

    std::function<void(const std::string&)> report_;
    std::deque<std::function<void()>> waiting_;
    bool busy_ = false;
};

}  // namespace orvalis
