#include "reader_voice.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QObject>
#include <QString>
#include <cerrno>
#include <exception>
#include <utility>

#include "linux/messages/messages.h"

namespace orvalis::linux_app {
namespace {

// The pause after an announcement before the next may go: three times the
// 0.1 s within which Orca 48 drops the program's next one, for a reader whose
// loop is busy and takes two of them in at once.
constexpr int AnnouncementPauseMs = 300;

// How long the window waits for the accessibility bus's answers: they come
// within a millisecond; a bus that keeps silent longer has no reader behind it.
constexpr int BusAnswerMs = 500;

// The accessibility bus, where screen readers listen: the address the session
// gives, unless the environment names one, as AT-SPI's own library reads it.
QDBusConnection AccessibilityBus() {
    const QString name = QStringLiteral("orvalis-accessibility-bus");
    if (const QDBusConnection known(name); known.isConnected()) return known;
    // Never made, or lost with a bus that went: made afresh, so that a reader
    // started later is found.
    QDBusConnection::disconnectFromBus(name);
    QString address = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
    if (address.isEmpty()) {
        QDBusMessage ask = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        const QDBusReply<QString> given =
            QDBusConnection::sessionBus().call(ask, QDBus::Block, BusAnswerMs);
        if (!given.isValid()) return QDBusConnection(name);
        address = given.value();
    }
    return QDBusConnection::connectToBus(address, name);
}

// Whether an event a client registered with AT-SPI's registry takes in the
// announcements: itself, or every object event, or every event.
bool TakesAnnouncements(const QString& registered) {
    const QString event = registered.toLower();
    return event.isEmpty() || event == QLatin1String("object") ||
           event == QLatin1String("object:") ||
           event.startsWith(QLatin1String("object:announcement"));
}

}  // namespace

ReaderVoice::ReaderVoice() {
    pause_.setSingleShot(true);
    pause_.setInterval(AnnouncementPauseMs);
    QObject::connect(&pause_, &QTimer::timeout, [this] {
        const SpeechEnded ended = std::exchange(handed_, nullptr);
        if (ended) ended(nullptr);
    });
}

// The pause's timer goes with the voice: nothing more is told.
ReaderVoice::~ReaderVoice() = default;

bool ReaderVoice::ReaderListening() {
    // Qt's bridge to AT-SPI is on only while the desktop's accessibility is:
    // off, Qt sends nothing.
    if (!QAccessible::isActive()) return false;
    // Qt sends an announcement only while a client of the registry listens
    // for it, as a screen reader does; the registry says who listens for what.
    QDBusConnection bus = AccessibilityBus();
    if (!bus.isConnected()) return false;
    const QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("GetRegisteredEvents"));
    const QDBusMessage answer = bus.call(ask, QDBus::Block, BusAnswerMs);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) return false;
    const auto events = answer.arguments().constFirst().value<QDBusArgument>();
    if (events.currentType() != QDBusArgument::ArrayType) return false;
    bool listening = false;
    events.beginArray();
    while (!events.atEnd()) {
        QString client;
        QString event;
        events.beginStructure();
        events >> client >> event;
        events.endStructure();
        listening = listening || TakesAnnouncements(event);
    }
    events.endArray();
    return listening;
}

void ReaderVoice::Begin(const std::string& text, SpeechEnded ended) {
    if (!ReaderListening()) {
        // Said nowhere: the first such text tells the user, once until a
        // reader listens again.
        if (std::exchange(toldNoReader_, true)) {
            ended(nullptr);
        } else {
            ended(std::make_exception_ptr(AutomationError(ENOTCONN, messages::NoScreenReader())));
        }
        return;
    }
    toldNoReader_ = false;
    // Polite: the reader says it once done with what it says, never cutting
    // the user's own reading short.
    QAccessibleAnnouncementEvent announcement(QCoreApplication::instance(),
                                              QString::fromUtf8(text));
    announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&announcement);
    handed_ = std::move(ended);
    pause_.start();
}

}  // namespace orvalis::linux_app
