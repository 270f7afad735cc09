#include "message_loop.h"

namespace orvalis::windows_app {

void HandleLoopMessage(MSG& message) {
    // The keys go to the dialog manager of the top-level window they are for:
    // the program's window, the only one this thread has outside the error
    // dialog, which runs its own loop.
    const HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root != nullptr && IsDialogMessageW(root, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int RunMessageLoop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) HandleLoopMessage(message);
    return static_cast<int>(message.wParam);
}

}  // namespace orvalis::windows_app
