// The standard error dialog: the error's text, then the choice to go on or to
// end the program at once.
#pragma once

#include <QString>

namespace orvalis::linux_app {

// Modal; returns if the user goes on, ends the process if they quit. While one
// is open a further error is not shown on top of it.
void ShowErrorDialog(const QString& text);

}  // namespace orvalis::linux_app
