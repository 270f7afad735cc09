// Names for screen readers on controls that show no text of their own, given
// through the accessibility layer's annotations of a window.
#pragma once

#include <oleacc.h>
#include <windows.h>
#include <wrl/client.h>

#include <string>
#include <vector>

namespace orvalis::windows_app {

class AccessibleNames {
  public:
    // Needs COM on this thread; without it, or without the service, names are
    // simply not given.
    AccessibleNames();
    // Takes every name given back off its window.
    ~AccessibleNames();
    AccessibleNames(const AccessibleNames&) = delete;
    AccessibleNames& operator=(const AccessibleNames&) = delete;

    void Name(HWND control, const std::string& name);
    void Clear();

  private:
    Microsoft::WRL::ComPtr<IAccPropServices> services_;
    std::vector<HWND> named_;
};

}  // namespace orvalis::windows_app
