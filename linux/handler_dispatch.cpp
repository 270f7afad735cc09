/*
 * Runs a handler and turns the error it raises into a dialog, at once or from the event loop.
 */
#include "handler_dispatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>

#include "error_dialog.h"
#include "ui/error_policy.h"

namespace orvalis::linux_app {
void RunHandlerNow(const std::function<void()>& handler) {
    if (const auto error = ErrorRaisedBy(handler)) ShowErrorDialog(QString::fromStdString(*error));
}

void RunHandler(const std::function<void()>& handler) {
    if (const auto error = ErrorRaisedBy(handler)) {
        // The queued call owns its copy of the text, since `error` is gone when it runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [text = QString::fromStdString(*error)] { ShowErrorDialog(text); },
            Qt::QueuedConnection);
    }
}

}  // namespace orvalis::linux_app
