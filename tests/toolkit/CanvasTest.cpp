/*
 * Tests TCanvas and TFont against the GDI state they change. The canvas selects its font, brush
 * and pen into the DC when its handle is asked for, and puts the DC's own objects back when the
 * handle is released. A changed tool must be deselected before its old object is deleted. Drawing
 * raises OnChanging then OnChange, while measuring raises neither. TFont keeps its size in points
 * and its height in pixels consistent with its pixels per inch.
 */
#include "toolkit/Canvas.h"

#include "support/PixelProbe.h"
#include "sysutil/Handles.h"
#include "toolkit/Bitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Canvas, SelectsItsToolsAndGivesTheDCItsOwnBack) {
    const TUniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    // The DC's own objects, kept to check that they are put back later.
    const HGDIOBJ ownFont = GetCurrentObject(dc.get(), OBJ_FONT);
    const HGDIOBJ ownBrush = GetCurrentObject(dc.get(), OBJ_BRUSH);
    TCanvas canvas;
    canvas.SetHandle(dc.get());
    // Asking for the handle is what selects the tools.
    canvas.Handle();
    EXPECT_EQ(canvas.Font().Handle(), GetCurrentObject(dc.get(), OBJ_FONT));
    EXPECT_EQ(canvas.Brush().Handle(), GetCurrentObject(dc.get(), OBJ_BRUSH));
    EXPECT_EQ(canvas.Pen().Handle(), GetCurrentObject(dc.get(), OBJ_PEN));
    // Detaching restores the DC's own objects; afterwards the canvas has no DC and Handle throws.
    canvas.SetHandle(nullptr);
    EXPECT_EQ(ownFont, GetCurrentObject(dc.get(), OBJ_FONT));
    EXPECT_EQ(ownBrush, GetCurrentObject(dc.get(), OBJ_BRUSH));
    EXPECT_THROW(canvas.Handle(), EError);
}

TEST(Canvas, ChangedToolLeavesTheDCBeforeItsObjectIsDeleted) {
    TBitmap bitmap(10, 10);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Handle();
    const HFONT oldFont = canvas.Font().Handle();
    const HBRUSH oldBrush = canvas.Brush().Handle();
    canvas.Font().SetHeight(-30);
    canvas.Brush().SetColor(clBlack);
    const HDC dc = canvas.Handle();
    EXPECT_EQ(canvas.Font().Handle(), GetCurrentObject(dc, OBJ_FONT));
    EXPECT_NE(oldFont, canvas.Font().Handle());
    // Deleting a selected object fails and leaks it: the old ones must really be gone.
    EXPECT_EQ(0u, GetObjectType(oldFont));
    // GetObjectType returns 0 for a handle that no longer names a GDI object.
    EXPECT_EQ(0u, GetObjectType(oldBrush));
    LOGFONTW font{};
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
    EXPECT_EQ(-30, font.lfHeight);
}

TEST(Canvas, DrawingRaisesChangingThenChange) {
    TBitmap bitmap(10, 10);
    TCanvas& canvas = bitmap.Canvas();
    std::string events;
    canvas.OnChanging = [&] { events += "<"; };
    canvas.OnChange = [&] { events += ">"; };
    canvas.FillRect({0, 0, 5, 5});
    canvas.TextOut(0, 0, L"a");
    RECT measure{0, 0, 100, 100};
    canvas.TextRect(measure, L"measure only", DT_CALCRECT);
    canvas.TextExtent(L"x");
    // FillRect and TextOut give one pair each; TextRect with DT_CALCRECT and TextExtent only
    // measure.
    EXPECT_EQ("<><>", events);
}

TEST(Canvas, ShapesAndTextUseTheirTools) {
    TBitmap bitmap(60, 30);
    TCanvas& canvas = bitmap.Canvas();
    FillBitmap(bitmap, clWhite);
    canvas.Brush().SetColor(MakeColor(0, 0, 200));
    canvas.Pen().SetColor(MakeColor(200, 0, 0));
    canvas.Pen().SetWidth(1);
    canvas.Rectangle({0, 0, 20, 20});
    // The 1-pixel pen draws the edge at x = 0, the brush fills the inside, and x = 25 lies outside
    // the rectangle.
    EXPECT_EQ(MakeColor(200, 0, 0), PixelAt(bitmap, 0, 10));
    EXPECT_EQ(MakeColor(0, 0, 200), PixelAt(bitmap, 10, 10));
    EXPECT_EQ(clWhite, PixelAt(bitmap, 25, 10));

    // A clear brush leaves the background behind the text as it was.
    canvas.Brush().SetStyle(TBrushStyle::Clear);
    canvas.Font().SetColor(MakeColor(0, 150, 0));
    canvas.Font().SetHeight(-20);
    const SIZE extent = canvas.TextExtent(L"WWW");
    EXPECT_GT(extent.cx, 20);
    canvas.TextOut(22, 0, L"WWW");
    int green = 0;
    int other = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 22; x < 60; ++x) {
            const TColor pixel = PixelAt(bitmap, x, y);
            // Anti-aliased edges lie between the green and the white.
            green += GetGValue32(pixel) > GetRValue32(pixel) + 30 && GetGValue32(pixel) > GetBValue32(pixel) + 30;
            // Any non-white pixel with less green than red, such as the red pen colour, counts
            // against the text drawing.
            other += pixel != clWhite && GetGValue32(pixel) < GetRValue32(pixel);
        }
    }
    EXPECT_GT(green, 10);
    EXPECT_EQ(0, other);
}

TEST(Font, SizeAndHeightFollowEachOther) {
    TFont font;
    font.SetSize(9);
    // 9 points at the default 96 pixels per inch: 9 * 96 / 72 = 12 pixels, negative for a
    // character height.
    EXPECT_EQ(-12, font.Height());
    font.SetPixelsPerInch(144);
    EXPECT_EQ(-12, font.Height());
    // Changing the resolution keeps the pixel height and recomputes the size: 12 * 72 / 144 = 6.
    EXPECT_EQ(6, font.Size());
    font.SetSize(12);
    // 12 * 144 / 72 = 24.
    EXPECT_EQ(-24, font.Height());
    EXPECT_THROW(font.SetName(L""), ERangeError);
    EXPECT_THROW(font.SetName(std::wstring(40, L'x')), ERangeError);

    font.SetProperty(L"Bold", TPropertyValue::Bool(true));
    font.SetProperty(L"Name", TPropertyValue::String(L"Tahoma"));
    TFont copy;
    // Assign copies the style, the name and the height of 24 pixels.
    copy.Assign(font);
    EXPECT_TRUE(copy.HasStyle(TFontStyle::Bold));
    EXPECT_EQ(L"Tahoma", copy.Name());
    EXPECT_EQ(-24, copy.Height());
    LOGFONTW made{};
    GetObjectW(copy.Handle(), sizeof made, &made);
    EXPECT_EQ(FW_BOLD, made.lfWeight);
    EXPECT_EQ(std::wstring(L"Tahoma"), made.lfFaceName);
}

} // namespace
