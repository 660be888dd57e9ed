/*
 * Checks how controls lay out their children: aligned controls sharing the parent's client area
 * with their margins, constraints clamping sizes, anchors on resize, scaling, hit testing and
 * changes of z-order. Each test builds a parent, adds named children through AddControl, and
 * checks them through ExpectBounds, which finds each child by name in the parent. Bounds are
 * written as {left, top, right, bottom}, so a width is right minus left.
 */
#include "toolkit/Control.h"
#include "toolkit/Form.h"
#include "toolkit/WinControl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TExpectedBounds {
    const wchar_t* Name;
    RECT Bounds;
};

// Compares all four edges as one vector so a mismatch shows them side by side, tagged with the
// name. A name that finds nothing, or finds something that is not a TControl, fails the ASSERT;
// that ends this call and skips the remaining entries, but the calling test goes on.
void ExpectBounds(const TWinControl& Parent, const std::vector<TExpectedBounds>& Expected) {
    for (const TExpectedBounds& expected : Expected) {
        const auto* control = dynamic_cast<const TControl*>(Parent.FindComponent(expected.Name));
        ASSERT_NE(control, nullptr) << expected.Name;
        const RECT actual = control->BoundsRect();
        EXPECT_EQ((std::vector<LONG>{actual.left, actual.top, actual.right, actual.bottom}),
                  (std::vector<LONG>{expected.Bounds.left, expected.Bounds.top, expected.Bounds.right,
                                     expected.Bounds.bottom}))
            << expected.Name;
    }
}

// The control is made through the parent, placed at the origin, aligned, and only then put into
// the parent. Only the axis the align leaves free keeps the asked size: Header asks for width 10
// and is given the full width, while its height of 40 stays.
TControl& AddControl(TWinControl& Parent, const wchar_t* Name, TAlign Align, int Width, int Height) {
    TControl& control = Parent.Create<TControl>();
    control.SetName(Name);
    control.SetBounds(0, 0, Width, Height);
    control.SetAlign(Align);
    control.SetParent(&Parent);
    return control;
}

TEST(ControlLayout, AlignedControlsShareTheClientAreaWithTheirMargins) {
    TWinControl parent;
    parent.SetBounds(0, 0, 400, 300);
    AddControl(parent, L"Header", TAlign::Top, 10, 40).Margins().SetAll(5, 5, 5, 0);
    AddControl(parent, L"Footer", TAlign::Bottom, 10, 30);
    AddControl(parent, L"Side", TAlign::Left, 100, 10).Margins().SetAll(0, 2, 8, 2);
    AddControl(parent, L"Info", TAlign::Right, 50, 10);
    AddControl(parent, L"Body", TAlign::Client, 10, 10).Margins().SetAll(4, 4, 4, 4);
    AddControl(parent, L"Free", TAlign::None, 20, 20).SetBounds(7, 9, 20, 20);

    // Margins read left, top, right, bottom. Header spans 5..395 across and 5..45 down, and with a
    // bottom margin of 0 the next band starts at 45. Footer takes 270..300. Side and Info fill the
    // space between: Side loses 2 at each end, and its right margin of 8 plus Body's 4 put Body's
    // left edge at 100+8+4=112. Body keeps 4 on every side, so it runs 49..266 down and 112..346
    // across, since Info starts at 350. Free is unaligned and keeps 7,9 and its 20×20 size.
    ExpectBounds(parent, {{L"Header", {5, 5, 395, 45}},
                          {L"Footer", {0, 270, 400, 300}},
                          {L"Side", {0, 47, 100, 268}},
                          {L"Info", {350, 45, 400, 270}},
                          {L"Body", {112, 49, 346, 266}},
                          {L"Free", {7, 9, 27, 29}}});

    // The parent grows: the aligned controls follow, the free one stays.
    parent.SetBounds(0, 0, 500, 400);
    // At 500×400 Footer moves to 370..400, and Body reaches 500−50−4=446 across and 370−4=366
    // down.
    ExpectBounds(parent, {{L"Footer", {0, 370, 500, 400}}, {L"Body", {112, 49, 446, 366}}, {L"Free", {7, 9, 27, 29}}});

    // A hidden control gives its room to the others.
    dynamic_cast<TControl*>(parent.FindComponent(L"Header"))->SetVisible(false);
    // With Header gone the band below starts at 0, so Side begins at 0+2 and Body at 0+4; their
    // bottom edges stay where Footer leaves them.
    ExpectBounds(parent, {{L"Side", {0, 2, 100, 368}}, {L"Body", {112, 4, 446, 366}}});
}

TEST(ControlLayout, ConstraintsLimitTheSizeEvenWhenAligned) {
    TWinControl parent;
    parent.SetBounds(0, 0, 400, 300);
    TControl& side = AddControl(parent, L"Side", TAlign::Left, 100, 10);
    side.Constraints().SetMaxHeight(120);
    TControl& body = AddControl(parent, L"Body", TAlign::Client, 10, 10);
    body.Constraints().SetMaxWidth(200);
    body.Constraints().SetMinHeight(350);
    // Aligned Left, Side would be 300 high, but MaxHeight cuts it to 120. Body would fill 100..400
    // × 0..300; MaxWidth 200 ends it at 300, and MinHeight 350 carries it past the parent's
    // bottom. Constraints win over the space the alignment gives.
    ExpectBounds(parent, {{L"Side", {0, 0, 100, 120}}, {L"Body", {100, 0, 300, 350}}});

    // Built without owner or parent, so only its own constraints act on SetBounds.
    TControl free(TOwnerArg{});
    free.Constraints().SetMinWidth(30);
    free.Constraints().SetMaxWidth(20); // a maximum wins over a larger minimum
    free.SetBounds(0, 0, 100, -5);
    EXPECT_EQ(free.Width(), 20);
    EXPECT_EQ(free.Height(), 0) << "a negative size becomes 0";
    // A negative limit is refused with ERangeError instead of being clamped.
    EXPECT_THROW(free.Constraints().SetMinHeight(-1), ERangeError);
}

TEST(ControlLayout, AnchorsKeepTheDistancesTheyName) {
    TWinControl parent;
    parent.SetBounds(0, 0, 300, 200);
    struct TCase {
        const wchar_t* Name;
        TAnchors Anchors;
        RECT After;
    };
    // All four start at 10,10 with size 50×30, and the parent then grows by 100 across and 50
    // down. Without akLeft a control keeps its right distance and moves 100 (left 110). With both
    // akLeft and akRight it stretches, so its right edge goes to 60+100=160. akBottom works the
    // same way downwards, giving a bottom edge of 40+50=90.
    const TCase cases[] = {
        {L"TopLeft", akLeft | akTop, {10, 10, 60, 40}},
        {L"RightOnly", akTop | akRight, {110, 10, 160, 40}},
        {L"Stretched", akLeft | akTop | akRight | akBottom, {10, 10, 160, 90}},
        {L"BottomRight", akRight | akBottom, {110, 60, 160, 90}},
    };
    for (const TCase& c : cases) {
        TControl& control = AddControl(parent, c.Name, TAlign::None, 50, 30);
        control.SetBounds(10, 10, 50, 30);
        control.SetAnchors(c.Anchors);
    }
    parent.SetBounds(0, 0, 400, 250);
    for (const TCase& c : cases) {
        ExpectBounds(parent, {{c.Name, c.After}});
    }
}

TEST(ControlLayout, ScalingMultipliesBoundsMarginsAndConstraintsAndRealignsOnce) {
    TWinControl parent;
    parent.SetBounds(0, 0, 200, 100);
    TControl& top = AddControl(parent, L"Top", TAlign::Top, 10, 21);
    top.Margins().SetAll(2, 2, 2, 2);
    top.Constraints().SetMaxHeight(30);
    AddControl(parent, L"Rest", TAlign::Client, 10, 10);
    // A scale of 3/2 turns the parent's 200×100 into 300×150, the margin of 2 into 3, and
    // MaxHeight 30 into 45. The scaled height stays under 45, so the constraint does not clip it.
    // Top then spans 3..297 inside its margins, and Rest starts at 35+3=38 and reaches the scaled
    // bottom at 150.
    parent.ChangeScale(3, 2);
    EXPECT_EQ(parent.Width(), 300);
    EXPECT_EQ(top.Margins().Left(), 3);
    EXPECT_EQ(top.Constraints().MaxHeight(), 45);
    // 21 × 1.5 rounds to 32 by its edges (3 and 35 from 2 and 23).
    ExpectBounds(parent, {{L"Top", {3, 3, 297, 35}}, {L"Rest", {0, 38, 300, 150}}});
}

TEST(ControlLayout, ControlAtPosFindsTheTopMostThatTakesTheMouse) {
    struct TSeeThrough : TControl {
        using TControl::TControl;
        // Answering false for every point makes a visible control that ControlAtPos passes over.
        bool HitTest(int, int) const override { return false; }
    };
    TWinControl parent;
    parent.SetBounds(0, 0, 100, 100);
    TControl& bottom = AddControl(parent, L"Bottom", TAlign::None, 50, 50);
    TControl& top = AddControl(parent, L"Top", TAlign::None, 50, 50);
    top.SetBounds(25, 25, 50, 50);
    auto& glass = parent.Create<TSeeThrough>();
    glass.SetBounds(0, 0, 100, 100);
    glass.SetParent(&parent);
    // Glass was added last and covers everything, yet 30,30 lands on Top, which overlaps Bottom
    // from 25,25 and was added after it. 10,10 lies outside Top, so it finds Bottom. 90,10 is
    // covered only by the glass, which refuses it, so nothing is found.
    EXPECT_EQ(parent.ControlAtPos({30, 30}), &top);
    EXPECT_EQ(parent.ControlAtPos({10, 10}), &bottom);
    EXPECT_EQ(parent.ControlAtPos({90, 10}), nullptr);
    // A hidden control is skipped, so the point falls through to Bottom.
    top.SetVisible(false);
    EXPECT_EQ(parent.ControlAtPos({30, 30}), &bottom);
    // A control cannot be made its own parent.
    EXPECT_THROW(parent.SetParent(&parent), EComponentError);
}

TEST(ControlLayout, BringToFrontAndSendToBackMoveTheControlItsWindowAndItsTurnInTheAlignment) {
    auto form = MakeComponent<TForm>();
    form->SetBorderStyle(TFormBorderStyle::None);
    form->SetBounds(100, 100, 200, 200);
    std::vector<TWinControl*> stack;
    for (const wchar_t* name : {L"First", L"Second", L"Third"}) {
        auto& control = form->Create<TWinControl>();
        control.SetName(name);
        control.SetBounds(0, 0, 50, 20);
        control.SetAlign(TAlign::Top);
        control.SetParent(form.get());
        stack.push_back(&control);
    }
    // Windowless joins the controls list after the three but has no window, so windows() lists
    // only three entries.
    TControl& windowless = AddControl(*form, L"Windowless", TAlign::None, 10, 10);
    // Creates the form's window together with the child windows that windows() walks.
    form->HandleNeeded();
    // Z-order as the controls list it (bottom first) and the windows as the system lists them (top first).
    const auto controls = [&] {
        std::vector<TControl*> order;
        for (int i = 0; i < form->ControlCount(); ++i) {
            order.push_back(form->Controls(i));
        }
        return order;
    };
    const auto windows = [&] {
        std::vector<HWND> order;
        for (HWND child = GetWindow(form->Handle(), GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            order.push_back(child);
        }
        return order;
    };
    stack[0]->BringToFront();
    // First moves from the start of the list, the bottom, to its end, the top. The top-aligned
    // controls then stack in list order: Second at 0, Third at 20, First at 40, each as wide as
    // the borderless form's 200-pixel client area.
    EXPECT_EQ(controls(), (std::vector<TControl*>{stack[1], stack[2], &windowless, stack[0]}));
    EXPECT_EQ(windows().front(), stack[0]->Handle());
    ExpectBounds(*form, {{L"Second", {0, 0, 200, 20}}, {L"Third", {0, 20, 200, 40}}, {L"First", {0, 40, 200, 60}}});

    stack[2]->SendToBack();
    // Third goes to the start, then Windowless goes in front of it, giving Windowless, Third,
    // Second, First. Among the windows, First stays topmost and Third is now last.
    windowless.SendToBack();
    EXPECT_EQ(controls(), (std::vector<TControl*>{&windowless, stack[2], stack[1], stack[0]}));
    EXPECT_EQ(windows().front(), stack[0]->Handle());
    EXPECT_EQ(windows().back(), stack[2]->Handle());
    EXPECT_EQ(stack[2]->Top(), 0) << "first in the alignment";
}

} // namespace
