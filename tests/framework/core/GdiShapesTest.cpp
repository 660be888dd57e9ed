/*
 * Tests the GDI shape helpers: colour conversion to ARGB, rounded-rectangle corners, alpha bitmap
 * preparation, blended fills, pens and brushes drawn over a canvas, and border drawing. Each test
 * draws on a bitmap and probes pixels with the shared pixel helpers.
 */
#include "framework/core/GdiShapes.h"

#include "support/PixelProbe.h"

#include <gtest/gtest.h>

namespace {

TEST(GdiShapes, ColorToARGBSwapsRedAndBlue) {
    // TColor keeps red in the low byte, so 0x0000FF becomes 0xFFFF0000 with alpha 255 on top, and
    // 0x563412 at alpha 128 becomes 0x80123456.
    EXPECT_EQ(0xFFFF0000u, ColorToARGB(0x0000FF, 255));
    EXPECT_EQ(0x80123456u, ColorToARGB(0x563412, 128));
    EXPECT_EQ(0x00000000u, ColorToARGB(clBlack, 0));
    // A system colour is rejected with a range error.
    EXPECT_THROW(ColorToARGB(SystemColor(COLOR_WINDOW), 255), ERangeError);
}

TEST(GdiShapes, RoundRectCorners) {
    // One radius fills all four corners. Width and height come from the rect: 11 - 1 = 10 and 22 -
    // 2 = 20.
    const TRoundRect one = TRoundRect::Make({1, 2, 11, 22}, 6);
    EXPECT_EQ(6, one.TopLeft);
    EXPECT_EQ(6, one.BottomRight);
    EXPECT_EQ(10, one.Width());
    EXPECT_EQ(20, one.Height());
    EXPECT_EQ(5, TRoundRect::Make({0, 0, 1, 1}, 4, 7).TopRight);
}

TEST(GdiShapes, AlphaBitmapIsTransparentBlack) {
    TBitmap bitmap(3, 3);
    FillBitmap(bitmap, clWhite);
    // Resizes to 5 by 2 as 32-bit premultiplied, with pixels black and alpha 0 even though the
    // bitmap was filled white before.
    PrepareAlphaBitmap(bitmap, 5, 2);
    EXPECT_EQ(TPixelFormat::pf32bit, bitmap.PixelFormat());
    EXPECT_EQ(TAlphaFormat::afPremultiplied, bitmap.AlphaFormat());
    EXPECT_EQ(5, bitmap.Width());
    EXPECT_EQ(clBlack, PixelAt(bitmap, 4, 1));
    EXPECT_EQ(0, AlphaAt(bitmap, 4, 1));
    // A negative width leaves the bitmap empty.
    PrepareAlphaBitmap(bitmap, -4, 7);
    EXPECT_TRUE(bitmap.Empty());
}

// Shapes with half-transparent colours blend with what is below, and leave the rest alone.
TEST(GdiShapes, LayeredShapesComposeOverTheCanvas) {
    TBitmap canvas(60, 40);
    FillBitmap(canvas, MakeColor(0, 0, 200));
    int changes = 0;
    // Counts canvas change notifications; each of the four draw calls below must raise exactly
    // one.
    canvas.Canvas().OnChange = [&] { ++changes; };

    GDIFillRect(canvas.Canvas(), {10, 10, 30, 30}, clWhite, 128);
    // White at alpha 128 over (0, 0, 200) lands each channel near the midpoint, giving 128, 128,
    // 228 within 3.
    EXPECT_TRUE(ColorNear(MakeColor(128, 128, 228), PixelAt(canvas, 20, 20), 3)) << ColorText(PixelAt(canvas, 20, 20));
    EXPECT_EQ(MakeColor(0, 0, 200), PixelAt(canvas, 9, 20));
    // The fill covers columns 10..29, so columns 9 and 30 stay untouched.
    EXPECT_EQ(MakeColor(0, 0, 200), PixelAt(canvas, 30, 20));

    const TGdipBrush brush = GdipSolidBrush(ColorToARGB(MakeColor(255, 0, 0)));
    const TGdipPen pen = GdipSolidPen(ColorToARGB(MakeColor(0, 255, 0)), 4);
    GDIRoundRect(canvas.Canvas(), TRoundRect::Make({35, 5, 55, 35}, 20), brush.get(), pen.get());
    EXPECT_EQ(MakeColor(255, 0, 0), PixelAt(canvas, 45, 20));
    // The pen edge is checked within a tolerance of 60, since its edge pixels may be blended with
    // the blue below.
    EXPECT_TRUE(ColorNear(MakeColor(0, 255, 0), PixelAt(canvas, 35, 20), 60)) << ColorText(PixelAt(canvas, 35, 20));
    // The corner stays outside the rounded shape.
    EXPECT_EQ(MakeColor(0, 0, 200), PixelAt(canvas, 35, 5));

    // With a null brush only the outline is drawn, and the inside stays blue.
    GDIRectangle(canvas.Canvas(), {2, 2, 14, 14}, nullptr, pen.get());
    EXPECT_TRUE(ColorNear(MakeColor(0, 255, 0), PixelAt(canvas, 2, 8), 60)) << ColorText(PixelAt(canvas, 2, 8));
    EXPECT_EQ(MakeColor(0, 0, 200), PixelAt(canvas, 8, 8));

    GDILine(canvas.Canvas(), {{0, 38}, {59, 38}}, pen.get());
    EXPECT_TRUE(ColorNear(MakeColor(0, 255, 0), PixelAt(canvas, 30, 38), 60)) << ColorText(PixelAt(canvas, 30, 38));
    // One change each for the fill, the rounded rectangle, the rectangle and the line.
    EXPECT_EQ(4, changes);
}

TEST(GdiShapes, DrawBorderTwoPixelsOnAHundredByForty) {
    TBitmap canvas(100, 40);
    FillBitmap(canvas, clWhite);
    canvas.Canvas().Brush().SetStyle(TBrushStyle::Clear);
    // The box's position is not used: the border is drawn at (0, 0).
    DrawBorder(canvas.Canvas(), {50, 50, 150, 90}, MakeColor(255, 0, 0), 2, 0);
    const TColor red = MakeColor(255, 0, 0);
    // Rectangle (1, 1, 100, 40) with a 2-pixel pen: columns 0-1 and 98-99, rows 0-1 and 38-39.
    for (const POINT border : {POINT{0, 20}, POINT{1, 20}, POINT{98, 20}, POINT{99, 20}, POINT{50, 0}, POINT{50, 1},
                               POINT{50, 38}, POINT{50, 39}}) {
        EXPECT_EQ(red, PixelAt(canvas, border.x, border.y)) << border.x << ", " << border.y;
    }
    for (const POINT inside : {POINT{2, 20}, POINT{97, 20}, POINT{50, 2}, POINT{50, 37}}) {
        EXPECT_EQ(clWhite, PixelAt(canvas, inside.x, inside.y)) << inside.x << ", " << inside.y;
    }
    FillBitmap(canvas, clWhite);
    // A thickness of 0 draws nothing.
    DrawBorder(canvas.Canvas(), {0, 0, 100, 40}, red, 0, 0);
    EXPECT_EQ(clWhite, PixelAt(canvas, 0, 0));
}

} // namespace
