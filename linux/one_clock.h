// One clock in a session, as the desktop keeps a program of one window: the
// first start owns the session bus name of the program's id and answers
// org.freedesktop.Application's Activate by bringing its window forward; a
// later start finds the name taken, asks the first to activate and ends.
#pragma once

#include <QString>
#include <QWidget>
#include <chrono>
#include <memory>

namespace orvalis::linux_app {

// What the launcher gave this start so that the window it shows may take the
// focus: the Wayland activation token and the X startup id. Read before the
// application is made, since Qt's xcb plugin takes DESKTOP_STARTUP_ID out of
// the environment when it connects to the display.
struct LaunchTokens {
    QString activationToken;  // XDG_ACTIVATION_TOKEN
    QString startupId;        // DESKTOP_STARTUP_ID
};
LaunchTokens ReadLaunchTokens();

// How long a later start waits for the first to answer before it gives up
// and says so: the first answers from its event loop, which never waits, so
// a first that takes this long is stuck (or stopped).
inline constexpr std::chrono::seconds FirstClockAnswerBound{5};

class ApplicationObject;

class OneClock {
  public:
    enum class Start {
        First,       // this start owns the name: it runs the clock
        Alone,       // no session bus: it runs the clock, as the only one it can know of
        Shown,       // the first clock has brought its window forward: end, status 0
        Unanswered,  // the first clock did not answer within the bound
    };

    // `appId` is the desktop's id of the program, its bus name.
    explicit OneClock(const QString& appId);
    ~OneClock();
    OneClock(const OneClock&) = delete;
    OneClock& operator=(const OneClock&) = delete;

    // Claims the name, or asks its owner to activate with `tokens`, waiting
    // at most FirstClockAnswerBound; unanswered, it says so in one line on
    // standard error. Needs the application made; opens no window.
    Start Claim(const LaunchTokens& tokens);

    // The window that an activation brings forward once it exists; until
    // then, a modal dialog shown before it (an error when the window is made)
    // is brought forward instead.
    void SetWindow(QWidget* window);

    // Gives the name up once the window is closed, so that a start while the
    // program ends runs a clock of its own.
    void Release();

  private:
    const QString appId_;
    std::unique_ptr<ApplicationObject> object_;
};

}  // namespace orvalis::linux_app
