/*
 * Runs one handler at a time behind a busy flag, with a queue for those to run after it.
 */
#include "handler_turns.h"

#include <optional>

#include "error_policy.h"

namespace orvalis {

void HandlerTurns::Run(WhenBusy whenBusy, std::function<void()> handler) {
    if (busy_) {
        if (whenBusy == WhenBusy::RunAfter) waiting_.push_back(std::move(handler));
        return;
    }
    RunNow(handler);
    while (!waiting_.empty()) {
        const std::function<void()> next = std::move(waiting_.front());
        waiting_.pop_front();
        RunNow(next);
    }
}

void HandlerTurns::RunNow(const std::function<void()>& handler) {
    busy_ = true;
    const std::optional<std::string> error = ErrorRaisedBy(handler);
    // Cleared before report_, so that a Run made while it shows the error starts at once.
    busy_ = false;
    if (error) report_(*error);
}

}  // namespace orvalis
