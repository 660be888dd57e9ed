/*
 * Tests the conversion of PNG pictures into 32-bit alpha bitmaps and the opacity drawing helpers
 * that put bitmaps and graphics onto a canvas. GraphicToBitmap is checked on PNGs whose
 * transparency comes from an alpha channel, a palette transparency table, or a see-through colour,
 * in both straight and premultiplied alpha. Other pictures go through their own conversion: an
 * opaque PNG, a 16-bit one and an empty one. DrawBitmapWithOpacity, DrawGraphicWithOpacity and
 * DrawGraphicBlended are then drawn over a known background. The resulting pixels are read back
 * with PixelAt and AlphaAt and compared either exactly or within a ColorNear tolerance.
 */
#include "toolkit/OpacityDrawing.h"

#include "support/PixelProbe.h"
#include "toolkit/PngImage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a fixture's full path. The source-directory macro and the wide literal after it are
// adjacent literals, so they join at compile time and the name is appended at run time.
std::wstring Fixture(const wchar_t* Name) {
    return std::wstring(FETCHORA_SOURCE_DIR L"\\tests\\toolkit\\fixtures\\") + Name;
}

// One probe into a converted fixture: the file, whether to premultiply, the column X on row 0, and
// the colour and alpha expected there.
struct TConversionCase {
    const wchar_t* File;
    bool Premultiply;
    int X;
    TColor Color; // as stored in the bitmap, premultiplied or not
    int Alpha;
};

TEST(GraphicToBitmap, PngWithTransparencyBecomesAnAlphaBitmap) {
    // Premultiplied values are each channel times alpha over 255. Green 255 at alpha 128 is stored
    // as 128 (255·128/255). Grey 100 at alpha 128 becomes 50 (100·128/255 ≈ 50.2). A fully
    // transparent blue pixel becomes black.
    const TConversionCase cases[] = {
        {L"rgba.png", false, 1, MakeColor(0, 255, 0), 128},
        {L"rgba.png", true, 1, MakeColor(0, 128, 0), 128},
        {L"rgba.png", false, 2, MakeColor(0, 0, 255), 0},
        {L"rgba.png", true, 2, clBlack, 0},
        {L"palette.png", false, 1, MakeColor(0, 255, 0), 128},
        {L"palette.png", true, 1, MakeColor(0, 128, 0), 128},
        // Past the end of the transparency table: opaque.
        {L"palette.png", true, 2, MakeColor(0, 0, 255), 255},
        {L"greyalpha.png", false, 1, MakeColor(100, 100, 100), 128},
        {L"greyalpha.png", true, 1, MakeColor(50, 50, 50), 128},
        {L"greyalpha.png", true, 0, MakeColor(200, 200, 200), 255},
        // A see-through colour: that colour is transparent, the others opaque.
        {L"rgbkey.png", false, 0, MakeColor(0, 255, 0), 0},
        {L"rgbkey.png", true, 1, MakeColor(10, 10, 10), 255},
    };
    // Each case loads a fresh PNG into a fresh bitmap, so no case sees the state left by another.
    for (const TConversionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.File << " premultiplied " << c.Premultiply << " x " << c.X);
        TPngImage png;
        png.LoadFromFile(Fixture(c.File));
        TBitmap bitmap;
        GraphicToBitmap(bitmap, png, c.Premultiply);
        // ASSERT_EQ returns from the whole test function, not just this loop pass, so later cases
        // are skipped once a format is wrong.
        ASSERT_EQ(TPixelFormat::pf32bit, bitmap.PixelFormat());
        // Premultiplication is expected to show in the alpha format as well as in the stored pixel
        // values.
        EXPECT_EQ(c.Premultiply ? TAlphaFormat::afPremultiplied : TAlphaFormat::afDefined, bitmap.AlphaFormat());
        EXPECT_EQ(png.Width(), bitmap.Width());
        // ColorText renders the actual colour in the failure message, since a raw TColor is hard
        // to read.
        EXPECT_EQ(c.Color, PixelAt(bitmap, c.X, 0)) << ColorText(PixelAt(bitmap, c.X, 0));
        EXPECT_EQ(c.Alpha, AlphaAt(bitmap, c.X, 0));
    }
}

// Pictures without this kind of transparency take other paths. An opaque true-colour PNG becomes a
// 24-bit bitmap, a 16-bit PNG uses the picture's own conversion, and an unloaded PNG empties the
// bitmap.
TEST(GraphicToBitmap, OtherPicturesAreTakenAsTheyAre) {
    TPngImage opaque;
    opaque.LoadFromFile(Fixture(L"rgb.png"));
    EXPECT_EQ(TPngColorType::TrueColor, opaque.ColorType());
    TBitmap bitmap;
    // Premultiplication is asked for, yet the bitmap stays 24-bit because the picture has no alpha
    // to apply.
    GraphicToBitmap(bitmap, opaque, true);
    EXPECT_EQ(TPixelFormat::pf24bit, bitmap.PixelFormat());
    EXPECT_EQ(MakeColor(250, 251, 252), PixelAt(bitmap, 1, 0));

    // 16-bit samples: the picture's own conversion, which keeps its alpha.
    TPngImage deep;
    deep.LoadFromFile(Fixture(L"rgba16.png"));
    EXPECT_EQ(16, deep.BitDepth());
    // The same bitmap is reused, so these checks also show the earlier 24-bit content being
    // replaced.
    GraphicToBitmap(bitmap, deep, false);
    EXPECT_EQ(MakeColor(0x12, 0x56, 0x9A), PixelAt(bitmap, 0, 0));
    EXPECT_EQ(255, AlphaAt(bitmap, 0, 0));

    // The bitmap still holds the 16-bit picture here, so Empty proves that converting an empty PNG
    // clears it.
    TPngImage empty;
    GraphicToBitmap(bitmap, empty, true);
    EXPECT_TRUE(bitmap.Empty());
}

// The PNG object keeps the raw palette, the transparency table and the palette indices of each
// row. The table has two entries for three colours, so index 2 has no entry; that is why the
// palette case at x = 2 above is opaque.
TEST(PngImage, KeepsWhatTheFileSaid) {
    TPngImage png;
    png.LoadFromFile(Fixture(L"palette.png"));
    EXPECT_EQ(TPngColorType::Palette, png.ColorType());
    ASSERT_EQ(3u, png.Palette().size());
    EXPECT_EQ(255, png.Palette()[0].Red);
    EXPECT_EQ((std::vector<uint16_t>{255, 128}), png.Transparency());
    EXPECT_EQ(2, png.Row(0)[2]);
    EXPECT_TRUE(png.Transparent());
}

// White over (0, 0, 100) at opacity 128 moves each channel 128/255 of the way to 255. Red becomes
// 0 + 255·128/255 = 128, and blue becomes 100 + 155·128/255 ≈ 178. The tolerance of 3 leaves room
// for rounding differences between the two quality paths.
TEST(DrawBitmapWithOpacity, OpacityBlendsHalfWay) {
    TBitmap white(4, 4);
    FillBitmap(white, clWhite);
    for (const bool highQuality : {false, true}) {
        TBitmap target(10, 10);
        FillBitmap(target, MakeColor(0, 0, 100));
        // The last argument is false, so the edges are not mirrored; only the opacity and the
        // quality flag vary here.
        DrawBitmapWithOpacity(target.Canvas().Handle(), {0, 0, 10, 10}, white, 128, highQuality, false);
        const TColor middle = PixelAt(target, 5, 5);
        EXPECT_TRUE(ColorNear(MakeColor(128, 128, 178), middle, 3)) << ColorText(middle);
    }
}

TEST(DrawBitmapWithOpacity, TileFillKeepsTheEdges) {
    // A 4 × 4 picture with a red left column, stretched to 40 × 40: with the edges mirrored,
    // the border pixels keep their colour instead of fading towards the background.
    TBitmap source(4, 4);
    FillBitmap(source, clWhite);
    source.Canvas().Brush().SetColor(MakeColor(255, 0, 0));
    source.Canvas().FillRect({0, 0, 1, 4});
    TBitmap target(40, 40);
    FillBitmap(target, clBlack);
    // Full opacity, so the black background cannot mix in. The final true turns on the
    // mirrored-edge fill that the checks below depend on.
    DrawBitmapWithOpacity(target.Canvas().Handle(), {0, 0, 40, 40}, source, 255, false, true);
    // Column 0 halfway down lies inside the stretched red column, and both right-hand corners lie
    // in the white area. None of them may darken towards the black background.
    EXPECT_TRUE(ColorNear(MakeColor(255, 0, 0), PixelAt(target, 0, 20), 8)) << ColorText(PixelAt(target, 0, 20));
    EXPECT_TRUE(ColorNear(clWhite, PixelAt(target, 39, 0), 8)) << ColorText(PixelAt(target, 39, 0));
    EXPECT_TRUE(ColorNear(clWhite, PixelAt(target, 39, 39), 8)) << ColorText(PixelAt(target, 39, 39));
}

// Both drawing functions, at full opacity and at the picture's own size, must give the same pixels
// and raise the canvas's change event.
TEST(DrawGraphic, WithOpacityAndBlendedOverABackground) {
    TPngImage png;
    png.LoadFromFile(Fixture(L"rgba.png"));
    for (const bool blended : {false, true}) {
        SCOPED_TRACE(blended ? "blended" : "with opacity");
        TBitmap target(30, 20);
        FillBitmap(target, clWhite);
        int changes = 0;
        // The counter is attached after the fill, so only the drawing call is counted.
        target.Canvas().OnChange = [&] { ++changes; };
        if (blended) {
            DrawGraphicBlended(target.Canvas(), {0, 0, 3, 2}, &png, 255);
        } else {
            DrawGraphicWithOpacity(target.Canvas(), {0, 0, 3, 2}, &png, 255, false);
        }
        EXPECT_GE(changes, 1);
        // At its own size, so no scaling mixes neighbours: opaque red, half green, fully
        // transparent (white shows).
        EXPECT_TRUE(ColorNear(MakeColor(255, 0, 0), PixelAt(target, 0, 0), 4)) << ColorText(PixelAt(target, 0, 0));
        // Half-transparent green over white: green stays 255, while red and blue keep 255·(255 −
        // 128)/255 = 127 of the white.
        EXPECT_TRUE(ColorNear(MakeColor(127, 255, 127), PixelAt(target, 1, 0), 4)) << ColorText(PixelAt(target, 1, 0));
        EXPECT_TRUE(ColorNear(clWhite, PixelAt(target, 2, 0), 4)) << ColorText(PixelAt(target, 2, 0));
    }
    TBitmap target(30, 20);
    FillBitmap(target, clWhite);
    // Opacity 128 on the opaque red pixel blends it halfway with white: red stays 255, and green
    // and blue become 127.
    DrawGraphicBlended(target.Canvas(), {0, 0, 3, 2}, &png, 128);
    EXPECT_TRUE(ColorNear(MakeColor(255, 127, 127), PixelAt(target, 0, 0), 4)) << ColorText(PixelAt(target, 0, 0));
    int changes = 0;
    target.Canvas().OnChange = [&] { ++changes; };
    // With a null graphic, neither function touches the canvas, so the change count stays 0.
    DrawGraphicBlended(target.Canvas(), {0, 0, 30, 20}, nullptr, 128);
    DrawGraphicWithOpacity(target.Canvas(), {0, 0, 30, 20}, nullptr, 128, true);
    EXPECT_EQ(0, changes);
}

} // namespace
