/*
 * Implements a mouse-driven picture button that keeps its glyph handle and pressed flag in the
 * window's own extra bytes. A press takes the mouse capture, moves update the pressed look while
 * the capture lasts, and a release over the button sends the click to the parent. Losing the
 * capture, for whatever reason, raises the button again.
 */
#include "speak_button.h"

#include "ui/controls.h"
#include "windows/support/gdi_handles.h"
#include "windows/support/window_class.h"

namespace orvalis::windows_app {
namespace {

constexpr COLORREF Transparent = ToColorRef(colours::GlyphTransparent);
// Window extra bytes: the glyph, then whether the button shows pressed.
constexpr int GlyphSlot = 0;
constexpr int PressedSlot = sizeof(LONG_PTR);

bool IsPressed(HWND button) {
    return GetWindowLongPtrW(button, PressedSlot) != 0;
}

void SetPressed(HWND button, bool pressed) {
    // Mouse moves during a drag call this repeatedly, so an unchanged state returns early and
    // causes no repaint.
    if (IsPressed(button) == pressed) return;
    SetWindowLongPtrW(button, PressedSlot, pressed);
    InvalidateRect(button, nullptr, FALSE);
}

bool Contains(HWND button, LPARAM at) {
    RECT client;
    GetClientRect(button, &client);
    // With the capture held, the mouse can be left of or above the button; the signed casts read
    // 0xFFFF as -1 instead of 65535.
    const POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    return PtInRect(&client, point) != FALSE;
}

void Paint(HWND button) {
    const PaintDc paint(button);
    RECT client;
    GetClientRect(button, &client);
    FillRect(paint.Get(), &client, GetSysColorBrush(COLOR_BTNFACE));
    const bool pressed = IsPressed(button);
    DrawEdge(paint.Get(), &client, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

    const auto glyph = reinterpret_cast<HBITMAP>(GetWindowLongPtrW(button, GlyphSlot));
    if (glyph == nullptr) return;
    BITMAP size{};
    GetObjectW(glyph, sizeof size, &size);
    const MemoryDc source(paint.Get());
    const SelectedObject selected(source.Get(), glyph);
    // A pressed button's picture sinks by one pixel with it.
    const int shift = pressed ? 1 : 0;
    // In a client area 40 pixels wide, a 16-pixel glyph starts at 12, or at 13 when pressed.
    TransparentBlt(paint.Get(), (client.right - size.bmWidth) / 2 + shift,
                   (client.bottom - size.bmHeight) / 2 + shift, size.bmWidth, size.bmHeight,
                   source.Get(), 0, 0, size.bmWidth, size.bmHeight, Transparent);
}

void NotifyClick(HWND button) {
    const int id = GetDlgCtrlID(button);
    SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

// Nothing here calls SetFocus: that is the whole point of the class.
LRESULT CALLBACK SpeakButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
            SetCapture(button);
            SetPressed(button, true);
            return 0;
        case WM_MOUSEMOVE:
            if (GetCapture() == button) SetPressed(button, Contains(button, lParam));
            return 0;
        case WM_LBUTTONUP:
            // A press whose capture was lost before the release ends without a click.
            if (GetCapture() != button) return 0;
            // Releasing sends WM_CAPTURECHANGED before it returns, so the button is already marked
            // raised when the parent handles the click.
            ReleaseCapture();
            if (Contains(button, lParam)) NotifyClick(button);
            return 0;
        case WM_CAPTURECHANGED:
            SetPressed(button, false);
            return 0;
        case WM_PAINT:
            Paint(button);
            return 0;
        case WM_ERASEBKGND:
            // Paint fills the whole client area itself, so reporting the background as erased
            // avoids flicker.
            return 1;
        default:
            return DefWindowProcW(button, message, wParam, lParam);
    }
}

}  // namespace

void RegisterSpeakButtonClass() {
    // The extra bytes hold both slots and start out zero, so a new button is raised and has no
    // glyph.
    RegisterWindowClass(SpeakButtonClass, SpeakButtonProc, 2 * sizeof(LONG_PTR));
}

void SetSpeakButtonGlyph(HWND button, HBITMAP glyph) {
    SetWindowLongPtrW(button, GlyphSlot, reinterpret_cast<LONG_PTR>(glyph));
    InvalidateRect(button, nullptr, FALSE);
}

}  // namespace orvalis::windows_app
