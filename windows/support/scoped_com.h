// COM for the calling thread, in the single-threaded apartment the window and
// the voice need, for as long as the owner lives.
#pragma once

#include <objbase.h>

namespace orvalis::windows_app {

class ScopedCom {
  public:
    ScopedCom() : started_(SUCCEEDED(CoInitialize(nullptr))) {}
    // Uninitialises only what this owner's start did initialise.
    ~ScopedCom() {
        if (started_) CoUninitialize();
    }
    ScopedCom(const ScopedCom&) = delete;
    ScopedCom& operator=(const ScopedCom&) = delete;

    bool Started() const { return started_; }

  private:
    bool started_;
};

}  // namespace orvalis::windows_app
