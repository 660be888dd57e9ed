/*
 * Tests that a panel's colour follows the chosen accent kind, both in Color() and in what
 * PaintWindow draws. It also tests that each invalidation reads the accent again unless the kind
 * is None. The fixture turns on always reading the accent for each test and off afterwards, and a
 * guard lets tests set the system accent. PaintedColor paints the panel into a bitmap of its size
 * and samples the centre.
 */
#include "framework/controls/CPanel.h"

#include "support/PixelProbe.h"
#include "support/ThemeValuesGuard.h"

#include <gtest/gtest.h>

namespace {

// Paints the panel as its window would, into a bitmap.
class TProbePanel : public CPanel {
public:
    using CPanel::PaintWindow;
};

class CPanelTest : public testing::Test {
protected:
    CPanelTest() { SetAccentColorAlwaysRead(true); }
    ~CPanelTest() override { SetAccentColorAlwaysRead(false); }

    TColor PaintedColor() {
        TBitmap target(Panel.Width(), Panel.Height());
        // PaintWindow is made public by TProbePanel only so the fixture can paint into a bitmap's
        // device context.
        Panel.PaintWindow(target.Canvas().Handle());
        return PixelAt(target, Panel.Width() / 2, Panel.Height() / 2);
    }

    TThemeValuesGuard Values;
    TProbePanel Panel;
};

TEST_F(CPanelTest, TheColourFollowsTheChosenAccent) {
    // The accent is set with a leading FF byte; the panel colours are compared on the low three
    // bytes only.
    TThemeValuesGuard::SetAccent(0xFF202020); // dark: the adjusted accent is lifted
    const TColor adjusted = GetAccentColor(CAccentColor::AccentAdjust);
    ASSERT_NE(adjusted, 0x202020u);
    struct Case {
        CAccentColor Kind;
        TColor Expected;
    };
    const Case cases[] = {
        {CAccentColor::Accent, 0x202020},
        {CAccentColor::AccentAdjust, adjusted},
        {CAccentColor::AccentCustom, 0xC57517},
    };
    Panel.SetBounds(0, 0, 40, 30);
    for (const Case& c : cases) {
        Panel.SetUseAccentColor(c.Kind);
        EXPECT_EQ(Panel.Color(), c.Expected) << static_cast<int>(c.Kind);
        EXPECT_EQ(PaintedColor(), c.Expected) << static_cast<int>(c.Kind);
    }
}

TEST_F(CPanelTest, EveryInvalidationTakesTheAccentAnewUnlessNoneIsChosen) {
    TThemeValuesGuard::SetAccent(0xFF102030);
    Panel.SetBounds(0, 0, 40, 30);
    Panel.SetColor(0x445566);
    EXPECT_EQ(Panel.UseAccentColor(), CAccentColor::None);
    Panel.Invalidate();
    EXPECT_EQ(PaintedColor(), 0x445566u) << "None keeps the panel's own colour";

    Panel.SetUseAccentColor(CAccentColor::Accent);
    EXPECT_EQ(PaintedColor(), 0x102030u);
    TThemeValuesGuard::SetAccent(0xFF0080C0);
    Panel.Invalidate();
    EXPECT_EQ(PaintedColor(), 0x0080C0u);

    // Back on None, the panel keeps the last accent it painted rather than its earlier 0x445566,
    // and it ignores a later accent change.
    Panel.SetUseAccentColor(CAccentColor::None);
    TThemeValuesGuard::SetAccent(0xFF102030);
    Panel.Invalidate();
    EXPECT_EQ(PaintedColor(), 0x0080C0u) << "back on None, the colour stays as it was";
}

} // namespace
