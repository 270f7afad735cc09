// The one-clock test's ear on the root window: prints "ready TIME" once it
// listens, TIME the X server's time then (as a launcher stamps a startup id
// with it), then each startup-notification message sent to the root window
// of $DISPLAY, whole, one a line, as a launcher reads them, until it is ended.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

int main() {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        std::fputs("startup_listener: no X display\n", stderr);
        return 1;
    }
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screen);
    const xcb_window_t root = screen.data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t begin = Atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(connection, "_NET_STARTUP_INFO");
    // The server's time is that of the change of a property of ours.
    const xcb_window_t own = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, own, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, own, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                        8, 4, "time");
    xcb_flush(connection);
    std::uint32_t now = 0;
    while (now == 0) {
        xcb_generic_event_t* event = xcb_wait_for_event(connection);
        if (event == nullptr) return 1;
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (change->window == own) now = change->time;
        }
    }
    std::printf("ready %u\n", now);
    std::fflush(stdout);
    // A message comes in pieces of 20 bytes from its sender's window, and
    // ends at its zero byte.
    std::map<xcb_window_t, std::string> partial;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) continue;
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (message->format != 8 || (message->type != begin && message->type != more)) continue;
        if (message->type == begin) partial[message->window].clear();
        std::string& text = partial[message->window];
        for (const std::uint8_t byte : message->data.data8) {
            if (byte == 0) {
                std::printf("%s\n", text.c_str());
                std::fflush(stdout);
                partial.erase(message->window);
                break;
            }
            text += static_cast<char>(byte);
        }
    }
    return 0;
}
