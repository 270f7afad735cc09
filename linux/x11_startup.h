// A launcher's X startup id, used as the startup-notification convention has
// a program that shows a window for a launch use it: the window activated at
// the launch's time, and the launch said to be over. Qt does both for the
// first window of a process, from DESKTOP_STARTUP_ID, and offers no public
// way to do them for a window already shown.
#pragma once

#include <QString>
#include <QWidget>

namespace orvalis::linux_app {

// On Qt's xcb platform, with a startup id: tells the launcher that the launch
// `startupId` is over ("remove"), so that its busy cursor or spinner ends,
// and, when the id carries the launch's time ("_TIME" and the X server's
// time), asks the window manager to activate `window` at that time, which
// weighs it against the user's last action elsewhere. Returns whether it
// asked; elsewhere, or without a time, it does not, and the window is left to
// Qt's own activation.
bool ActivateForLaunch(const QWidget& window, const QString& startupId);

}  // namespace orvalis::linux_app
