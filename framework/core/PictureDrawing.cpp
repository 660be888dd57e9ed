/*
 * Draws a graphic at each rectangle its placement mode yields, and XOR-blits a bitmap onto a
 * canvas between the canvas's Changing and Changed calls.
 */
#include "framework/core/PictureDrawing.h"

#include "toolkit/OpacityDrawing.h"

void DrawImageInRect(TCanvas& Canvas, const RECT& Rect, const TGraphic* Graphic, TDrawMode Mode) {
    if (Graphic == nullptr) {
        return;
    }
    for (const RECT& place : GetDrawModeRects(Rect, {Graphic->Width(), Graphic->Height()}, Mode, 0)) {
        // Opacity 255 draws each copy fully opaque.
        DrawGraphicBlended(Canvas, place, Graphic, 255);
    }
}

void CopyInverted(TBitmap& Source, TCanvas& Dest, const RECT& Rect) {
    const HDC target = Dest.Handle();
    Dest.Changing();
    BitBlt(target, Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top, Source.Canvas().Handle(), 0, 0,
           SRCINVERT);
    Dest.Changed();
}
