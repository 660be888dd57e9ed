// Measures the cost of the framework's two most frequent drawing calls, for
// scripts/benchmark-drawing.sh: one GDI+ rounded rectangle (filled and outlined, composed through
// its layer) and one DrawTextRect of wrapped text. Prints the median over rounds, in
// microseconds per call.
#include "MedianTiming.h"
#include "framework/core/GdiShapes.h"
#include "framework/core/TextLayout.h"
#include "toolkit/Bitmap.h"

#include <windows.h>

#include <cstdio>

int wmain() {
    try {
        TBitmap surface(400, 300);
        TCanvas& canvas = surface.Canvas();
        const TGdipBrush brush = GdipSolidBrush(ColorToARGB(0xD77800, 255));
        const TGdipPen pen = GdipSolidPen(ColorToARGB(0x404040, 200), 1);
        const double shape = MedianMicroseconds(7, 200, [&] {
            GDIRoundRect(canvas, TRoundRect::Make({20, 20, 140, 52}, 8), brush.get(), pen.get());
        });
        canvas.Font().SetName(L"Segoe UI");
        canvas.Font().SetHeight(-15);
        canvas.Brush().SetStyle(TBrushStyle::Clear);
        const double text = MedianMicroseconds(7, 200, [&] {
            DrawTextRect(canvas, {10, 80, 260, 160}, L"Quorvane Media Fetcher will be installed on this computer.",
                         {FXTextFlag::WordWrap, FXTextFlag::Center, FXTextFlag::VerticalCenter}, 4);
        });
        std::printf("GDI+ rounded rectangle (120 x 32, fill and outline): %.1f us per call\n", shape);
        std::printf("DrawTextRect (wrapped, centred, Segoe UI 15 px): %.1f us per call\n", text);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
