#include "accessible_names.h"

#include <initguid.h>

#include "wide_text.h"

namespace orvalis::windows_app {
namespace {

// {B5F8350B-0548-48B1-A6EE-88BD00B4A5E7}
DEFINE_GUID(AccPropServicesClassId, 0xb5f8350b, 0x0548, 0x48b1, 0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4,
            0xa5, 0xe7);
// {608D3DF8-8128-4AA7-A428-F55E49267291}
DEFINE_GUID(NameProperty, 0x608d3df8, 0x8128, 0x4aa7, 0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72,
            0x91);

}  // namespace

AccessibleNames::AccessibleNames() {
    CoCreateInstance(AccPropServicesClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                     reinterpret_cast<void**>(services_.GetAddressOf()));
}

AccessibleNames::~AccessibleNames() {
    Clear();
}

void AccessibleNames::Name(HWND control, const std::string& name) {
    if (services_ == nullptr) return;
    if (SUCCEEDED(services_->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                            NameProperty, Widen(name).c_str())))
        named_.push_back(control);
}

void AccessibleNames::Clear() {
    MSAAPROPID properties[] = {NameProperty};
    for (HWND control : named_)
        services_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                  properties, 1);
    named_.clear();
}

}  // namespace orvalis::windows_app
