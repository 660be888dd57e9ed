/*
 * Checks FXIconView's square icon area, its painted glyph and what a screen reader reads from it.
 * The fixture places one view on a borderless form. Each test sets bounds, scale, layouts or
 * padding and then either reads IconRect, counts pixels of one colour inside that square of the
 * view's buffer, or reads the view's accessible properties through COM.
 */
#include "framework/controls/FXIconView.h"

#include "support/AccessibleProbe.h"
#include "support/PixelProbe.h"
#include "support/TestForms.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Flattens a RECT into a vector so EXPECT_EQ compares all four edges at once and prints them on
// failure.
std::vector<LONG> Edges(const RECT& R) {
    return {R.left, R.top, R.right, R.bottom};
}

class FXIconViewTest : public testing::Test {
protected:
    void SetUp() override {
        FForm = MakeBorderlessForm(100, 100, 200, 150);
        FView = &PlaceControl<FXIconView>(*FForm);
    }
    // Pixels of the face within the icon square near Color.
    int InkIn(TColor Color) {
        const RECT icon = FView->IconRect();
        int count = 0;
        for (int y = icon.top; y < icon.bottom; ++y) {
            for (int x = icon.left; x < icon.right; ++x) {
                // The tolerance of 24 is the same one the glyph test uses to show the foreground
                // is not near FXDisabledColor, so ink of one colour is not counted as the other.
                count += ColorNear(PixelAt(FView->Buffer(), x, y), Color, 24) ? 1 : 0;
            }
        }
        return count;
    }

    TComponentPtr<TForm> FForm;
    FXIconView* FView = nullptr;
};

TEST_F(FXIconViewTest, TheIconSquareIsScaledAndPlacedByTheLayouts) {
    struct Case {
        SIZE Size;
        double Scale;
        FXLayout Horizontal;
        FXLayout Vertical;
        int PaddingRight;
        RECT Expected;
    };
    // Traced: 45 × 34 gives a square of side 34, centred with (45 − 34) / 2 = 5.5 rounded down to
    // 5, so 5..39. For 60 × 40 at Ending with right padding 5, the side is 40 and ends at 55, so
    // it starts at 15. For 40 × 60 at scale 0.5, the side is 20, placed at x 0 and at y 60 − 20 =
    // 40.
    const Case cases[] = {
        {{45, 34}, 1.0, FXLayout::Center, FXLayout::Center, 0, {5, 0, 39, 34}},
        {{60, 60}, 0.5, FXLayout::Center, FXLayout::Center, 0, {15, 15, 45, 45}},
        {{60, 40}, 1.0, FXLayout::Ending, FXLayout::Center, 5, {15, 0, 55, 40}},
        {{40, 60}, 0.5, FXLayout::Beginning, FXLayout::Ending, 0, {0, 40, 20, 60}},
    };
    for (const Case& c : cases) {
        // Every property is set anew in each case, so no setting carries over from the previous
        // case.
        FView->PaddingFill().SetRight(c.PaddingRight);
        FView->SetBounds(0, 0, c.Size.cx, c.Size.cy);
        FView->SetScale(c.Scale);
        FView->SetLayoutHorizontal(c.Horizontal);
        FView->SetLayoutVertical(c.Vertical);
        EXPECT_EQ(Edges(FView->IconRect()), Edges(c.Expected)) << c.Size.cx << "x" << c.Size.cy;
    }
}

TEST_F(FXIconViewTest, TheIconSquareFollowsTheScaledPaddingThroughDpiChanges) {
    FView->SetBounds(0, 0, 60, 40);
    FView->PaddingFill().SetRight(5);
    FView->SetLayoutHorizontal(FXLayout::Ending);
    const std::vector<LONG> before = Edges(FView->IconRect());
    ASSERT_EQ(before, Edges({15, 0, 55, 40}));
    // At 150 % the right padding of 5 becomes 7.5, so the square of side 60 ends at 90 − 8 = 82
    // and starts at 22.
    FForm->ScaleBy(144, 96);
    // 90 × 60 with 8 pixels of padding on the right.
    EXPECT_EQ(Edges(FView->IconRect()), Edges({22, 0, 82, 60}));
    // Scaling back by the inverse must give exactly the first rectangle, so rounding at 150 % must
    // not accumulate.
    FForm->ScaleBy(96, 144);
    EXPECT_EQ(Edges(FView->IconRect()), before);
}

TEST_F(FXIconViewTest, TheGlyphIsDrawnInTheForegroundAndGreyWhileDisabled) {
    FView->SetBounds(0, 0, 60, 60);
    const TColor foreground = FView->DrawColors().ForeGround();
    // If the foreground were near the disabled grey, the same pixels would count for both colours
    // and the checks below would prove nothing.
    ASSERT_FALSE(ColorNear(foreground, FXDisabledColor, 24));
    EXPECT_GT(InkIn(foreground), 30);
    FView->SetEnabled(false);
    EXPECT_EQ(FView->DrawColors().ForeGround(), FXDisabledColor);
    EXPECT_GT(InkIn(FXDisabledColor), 30);
    // No pixel in the square stays near the enabled foreground, so the whole glyph is repainted in
    // grey.
    EXPECT_EQ(InkIn(foreground), 0);
}

TEST_F(FXIconViewTest, ScreenReadersReadAGraphicNamedByItsHint) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    FView->SetHint(L"Shield");
    FForm->Show();
    const TAccessibleRead read = ReadAccessible(FView->Handle());
    ASSERT_TRUE(read.Found);
    EXPECT_EQ(read.Name, L"Shield");
    // The view reports itself as a read-only graphic whose accessible name is its hint.
    EXPECT_EQ(read.Role, ROLE_SYSTEM_GRAPHIC);
    EXPECT_NE(read.State & STATE_SYSTEM_READONLY, 0);
    CoUninitialize();
}

} // namespace
