#include "message_loop.h"

namespace orvalis::windows_app {
namespace {

void Handle(MSG& message) {
    // The keys go to the dialog manager of the top-level window they are for:
    // the program's window, the only one this thread has outside the error
    // dialog, which runs its own loop.
    const HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root != nullptr && IsDialogMessageW(root, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

}  // namespace

int RunMessageLoop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) Handle(message);
    return static_cast<int>(message.wParam);
}

void AnswerUntil(HANDLE done) {
    for (;;) {
        // `done` comes first: once it is signalled nothing more is handled here.
        const DWORD woken =
            MsgWaitForMultipleObjectsEx(1, &done, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken == WAIT_OBJECT_0) return;
        if (woken != WAIT_OBJECT_0 + 1) {
            // Only a handle that is not one fails the wait: wait as before.
            WaitForSingleObject(done, INFINITE);
            return;
        }
        MSG message;
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) continue;  // sent ones, handled
        if (message.message == WM_QUIT) ExitProcess(static_cast<UINT>(message.wParam));
        Handle(message);
    }
}

}  // namespace orvalis::windows_app
