/*
 * Builds text arguments for automation calls and frees the strings those calls return.
 */
#include "automation_values.h"

#include <new>
#include <string>

#include "wide_text.h"

namespace orvalis::windows_app {

// Delegating first makes the object complete, so the destructor still runs if the body throws.
UniqueVariant::UniqueVariant(std::string_view text) : UniqueVariant() {
    value_.vt = VT_BSTR;
    if (text.empty()) return;
    const std::wstring wide = Widen(text);
    value_.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    if (value_.bstrVal == nullptr) throw std::bad_alloc();
}

ExceptionRecord::~ExceptionRecord() {
    SysFreeString(info_.bstrSource);
    SysFreeString(info_.bstrDescription);
    SysFreeString(info_.bstrHelpFile);
}

void ExceptionRecord::Complete() {
    if (info_.pfnDeferredFillIn == nullptr) return;
    info_.pfnDeferredFillIn(&info_);
    // Cleared so that a second Complete does not fill the record again.
    info_.pfnDeferredFillIn = nullptr;
}

}  // namespace orvalis::windows_app
