/*
 * Exercises the scroll box on a borderless 300 by 300 form, where each test adds panel children
 * and then reads the bars' Max, Position and visibility, the box's PosY, its pending AnimX and
 * AnimY, and the children's tops. MouseWheel queues wheel input and WheelTick pays it out, unless
 * SetWheelAnimation(false) makes each notch scroll at once. Further cases cover scaling, painting
 * under the bars, bar order after loading, and DestroyAll.
 */
#include "framework/controls/FXScrollBox.h"

#include "support/PixelProbe.h"
#include "support/TestForms.h"
#include "toolkit/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FXScrollBoxTest : public testing::Test {
protected:
    void SetUp() override {
        FForm = MakeBorderlessForm(100, 100, 300, 300);
        FBox = &PlaceControl<FXScrollBox>(*FForm);
    }
    // The form owns these children, not the box. UpdateBars is called explicitly so the range
    // already includes the new child when the test reads it.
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
    // Top 900 lies far below the first child's 600, so if this child counted, Max would rise above
    // 562.
    AddChild(0, 900, 50, 50, akLeft | akBottom);
    EXPECT_EQ(FBox->ScrollBarVert().Max(), 562) << "a child anchored at the bottom does not count";
    auto& footer = AddChild(0, 0, 50, 30);
    // The align changes after AddChild, so UpdateBars runs again before Max is read: 562 plus the
    // 30-high footer gives 592.
    footer.SetAlign(TAlign::Bottom);
    FBox->UpdateBars();
    EXPECT_EQ(FBox->ScrollBarVert().Max(), 592) << "a bottom-aligned child adds its height";
}

TEST_F(FXScrollBoxTest, ScalingKeepsTheBarsAtTheEdgesAndTheBoxFillsUnderThem) {
    AddChild(0, 0, 100, 600);
    // 144/96 is 1.5: the box stays 300 wide, its vertical bar still ends at the right edge, and
    // the bar grows to 225 high.
    FBox->ChangeScale(144, 96);
    EXPECT_EQ(FBox->Width(), 300);
    EXPECT_EQ(FBox->ScrollBarVert().Left() + FBox->ScrollBarVert().Width(), 300) << "at the right edge";
    EXPECT_EQ(FBox->ScrollBarVert().Height(), 225);
    // The box's own fill reaches under the bars, where the toolkit's client fill stops.
    TBitmap target(FBox->Width(), FBox->Height());
    // Paints the box into an offscreen bitmap of its own size, then samples one pixel just inside
    // the vertical bar's area.
    FBox->Paint(target.Canvas());
    EXPECT_EQ(PixelAt(target, FBox->ScrollBarVert().Left() + 1, 100), FBox->Color());
}

TEST_F(FXScrollBoxTest, OneNotchScrollsTwentyFivePixelsInTheFirstTick) {
    TControl& child = AddChild(0, 0, 100, 600);
    // A negative delta is one notch down: it queues 25 pixels in AnimY and starts the animation
    // instead of scrolling at once.
    FBox->MouseWheel(-WHEEL_DELTA, 0);
    EXPECT_EQ(FBox->AnimY(), 25);
    EXPECT_TRUE(FBox->WheelRunning());
    // One tick pays out all 25, so the animation stops and the bar, PosY and the child's top all
    // move by the same amount.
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
    // With 2 times 25 = 50 pending, the first tick moves 20 and leaves 30, so the animation keeps
    // running.
    FBox->WheelTick();
    EXPECT_EQ(FBox->ScrollBarVert().Position(), 20);
    EXPECT_TRUE(FBox->WheelRunning());
    FBox->WheelTick();
    EXPECT_EQ(FBox->ScrollBarVert().Position(), 50) << "20, then 20 and the remainder of 10";
    EXPECT_FALSE(FBox->WheelRunning());
    EXPECT_EQ(FBox->AnimX(), 0);
    EXPECT_EQ(FBox->AnimY(), 0);
    // An upward notch queues -25, starting from the zero left by the finished animation, and one
    // tick takes the bar from 50 to 25.
    FBox->MouseWheel(WHEEL_DELTA, 0);
    EXPECT_EQ(FBox->AnimY(), -25) << "the next notch starts from nothing pending";
    FBox->WheelTick();
    EXPECT_EQ(FBox->ScrollBarVert().Position(), 25);
}

TEST_F(FXScrollBoxTest, TopAlignedChildrenFollowEveryNotchAndDragWithoutGrowingTheRange) {
    std::vector<TControl*> stack;
    for (int i = 0; i < 3; ++i) {
        // Three 200-high children at 0, 200 and 400, each made top-aligned, fill 600 just like the
        // single child of the first case.
        stack.push_back(&AddChild(0, 200 * i, 100, 200));
        stack.back()->SetAlign(TAlign::Top);
    }
    // 600 and 100 of room below, less the 150 - 12 in view.
    ASSERT_EQ(FBox->ScrollBarVert().Max(), 562);
    // After each step, checks that PosY matches the bar, that child i sits at 200 times i minus
    // PosY, and that moving the children has not grown the range.
    const auto expectPlaced = [&](const std::string& Step) {
        EXPECT_EQ(FBox->PosY(), FBox->ScrollBarVert().Position()) << Step;
        for (size_t i = 0; i < stack.size(); ++i) {
            EXPECT_EQ(stack[i]->Top(), 200 * static_cast<int>(i) - FBox->PosY()) << Step << ", child " << i;
        }
        EXPECT_EQ(FBox->ScrollBarVert().Max(), 562) << Step;
    };
    for (int notch = 1; notch <= 3; ++notch) {
        FBox->MouseWheel(-WHEEL_DELTA, 0);
        FBox->WheelTick();
        expectPlaced("notch " + std::to_string(notch));
    }
    FXScrollbar& bar = FBox->ScrollBarVert();
    // The press lands at the slider's centre so the drag starts on it; the moves go down to 110
    // and back up to 40.
    const RECT slider = bar.SliderRect();
    const int x = (slider.left + slider.right) / 2;
    bar.MouseDown(TMouseButton::Left, 0, x, (slider.top + slider.bottom) / 2);
    for (const int y : {60, 110, 40}) {
        const int before = FBox->PosY();
        bar.MouseMove(ssLeft, x, y);
        EXPECT_NE(FBox->PosY(), before) << "the drag moved";
        expectPlaced("dragged to " + std::to_string(y));
    }
    bar.MouseUp(TMouseButton::Left, 0, x, 40);
}

TEST_F(FXScrollBoxTest, ADpiChangeWhileScrolledScalesTheOffsetsAndTheBarsWithTheChildren) {
    std::vector<TControl*> stack;
    for (int i = 0; i < 3; ++i) {
        stack.push_back(&AddChild(0, 200 * i, 100, 200));
        stack.back()->SetAlign(TAlign::Top);
    }
    // Left unaligned at its own top of 700 to check that a hand-placed child scales too.
    TControl& loose = AddChild(20, 700, 40, 40);
    // Without the animation, each notch scrolls at once, so two notches give PosY 50 with no
    // WheelTick.
    FBox->SetWheelAnimation(false);
    FBox->MouseWheel(-WHEEL_DELTA, 0);
    FBox->MouseWheel(-WHEEL_DELTA, 0);
    ASSERT_EQ(FBox->PosY(), 50);
    const auto expectScrolledBy = [&](int Offset, int Unit, const char* Step) {
        EXPECT_EQ(FBox->PosY(), Offset) << Step;
        EXPECT_EQ(FBox->ScrollBarVert().Position(), Offset) << Step;
        for (size_t i = 0; i < stack.size(); ++i) {
            EXPECT_EQ(stack[i]->Top(), Unit * static_cast<int>(i) - Offset) << Step << ", child " << i;
        }
        EXPECT_EQ(loose.Top(), Unit * 7 / 2 - Offset) << Step << ", the child placed by hand";
    };
    // 144/96 turns the offset of 50 into 75 and the unit of 200 into 300; the loose child's 700,
    // which is 200 times 7/2, becomes 1050.
    FForm->ScaleBy(144, 96);
    expectScrolledBy(75, 300, "at 150 %");
    FBox->ScrollBarVert().SetPosition(0);
    expectScrolledBy(0, 300, "scrolled back at 150 %");
    FBox->ScrollBarVert().SetPosition(75);
    FForm->ScaleBy(96, 144);
    expectScrolledBy(50, 200, "back at 100 %");
}

TEST_F(FXScrollBoxTest, ShiftWheelWithoutAHorizontalBarScrollsVertically) {
    AddChild(0, 0, 100, 600);
    ASSERT_FALSE(FBox->ScrollBarHorz().Visible());
    // With no horizontal bar showing, Shift falls back to the vertical axis.
    FBox->MouseWheel(-WHEEL_DELTA, ssShift);
    EXPECT_EQ(FBox->AnimY(), 25);
    EXPECT_EQ(FBox->AnimX(), 0);
    // This tick drains the 25 so that the Ctrl notch can be checked against zero pending.
    FBox->WheelTick();
    FBox->MouseWheel(-WHEEL_DELTA, ssCtrl);
    EXPECT_EQ(FBox->AnimY(), 0) << "other modifiers scroll nothing";
}

TEST_F(FXScrollBoxTest, AWheelMessageScrollsAtOnceWithoutTheAnimation) {
    AddChild(0, 0, 100, 600);
    FBox->SetWheelAnimation(false);
    FForm->Show();
    // The delta goes in the high word of wParam and the point in lParam; pumping the queue
    // delivers the message through the box's window.
    PostMessageW(FBox->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(150, 150));
    Application().ProcessMessages();
    EXPECT_EQ(FBox->ScrollBarVert().Position(), 25);
    EXPECT_EQ(FBox->PosY(), 25);
}

TEST_F(FXScrollBoxTest, TheRangesFollowTheChildrenWithoutBeingAsked) {
    // No AddChild and no UpdateBars here: each change below must update the bars on its own.
    auto& child = FForm->Create<FXPanel>();
    child.SetBounds(0, 0, 100, 400);
    child.SetParent(FBox);
    // 400 and 100 of room below, less the 150 - 12 in view.
    EXPECT_EQ(FBox->ScrollBarVert().Max(), 362) << "inserted";
    EXPECT_TRUE(FBox->ScrollBarVert().Visible());
    child.SetTop(100);
    EXPECT_EQ(FBox->ScrollBarVert().Max(), 462) << "moved";
    // Across: 400 wide and 100 of room, less the 300 - 12 in view, gives 212. Down: top 100, 100
    // high and 100 of room, less 138, gives 162.
    child.SetBounds(0, 100, 400, 100);
    EXPECT_EQ(FBox->ScrollBarVert().Max(), 162) << "resized";
    EXPECT_EQ(FBox->ScrollBarHorz().Max(), 212);
    EXPECT_TRUE(FBox->ScrollBarHorz().Visible());
    child.SetVisible(false);
    EXPECT_EQ(FBox->ScrollBarVert().Max(), 0) << "hidden";
    EXPECT_FALSE(FBox->ScrollBarVert().Visible());
    child.SetVisible(true);
    // The child is made visible again first, so that removal, not hiding, is what empties the
    // range.
    child.SetParent(nullptr);
    EXPECT_EQ(FBox->ScrollBarVert().Max(), 0) << "removed";
    EXPECT_FALSE(FBox->ScrollBarHorz().Visible());
}

TEST_F(FXScrollBoxTest, AfterItsLayoutIsReadTheTaggedBarsAreInFrontOfTheChildren) {
    // The form gets its window before loading so that the children's z-order can be read
    // afterwards.
    FForm->HandleNeeded();
    FBox->BeginLoading();
    AddChild(0, 0, 150, 600);
    AddChild(0, 0, 400, 100);
    FBox->EndLoading();
    const int count = FBox->ControlCount();
    ASSERT_EQ(count, 4);
    EXPECT_EQ(FBox->Controls(count - 2), &FBox->ScrollBarVert());
    EXPECT_EQ(FBox->Controls(count - 1), &FBox->ScrollBarHorz());
    // GW_CHILD returns the topmost child window, and GW_HWNDNEXT the one below it.
    const HWND top = GetWindow(FBox->Handle(), GW_CHILD);
    EXPECT_EQ(top, FBox->ScrollBarHorz().Handle());
    EXPECT_EQ(GetWindow(top, GW_HWNDNEXT), FBox->ScrollBarVert().Handle());
    EXPECT_EQ(FBox->ScrollBarVert().Tag(), 0);
    EXPECT_EQ(FBox->ScrollBarHorz().Tag(), 1);
}

TEST_F(FXScrollBoxTest, DestroyAllFreesEveryChildButTheBars) {
    // Three kinds of child: one owned by the form, one owned by that child but parented to the
    // box, and one owned by the box itself.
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
    // With only the bars left, a second call frees nothing.
    FBox->DestroyAll();
    EXPECT_EQ(FBox->ControlCount(), 2) << "nothing left to free";
}

} // namespace
