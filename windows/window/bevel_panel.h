// Panel1: a plain band in the panel's colour, then a lowered bevel inside it.
#pragma once

#include <windows.h>

namespace orvalis::windows_app {

// Paints the panel over `bounds`, its face with `background`.
void DrawBevelPanel(HDC dc, RECT bounds, HBRUSH background);

}  // namespace orvalis::windows_app
