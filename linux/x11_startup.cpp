/*
 * Tells a launcher that its launch is over and asks the window manager to activate the window,
 * with client messages sent straight to the X server over Qt's own connection. ActivateForLaunch
 * finds the root window, sends it the "remove" text cut into pieces, then the activation request
 * if the startup id ends in a usable time. Atoms and the root window are asked of the server and
 * waited for; the events may stay in xcb's buffer until the flush at the end.
 */
#include "x11_startup.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace orvalis::linux_app {
namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    // The 0 means that the server creates a name it does not know yet, instead of answering with
    // no atom.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    // xcb allocates replies with malloc, so free releases them. A failed request gives a null
    // reply.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window) {
    // Asked of the window itself, the root is the one of its own screen, whichever that is.
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    return tree != nullptr ? tree->root : xcb_window_t{XCB_WINDOW_NONE};
}

// The startup-notification message, quoted as its values are when they may
// hold a space, a quote or a backslash.
QByteArray RemoveMessage(const QString& startupId) {
    QByteArray quoted;
    for (const char c : startupId.toUtf8()) {
        // An id a"b gives ID="a\"b"; without the backslash its quote would end the value early.
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return "remove: ID=\"" + quoted + '"';
}

// A message goes to the root window in pieces of 20 bytes, the first of type
// _NET_STARTUP_INFO_BEGIN, and ends with its terminating zero byte.
void SendStartupMessage(xcb_connection_t* connection, xcb_window_t root, xcb_window_t from,
                        const QByteArray& message) {
    const xcb_atom_t begin = Atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(connection, "_NET_STARTUP_INFO");
    // The zero byte is made part of the length, so a text of 40 bytes goes out as 41, in three
    // pieces, the last holding the zero alone.
    const QByteArray whole = message + '\0';
    constexpr qsizetype Piece = 20;
    for (qsizetype at = 0; at < whole.size(); at += Piece) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = from;
        event.type = at == 0 ? begin : more;
        // The event was zeroed, so what follows a short last piece is zeros.
        std::memcpy(event.data.data8, whole.constData() + at,
                    static_cast<std::size_t>(std::min(Piece, whole.size() - at)));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
}

// What the window manager is asked by an application that activates its
// window at `time` (EWMH's _NET_ACTIVE_WINDOW, source 1).
void SendActivation(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                    std::uint32_t time) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(connection, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 1;
    event.data.data32[1] = time;
    event.data.data32[2] = XCB_WINDOW_NONE;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
}

}  // namespace

bool ActivateForLaunch(const QWidget& window, const QString& startupId) {
    // Null when Qt runs on another platform than xcb.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || startupId.isEmpty()) return false;
    xcb_connection_t* connection = x11->connection();
    const auto target = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = RootOf(connection, target);
    if (root == XCB_WINDOW_NONE) return false;
    SendStartupMessage(connection, root, target, RemoveMessage(startupId));
    static const QRegularExpression launchTime(QStringLiteral("_TIME([0-9]+)$"));
    // An id ending in _TIME4711 gives 4711. A number over 32 bits makes toUInt clear `known`, so
    // no activation is asked with a wrong time; the "remove" message has gone out all the same.
    const QRegularExpressionMatch time = launchTime.match(startupId);
    bool known = false;
    const std::uint32_t at = time.hasMatch() ? time.captured(1).toUInt(&known) : 0;
    if (known) SendActivation(connection, root, target, at);
    xcb_flush(connection);
    return known;
}

}  // namespace orvalis::linux_app
