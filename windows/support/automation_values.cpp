#include "automation_values.h"

#include <limits>
#include <new>
#include <stdexcept>

namespace orvalis::windows_app {

UniqueVariant::UniqueVariant(std::string_view text) : UniqueVariant() {
    value_.vt = VT_BSTR;
    if (text.empty()) return;
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::length_error("a text too long for a BSTR");
    // An ill-formed sequence becomes U+FFFD, as the system converts it.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    value_.bstrVal = SysAllocStringLen(nullptr, static_cast<UINT>(length));
    if (value_.bstrVal == nullptr) throw std::bad_alloc();
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), value_.bstrVal,
                        length);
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
