// The native control that stands for each control of the table: its window
// class, styles and text, its identifier, and the order the controls are made in.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/controls.h"

namespace orvalis::windows_app {

// A control's identifier for GetDlgItem: its place in the control table.
constexpr int DialogId(ControlId id) {
    return 100 + static_cast<int>(id);
}

// The control a child window is, if it is one of ours.
std::optional<ControlId> ControlIdOf(HWND child);

// The window class, style and extended style that make a kind of control.
struct NativeControl {
    const wchar_t* windowClass;
    DWORD style;
    DWORD extendedStyle;
};

NativeControl NativeControlFor(const Control& control);

// The face and the speak button show no text, so their window text is their
// name, which is what the accessibility layer reads for them.
std::string WindowTextFor(const Control& control);

// Creation order is the Z order and so the tab order: the face above the panel
// it sits in, the tab stops in their order, the other controls, and the group
// box below everything it holds.
std::vector<ControlId> CreationOrder();

// Makes one child window: CreateWindowExW, unless a test puts a failing one in
// its place.
using ChildWindowMaker = HWND (*)(DWORD extendedStyle, const wchar_t* windowClass,
                                  const wchar_t* text, DWORD style, HWND parent, int id);
HWND MakeChildWindow(DWORD extendedStyle, const wchar_t* windowClass, const wchar_t* text,
                     DWORD style, HWND parent, int id);

}  // namespace orvalis::windows_app
