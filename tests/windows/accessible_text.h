// A text of a control's accessible object, asked for as a screen reader asks:
// through AccessibleObjectFromWindow, for the object itself.
#pragma once

#include <oleacc.h>
#include <windows.h>
#include <wrl/client.h>

#include <string>

namespace orvalis::windows_app::testing {

inline std::wstring AccessibleText(HWND control,
                                   HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT,
                                                                                      BSTR*)) {
    Microsoft::WRL::ComPtr<IAccessible> accessible;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(accessible.GetAddressOf()))))
        return L"(no accessible object)";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    (accessible.Get()->*property)(self, &text);
    std::wstring copy = text != nullptr ? text : L"";
    SysFreeString(text);
    return copy;
}

}  // namespace orvalis::windows_app::testing
