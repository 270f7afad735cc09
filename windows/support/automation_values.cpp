#include "automation_values.h"

#include <new>

namespace orvalis::windows_app {

UniqueVariant::UniqueVariant(std::u16string_view text) : UniqueVariant() {
    value_.vt = VT_BSTR;
    if (text.empty()) return;
    value_.bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                                       static_cast<UINT>(text.size()));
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
    info_.pfnDeferredFillIn = nullptr;
}

}  // namespace orvalis::windows_app
