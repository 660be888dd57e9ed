/*
 * Checks TGlassFrame, which marks margins of a client area as glass. It covers which rectangles
 * count as on glass, how a form extends its frame and judges its controls against it, and how
 * PaintOpaqueOnGlass draws through a buffer and leaves its pixels opaque. Results that need
 * desktop composition follow what DwmIsCompositionEnabled reports.
 */
#include "toolkit/GlassFrame.h"

#include "support/PixelProbe.h"
#include "support/TestForms.h"

#include <gtest/gtest.h>

#include <dwmapi.h>

namespace {

TEST(GlassFrame, ARectangleIsOnGlassWhereItReachesIntoTheMargins) {
    struct Case {
        bool Enabled;
        bool Sheet;
        RECT Rect;
        bool OnGlass;
    };
    // Glass 10 in from the left and 40 from the top of a 200 × 100 client area.
    const Case cases[] = {
        {true, false, {20, 50, 60, 80}, false},  {true, false, {20, 30, 60, 80}, true},
        {true, false, {5, 50, 60, 80}, true},    {true, false, {20, 50, 200, 100}, false},
        {true, false, {20, 50, 201, 100}, true}, {true, false, {20, 0, 60, 0}, false},
        {true, true, {20, 50, 60, 80}, true},    {false, false, {0, 0, 60, 80}, false},
    };
    const RECT client{0, 0, 200, 100};
    // {20,50,60,80} stays clear of the margins. A top of 30, above the edge at 40, reaches glass,
    // and so does a left edge of 5, inside the 10. A right edge of 200 only touches the client's
    // edge, while 201 passes it. The empty rectangle at the top has no area and misses. A sheet
    // counts everything and a disabled frame nothing.
    for (const Case& c : cases) {
        TGlassFrame glass;
        glass.SetLeft(10);
        glass.SetTop(40);
        glass.SetEnabled(c.Enabled);
        glass.SetSheetOfGlass(c.Sheet);
        EXPECT_EQ(c.OnGlass, glass.IntersectsRect(c.Rect, client))
            << c.Rect.left << ", " << c.Rect.top << ", " << c.Rect.right << ", " << c.Rect.bottom
            << (c.Sheet ? " sheet" : "") << (c.Enabled ? "" : " disabled");
    }
    TGlassFrame glass;
    // A negative margin is refused.
    EXPECT_THROW(glass.SetBottom(-1), ERangeError);
}

TEST(GlassFrame, AFormExtendsItsFrameAndPutsControlsOnGlassOnlyWhileTheDesktopComposes) {
    auto form = MakeBorderlessForm(50, 50, 200, 100);
    int changes = 0;
    form->GlassFrame().OnChange = [&] { ++changes; };
    form->GlassFrame().SetTop(40);
    form->GlassFrame().SetEnabled(true);
    // SetTop and SetEnabled each raise OnChange once.
    EXPECT_EQ(2, changes);
    auto& high = form->Create<TControl>();
    high.SetBounds(20, 30, 40, 20);
    high.SetParent(form.get());
    // Inside a windowed panel: the panel's place on the form counts.
    auto& panel = form->Create<TWinControl>();
    panel.SetBounds(0, 50, 200, 50);
    panel.SetParent(form.get());
    auto& low = panel.Create<TControl>();
    low.SetBounds(20, 5, 40, 20);
    low.SetParent(&panel);
    form->HandleNeeded();
    BOOL composition = FALSE;
    DwmIsCompositionEnabled(&composition);
    // Without composition the frame is not extended and no control counts as on glass.
    EXPECT_EQ(composition != FALSE, form->GlassFrame().FrameExtended());
    EXPECT_EQ(composition != FALSE, form->ControlOnGlass(high));
    // Low sits 5 down in a panel at form y 50, so its top is at 55, below the glass edge at 40.
    // Moving the panel to 25 puts Low at 30, inside the glass.
    EXPECT_FALSE(form->ControlOnGlass(low));
    panel.SetTop(25);
    EXPECT_EQ(composition != FALSE, form->ControlOnGlass(low));
    form->GlassFrame().SetEnabled(false);
    EXPECT_FALSE(form->ControlOnGlass(high));
}

// The buffered paint must land where the canvas's coordinates say, also when the canvas's origin
// is moved to a windowless control's corner, and leave every pixel it drew opaque.
TEST(GlassFrame, AnOpaquePaintDrawsInItsAreaAndMakesItOpaque) {
    TBitmap picture(10, 10);
    FillBitmap(picture, MakeColor(200, 30, 40));
    // Each origin shifts where a logical point lands in the bitmap, so every check adds the
    // origin.
    for (const POINT origin : {POINT{0, 0}, POINT{5, 7}}) {
        SCOPED_TRACE(testing::Message() << "origin " << origin.x << ", " << origin.y);
        TBitmap target(40, 30, TPixelFormat::pf32bit);
        SetViewportOrgEx(target.Canvas().Handle(), origin.x, origin.y, nullptr);
        const RECT area{2, 3, 12, 13};
        int drawn = 0;
        // The callback draws into the buffer using the same logical area as the target, and it
        // must run exactly once.
        PaintOpaqueOnGlass(target.Canvas(), area, [&](TCanvas& Buffer) {
            Buffer.StretchDraw(area, picture);
            ++drawn;
        });
        SetViewportOrgEx(target.Canvas().Handle(), 0, 0, nullptr);
        EXPECT_EQ(1, drawn);
        // These are the area's two corner pixels; the far one is 11,12 because right and bottom
        // are exclusive.
        for (const POINT inside : {POINT{2, 3}, POINT{11, 12}}) {
            EXPECT_EQ(MakeColor(200, 30, 40), PixelAt(target, origin.x + inside.x, origin.y + inside.y));
            EXPECT_EQ(255, AlphaAt(target, origin.x + inside.x, origin.y + inside.y));
        }
        // The pixels just left of, right of and below the area keep alpha 0 and pixel value 0.
        for (const POINT outside : {POINT{1, 3}, POINT{12, 12}, POINT{2, 13}}) {
            EXPECT_EQ(0, AlphaAt(target, origin.x + outside.x, origin.y + outside.y));
            EXPECT_EQ(0u, PixelAt(target, origin.x + outside.x, origin.y + outside.y));
        }
    }
}

} // namespace
