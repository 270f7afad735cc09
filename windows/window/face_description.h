// Img1 for screen readers: the time the face shows, as its accessible
// description. The face answers for itself (WM_GETOBJECT) with the standard
// accessible object of its window and this description in it, rather than
// through the annotations that name the edits: Wine's accessibility layer takes
// no annotations, and a description the tests cannot read back is one we would
// ship unheard.
#pragma once

#include <windows.h>
#include <wrl/client.h>

#include <string>

namespace orvalis::windows_app {

class DescribedAccessible;

class FaceDescription {
  public:
    // Answers for `face` while it lives; needs COM on this thread. Without the
    // standard accessible object the face is simply not described.
    explicit FaceDescription(HWND face);
    ~FaceDescription();
    FaceDescription(const FaceDescription&) = delete;
    FaceDescription& operator=(const FaceDescription&) = delete;

    // Sets the description and tells screen readers that it changed.
    void Set(const std::string& text);

  private:
    static LRESULT CALLBACK FaceProc(HWND face, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR subclass, DWORD_PTR self);

    HWND face_;
    Microsoft::WRL::ComPtr<DescribedAccessible> accessible_;
};

}  // namespace orvalis::windows_app
