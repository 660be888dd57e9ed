/*
 * Draws rectangles, rounded rectangles and lines with GDI+, and a border with the canvas's own GDI
 * pen. Each GDI+ shape function works out its bounding rectangle and gets the pen's margin from
 * PenOverhang. It then gives DrawLayered a lambda that draws the shape shifted by the offsets it
 * is passed. DrawLayered paints onto a fresh premultiplied 32-bit layer and composes that layer
 * onto the canvas with the layer's top-left corner at the bounds' corner less the margin.
 * DrawBorder skips the layer and draws straight onto the canvas.
 */
#include "framework/core/GdiShapes.h"

#include "sysutil/Exceptions.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

using TDirectDraw = std::function<void(GpGraphics* Graphics, int DX, int DY)>;

// The pen's width cut to whole pixels, used as the margin on each side of the layer; a null pen
// gives 0, and a width of 2.7 gives 2.
int PenOverhang(GpPen* Pen) {
    float width = 0;
    if (Pen != nullptr) {
        GdipCheck(GdiPlus().GetPenWidth(Pen, &width), L"GdipGetPenWidth");
    }
    return static_cast<int>(width);
}

// The layer of Bounds grown by Overhang: Draw paints the shape moved by (DX, DY) onto it, then
// the layer is composed onto the canvas at Bounds' corner less the overhang.
void DrawLayered(TCanvas& Canvas, const RECT& Bounds, int Overhang, const TDirectDraw& Draw) {
    // The margin is added on both sides: bounds of 10 × 20 with an overhang of 2 give a 14 × 24
    // layer.
    const int width = Bounds.right - Bounds.left + 2 * Overhang;
    const int height = Bounds.bottom - Bounds.top + 2 * Overhang;
    TBitmap layer;
    PrepareAlphaBitmap(layer, width, height);
    // PrepareAlphaBitmap clamps a negative size to 0, so bounds with no area and no overhang end
    // up here and draw nothing.
    if (layer.Empty()) {
        return;
    }
    {
        // GDI+ draws straight into the layer's premultiplied pixels, alpha included.
        TGdipImage pixels;
        // Scan0 is the layer's top row and the stride is negative, so GDI+ finds each following
        // row RowBytes earlier in memory, as in a bottom-up bitmap.
        GdipCheck(GdiPlus().CreateBitmapFromScan0(width, height, -layer.RowBytes(), Gdip::PixelFormat32bppPARGB,
                                                  layer.ScanLine(0), pixels.put()),
                  L"GdipCreateBitmapFromScan0");
        TGdipGraphics graphics;
        GdipCheck(GdiPlus().GetImageGraphicsContext(pixels.get(), graphics.put()), L"GdipGetImageGraphicsContext");
        GdiPlus().SetSmoothingMode(graphics.get(), Gdip::SmoothingModeHighQuality);
        // The offsets move the bounds' corner to (Overhang, Overhang): with Bounds.left 100 and an
        // overhang of 2, DX is -98, so x = 100 lands on x = 2 of the layer.
        Draw(graphics.get(), Overhang - Bounds.left, Overhang - Bounds.top);
    }
    // This runs after the block has destroyed the GDI+ graphics and bitmap, so they no longer hold
    // the layer's pixels. The target has the layer's own size, so nothing is stretched.
    Canvas.StretchDraw(
        {Bounds.left - Overhang, Bounds.top - Overhang, Bounds.left - Overhang + width, Bounds.top - Overhang + height},
        layer);
}

// The fill comes first so that the outline lies over it; either the brush or the pen may be null.
void FillAndFrame(GpGraphics* Graphics, GpBrush* Brush, GpPen* Pen, const RECT& Rect) {
    const int width = Rect.right - Rect.left;
    const int height = Rect.bottom - Rect.top;
    if (Brush != nullptr) {
        GdipCheck(GdiPlus().FillRectangleI(Graphics, Brush, Rect.left, Rect.top, width, height), L"GdipFillRectangleI");
    }
    if (Pen != nullptr) {
        GdipCheck(GdiPlus().DrawRectangleI(Graphics, Pen, Rect.left, Rect.top, width, height), L"GdipDrawRectangleI");
    }
}

RECT Moved(const RECT& Rect, int DX, int DY) {
    return {Rect.left + DX, Rect.top + DY, Rect.right + DX, Rect.bottom + DY};
}

} // namespace

// Packs alpha, red, green and blue from the high byte down: red 255, green 128, blue 0 at alpha
// 255 give 0xFFFF8000.
TARGB ColorToARGB(TColor Color, uint8_t Alpha) {
    if (IsSystemColor(Color)) {
        throw ERangeError(L"A system colour has no GDI+ colour of its own.");
    }
    return (TARGB{Alpha} << 24) | (TARGB{GetRValue32(Color)} << 16) | (TARGB{GetGValue32(Color)} << 8) |
           GetBValue32(Color);
}

TRoundRect TRoundRect::Make(const RECT& Rect, int Size) {
    return {Rect, Size, Size, Size, Size};
}

// Integer division truncates: X 6 and Y 9 give corners of 7.
TRoundRect TRoundRect::Make(const RECT& Rect, int X, int Y) {
    return Make(Rect, (X + Y) / 2);
}

void PrepareAlphaBitmap(TBitmap& Bitmap, int Width, int Height) {
    // The size goes to 0 before the format changes, so the final SetSize allocates pixels in the
    // new 32-bit premultiplied format.
    Bitmap.SetSize(0, 0);
    Bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    Bitmap.SetAlphaFormat(TAlphaFormat::afPremultiplied);
    Bitmap.SetSize(std::max(Width, 0), std::max(Height, 0));
}

void GDIFillRect(TCanvas& Canvas, const RECT& Rect, TColor Color, uint8_t Alpha) {
    // The brush lives until this function returns, which covers the whole layered draw. No pen is
    // passed, so the layer has no margin.
    const TGdipBrush brush = GdipSolidBrush(ColorToARGB(Color, Alpha));
    GDIRectangle(Canvas, Rect, brush.get(), nullptr);
}

void GDIRectangle(TCanvas& Canvas, const RECT& Rect, GpBrush* Brush, GpPen* Pen) {
    // The lambda captures by reference; DrawLayered calls it before returning, so Rect, Brush and
    // Pen are still alive.
    DrawLayered(Canvas, Rect, PenOverhang(Pen),
                [&](GpGraphics* Graphics, int DX, int DY) { FillAndFrame(Graphics, Brush, Pen, Moved(Rect, DX, DY)); });
}

void GDIRoundRect(TCanvas& Canvas, const TRoundRect& RoundRect, GpBrush* Brush, GpPen* Pen) {
    DrawLayered(Canvas, RoundRect.Rect, PenOverhang(Pen), [&](GpGraphics* Graphics, int DX, int DY) {
        const TGdiPlusApi& gdip = GdiPlus();
        const RECT r = Moved(RoundRect.Rect, DX, DY);
        // The size is taken from the unmoved rectangle; moving it does not change it.
        const int width = RoundRect.Width();
        const int height = RoundRect.Height();
        TGdipPath path;
        GdipCheck(gdip.CreatePath(Gdip::FillModeAlternate, path.put()), L"GdipCreatePath");
        const int tl = RoundRect.TopLeft;
        const int tr = RoundRect.TopRight;
        const int br = RoundRect.BottomRight;
        const int bl = RoundRect.BottomLeft;
        // A corner of size 0 is a sharp corner: its empty arc adds nothing, whatever GDI+ answers.
        gdip.AddPathArcI(path.get(), r.left, r.top, tl, tl, 180, 90);
        gdip.AddPathArcI(path.get(), r.left + width - tr, r.top, tr, tr, 270, 90);
        gdip.AddPathArcI(path.get(), r.left + width - br, r.top + height - br, br, br, 0, 90);
        gdip.AddPathArcI(path.get(), r.left, r.top + height - bl, bl, bl, 90, 90);
        GdipCheck(gdip.ClosePathFigure(path.get()), L"GdipClosePathFigure");
        if (Brush != nullptr) {
            GdipCheck(gdip.FillPath(Graphics, Brush, path.get()), L"GdipFillPath");
        }
        if (Pen != nullptr) {
            GdipCheck(gdip.DrawPath(Graphics, Pen, path.get()), L"GdipDrawPath");
        }
    });
}

void GDILine(TCanvas& Canvas, const TLine& Line, GpPen* Pen) {
    // The endpoints are sorted so that the bounds are well formed for a line in any direction. A
    // horizontal line from (0, 5) to (10, 5) with a pen of width 1 gives a 12 × 2 layer.
    const RECT bounds{std::min(Line.Point1.x, Line.Point2.x), std::min(Line.Point1.y, Line.Point2.y),
                      std::max(Line.Point1.x, Line.Point2.x), std::max(Line.Point1.y, Line.Point2.y)};
    DrawLayered(Canvas, bounds, PenOverhang(Pen), [&](GpGraphics* Graphics, int DX, int DY) {
        if (Pen != nullptr) {
            GdipCheck(GdiPlus().DrawLineI(Graphics, Pen, Line.Point1.x + DX, Line.Point1.y + DY, Line.Point2.x + DX,
                                          Line.Point2.y + DY),
                      L"GdipDrawLineI");
        }
    });
}

void DrawBorder(TCanvas& Canvas, const RECT& Rect, TColor Color, int Thickness, int Roundness) {
    // A zero or negative thickness returns before the canvas's pen is touched.
    if (Thickness <= 0) {
        return;
    }
    Canvas.Pen().SetStyle(TPenStyle::Solid);
    Canvas.Pen().SetColor(Color);
    Canvas.Pen().SetWidth(Thickness);
    // The box sits at (0, 0), not at Rect's corner. It is inset by half the thickness, with one
    // pixel less on the right and bottom for an even thickness. Thickness 3 gives {1, 1, w - 1, h
    // - 1} and thickness 4 gives {2, 2, w - 1, h - 1}, where w and h are Rect's width and height.
    const int d = Thickness / 2;
    const int e = Thickness / 2 - (Thickness % 2 == 0 ? 1 : 0);
    const RECT box{d, d, Rect.right - Rect.left - e, Rect.bottom - Rect.top - e};
    if (Roundness > 0) {
        Canvas.RoundRect(box, Roundness, Roundness);
    } else {
        Canvas.Rectangle(box);
    }
}
