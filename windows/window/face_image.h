// Img1: shows the face bitmap one pixel for one pixel.
#pragma once

#include <windows.h>

#include "face/face.h"

namespace orvalis::windows_app {

void DrawFaceImage(HDC dc, const FaceCanvas& canvas);

}  // namespace orvalis::windows_app
