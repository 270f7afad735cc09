#include "face_image.h"

namespace orvalis::windows_app {

void DrawFaceImage(HDC dc, const FaceCanvas& canvas) {
    // The canvas's words are what a 32-bit DIB holds: blue, green, red, unused.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = FaceCanvas::Width;
    info.bmiHeader.biHeight = -FaceCanvas::Height;  // top-down, as the canvas is
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, FaceCanvas::Width, FaceCanvas::Height, 0, 0, 0, FaceCanvas::Height,
                      canvas.TakenPixels(), &info, DIB_RGB_COLORS);
}

}  // namespace orvalis::windows_app
