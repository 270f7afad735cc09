// The Qt application, made so that a missing display is one clear line on the
// terminal and a failure status, instead of Qt's abort advising to reinstall.
#pragma once

#include <QApplication>
#include <memory>

namespace orvalis::linux_app {

// What Qt says while it connects to the display is held back; if it cannot
// connect, the program ends here with EXIT_FAILURE after one line on standard
// error, and if Qt fails for another reason, after our line and what Qt said.
// Otherwise what was held goes out as usual.
std::unique_ptr<QApplication> StartApplication(int& argc, char* argv[]);

}  // namespace orvalis::linux_app
