/*
 * Checks the light and dark tooltip variants against a table of expected fill, border and text
 * colours, then the hint box size, the painted face and the window styles. Each case builds its
 * tooltip through a factory stored in the table. The text is measured on a one-pixel scratch
 * bitmap in the tooltip's font, and CalcHintRect's box is compared with that measurement plus
 * fixed margins. The hint is activated before Paint so it holds its text. The face is then painted
 * into a bitmap of the box's size and probed pixel by pixel.
 */
#include "framework/core/FXTooltip.h"
#include "framework/core/ThemeManager.h"
#include "support/PixelProbe.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row of the variant table: a name for the failure trace, a factory, and the three colours the
// variant must use.
struct TTooltipCase {
    const char* Name;
    // The factory releases the concrete tooltip's owning pointer and rewraps it as the common base
    // type, so both rows share one signature.
    std::function<TComponentPtr<FXCustomTooltip>()> Make;
    TColor Fill;
    TColor Border;
    TColor Text;
};

const TTooltipCase Cases[] = {
    {"light", [] { return TComponentPtr<FXCustomTooltip>(MakeComponent<FXLightTooltip>().release()); }, 0xF3F3F3,
     0xFBFBFB, 0x202020},
    {"dark", [] { return TComponentPtr<FXCustomTooltip>(MakeComponent<FXDarkTooltip>().release()); }, 0x202020,
     0x2B2B2B, 0xF3F3F3},
};

// The text's size in the tooltip's font, as the system measures it.
SIZE MeasuredText(FXCustomTooltip& Tooltip, const std::wstring& Text) {
    // A 1x1 bitmap is enough, because TextExtent only needs a canvas that carries the font, not
    // room to draw.
    TBitmap scratch(1, 1);
    scratch.Canvas().Font().Assign(Tooltip.Font());
    return scratch.Canvas().TextExtent(Text);
}

// Stops at the first pixel within 24 of the colour; the tolerance accepts text pixels that are
// close to the colour but not exact.
bool HasPixelOf(const TBitmap& Bitmap, TColor Color) {
    for (int y = 0; y < Bitmap.Height(); ++y) {
        for (int x = 0; x < Bitmap.Width(); ++x) {
            if (ColorNear(PixelAt(Bitmap, x, y), Color, 24)) {
                return true;
            }
        }
    }
    return false;
}

TEST(FXTooltipTest, EachVariantIsSizedAndPaintedInItsThemeColours) {
    for (const TTooltipCase& test : Cases) {
        SCOPED_TRACE(test.Name);
        auto tooltip = test.Make();
        EXPECT_EQ(tooltip->BackColor(), test.Fill);
        EXPECT_EQ(tooltip->BorderColor(), test.Border);
        EXPECT_EQ(tooltip->Font().Name(), L"Segoe UI");
        EXPECT_EQ(tooltip->Font().Size(), 8);

        const SIZE text = MeasuredText(*tooltip, L"Folder");
        const RECT box = tooltip->CalcHintRect(300, L"Folder");
        // The width is the text plus 18 and the height the text plus 14. The borderless test below
        // gets plus 14 in width, so the 2-pixel border on each side accounts for the other 4.
        EXPECT_EQ(box.right - box.left, text.cx + 18);
        EXPECT_EQ(box.bottom - box.top, text.cy + 14);

        // The paint bitmap below takes box.right and box.bottom as its size, the same extent given
        // here after the (600, 400) screen origin.
        tooltip->ActivateHint({600, 400, 600 + box.right, 400 + box.bottom}, L"Folder");
        TBitmap face(box.right, box.bottom);
        tooltip->Paint(face.Canvas());
        // Probes at mid-height: column 4 lies past the 2-pixel border, while columns 0 and 1 are
        // the border itself.
        EXPECT_EQ(PixelAt(face, 4, box.bottom / 2), test.Fill) << "inside the border";
        EXPECT_EQ(PixelAt(face, 0, box.bottom / 2), test.Border);
        EXPECT_EQ(PixelAt(face, 1, box.bottom / 2), test.Border) << "two pixels thick";
        EXPECT_TRUE(HasPixelOf(face, test.Text)) << "the text in the contrast colour";

        // The border is painted by the control, so the window must have no WS_BORDER frame; the
        // drop shadow comes from the window class style.
        const LONG style = GetWindowLongW(tooltip->Handle(), GWL_STYLE);
        EXPECT_EQ(style & WS_BORDER, 0) << "no system frame";
        EXPECT_NE(GetClassLongW(tooltip->Handle(), GCL_STYLE) & CS_DROPSHADOW, 0u);
    }
}

TEST(FXTooltipTest, WithoutBorderOrShadowNeitherIsThere) {
    auto tooltip = MakeComponent<FXLightTooltip>();
    // With thickness 0 the width drops by 4 to text plus 14, and column 0 shows the fill instead
    // of a border.
    tooltip->SetBorderThickness(0);
    tooltip->SetShowShadow(false);
    const RECT box = tooltip->CalcHintRect(300, L"Folder");
    EXPECT_EQ(box.right - box.left, MeasuredText(*tooltip, L"Folder").cx + 14);
    tooltip->ActivateHint({600, 400, 600 + box.right, 400 + box.bottom}, L"Folder");
    TBitmap face(box.right, box.bottom);
    tooltip->Paint(face.Canvas());
    EXPECT_EQ(PixelAt(face, 0, box.bottom / 2), tooltip->BackColor());
    EXPECT_EQ(GetClassLongW(tooltip->Handle(), GCL_STYLE) & CS_DROPSHADOW, 0u);
}

} // namespace
