/*
 * Tests the bitmap effects and picture drawing helpers on small in-memory bitmaps. Each test fills
 * a bitmap or canvas, applies one effect or draw call, then reads single pixels back with PixelAt
 * and compares them with exact colours, red-channel bounds or a tolerance. A blur of a uniform
 * picture must leave it unchanged, and a blur across a black and white edge must leave a graded
 * ramp.
 */
#include "framework/core/BitmapEffects.h"

#include "framework/core/PictureDrawing.h"
#include "support/PixelProbe.h"
#include "toolkit/PngImage.h"

#include <gtest/gtest.h>

namespace {

TEST(GaussianBlur, WhiteStaysWhiteAndAnEdgeSoftens) {
    TBitmap white(30, 20);
    FillBitmap(white, clWhite);
    GaussianBlur(white, 5);
    // A blur of a uniform picture averages equal values, so corners and centre must come back
    // exactly white.
    for (const POINT p : {POINT{0, 0}, POINT{15, 10}, POINT{29, 19}}) {
        EXPECT_EQ(clWhite, PixelAt(white, p.x, p.y));
    }
    // Black left half, white right half: the edge becomes a ramp, the far ends stay.
    TBitmap edge(40, 10);
    FillBitmap(edge, clWhite);
    edge.Canvas().Brush().SetColor(clBlack);
    edge.Canvas().FillRect({0, 0, 20, 10});
    GaussianBlur(edge, 3);
    EXPECT_EQ(clBlack, PixelAt(edge, 0, 5));
    EXPECT_EQ(clWhite, PixelAt(edge, 39, 5));
    // Only the red channel is probed because the edge is grey on both sides. Columns 19 and 20 are
    // the last black and first white columns, so bounds of 40 and 215 prove each side moved toward
    // the other, and left < right keeps the ramp in order.
    const int left = GetRValue32(PixelAt(edge, 19, 5));
    const int right = GetRValue32(PixelAt(edge, 20, 5));
    EXPECT_GT(left, 40);
    EXPECT_LT(right, 215);
    EXPECT_LT(left, right);
    // A radius of 0 changes nothing.
    TBitmap sharp(4, 4);
    sharp.Canvas().Brush().SetColor(clWhite);
    sharp.Canvas().FillRect({0, 0, 2, 4});
    GaussianBlur(sharp, 0);
    EXPECT_EQ(clWhite, PixelAt(sharp, 1, 1));
    EXPECT_EQ(clBlack, PixelAt(sharp, 2, 1));
}

TEST(GaussianBlur, RefusesA32BitBitmap) {
    TBitmap bitmap(4, 4, TPixelFormat::pf32bit);
    try {
        GaussianBlur(bitmap, 2);
        FAIL() << "a 32-bit bitmap was blurred";
    } catch (const EError& error) {
        // The message is compared exactly, so changing its wording breaks this test.
        EXPECT_EQ(L"GaussianBlur only works for 24-bit bitmaps", error.Message());
    }
}

TEST(FastBlur, EdgesDoNotFade) {
    // A uniform picture stays uniform up to its very edges: the reduced copy is stretched back
    // with mirrored edges, not blended with the black around it.
    for (const bool highQuality : {false, true}) {
        TBitmap bitmap(80, 60);
        FillBitmap(bitmap, MakeColor(200, 100, 50));
        FastBlur(bitmap, 3, 8, highQuality);
        for (const POINT p : {POINT{0, 0}, POINT{79, 0}, POINT{0, 59}, POINT{79, 59}, POINT{40, 30}}) {
            EXPECT_TRUE(ColorNear(MakeColor(200, 100, 50), PixelAt(bitmap, p.x, p.y), 2))
                << highQuality << " at " << p.x << ", " << p.y << ": " << ColorText(PixelAt(bitmap, p.x, p.y));
        }
    }
    // Two halves blur into each other in the middle.
    TBitmap halves(80, 40);
    FillBitmap(halves, clWhite);
    halves.Canvas().Brush().SetColor(clBlack);
    halves.Canvas().FillRect({0, 0, 40, 40});
    FastBlur(halves, 2, 4, false);
    // Column 40 is the first white column, so a value between 30 and 225 shows mixing, while
    // column 0 must stay near black.
    const int middle = GetRValue32(PixelAt(halves, 40, 20));
    EXPECT_GT(middle, 30);
    EXPECT_LT(middle, 225);
    EXPECT_LT(GetRValue32(PixelAt(halves, 0, 20)), 30);
}

TEST(PictureDrawing, ImageInRectByMode) {
    TPngImage png;
    // The fixture is a 2 × 1 image. Tiling from x = 0 puts tile starts at 0, 2, 4, 6 and 8, so (8,
    // 3) is its first pixel and (9, 3) its second.
    png.LoadFromFile(FETCHORA_SOURCE_DIR L"\\tests\\toolkit\\fixtures\\rgb.png");
    TBitmap canvas(10, 4);
    FillBitmap(canvas, clBlack);
    // Tiles of 2 × 1 across the whole surface.
    DrawImageInRect(canvas.Canvas(), {0, 0, 10, 4}, &png, TDrawMode::Tile);
    EXPECT_EQ(MakeColor(1, 2, 3), PixelAt(canvas, 8, 3));
    EXPECT_EQ(MakeColor(250, 251, 252), PixelAt(canvas, 9, 3));
    FillBitmap(canvas, clBlack);
    // Normal draws a single copy at the origin: (1, 0) is the image's second pixel and (2, 0),
    // just past its width, keeps the black fill.
    DrawImageInRect(canvas.Canvas(), {0, 0, 10, 4}, &png, TDrawMode::Normal);
    EXPECT_EQ(MakeColor(250, 251, 252), PixelAt(canvas, 1, 0));
    EXPECT_EQ(clBlack, PixelAt(canvas, 2, 0));
    // There is no assertion here: the test passes only if a null graphic in Stretch mode returns
    // without throwing.
    DrawImageInRect(canvas.Canvas(), {0, 0, 10, 4}, nullptr, TDrawMode::Stretch);
}

TEST(PictureDrawing, CopyInvertedXorsTheSource) {
    TBitmap source(4, 4);
    FillBitmap(source, MakeColor(0xFF, 0x0F, 0x00));
    TBitmap target(8, 8);
    FillBitmap(target, MakeColor(0x0F, 0x0F, 0x0F));
    CopyInverted(source, target.Canvas(), {2, 2, 6, 6});
    // Each channel is XORed: 0xFF ^ 0x0F = 0xF0, 0x0F ^ 0x0F = 0x00, 0x00 ^ 0x0F = 0x0F. (1, 1)
    // and (6, 6) lie outside the rectangle, whose right and bottom edges are exclusive.
    EXPECT_EQ(MakeColor(0xF0, 0x00, 0x0F), PixelAt(target, 3, 3));
    EXPECT_EQ(MakeColor(0x0F, 0x0F, 0x0F), PixelAt(target, 1, 1));
    EXPECT_EQ(MakeColor(0x0F, 0x0F, 0x0F), PixelAt(target, 6, 6));
}

} // namespace
