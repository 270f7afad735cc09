#include "application_start.h"

#include <locale.h>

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

// xcb names the display it could not reach, the one -display gave or else
// DISPLAY's: "could not connect to display :999" (nothing after it when
// neither names one).
const QLatin1String XcbUnanswered("could not connect to display");

std::string NoDisplayLine() {
    for (const HeldMessage& message : held) {
        const qsizetype at = message.text.indexOf(XcbUnanswered);
        if (at < 0) continue;
        const QString display = message.text.mid(at + XcbUnanswered.size()).trimmed();
        if (!display.isEmpty()) return messages::DisplayUnanswered(display.toStdString());
    }
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (x11.isEmpty() && wayland.isEmpty()) return messages::NoDisplayDefined();
    return messages::DisplayUnanswered((x11.isEmpty() ? wayland : x11).toStdString());
}

// What the platform plugins say when their display server does not answer:
// xcb "could not connect to display :0", wayland "Failed to create wl_display".
bool SaysNoDisplay(const HeldMessage& message) {
    return message.text.contains(XcbUnanswered) ||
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

// The locale a category takes from the environment, as setlocale reads it:
// LC_ALL, else the category's own variable, else LANG; unset or empty, "C".
QByteArray LocaleFromEnvironment(const char* category) {
    for (const char* variable : {"LC_ALL", category, "LANG"}) {
        QByteArray value = qgetenv(variable);
        if (!value.isEmpty()) return value;
    }
    return "C";
}

bool LocaleExists(const char* name) {
    const locale_t locale = newlocale(LC_CTYPE_MASK, name, nullptr);
    if (locale == nullptr) return false;
    freelocale(locale);
    return true;
}

}  // namespace

void UseUtf8InTheCLocale() {
    constexpr char Utf8[] = "C.UTF-8";
    const QByteArray characterType = LocaleFromEnvironment("LC_CTYPE");
    if ((characterType != "C" && characterType != "POSIX") || !LocaleExists(Utf8)) return;
    // LC_ALL outranks LC_CTYPE; in C.UTF-8 every other category is C's, as it was.
    qputenv(qEnvironmentVariableIsEmpty("LC_ALL") ? "LC_CTYPE" : "LC_ALL", Utf8);
}

std::unique_ptr<QApplication> StartApplication(int& argc, char* argv[]) {
    UseUtf8InTheCLocale();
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
