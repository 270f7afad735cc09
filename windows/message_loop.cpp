/*
 * Offers each of the thread's messages to the dialog manager before ordinary dispatch.
 */
#include "message_loop.h"

namespace orvalis::windows_app {

int RunMessageLoop(HWND window) {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // A message taken here is already processed; dispatching it again would handle it twice.
        if (IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace orvalis::windows_app
