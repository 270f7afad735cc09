/*
 * Annotates controls with accessible names and remembers which ones took them, so that Clear or
 * the destructor can undo it.
 */
#include "accessible_names.h"

#include "windows/support/wide_text.h"

namespace orvalis::windows_app {

AccessibleNames::AccessibleNames() {
    CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                     reinterpret_cast<void**>(services_.GetAddressOf()));
}

AccessibleNames::~AccessibleNames() {
    Clear();
}

void AccessibleNames::Name(HWND control, const std::string& name) {
    if (services_ == nullptr) return;
    if (SUCCEEDED(services_->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                            PROPID_ACC_NAME, Widen(name).c_str())))
        named_.push_back(control);
}

// Without the service, Name returns early and `named_` stays empty, so the loop never uses the
// null pointer. Emptying the list leaves the destructor nothing to undo after an explicit Clear.
void AccessibleNames::Clear() {
    MSAAPROPID properties[] = {PROPID_ACC_NAME};
    for (HWND control : named_)
        services_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                  properties, 1);
    named_.clear();
}

}  // namespace orvalis::windows_app
