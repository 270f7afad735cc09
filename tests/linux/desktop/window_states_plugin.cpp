// The Wayland test's hand on the real program's window, as a Qt plugin that
// the program loads through Qt's own option "-plugin orvalis-window-states"
// (QT_PLUGIN_PATH naming where it is): it reads a window state a line from
// standard input, "maximized", "fullscreen" or "normal", asks the program's
// window for it as Qt's own title bar does when its maximise button is
// pressed (QWindow::setWindowStates), and once the window has settled in
// that state prints it on standard output with the window's size and where
// its group box stands: "maximized 800x568 GroupBox1 238,82". A window that
// does not settle within 5 s is printed as "maximized unsettled ...".
#include <unistd.h>

#include <QApplication>
#include <QGenericPlugin>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <string>

namespace {

constexpr int PollMs = 50;
constexpr int SettledPolls = 6;  // the same state and size for 300 ms
constexpr int GivenUpPolls = 100;

Qt::WindowStates Named(const std::string& name) {
    if (name == "maximized") return Qt::WindowMaximized;
    if (name == "fullscreen") return Qt::WindowFullScreen;
    return Qt::WindowNoState;
}

QWidget* ProgramWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == QLatin1String("WdMain")) return widget;
    }
    return nullptr;
}

class WindowStates final : public QObject {
  public:
    WindowStates() : input_(STDIN_FILENO, QSocketNotifier::Read) {
        connect(&input_, &QSocketNotifier::activated, this, &WindowStates::Read);
        connect(&poll_, &QTimer::timeout, this, &WindowStates::Poll);
        poll_.setInterval(PollMs);
    }

  private:
    void Read() {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input_.setEnabled(false);
            return;
        }
        pending_.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            Ask(pending_.substr(0, end));
            pending_.erase(0, end + 1);
        }
    }

    void Ask(const std::string& name) {
        QWidget* const window = ProgramWindow();
        if (window == nullptr || window->windowHandle() == nullptr) {
            std::printf("%s no-window\n", name.c_str());
            std::fflush(stdout);
            return;
        }
        asked_ = name;
        polls_ = 0;
        settled_ = 0;
        window->windowHandle()->setWindowStates(Named(name));
        poll_.start();
    }

    void Poll() {
        QWidget* const window = ProgramWindow();
        if (window == nullptr) return;
        const Qt::WindowStates states = window->windowHandle()->windowStates() & ~Qt::WindowActive;
        const bool inState = states == Named(asked_);
        settled_ = inState && window->size() == lastSize_ ? settled_ + 1 : 0;
        lastSize_ = window->size();
        ++polls_;
        if (settled_ < SettledPolls && polls_ < GivenUpPolls) return;
        poll_.stop();
        const QWidget* const group = window->findChild<QWidget*>(QStringLiteral("GroupBox1"));
        std::printf("%s%s %dx%d GroupBox1 %d,%d\n", asked_.c_str(),
                    settled_ >= SettledPolls ? "" : " unsettled", window->width(), window->height(),
                    group->x(), group->y());
        std::fflush(stdout);
    }

    QSocketNotifier input_;
    QTimer poll_;
    std::string pending_;
    std::string asked_;
    int polls_ = 0;
    int settled_ = 0;
    QSize lastSize_;
};

}  // namespace

class WindowStatesPlugin final : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "window_states_plugin.json")

  public:
    QObject* create(const QString&, const QString&) override { return new WindowStates; }
};

#include "window_states_plugin.moc"
