#include "application_start.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
    std::string why;
    if (x11.isEmpty() && wayland.isEmpty()) {
        why = "ni DISPLAY ni WAYLAND_DISPLAY n'est défini";
    } else {
        why = "l'écran « " + (x11.isEmpty() ? wayland : x11).toStdString() + " » ne répond pas";
    }
    return "orvalis : pas d'écran où ouvrir la fenêtre (" + why + ").\n";
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs(NoDisplayLine().c_str(), stderr);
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
