#include "dialog_robot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <algorithm>
#include <utility>

namespace orvalis::linux_app::testing {
namespace {

QList<QMessageBox*> OpenErrorDialogs() {
    QList<QMessageBox*> open;
    for (QWidget* const widget : QApplication::topLevelWidgets()) {
        auto* const box = qobject_cast<QMessageBox*>(widget);
        if (box != nullptr && box->isVisible() && box->objectName() == "ErrorDialog") {
            open.append(box);
        }
    }
    return open;
}

}  // namespace

DialogRobot::DialogRobot(QString answer) : answer_(std::move(answer)) {
    // Polls on every pass of whichever event loop runs, the dialogs' included.
    poll_.setInterval(0);
    QObject::connect(&poll_, &QTimer::timeout, [this] { Look(); });
    poll_.start();
}

void DialogRobot::Look() {
    const QList<QMessageBox*> open = OpenErrorDialogs();
    mostOpen_ = std::max(mostOpen_, static_cast<int>(open.size()));
    if (open.isEmpty()) return;

    if (whileOpen_) {
        // Run from a posted event rather than from this timer, so that a dialog
        // the action opens still gets polled (a timer does not fire inside itself).
        acting_ = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, action = std::exchange(whileOpen_, nullptr)] {
                action();
                QCoreApplication::sendPostedEvents();
                acting_ = false;
            },
            Qt::QueuedConnection);
        return;
    }
    if (acting_ && open.size() == 1) return;

    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !open.contains(box)) box = open.last();
    for (QAbstractButton* const button : box->buttons()) {
        if (button->text() == answer_) {
            answered_.append(box->text());
            button->click();
            return;
        }
    }
}

}  // namespace orvalis::linux_app::testing
