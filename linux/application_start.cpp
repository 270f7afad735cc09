#include "application_start.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "linux/messages/messages.h"

namespace orvalis::linux_app {
namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

// A message handler is a plain function: what it holds lives here, for the
// time the application takes to start.
std::vector<HeldMessage> held;

std::string NoDisplayLine() {
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (x11.isEmpty() && wayland.isEmpty()) return messages::NoDisplayDefined();
    return messages::DisplayUnanswered((x11.isEmpty() ? wayland : x11).toStdString());
}

// What the platform plugins say when their display server does not answer:
// xcb "could not connect to display :0", wayland "Failed to create wl_display".
bool SaysNoDisplay(const HeldMessage& message) {
    return message.text.contains(QLatin1String("connect to display")) ||
           message.text.contains(QLatin1String("wl_display"));
}

// Anything else that stops Qt (a platform plugin missing, or a library of
// one) is Qt's to explain: what it said goes out after our line.
std::string QtFailedLines(const QString& fatal) {
    std::string lines = messages::QtNotStarted();
    for (const HeldMessage& message : held) lines += message.text.toStdString() + "\n";
    return lines + fatal.toStdString() + "\n";
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const bool noDisplay = std::any_of(held.begin(), held.end(), SaysNoDisplay);
        std::fputs((noDisplay ? NoDisplayLine() : QtFailedLines(text)).c_str(), stderr);
        std::_Exit(EXIT_FAILURE);
    }
    held.push_back({type, context.category != nullptr ? context.category : "", text});
}

}  // namespace

std::unique_ptr<QApplication> StartApplication(int& argc, char* argv[]) {
    const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    held.clear();
    return application;
}

}  // namespace orvalis::linux_app
