/*
 * Turns control table entries into Win32 child windows: the class and styles follow from the
 * control's kind, the text is its caption or accessible name, and the creation order is built
 * around the tab order. ControlIdOf goes the other way, from a window handle back to the table.
 */
#include "native_controls.h"

#include <commctrl.h>

#include <algorithm>

#include "speak_button.h"

namespace orvalis::windows_app {

std::optional<ControlId> ControlIdOf(HWND child) {
    // GetDlgCtrlID gives 0 on failure, which becomes -100 here and is refused; identifier 103
    // becomes index 3.
    const int index = GetDlgCtrlID(child) - DialogId(ControlId{});
    if (index < 0 || index >= static_cast<int>(ControlCount)) return std::nullopt;
    return static_cast<ControlId>(index);
}

NativeControl NativeControlFor(const Control& control) {
    switch (control.kind) {
        case ControlKind::GroupBox:
            return {WC_BUTTONW, BS_GROUPBOX, 0};
        case ControlKind::Panel:
        case ControlKind::Image:
            return {WC_STATICW, SS_OWNERDRAW, 0};
        case ControlKind::Edit:
            return {WC_EDITW, ES_AUTOHSCROLL | (control.readOnly ? ES_READONLY : 0u),
                    WS_EX_CLIENTEDGE};
        case ControlKind::Label:
            return {WC_STATICW, SS_LEFT, 0};
        case ControlKind::CheckBox:
            return {WC_BUTTONW, BS_AUTOCHECKBOX, 0};
        case ControlKind::SpeedButton:
            return {SpeakButtonClass, 0, 0};
    }
    return {WC_STATICW, 0, 0};
}

std::string WindowTextFor(const Control& control) {
    const bool pictureOnly =
        control.kind == ControlKind::Image || control.kind == ControlKind::SpeedButton;
    return pictureOnly ? control.accessibleName : control.caption;
}

std::vector<ControlId> CreationOrder() {
    std::vector<ControlId> order{ControlId::Img1, ControlId::Panel1};
    for (const ControlId id : TabOrder()) order.push_back(id);
    for (const Control& control : Controls) {
        // Tab stops are already in the list, so the search keeps them from being added a second
        // time.
        const bool placed = std::find(order.begin(), order.end(), control.id) != order.end();
        if (!placed && control.id != ControlId::GroupBox1) order.push_back(control.id);
    }
    order.push_back(ControlId::GroupBox1);
    return order;
}

HWND MakeChildWindow(DWORD extendedStyle, const wchar_t* windowClass, const wchar_t* text,
                     DWORD style, HWND parent, int id) {
    // The menu argument is taken as a child identifier only when style holds WS_CHILD, so the
    // caller must include it. The window starts with zero size and needs placing afterwards.
    return CreateWindowExW(extendedStyle, windowClass, text, style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

}  // namespace orvalis::windows_app
