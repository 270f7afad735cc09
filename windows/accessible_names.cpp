/*
 * Attaches names and descriptions for screen readers to windows, through the system's
 * accessibility property service. Annotate does the work for both and remembers each window it
 * succeeded on, so that Clear can take the properties off again.
 */
#include "accessible_names.h"

#include <algorithm>

#include "support/wide_text.h"

namespace orvalis::windows_app {

AccessibleNames::AccessibleNames() {
    // Needs COM initialised on this thread. If creation fails, services_ stays null and Annotate
    // just returns false.
    CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                     reinterpret_cast<void**>(services_.GetAddressOf()));
}

AccessibleNames::~AccessibleNames() {
    Clear();
}

void AccessibleNames::Name(HWND control, const std::string& name) {
    Annotate(control, PROPID_ACC_NAME, name);
}

void AccessibleNames::Describe(HWND control, const std::string& description) {
    // Sent only once the new text is in place, as a listener may read it on the event.
    if (Annotate(control, PROPID_ACC_DESCRIPTION, description))
        NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

bool AccessibleNames::Annotate(HWND control, MSAAPROPID property, const std::string& text) {
    if (services_ == nullptr) return false;
    if (FAILED(services_->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                         property, Widen(text).c_str())))
        return false;
    // Listed once even if both named and described, since Clear removes both properties together.
    if (std::find(annotated_.begin(), annotated_.end(), control) == annotated_.end())
        annotated_.push_back(control);
    return true;
}

void AccessibleNames::Clear() {
    MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
    // A window is listed only after a call through services_, so the pointer is not null here.
    for (HWND control : annotated_)
        services_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                  properties, ARRAYSIZE(properties));
    annotated_.clear();
}

}  // namespace orvalis::windows_app
