// The natural sizes of the window's controls, measured in the window's font.
#pragma once

#include <windows.h>

#include <string>

#include "ui/layout.h"

namespace orvalis::windows_app {

// The label's text, no margin, in the font selected into `dc`.
Size LabelSize(HDC dc, const std::string& caption);
// The box, the gap and the text, as the themed check box draws them.
Size CheckBoxSize(HWND box);
// One line of text in the font selected into `dc`, in the edit's frame.
int EditHeight(HDC dc);

}  // namespace orvalis::windows_app
