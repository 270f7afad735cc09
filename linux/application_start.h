// The Qt application, made so that a missing display is one clear line on the
// terminal and a failure status, instead of Qt's abort advising to reinstall.
#pragma once

#include <QApplication>
#include <memory>

namespace orvalis::linux_app {

// Where the environment's character type is the bare C (or POSIX) locale, as on
// a fresh system, in a container or under a service, the program takes C.UTF-8
// for it: the same locale with UTF-8 characters, which Qt would switch to
// anyway, after a paragraph on standard error that tells a user who did
// nothing wrong to reconfigure. Any other locale is the user's choice, and Qt
// says what it does about one that is not UTF-8. Changes the environment
// (LC_ALL where it is set, else LC_CTYPE), so that the services the program
// starts have it too; called before any thread of ours starts.
void UseUtf8InTheCLocale();

// What Qt says while it connects to the display is held back; if it cannot
// connect, the program ends here with EXIT_FAILURE after one line on standard
// error, which names the display Qt tried (-display's, else DISPLAY's), and if
// Qt fails for another reason, after our line and what Qt said. Otherwise what
// was held goes out as usual. Calls UseUtf8InTheCLocale first.
std::unique_ptr<QApplication> StartApplication(int& argc, char* argv[]);

}  // namespace orvalis::linux_app
