/*
 * Registers a window class for this module unless the name is already taken there: a later call
 * returns early and leaves the first procedure and extra bytes in force.
 */
#include "window_class.h"

namespace orvalis::windows_app {

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, int extraBytes) {
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &windowClass)) return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.cbWndExtra = extraBytes;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

}  // namespace orvalis::windows_app
