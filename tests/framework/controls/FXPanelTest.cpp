/*
 * Tests FXPanel's background, accent line, caption and theme propagation by painting the panel
 * into bitmaps. TProbePanel exposes the protected PaintWindow, so a test can render the panel and
 * sample pixels with PixelAt. The theme lives in the global ThemeManager, so the fixture resets it
 * to light around each test. A panel picks up a theme switch only when UpdateTheme is called on
 * it, or on a parent with children included.
 */
#include "framework/controls/FXPanel.h"

#include "framework/core/ThemeManager.h"
#include "support/PixelProbe.h"

#include <gtest/gtest.h>

namespace {

// Paints the panel as its window would, into a bitmap.
class TProbePanel : public FXPanel {
public:
    using FXPanel::FXPanel;
    using FXPanel::PaintWindow;

    // The bitmap takes the panel's current Width and Height, so bounds and scale must be set
    // before the call; each call paints a new bitmap.
    std::unique_ptr<TBitmap> Painted() {
        auto target = std::make_unique<TBitmap>(Width(), Height());
        PaintWindow(target->Canvas().Handle());
        return target;
    }
};

// Each test starts and ends in the light theme.
class FXPanelTest : public testing::Test {
protected:
    // The constructor runs before the test body and the destructor after it, even when an
    // assertion ends the test early, so the next test starts light.
    FXPanelTest() { ThemeManager().SetDarkTheme(false); }
    ~FXPanelTest() override { ThemeManager().SetDarkTheme(false); }
};

TEST_F(FXPanelTest, FillsWithTheThemeBackgroundOrItsInteriorShade) {
    struct Case {
        bool Dark;
        FXBackgroundColor Kind;
    };
    const Case cases[] = {
        {false, FXBackgroundColor::Background},
        {false, FXBackgroundColor::Content},
        {true, FXBackgroundColor::Background},
        {true, FXBackgroundColor::Content},
    };
    for (const Case& c : cases) {
        ThemeManager().SetDarkTheme(c.Dark);
        TProbePanel panel;
        panel.SetBounds(0, 0, 60, 40);
        panel.SetBackgroundColor(c.Kind);
        const FXCompleteColorSet& theme = ThemeManager().SystemColor();
        // Content selects the interior shade; any other kind selects the plain background.
        const TColor expected = c.Kind == FXBackgroundColor::Content ? theme.BackGroundInterior() : theme.BackGround();
        EXPECT_EQ(panel.Background(), expected) << c.Dark << static_cast<int>(c.Kind);
        // Pixel (30, 20) is the centre of the 60 × 40 panel, away from every edge.
        EXPECT_EQ(PixelAt(*panel.Painted(), 30, 20), expected) << c.Dark << static_cast<int>(c.Kind);
    }
    // This runs after the loop, in the dark theme of the last case. The shades must differ, or the
    // Content cases could not tell the two kinds apart.
    EXPECT_NE(ThemeManager().SystemColor().BackGround(), ThemeManager().SystemColor().BackGroundInterior());
}

TEST_F(FXPanelTest, CustomColoursReplaceTheThemeForEachTheme) {
    TProbePanel panel;
    panel.CustomColors().SetLightBackGround(0x102030);
    panel.CustomColors().SetDarkBackGround(0x405060);
    panel.CustomColors().SetEnabled(true);
    // Enabling the custom set changes Background without UpdateTheme, while the theme switch below
    // needs UpdateTheme before the dark custom colour shows.
    EXPECT_EQ(panel.Background(), 0x102030u) << "editing the custom colours re-themes the panel";
    ThemeManager().SetDarkTheme(true);
    panel.UpdateTheme(false);
    EXPECT_EQ(panel.Background(), 0x405060u);
    panel.CustomColors().SetEnabled(false);
    // Turning the custom set off falls back to the theme that is active, here the dark one.
    EXPECT_EQ(panel.Background(), ThemeManager().SystemColor().BackGround());
}

TEST_F(FXPanelTest, TheAccentLineRunsDownTheLeftEdge) {
    TProbePanel panel;
    panel.SetBounds(0, 0, 80, 60);
    panel.CustomColors().SetAccent(0x0000C0);
    panel.CustomColors().SetLightBackGround(0xF0F0F0);
    panel.CustomColors().SetEnabled(true);
    // x 14 lies where the bar will be drawn once it is enabled, so this shows nothing is drawn
    // while AccentLine is off.
    EXPECT_EQ(PixelAt(*panel.Painted(), 14, 30), 0xF0F0F0u) << "no line unless asked for";

    panel.SetAccentLine(true);
    panel.SetAccentLineWidth(12);
    // A width of 12 ending at x 22 starts at x 10, and the bottom at 50 is 10 above the panel's
    // 60: the bar is inset 10 from the left and the bottom.
    EXPECT_EQ(panel.AccentLineRect().right, 22);
    EXPECT_EQ(panel.AccentLineRect().bottom, 50);
    const auto painted = panel.Painted();
    EXPECT_PRED3(ColorNear, PixelAt(*painted, 16, 30), 0x0000C0, 8) << "inside the bar";
    // x 5 and x 26 fall on either side of the 10..22 bar, and y 55 is below its bottom at 50.
    EXPECT_EQ(PixelAt(*painted, 5, 30), 0xF0F0F0u) << "left of the bar";
    EXPECT_EQ(PixelAt(*painted, 26, 30), 0xF0F0F0u) << "right of the bar";
    EXPECT_EQ(PixelAt(*painted, 16, 55), 0xF0F0F0u) << "below the bar";
}

TEST_F(FXPanelTest, ARethemeReachesThePanelsOnIt) {
    TProbePanel outer;
    // Create makes outer the owner of the inner panel, and SetParent places the inner panel on
    // outer.
    auto& inner = outer.Create<TProbePanel>();
    inner.SetParent(&outer);
    const TColor light = inner.Background();
    ThemeManager().SetDarkTheme(true);
    outer.UpdateTheme(false);
    EXPECT_EQ(inner.Background(), light) << "without UpdateChildren the children keep their colours";
    outer.UpdateTheme(true);
    EXPECT_EQ(inner.Background(), ThemeManager().SystemColor().BackGround());
    // The dark background must differ from the light one, or the check two lines above would pass
    // whether or not children were updated.
    EXPECT_NE(inner.Background(), light);
}

// Whether some pixel of the middle band of Painted is near Colour.
bool BandHas(const TBitmap& Painted, TColor Colour, int Tolerance) {
    // For a 40-pixel-high bitmap the band is rows 13 to 25 (40 / 3 = 13, 80 / 3 = 26 exclusive).
    // Every column is searched, and the first matching pixel ends the search.
    for (int y = Painted.Height() / 3; y < Painted.Height() * 2 / 3; ++y) {
        for (int x = 0; x < Painted.Width(); ++x) {
            if (ColorNear(PixelAt(Painted, x, y), Colour, Tolerance)) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(FXPanelTest, TheCaptionShowsOnlyWhenAskedInTheThemeForeground) {
    TProbePanel panel;
    panel.SetBounds(0, 0, 120, 40);
    panel.SetCaption(L"Options");
    // Captions are off by default, so setting Caption alone draws no text in the band; the font
    // follows the theme manager's form font.
    EXPECT_FALSE(panel.ShowCaption());
    EXPECT_EQ(panel.Font().Name(), ThemeManager().FormFont());
    const TColor foreground = ThemeManager().SystemColor().ForeGround();
    EXPECT_FALSE(BandHas(*panel.Painted(), foreground, 40));
    panel.SetShowCaption(true);
    EXPECT_TRUE(BandHas(*panel.Painted(), foreground, 40));
    ThemeManager().SetDarkTheme(true);
    panel.UpdateTheme(false);
    EXPECT_TRUE(BandHas(*panel.Painted(), ThemeManager().SystemColor().ForeGround(), 40)) << "re-themed";
}

// At 150 % the bar is 12 wide, 15 in from the edges; unscaled it would start at 10.
TEST_F(FXPanelTest, TheAccentBarScalesWithThePanel) {
    TProbePanel panel;
    panel.SetBounds(0, 0, 80, 60);
    panel.CustomColors().SetAccent(0x0000C0);
    panel.CustomColors().SetLightBackGround(0xF0F0F0);
    panel.CustomColors().SetEnabled(true);
    panel.SetAccentLine(true);
    // ChangeScale(144, 96) is 150 %: the inset of 10 becomes 15, and the bottom at 75 is 15 above
    // the scaled height of 90.
    panel.ChangeScale(144, 96);
    EXPECT_EQ(panel.AccentLineWidth(), 12);
    const RECT bar = panel.AccentLineRect();
    EXPECT_EQ(bar.left, 15);
    EXPECT_EQ(bar.right, 27);
    EXPECT_EQ(bar.bottom, 75);
    const auto painted = panel.Painted();
    // x 21 lies inside 15..27, while x 12 and x 29 lie just outside it. y 77 is below the bottom
    // at 75, and y 13 is inside the top inset of 15.
    EXPECT_PRED3(ColorNear, PixelAt(*painted, 21, 45), 0x0000C0, 8) << "inside the bar";
    EXPECT_EQ(PixelAt(*painted, 12, 45), 0xF0F0F0u) << "left of the bar";
    EXPECT_EQ(PixelAt(*painted, 29, 45), 0xF0F0F0u) << "right of the bar";
    EXPECT_EQ(PixelAt(*painted, 21, 77), 0xF0F0F0u) << "below the bar";
    EXPECT_EQ(PixelAt(*painted, 21, 13), 0xF0F0F0u) << "above the bar";
}

} // namespace
