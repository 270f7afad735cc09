// time_to_map TITLE PROGRAM [ARGUMENT...]
//
// Starts PROGRAM and waits, without polling, for the X server to map a
// top-level window called TITLE; then prints the wall time from the start to
// that map and the CPU the program had used by then (all its threads, ended
// or not), in milliseconds, and ends the program. The display is $DISPLAY; it must run no
// window manager, so that the program's window is a child of the root.
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

namespace {

struct CloseDisplay {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayConnection = std::unique_ptr<Display, CloseDisplay>;

struct FreeX {
    void operator()(unsigned char* data) const { XFree(data); }
};

// The window's title as the program set it, UTF-8 first: Qt sets both.
std::string Title(Display* display, Window window) {
    for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* raw = nullptr;
        const Atom name = XInternAtom(display, property, False);
        if (XGetWindowProperty(display, window, name, 0, 1024, False, AnyPropertyType, &type,
                               &format, &count, &left, &raw) != Success)
            continue;
        const std::unique_ptr<unsigned char, FreeX> data(raw);
        if (data && format == 8) return {reinterpret_cast<const char*>(data.get()), count};
    }
    return {};
}

// The process's CPU clock: every thread it ran, those already ended too, so
// that work moved to a short-lived thread is not taken for work saved.
std::chrono::nanoseconds Cpu(pid_t pid) {
    clockid_t clock = 0;
    timespec used{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) return {};
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

// Waits up to a tenth of a second for an event; false once the program has
// ended without a window.
bool AwaitEvent(Display* display, pid_t child) {
    if (XPending(display) > 0) return true;
    pollfd connection{.fd = ConnectionNumber(display), .events = POLLIN, .revents = 0};
    poll(&connection, 1, 100);
    int status = 0;
    return waitpid(child, &status, WNOHANG) == 0;
}

// X errors for windows that went before their title was read are expected.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fputs("usage: time_to_map TITLE PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const std::string wanted = argv[1];
    const DisplayConnection display(XOpenDisplay(nullptr));
    if (!display) {
        std::fputs("time_to_map: no X display\n", stderr);
        return 1;
    }
    XSetErrorHandler(IgnoreError);
    const Window root = DefaultRootWindow(display.get());
    XSelectInput(display.get(), root, SubstructureNotifyMask);
    XSync(display.get(), False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }
    for (;;) {
        if (!AwaitEvent(display.get(), child)) {
            std::fprintf(stderr, "time_to_map: %s ended without a window\n", argv[2]);
            return 1;
        }
        if (XPending(display.get()) == 0) continue;
        XEvent event;
        XNextEvent(display.get(), &event);
        if (event.type != MapNotify || event.xmap.event != root) continue;
        const auto mapped = std::chrono::steady_clock::now();
        const std::chrono::nanoseconds cpu = Cpu(child);
        if (Title(display.get(), event.xmap.window) != wanted) continue;
        std::printf("%.1f %.1f\n",
                    std::chrono::duration<double, std::milli>(mapped - start).count(),
                    std::chrono::duration<double, std::milli>(cpu).count());
        break;
    }
    kill(child, SIGTERM);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return 0;
}
