#include "handler_dispatch.h"

#include <QMetaObject>
#include <string>

namespace orvalis::linux_app {

void HandlerDispatch::RunNow(const std::function<void()>& handler) {
    errors_.Run(handler);
}

void HandlerDispatch::Run(const std::function<void()>& handler) {
    if (running_) return;
    running_ = true;
    const auto error = ErrorRaisedBy(handler);
    running_ = false;
    if (error) {
        QMetaObject::invokeMethod(
            &queue_, [this, text = *error] { errors_.Report(text); }, Qt::QueuedConnection);
    }
}

}  // namespace orvalis::linux_app
