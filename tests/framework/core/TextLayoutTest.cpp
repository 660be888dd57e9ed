/*
 * Checks the framework's text layout helpers against GDI measurements on a 200 by 120 white
 * bitmap. It covers line wrapping, line height, the rectangle that wrapped text occupies, where
 * drawn text actually lands, and the largest font height that fits a glyph in a box. The fixture
 * sets one font and a clear brush, so every test measures the same way. InkRows reads the drawn
 * result back by scanning for dark pixels. Expected values come from the canvas's own TextWidth
 * and TextHeight, so the tests hold at whatever size the system renders the font.
 */
#include "framework/core/TextLayout.h"

#include "framework/core/IconFont.h"
#include "support/PixelProbe.h"
#include "toolkit/Bitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    TextLayoutTest() {
        Canvas().Font().SetName(L"Segoe UI");
        Canvas().Font().SetHeight(-15);
        FillBitmap(Surface, clWhite);
        // A clear brush makes text drawing leave the background pixels alone, so only glyph
        // strokes show up as ink.
        Canvas().Brush().SetStyle(TBrushStyle::Clear);
    }
    TCanvas& Canvas() { return Surface.Canvas(); }
    // The rows holding dark pixels, as the first and one past the last.
    std::pair<int, int> InkRows() {
        // Both stay -1 when no row has ink. A row counts once its first dark pixel is found, which
        // is why the inner loop breaks there.
        int first = -1;
        int last = -1;
        for (int y = 0; y < Surface.Height(); ++y) {
            for (int x = 0; x < Surface.Width(); ++x) {
                // A pixel is dark when its green channel is below 128, which is enough to tell
                // black text from the white background.
                if (GetGValue32(PixelAt(Surface, x, y)) < 128) {
                    first = first < 0 ? y : first;
                    last = y + 1;
                    break;
                }
            }
        }
        return {first, last};
    }

    TBitmap Surface{200, 120};
};

TEST_F(TextLayoutTest, WrapsAtSpacesKeepingTheSpace) {
    const int ab = Canvas().TextWidth(L"ab ");
    const int cd = Canvas().TextWidth(L"cd");
    // One pixel narrower than both pieces together forces a break after the space. At exactly
    // their sum (wide) the whole text fits, so the fit test accepts equality.
    const RECT narrow{0, 0, ab + cd - 1, 50};
    EXPECT_EQ((std::vector<std::wstring>{L"ab ", L"cd"}), WrapTextLines(Canvas(), L"ab cd", narrow));
    const RECT wide{0, 0, ab + cd, 50};
    EXPECT_EQ((std::vector<std::wstring>{L"ab cd"}), WrapTextLines(Canvas(), L"ab cd", wide));
    // A carriage return always starts a new line, even when the text would fit.
    EXPECT_EQ((std::vector<std::wstring>{L"x", L"y"}), WrapTextLines(Canvas(), L"x\ry", wide));
    // A word wider than the box gets a line of its own; as the first piece, after an empty line.
    const RECT tiny{0, 0, 3, 50};
    EXPECT_EQ((std::vector<std::wstring>{L"", L"ab ", L"cd"}), WrapTextLines(Canvas(), L"ab cd", tiny));
    // Two carriage returns in a row give an empty line between them, and a trailing space stays on
    // its line.
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"", L"b "}), WrapTextLines(Canvas(), L"a\r\rb ", wide));
}

TEST_F(TextLayoutTest, LineHeightOfAnEmptyLineIsThatOfABar) {
    EXPECT_EQ(Canvas().TextHeight(L"|"), GetLineHeight(Canvas(), L""));
    EXPECT_EQ(Canvas().TextHeight(L"Ag"), GetLineHeight(Canvas(), L"Ag"));
}

TEST_F(TextLayoutTest, TextRectOfWrappedLines) {
    const RECT box{0, 0, 200, 120};
    const int line = GetLineHeight(Canvas(), L"one ");
    const std::wstring text = L"one\rtwo\rthree";
    struct Case {
        FXTextFlags Flags;
        int Top;
    };
    // With the box inset by 10, the usable area is 10..190 across and 10..110 down, 100 pixels
    // high. Plain text starts at 10, Bottom ends at 110, and VerticalCenter splits the 100 - total
    // spare pixels, so a total of 60 gives a top of 30.
    const int total = 3 * line;
    const Case cases[] = {
        {{FXTextFlag::WordWrap}, 10},
        {{FXTextFlag::WordWrap, FXTextFlag::Bottom}, 110 - total},
        {{FXTextFlag::WordWrap, FXTextFlag::VerticalCenter}, 10 + (100 - total) / 2},
    };
    for (const Case& c : cases) {
        const RECT r = GetTextRect(Canvas(), box, text, c.Flags, 10);
        EXPECT_EQ(10, r.left);
        EXPECT_EQ(190, r.right);
        // Allows one pixel for the rounding of the halved gap when centring.
        EXPECT_NEAR(c.Top, r.top, 1) << c.Flags.Bits();
        EXPECT_EQ(total, r.bottom - r.top);
    }
    // Without wrapping, or for empty text: the box less the inset.
    const RECT single = GetTextRect(Canvas(), box, text, {FXTextFlag::VerticalCenter}, 4);
    EXPECT_EQ(4, single.top);
    EXPECT_EQ(116, single.bottom);
    EXPECT_EQ(4, GetTextRect(Canvas(), box, L"", {FXTextFlag::WordWrap}, 4).top);
    // Auto wraps only text wider than the box.
    EXPECT_EQ(114, GetTextRect(Canvas(), box, L"short", {FXTextFlag::Auto}, 6).bottom);
    const std::wstring longText(60, L'w');
    EXPECT_LT(GetTextRect(Canvas(), box, longText + L" " + longText, {FXTextFlag::Auto}, 6).bottom, 114);
}

TEST_F(TextLayoutTest, DrawnLinesLandWhereTheRectSays) {
    const RECT box{0, 0, 200, 120};
    const std::wstring text = L"Hello\rWorld";
    for (const FXTextFlags flags :
         {FXTextFlags{FXTextFlag::WordWrap}, FXTextFlags{FXTextFlag::WordWrap, FXTextFlag::Bottom},
          FXTextFlags{FXTextFlag::WordWrap, FXTextFlag::VerticalCenter}}) {
        // Each flag set draws on a fresh white surface, so ink from an earlier pass can't widen
        // the measured rows.
        FillBitmap(Surface, clWhite);
        Canvas().Brush().SetStyle(TBrushStyle::Clear);
        DrawTextRect(Canvas(), box, text, flags, 5);
        const RECT expected = GetTextRect(Canvas(), box, text, flags, 5);
        const auto [first, last] = InkRows();
        EXPECT_GE(first, expected.top) << flags.Bits();
        EXPECT_LE(last, expected.bottom) << flags.Bits();
        // Ink spanning more than one line height shows that both lines were drawn, not just one.
        EXPECT_GT(last - first, GetLineHeight(Canvas(), L"Hello")) << flags.Bits();
    }
    FillBitmap(Surface, clWhite);
    DrawTextRect(Canvas(), box, L"", {FXTextFlag::WordWrap}, 0);
    EXPECT_EQ(-1, InkRows().first);
    // One line at the bottom of the box.
    DrawTextRect(Canvas(), box, L"Bottom", {FXTextFlag::Bottom}, 0);
    const auto [first, last] = InkRows();
    // Ink starting below row 90 of 120 means the line sits at the bottom rather than the top.
    EXPECT_GT(first, 90);
    EXPECT_LE(last, 120);
}

TEST_F(TextLayoutTest, MaxFontHeightOfAGlyphInTwentyByTwenty) {
    const TUniqueFontResource icons = RegisterPrivateFont(GetModuleHandleW(nullptr), FallbackIconFontResource);
    Canvas().Font().SetName(FallbackIconFont);
    const std::wstring glyph = L"\xE73E";
    const int height = GetMaxFontHeight(Canvas(), glyph, 20, 20);
    // GetMaxFontHeight leaves its result set on the canvas font, and the extent checks below rely
    // on that.
    EXPECT_EQ(height, Canvas().Font().Height());
    SIZE extent = Canvas().TextExtent(glyph);
    EXPECT_LE(extent.cx, 20);
    EXPECT_LE(extent.cy, 20);
    // One pixel more no longer fits.
    Canvas().Font().SetHeight(height - 1);
    extent = Canvas().TextExtent(glyph);
    EXPECT_TRUE(extent.cx > 20 || extent.cy > 20) << height;
    EXPECT_EQ(0, GetMaxFontHeight(Canvas(), L"", 20, 20));
    // Nothing fits a box of one pixel: the search ends at height 1.
    EXPECT_EQ(1, GetMaxFontHeight(Canvas(), L"Wide text", 1, 1));
}

} // namespace
