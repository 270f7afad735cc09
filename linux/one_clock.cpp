#include "one_clock.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QPointer>
#include <QVariantMap>
#include <cstdio>
#include <vector>

#include "linux/messages/messages.h"
#include "x11_startup.h"

namespace orvalis::linux_app {
namespace {

constexpr char Interface[] = "org.freedesktop.Application";

// The object path of a bus name: its dots made slashes, under the root.
QString ObjectPathOf(const QString& appId) {
    QString path = QLatin1Char('/') + appId;
    path.replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

QString StringIn(const QVariantMap& platformData, const char* key) {
    return platformData.value(QString::fromLatin1(key)).toString();
}

// Brings `window` forward as the desktop lets it: restored if minimised,
// raised and given the focus. Qt's Wayland plugin activates a window with the
// token it finds in XDG_ACTIVATION_TOKEN, once; on X the window manager
// weighs the request against the launch's time, from its startup id.
void BringForward(QWidget& window, const QVariantMap& platformData) {
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        QString token = StringIn(platformData, "activation-token");
        if (token.isEmpty()) token = StringIn(platformData, "desktop-startup-id");
        if (!token.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    }
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    if (!ActivateForLaunch(window, StringIn(platformData, "desktop-startup-id")))
        window.activateWindow();
}

}  // namespace

// org.freedesktop.Application at the program's object path, answered from
// the window's thread: a call is queued to it, so that the answer says that
// the window itself was brought forward, and a window that cannot answer
// (its loop stuck, the program stopped) leaves the caller unanswered.
class ApplicationObject final : public QDBusVirtualObject {
  public:
    void SetWindow(QWidget* window) {
        window_ = window;
        hasHadWindow_ = true;
        std::vector<Pending> waiting;
        waiting.swap(pending_);
        for (Pending& call : waiting) Answer(call.platformData, call.reply, call.connection);
    }

    QString introspect(const QString& /*path*/) const override {
        return QStringLiteral(
            "<interface name=\"org.freedesktop.Application\">"
            "<method name=\"Activate\"><arg type=\"a{sv}\" name=\"platform_data\" "
            "direction=\"in\"/></method>"
            "</interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QLatin1String(Interface)) return false;
        if (message.member() != QLatin1String("Activate") ||
            message.signature() != QLatin1String("a{sv}")) {
            // Open and ActivateAction: the clock opens nothing and has no actions.
            connection.send(message.createErrorReply(
                QDBusError::UnknownMethod, QStringLiteral("No such method in this program")));
            return true;
        }
        const QVariantMap platformData = qdbus_cast<QVariantMap>(message.arguments().constFirst());
        // QtDBus may call this on its own thread: what touches the window
        // goes to the window's thread, and is answered there.
        QMetaObject::invokeMethod(
            this,
            [this, platformData, reply = message.createReply(), connection]() {
                Answer(platformData, reply, connection);
            },
            Qt::QueuedConnection);
        return true;
    }

  private:
    struct Pending {
        QVariantMap platformData;
        QDBusMessage reply;
        QDBusConnection connection;
    };

    void Answer(const QVariantMap& platformData, const QDBusMessage& reply,
                const QDBusConnection& connection) {
        // A dialog shown before the window, or over it, is what the user is
        // to see first.
        if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr) {
            if (window_ != nullptr) {
                window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
                window_->show();
            }
            BringForward(*modal, platformData);
        } else if (window_ != nullptr) {
            BringForward(*window_, platformData);
        } else if (!hasHadWindow_) {
            pending_.push_back({platformData, reply, connection});
            return;
        } else {
            // The window is closed and the program ending: the caller is told
            // so at once, rather than left to wait.
            connection.send(reply.createErrorReply(QDBusError::ServiceUnknown,
                                                   QStringLiteral("The clock is ending")));
            return;
        }
        connection.send(reply);
    }

    QPointer<QWidget> window_;
    bool hasHadWindow_ = false;
    std::vector<Pending> pending_;
};

LaunchTokens ReadLaunchTokens() {
    return {qEnvironmentVariable("XDG_ACTIVATION_TOKEN"),
            qEnvironmentVariable("DESKTOP_STARTUP_ID")};
}

OneClock::OneClock(const QString& appId)
    : appId_(appId), object_(std::make_unique<ApplicationObject>()) {}

OneClock::~OneClock() = default;

OneClock::Start OneClock::Claim(const LaunchTokens& tokens) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return Start::Alone;
    const QString path = ObjectPathOf(appId_);
    // The object is there before the name, so that whoever finds the name
    // finds it too; its calls wait in the queue until the loop runs.
    bus.registerVirtualObject(path, object_.get());
    // A first clock that ends between our claim and our call leaves the
    // name free: claimed again, once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (bus.registerService(appId_)) return Start::First;
        QVariantMap platformData;
        if (!tokens.activationToken.isEmpty())
            platformData.insert(QStringLiteral("activation-token"), tokens.activationToken);
        if (!tokens.startupId.isEmpty())
            platformData.insert(QStringLiteral("desktop-startup-id"), tokens.startupId);
        QDBusMessage call = QDBusMessage::createMethodCall(appId_, path, QLatin1String(Interface),
                                                           QStringLiteral("Activate"));
        call << platformData;
        const auto bound =
            std::chrono::duration_cast<std::chrono::milliseconds>(FirstClockAnswerBound);
        const QDBusMessage reply = bus.call(call, QDBus::Block, static_cast<int>(bound.count()));
        if (reply.type() == QDBusMessage::ReplyMessage) {
            bus.unregisterObject(path);
            return Start::Shown;
        }
        const QString error = reply.errorName();
        if (error != QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") &&
            error != QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
            break;
    }
    bus.unregisterObject(path);
    std::fputs(messages::FirstClockUnanswered(FirstClockAnswerBound.count()).c_str(), stderr);
    return Start::Unanswered;
}

void OneClock::SetWindow(QWidget* window) {
    object_->SetWindow(window);
}

void OneClock::Release() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) bus.unregisterService(appId_);
}

}  // namespace orvalis::linux_app
