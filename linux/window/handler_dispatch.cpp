/*
 * Handlers run directly under the error policy or through the turns, whose errors reach that same
 * policy by a queued call.
 */
#include "handler_dispatch.h"

#include <QMetaObject>
#include <string>
#include <utility>

namespace orvalis::linux_app {

HandlerDispatch::HandlerDispatch()
    : errors_(dialog_), turns_([this](const std::string& error) {
          // The text is copied, since `error` may be gone when the queued call runs.
          QMetaObject::invokeMethod(
              &queue_, [this, text = error] { errors_.Report(text); }, Qt::QueuedConnection);
      }) {}

void HandlerDispatch::RunNow(const std::function<void()>& handler) {
    errors_.Run(handler);
}

void HandlerDispatch::Run(WhenBusy whenBusy, std::function<void()> handler) {
    turns_.Run(whenBusy, std::move(handler));
}

}  // namespace orvalis::linux_app
