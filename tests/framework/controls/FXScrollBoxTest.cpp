#include "framework/controls/FXScrollBox.h"

#include "support/PixelProbe.h"
#include "support/TestForms.h"
#include "toolkit/Application.h"

#include <gtest/gtest.h>

namespace {

class FXScrollBoxTest : public testing::Test {
protected:
    void SetUp() override {
        FForm = MakeBorderlessForm(100, 100, 300, 300);
        FBox = &PlaceControl<FXScrollBox>(*FForm);
    }
    TControl& AddChild(int Left, int Top, int Width, int Height, TAnchors Anchors = akLeft | akTop) {
        auto& child = FForm->Create<FXPanel>();
        child.SetBounds(Left, Top, Width, Height);
        child.SetAnchors(Anchors);
        child.SetParent(FBox);
        FBox->UpdateBars();
        return child;
    }

    TComponentPtr<TForm> FForm;
    FXScrollBox* FBox = nullptr;
};

TEST_F(FXScrollBoxTest, TheRangeComesFromTheChildrenAndTheBottomOnesDoNotExtendIt) {
    AddChild(0, 0, 100, 600);
    // 600 and 100 of room below, less the 150 - 12 in view.
    EXPECT_EQ(FBox->ScrollBarVert().Max(), 562);
    EXPECT_TRUE(FBox->ScrollBarVert().Visible());
    EXPECT_FALSE(FBox->ScrollBarHorz().Visible()) << "everything fits across";
    AddChild(0, 900, 50, 50, akLeft | akBottom);
    EXPECT_EQ(FBox->ScrollBarVert().Max(), 562) << "a child anchored at the bottom does not count";
    auto& footer = AddChild(0, 0, 50, 30);
    footer.SetAlign(TAlign::Bottom);
    FBox->UpdateBars();
    EXPECT_EQ(FBox->ScrollBarVert().Max(), 592) << "a bottom-aligned child adds its height";
}

TEST_F(FXScrollBoxTest, ScalingKeepsTheBarsAtTheEdgesAndTheBoxFillsUnderThem) {
    AddChild(0, 0, 100, 600);
    FBox->ChangeScale(144, 96);
    EXPECT_EQ(FBox->Width(), 300);
    EXPECT_EQ(FBox->ScrollBarVert().Left() + FBox->ScrollBarVert().Width(), 300) << "at the right edge";
    EXPECT_EQ(FBox->ScrollBarVert().Height(), 225);
    // The box's own fill reaches under the bars, where the toolkit's client fill stops.
    TBitmap target(FBox->Width(), FBox->Height());
    FBox->Paint(target.Canvas());
    EXPECT_EQ(PixelAt(target, FBox->ScrollBarVert().Left() + 1, 100), FBox->Color());
}

TEST_F(FXScrollBoxTest, OneNotchScrollsTwentyFivePixelsInTheFirstTick) {
    TControl& child = AddChild(0, 0, 100, 600);
    FBox->MouseWheel(-WHEEL_DELTA, 0);
    EXPECT_EQ(FBox->AnimY(), 25);
    EXPECT_TRUE(FBox->WheelRunning());
    FBox->WheelTick();
    EXPECT_FALSE(FBox->WheelRunning());
    EXPECT_EQ(FBox->ScrollBarVert().Position(), 25);
    EXPECT_EQ(FBox->PosY(), 25);
    EXPECT_EQ(child.Top(), -25) << "the children moved up";
    EXPECT_EQ(FBox->AnimY(), 0);
}

TEST_F(FXScrollBoxTest, TwoQuickNotchesPayOutInStepsOfTwenty) {
    AddChild(0, 0, 100, 600);
    FBox->MouseWheel(-WHEEL_DELTA, 0);
    FBox->MouseWheel(-WHEEL_DELTA, 0);
    EXPECT_EQ(FBox->AnimY(), 50);
    FBox->WheelTick();
    EXPECT_EQ(FBox->ScrollBarVert().Position(), 20);
    EXPECT_TRUE(FBox->WheelRunning());
    FBox->WheelTick();
    EXPECT_EQ(FBox->ScrollBarVert().Position(), 50) << "20, then 20 and the remainder of 10";
    EXPECT_FALSE(FBox->WheelRunning());
    EXPECT_EQ(FBox->AnimX(), 0);
    EXPECT_EQ(FBox->AnimY(), 0);
    FBox->MouseWheel(WHEEL_DELTA, 0);
    EXPECT_EQ(FBox->AnimY(), -25) << "the next notch starts from nothing pending";
    FBox->WheelTick();
    EXPECT_EQ(FBox->ScrollBarVert().Position(), 25);
}

TEST_F(FXScrollBoxTest, ShiftWheelWithoutAHorizontalBarScrollsVertically) {
    AddChild(0, 0, 100, 600);
    ASSERT_FALSE(FBox->ScrollBarHorz().Visible());
    FBox->MouseWheel(-WHEEL_DELTA, ssShift);
    EXPECT_EQ(FBox->AnimY(), 25);
    EXPECT_EQ(FBox->AnimX(), 0);
    FBox->WheelTick();
    FBox->MouseWheel(-WHEEL_DELTA, ssCtrl);
    EXPECT_EQ(FBox->AnimY(), 0) << "other modifiers scroll nothing";
}

TEST_F(FXScrollBoxTest, AWheelMessageScrollsAtOnceWithoutTheAnimation) {
    AddChild(0, 0, 100, 600);
    FBox->SetWheelAnimation(false);
    FForm->Show();
    PostMessageW(FBox->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(150, 150));
    Application().ProcessMessages();
    EXPECT_EQ(FBox->ScrollBarVert().Position(), 25);
    EXPECT_EQ(FBox->PosY(), 25);
}

TEST_F(FXScrollBoxTest, TheRangesFollowTheChildrenWithoutBeingAsked) {
    auto& child = FForm->Create<FXPanel>();
    child.SetBounds(0, 0, 100, 400);
    child.SetParent(FBox);
    // 400 and 100 of room below, less the 150 - 12 in view.
    EXPECT_EQ(FBox->ScrollBarVert().Max(), 362) << "inserted";
    EXPECT_TRUE(FBox->ScrollBarVert().Visible());
    child.SetTop(100);
    EXPECT_EQ(FBox->ScrollBarVert().Max(), 462) << "moved";
    child.SetBounds(0, 100, 400, 100);
    EXPECT_EQ(FBox->ScrollBarVert().Max(), 162) << "resized";
    EXPECT_EQ(FBox->ScrollBarHorz().Max(), 212);
    EXPECT_TRUE(FBox->ScrollBarHorz().Visible());
    child.SetVisible(false);
    EXPECT_EQ(FBox->ScrollBarVert().Max(), 0) << "hidden";
    EXPECT_FALSE(FBox->ScrollBarVert().Visible());
    child.SetVisible(true);
    child.SetParent(nullptr);
    EXPECT_EQ(FBox->ScrollBarVert().Max(), 0) << "removed";
    EXPECT_FALSE(FBox->ScrollBarHorz().Visible());
}

TEST_F(FXScrollBoxTest, DestroyAllFreesEveryChildButTheBars) {
    auto& outer = FForm->Create<FXPanel>();
    outer.SetBounds(0, 0, 100, 600);
    outer.SetParent(FBox);
    // A child owned by another child goes with its owner.
    auto& owned = outer.Create<FXPanel>();
    owned.SetBounds(0, 700, 20, 20);
    owned.SetParent(FBox);
    FBox->Create<FXPanel>().SetParent(FBox);
    ASSERT_GT(FBox->ScrollBarVert().Max(), 0);
    const int formComponents = FForm->ComponentCount();
    FBox->DestroyAll();
    ASSERT_EQ(FBox->ControlCount(), 2);
    EXPECT_TRUE(FBox->IsBar(FBox->Controls(0)));
    EXPECT_TRUE(FBox->IsBar(FBox->Controls(1)));
    EXPECT_EQ(FForm->ComponentCount(), formComponents - 1) << "the form's child is freed, not only removed";
    EXPECT_EQ(FBox->ComponentCount(), 2) << "the box's own child too";
    EXPECT_EQ(FBox->ScrollBarVert().Max(), 0);
    FBox->DestroyAll();
    EXPECT_EQ(FBox->ControlCount(), 2) << "nothing left to free";
}

} // namespace
