// Shapes drawn with GDI+ in two stages: the shape is drawn anti-aliased onto a transparent layer
// of its own size (plus the pen's overhang), and the layer is alpha-composed onto the canvas, so
// a half-transparent colour blends with whatever the canvas shows. Also the plain GDI border.
#pragma once

#include "sysutil/ColorValue.h"
#include "sysutil/GdiPlus.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Canvas.h"

#include <cstdint>

// The GDI+ colour 0xAARRGGBB of a framework colour; ERangeError for a system-colour reference.
TARGB ColorToARGB(TColor Color, uint8_t Alpha = 255);

// A rectangle and the sizes of its four corners (each the side of the quarter ellipse's square).
struct TRoundRect {
    RECT Rect{};
    int TopLeft = 0;
    int TopRight = 0;
    int BottomLeft = 0;
    int BottomRight = 0;

    // All four corners Size.
    static TRoundRect Make(const RECT& Rect, int Size);
    // All four corners (X + Y) div 2.
    static TRoundRect Make(const RECT& Rect, int X, int Y);
    int Width() const noexcept { return Rect.right - Rect.left; }
    int Height() const noexcept { return Rect.bottom - Rect.top; }
};

struct TLine {
    POINT Point1{};
    POINT Point2{};
};

// Makes Bitmap a 32-bit premultiplied bitmap of max(Width, 0) × max(Height, 0), every pixel 0.
void PrepareAlphaBitmap(TBitmap& Bitmap, int Width, int Height);

// Brushes and pens belong to the caller (GdipSolidBrush, GdipSolidPen); null draws no fill or
// no outline.
void GDIFillRect(TCanvas& Canvas, const RECT& Rect, TColor Color, uint8_t Alpha);
void GDIRectangle(TCanvas& Canvas, const RECT& Rect, GpBrush* Brush, GpPen* Pen);
void GDIRoundRect(TCanvas& Canvas, const TRoundRect& RoundRect, GpBrush* Brush, GpPen* Pen);
void GDILine(TCanvas& Canvas, const TLine& Line, GpPen* Pen);

// A GDI outline of Thickness pixels inside a box of Rect's size at (0, 0), with corners of
// Roundness × Roundness when Roundness > 0; the canvas's brush fills the inside.
void DrawBorder(TCanvas& Canvas, const RECT& Rect, TColor Color, int Thickness, int Roundness);
