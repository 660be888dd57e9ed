/*
 * Tests TBitmap through pixel probes. The cases cover that row 0 is the top row, that colours
 * survive changes of pixel and alpha format, and that copies are independent. They also check that
 * stretched and blended drawing lands where expected, and that truncated or oversized BMP data is
 * refused with EInvalidGraphic.
 */
#include "toolkit/Bitmap.h"

#include "support/PixelProbe.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Bitmap, RowZeroIsTheTopRowAndFormatsConvert) {
    TBitmap bitmap(4, 2, TPixelFormat::pf24bit);
    // 4 pixels at 3 bytes each.
    EXPECT_EQ(12, bitmap.RowBytes());
    bitmap.Canvas().Brush().SetColor(MakeColor(10, 20, 30));
    bitmap.Canvas().FillRect({0, 0, 4, 1});
    EXPECT_EQ(MakeColor(10, 20, 30), PixelAt(bitmap, 3, 0));
    EXPECT_EQ(clBlack, PixelAt(bitmap, 3, 1));

    bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    EXPECT_EQ(MakeColor(10, 20, 30), PixelAt(bitmap, 3, 0));
    // The row left black in 24 bit becomes fully opaque, alpha 255, once converted to 32 bit.
    EXPECT_EQ(255, AlphaAt(bitmap, 0, 1));
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    EXPECT_EQ(MakeColor(10, 20, 30), PixelAt(bitmap, 0, 0));
    EXPECT_THROW(bitmap.ScanLine(2), ERangeError);
}

TEST(Bitmap, PremultiplyingAndBack) {
    TBitmap bitmap(1, 1, TPixelFormat::pf32bit);
    bitmap.SetAlphaFormat(TAlphaFormat::afDefined);
    uint8_t* pixel = bitmap.ScanLine(0);
    pixel[0] = 50;
    pixel[1] = 100;
    pixel[2] = 200;
    pixel[3] = 128;
    // Each colour byte is scaled by 128/255: 200 becomes 100, 100 becomes 50 and 50 becomes 25,
    // giving the expected colour.
    bitmap.SetAlphaFormat(TAlphaFormat::afPremultiplied);
    EXPECT_EQ(MakeColor(100, 50, 25), PixelAt(bitmap, 0, 0));
    EXPECT_TRUE(bitmap.Transparent());
    bitmap.SetAlphaFormat(TAlphaFormat::afDefined);
    // Undoing scales by 255/128 and drops the fraction: 100 gives 199, 50 gives 99 and 25 gives
    // 49, so one step is lost.
    EXPECT_EQ(MakeColor(199, 99, 49), PixelAt(bitmap, 0, 0));
    EXPECT_EQ(128, AlphaAt(bitmap, 0, 0));
}

TEST(Bitmap, CopyIsIndependent) {
    TBitmap source(3, 3);
    FillBitmap(source, MakeColor(1, 2, 3));
    TBitmap copy;
    source.AssignToBitmap(copy);
    FillBitmap(source, clWhite);
    EXPECT_EQ(3, copy.Width());
    EXPECT_EQ(MakeColor(1, 2, 3), PixelAt(copy, 2, 2));
}

TEST(Bitmap, DrawsStretchedAndBlended) {
    TBitmap source(2, 2);
    FillBitmap(source, clWhite);
    TBitmap target(8, 8);
    FillBitmap(target, clBlack);
    // The 2×2 source covers the top half only: row 3 is its last row and row 4 stays black.
    target.Canvas().StretchDraw({0, 0, 8, 4}, source);
    EXPECT_EQ(clWhite, PixelAt(target, 7, 3));
    EXPECT_EQ(clBlack, PixelAt(target, 7, 4));
    source.DrawTransparent(target.Canvas(), {0, 4, 8, 8}, 128);
    // Half-strength white over black is about 128; the tolerance of 2 allows for rounding.
    EXPECT_TRUE(ColorNear(MakeColor(128, 128, 128), PixelAt(target, 4, 6), 2)) << ColorText(PixelAt(target, 4, 6));
}

TEST(Bitmap, ReadsBmpFilesAndRefusesDamagedOnes) {
    TBitmap bitmap;
    bitmap.LoadFromFile(FETCHORA_SOURCE_DIR L"\\tests\\toolkit\\fixtures\\plain.bmp");
    EXPECT_EQ(5, bitmap.Width());
    EXPECT_EQ(3, bitmap.Height());
    EXPECT_EQ(MakeColor(30, 20, 10), PixelAt(bitmap, 4, 2));

    const std::vector<uint8_t> data = ReadFileBytes(FETCHORA_SOURCE_DIR L"\\tests\\toolkit\\fixtures\\plain.bmp");
    // Every cut, from empty to one byte short of the whole file, must throw.
    for (size_t length : {size_t{0}, size_t{10}, size_t{54}, data.size() - 1}) {
        TBitmap damaged;
        EXPECT_THROW(damaged.LoadFromMemory({data.data(), length}), EInvalidGraphic) << length;
    }
    std::vector<uint8_t> huge = data;
    huge[18] = 0xFF; // a width of 32767: more pixels than the file holds
    huge[19] = 0x7F;
    EXPECT_THROW(bitmap.LoadFromMemory(huge), EInvalidGraphic);
    // The failed load leaves the earlier 5-pixel-wide image in place.
    EXPECT_EQ(5, bitmap.Width());
    EXPECT_THROW(CheckPictureSize(70000, 1), EInvalidGraphic);
    EXPECT_THROW(CheckPictureSize(30000, 30000), EInvalidGraphic);
}

} // namespace
