// Reading back what was drawn: a pixel of a bitmap and a colour comparison with a tolerance,
// because anti-aliasing and blending may land a level or two away.
#pragma once

#include "sysutil/ColorValue.h"
#include "toolkit/Bitmap.h"

#include <cstdlib>
#include <string>

// The colour at (X, Y) as 0x00BBGGRR.
inline TColor PixelAt(const TBitmap& Bitmap, int X, int Y) {
    const uint8_t* pixel = Bitmap.ScanLine(Y) + X * Bitmap.BytesPerPixel();
    return MakeColor(pixel[2], pixel[1], pixel[0]);
}

// A 32-bit bitmap's alpha at (X, Y).
inline int AlphaAt(const TBitmap& Bitmap, int X, int Y) {
    return Bitmap.ScanLine(Y)[X * 4 + 3];
}

inline bool ColorNear(TColor A, TColor B, int Tolerance) {
    return std::abs(GetRValue32(A) - GetRValue32(B)) <= Tolerance &&
           std::abs(GetGValue32(A) - GetGValue32(B)) <= Tolerance &&
           std::abs(GetBValue32(A) - GetBValue32(B)) <= Tolerance;
}

// For failure messages.
inline std::string ColorText(TColor Color) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(Color));
    return text;
}

// A bitmap filled with one colour.
inline void FillBitmap(TBitmap& Bitmap, TColor Color) {
    Bitmap.Canvas().Brush().SetStyle(TBrushStyle::Solid);
    Bitmap.Canvas().Brush().SetColor(Color);
    Bitmap.Canvas().FillRect({0, 0, Bitmap.Width(), Bitmap.Height()});
}
