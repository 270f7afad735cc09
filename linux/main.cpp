// The Linux program: the application, WdMain, the event loop, then the module's
// tear-down once the window is gone.
#include <malloc.h>

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QWindow>
#include <csignal>
#include <cstdlib>
#include <memory>

#include "application_start.h"
#include "command_line.h"
#include "linux/sound/alsa_messages.h"
#include "linux/voices/voice_choice.h"
#include "linux/window/line_edit_accessible.h"
#include "linux/window/main_window.h"
#include "one_clock.h"
#include "system_clock.h"
#include "ui/orvalis_main.h"

namespace {

constexpr char AppId[] = ORVALIS_APP_ID;

// The theme's icon where the package installed it, else the program's own.
QIcon ClockIcon() {
    QIcon own;
    for (const int size : {ORVALIS_OWN_ICON_SIZES})
        own.addFile(QStringLiteral(":/orvalis/icons/%1x%1/%2.png").arg(size).arg(AppId));
    return QIcon::fromTheme(QString::fromLatin1(AppId), own);
}

// Looking the icon up in the theme reads and parses the theme's index, a
// fifth of the time the window took to open: the first window shown, WdMain
// or the error dialog before it, is shown without it, and the application is
// given it once that window is on the screen.
class IconOnceExposed final : public QObject {
  public:
    IconOnceExposed() { QCoreApplication::instance()->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose) return false;
        const auto* window = qobject_cast<const QWindow*>(watched);
        if (window != nullptr && window->isExposed()) {
            QCoreApplication::instance()->removeEventFilter(this);
            QApplication::setWindowIcon(ClockIcon());
            // Reading the theme's index leaves its working memory freed
            // below the window's backing store, made before it: resident,
            // where the heap cannot shrink by itself, unless given back.
            malloc_trim(0);
        }
        return false;
    }
};

// The voice the command line names, as the voices know it.
orvalis::linux_app::VoiceChoice ChoiceOf(orvalis::linux_app::CommandLine::Voice voice) {
    using orvalis::linux_app::CommandLine;
    using orvalis::linux_app::VoiceChoice;
    switch (voice) {
        case CommandLine::Voice::Service:
            return VoiceChoice::Service;
        case CommandLine::Voice::BuiltIn:
            return VoiceChoice::BuiltIn;
        case CommandLine::Voice::ScreenReader:
            return VoiceChoice::ScreenReader;
        case CommandLine::Voice::Automatic:
            break;
    }
    return VoiceChoice::Automatic;
}

}  // namespace

int main(int argc, char* argv[]) {
    using orvalis::linux_app::CommandLine;
    using orvalis::linux_app::ReadCommandLine;
    // --help and --version need no display, so they are answered before Qt
    // connects to one.
    if (const CommandLine early = ReadCommandLine(argc, argv, false); !early.error.empty()) {
        return orvalis::linux_app::Refuse(early.error);
    } else if (early.action != CommandLine::Action::Run) {
        return orvalis::linux_app::Answer(early.action);
    }
    // Taken before Qt's xcb plugin takes the startup id out of the environment.
    const orvalis::linux_app::LaunchTokens tokens = orvalis::linux_app::ReadLaunchTokens();
    // A sound output that dies under a write (a sound server gone, a pipe's
    // reader ended) must be an error the user sees, never the end of the clock.
    std::signal(SIGPIPE, SIG_IGN);
    // On X11 Qt hands the window's pixels over in shared memory, and before it
    // paints again where it last did it waits for the X server to have read
    // them: a round trip, and so a second wake-up, every tick. A clock repaints
    // a few thousand pixels a second, which go more cheaply through the socket.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    orvalis::linux_app::SilenceAlsaMessages();
    const auto application = orvalis::linux_app::StartApplication(argc, argv);
    // What Qt did not take is ours, or wrong.
    const CommandLine line = ReadCommandLine(argc, argv, true);
    if (!line.error.empty()) return orvalis::linux_app::Refuse(line.error);
    // One clock in the session: a second start shows the first window and
    // ends, before it makes a window, a voice or a sound output; its --voice
    // is not used.
    orvalis::linux_app::OneClock oneClock{QString::fromLatin1(AppId)};
    switch (oneClock.Claim(tokens)) {
        case orvalis::linux_app::OneClock::Start::Shown:
            return EXIT_SUCCESS;
        case orvalis::linux_app::OneClock::Start::Unanswered:
            return EXIT_FAILURE;
        case orvalis::linux_app::OneClock::Start::First:
        case orvalis::linux_app::OneClock::Start::Alone:
            break;
    }
    orvalis::linux_app::InstallLineEditAccessibility();
    // Wayland matches the window to its menu entry, and so to its icon, by this id.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(AppId));
    const IconOnceExposed icon;
    orvalis::ModuleState state;
    int status = 0;
    {
        const orvalis::linux_app::SystemClock clock;
        orvalis::linux_app::MainWindow WdMain(state, clock,
                                              orvalis::linux_app::EngineFor(ChoiceOf(line.voice)));
        oneClock.SetWindow(&WdMain);
        WdMain.show();
        // Closing the window ends the loop; the window itself goes at the end of
        // this block, which runs FormDestroy.
        status = QApplication::exec();
        oneClock.Release();
    }
    state.TearDown();
    return status;
}
