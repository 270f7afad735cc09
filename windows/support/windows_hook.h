// A hook of the calling thread, unhooked when its owner goes.
#pragma once

#include <windows.h>

namespace orvalis::windows_app {

class WindowsHook {
  public:
    WindowsHook(int kind, HOOKPROC procedure)
        : hook_(SetWindowsHookExW(kind, procedure, nullptr, GetCurrentThreadId())) {}
    ~WindowsHook() { UnhookWindowsHookEx(hook_); }
    WindowsHook(const WindowsHook&) = delete;
    WindowsHook& operator=(const WindowsHook&) = delete;

  private:
    HHOOK hook_;
};

}  // namespace orvalis::windows_app
