/*
 * Runs a handler and shows the text of what escapes it, either at once or from the event loop.
 */
#include "ui/qt/handler_dispatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>
#include <exception>
#include <optional>

#include "resources/texts.h"
#include "ui/qt/error_dialog.h"

namespace orvalis {
namespace {

std::optional<QString> ErrorRaisedBy(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QString::fromUtf8(texts::UnknownError);
    }
    return std::nullopt;
}

}  // namespace

void RunHandlerNow(const std::function<void()>& handler) {
    if (const auto error = ErrorRaisedBy(handler)) ShowErrorDialog(*error);
}

// Returns before the dialog is shown: the queued call waits for the event loop of the application
// object's thread. The text is captured by copy, since `error` is gone by then.
void RunHandler(const std::function<void()>& handler) {
    if (const auto error = ErrorRaisedBy(handler)) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [text = *error] { ShowErrorDialog(text); },
            Qt::QueuedConnection);
    }
}

}  // namespace orvalis
