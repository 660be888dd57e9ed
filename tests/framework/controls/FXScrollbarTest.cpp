/*
 * Tests the scroll bar through a subclass that only makes KeyPress public. The cases cover slider
 * length and start from page size, custom size and buttons; clamping against Min and Max with
 * OnChange reports; the track's fade on hover and leave; button auto-repeat; and dragging.
 * Accessible reads and value-change events are covered too. Fades and repeats are advanced by
 * calling FadeTick and RepeatTick directly rather than by waiting for timers.
 */
#include "framework/controls/FXScrollbar.h"

#include "support/AccessibleProbe.h"
#include "support/PixelProbe.h"
#include "support/TestForms.h"
#include "support/TestMessagePump.h"
#include "sysutil/ColorUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Brings in the base constructors and the protected KeyPress so the cases can send '-' and '+'.
class TProbeScrollbar : public FXScrollbar {
public:
    using FXScrollbar::FXScrollbar;
    using FXScrollbar::KeyPress;
};

class FXScrollbarTest : public testing::Test {
protected:
    void SetUp() override {
        FForm = MakeBorderlessForm(100, 100, 300, 300);
        FBar = &PlaceControl<TProbeScrollbar>(*FForm);
    }

    TComponentPtr<TForm> FForm;
    TProbeScrollbar* FBar = nullptr;
};

TEST_F(FXScrollbarTest, TheSliderLengthFollowsThePageWithinTheTrack) {
    struct Case {
        FXOrientation Orientation;
        bool Buttons;
        int Length; // of the bar; the track is 200 in every case
        int PageSize;
        int Custom;
        int64_t Position;
        int Slider;
        int Start; // of the slider along the bar
    };
    // The range is 0 to 100: page 50 on a 200 track gives a 100 slider. A fixed 30 at position 100
    // starts at 3 + 200 - 30 = 173. With buttons the track starts at 15, so position 100 starts at
    // 115 and horizontal position 50 at 15 + 50 = 65.
    const Case cases[] = {
        {FXOrientation::Vertical, false, 212, 50, 0, 0, 100, 3},
        {FXOrientation::Vertical, false, 212, 1, 0, 0, 40, 3},
        {FXOrientation::Vertical, false, 212, 5, 0, 0, 20, 3},       // 10 is too short: 20
        {FXOrientation::Vertical, false, 212, 50, 30, 100, 30, 173}, // a fixed length, at the end
        {FXOrientation::Vertical, true, 236, 50, 0, 0, 100, 15},     // after the first button
        {FXOrientation::Vertical, true, 236, 50, 0, 100, 100, 115},
        {FXOrientation::Horizontal, true, 236, 50, 0, 50, 100, 65},
    };
    for (const Case& c : cases) {
        FBar->SetEnableButtons(c.Buttons);
        // Custom size is reset before orientation and bounds, so each case starts from the default
        // length; the case's own custom size is set after PageSize.
        FBar->SetCustomScrollbarSize(0);
        FBar->SetOrientation(c.Orientation);
        const bool vertical = c.Orientation == FXOrientation::Vertical;
        FBar->SetBounds(0, 0, vertical ? 12 : c.Length, vertical ? c.Length : 12);
        FBar->SetPageSize(c.PageSize);
        FBar->SetCustomScrollbarSize(c.Custom);
        FBar->SetPosition(c.Position);
        const RECT slider = FBar->SliderRect();
        EXPECT_EQ(FBar->SliderLength(), c.Slider) << c.PageSize << " " << c.Position;
        EXPECT_EQ(vertical ? slider.bottom - slider.top : slider.right - slider.left, c.Slider);
        EXPECT_EQ(vertical ? slider.top : slider.left, c.Start) << c.PageSize << " " << c.Position;
    }
}

TEST_F(FXScrollbarTest, PositionIsClampedToTheRangeAndStillReported) {
    std::vector<int64_t> reported;
    FBar->SetOnChange([&](TPersistent*) { reported.push_back(FBar->Position()); });
    // 150 clamps to 100 and is reported, 100 again is no change, and -5 clamps to 0 and is
    // reported.
    FBar->SetPosition(150);
    FBar->SetPosition(100);
    FBar->SetPosition(-5);
    EXPECT_EQ(reported, (std::vector<int64_t>{100, 0})) << "the same value again is ignored";

    FBar->SetPosition(30);
    FBar->SetMin(40);
    EXPECT_EQ(FBar->Position(), 40) << "a new minimum raises the position";
    FBar->SetMax(35);
    EXPECT_EQ(FBar->Max(), 35);
    EXPECT_EQ(FBar->Min(), 35) << "a maximum below the minimum takes it along";
    EXPECT_EQ(FBar->Position(), 35);
    // A zero page size and a negative small change are each raised to 1.
    FBar->SetPageSize(0);
    FBar->SetSmallChange(-1);
    EXPECT_EQ(FBar->PageSize(), 1);
    EXPECT_EQ(FBar->SmallChange(), 1);
}

TEST_F(FXScrollbarTest, LeavingShrinksTheSliderAndFadesTheTrackInSeventeenSteps) {
    FBar->SetBounds(0, 0, 12, 225);
    // The bar starts out fading; draining that fade first means later tick counts start from rest.
    while (FBar->Fading()) {
        FBar->FadeTick();
    }
    ASSERT_TRUE(FBar->Minimised()) << "a bar without the pointer is shrunk";
    FBar->SetState(FXControlState::Hover);
    EXPECT_FALSE(FBar->Minimised());
    while (FBar->Fading()) {
        FBar->FadeTick();
    }
    EXPECT_EQ(FBar->TrackColor(), FBar->DrawColors().BackGroundInterior());

    FBar->SetState(FXControlState::None);
    ASSERT_TRUE(FBar->Minimised());
    const TColor from = FBar->DrawColors().BackGroundInterior();
    const TColor to = FBar->DrawColors().BackGround();
    // Counts ticks from leaving until the fade stops. The first tick gives ColorBlend of the two
    // colours with weight 15, and after 17 ticks the track is the plain background.
    int ticks = 0;
    while (FBar->Fading()) {
        FBar->FadeTick();
        ++ticks;
        if (ticks == 1) {
            EXPECT_EQ(FBar->TrackColor(), ColorBlend(from, to, 15));
        }
    }
    EXPECT_EQ(ticks, 17);
    EXPECT_EQ(FBar->TrackColor(), to);

    // The thin slider: half as thick, at the right edge.
    const RECT slider = FBar->SliderRect();
    // Once minimised, the painted slider is half as wide as SliderRect and sits at its right side,
    // so the pixel two in from the right matches the foreground and the left-edge pixel does not.
    EXPECT_EQ(FBar->ThinThickness(), (slider.right - slider.left) / 2);
    const int y = (slider.top + slider.bottom) / 2;
    const TColor foreground = FBar->DrawColors().ForeGround();
    EXPECT_PRED3(ColorNear, PixelAt(FBar->Buffer(), slider.right - 2, y), foreground, 8);
    EXPECT_FALSE(ColorNear(PixelAt(FBar->Buffer(), slider.left, y), foreground, 8));
}

TEST_F(FXScrollbarTest, HoldingAButtonStepsAtOnceThenRepeats) {
    FBar->SetBounds(0, 0, 12, 225);
    const RECT down = FBar->Button2();
    const int x = (down.left + down.right) / 2;
    const int y = (down.top + down.bottom) / 2;
    // The press steps once and arms the repeat with RepeatDelay; each RepeatTick then steps again
    // and switches to RepeatInterval.
    FBar->MouseDown(TMouseButton::Left, {}, x, y);
    EXPECT_EQ(FBar->Position(), 1) << "one step at once";
    EXPECT_TRUE(FBar->Repeating());
    EXPECT_EQ(FBar->RepeatTimerInterval(), FXScrollbar::RepeatDelay);
    FBar->RepeatTick();
    EXPECT_EQ(FBar->Position(), 2);
    EXPECT_EQ(FBar->RepeatTimerInterval(), FXScrollbar::RepeatInterval);
    FBar->RepeatTick();
    EXPECT_EQ(FBar->Position(), 3);
    // Moving to y 100, off the button, pauses stepping without ending the repeat; only the release
    // ends it.
    FBar->MouseMove({}, x, 100);
    FBar->RepeatTick();
    EXPECT_EQ(FBar->Position(), 3) << "off the button the repeater waits";
    FBar->MouseUp(TMouseButton::Left, {}, x, 100);
    EXPECT_FALSE(FBar->Repeating());

    // Starting from 3, each key steps by one: 2, 1, then 2.
    FBar->KeyPress(L'-');
    FBar->KeyPress(L'-');
    FBar->KeyPress(L'+');
    EXPECT_EQ(FBar->Position(), 2);
}

TEST_F(FXScrollbarTest, WithoutButtonsAPressWhereOneWasDragsInsteadOfStepping) {
    FBar->SetBounds(0, 0, 12, 225);
    const RECT down = FBar->Button2();
    const int x = (down.left + down.right) / 2;
    const int y = (down.top + down.bottom) / 2;
    // The pointer moves over the spot before the buttons are disabled, so the press lands where a
    // button used to be.
    FBar->MouseMove({}, x, y);
    FBar->SetEnableButtons(false);
    FBar->MouseDown(TMouseButton::Left, {}, x, y);
    EXPECT_TRUE(FBar->Dragging());
    EXPECT_FALSE(FBar->Repeating());
    FBar->MouseUp(TMouseButton::Left, {}, x, y);
}

TEST_F(FXScrollbarTest, DraggingPlacesTheSliderCentreUnderThePointer) {
    FBar->SetBounds(0, 0, 12, 236);
    FBar->SetPageSize(50);
    // The 236 bar with buttons and page 50 puts the slider at 15 to 115, so y 60 presses on it
    // while the position is still 0.
    FBar->MouseDown(TMouseButton::Left, {}, 6, 60);
    EXPECT_TRUE(FBar->Dragging());
    EXPECT_EQ(FBar->Position(), 0) << "pressing alone does not move the slider";
    FBar->MouseMove({}, 6, 118); // (118 - 50) / (236 - 100) of the range
    EXPECT_EQ(FBar->Position(), 50);
    // A move past the end clamps to 100; after the release, moves no longer change the position.
    FBar->MouseMove({}, 6, 400);
    EXPECT_EQ(FBar->Position(), 100);
    FBar->MouseUp(TMouseButton::Left, {}, 6, 400);
    EXPECT_FALSE(FBar->Dragging());
    FBar->MouseMove({}, 6, 60);
    EXPECT_EQ(FBar->Position(), 100);
}

TEST_F(FXScrollbarTest, ScreenReadersReadThePosition) {
    // The accessible probe needs COM on this thread, and the form is shown so the bar has a
    // window.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    FForm->Show();
    FBar->SetPosition(42);
    const TAccessibleRead read = ReadAccessible(FBar->Handle());
    ASSERT_TRUE(read.Found);
    EXPECT_EQ(read.Role, ROLE_SYSTEM_SCROLLBAR);
    EXPECT_EQ(read.Name, L"Vertical scroll bar");
    EXPECT_EQ(read.Value, L"42");
    CoUninitialize();
}

TEST_F(FXScrollbarTest, ReadersHearOfEveryPositionChangeAndOfNoOther) {
    struct Step {
        const char* What;
        std::function<void(TProbeScrollbar&)> Act;
        int64_t Position;
        bool Raises;
    };
    // Each step starts from the state the last one left. 700 is clamped to the 100 already held,
    // Min 10 leaves 80 alone, and '-' at the minimum of 90 changes nothing, so none of these three
    // raises an event.
    const Step steps[] = {
        {"set inside the range", [](TProbeScrollbar& B) { B.SetPosition(60); }, 60, true},
        {"set beyond the maximum", [](TProbeScrollbar& B) { B.SetPosition(500); }, 100, true},
        {"set beyond it again", [](TProbeScrollbar& B) { B.SetPosition(700); }, 100, false},
        {"maximum below the position", [](TProbeScrollbar& B) { B.SetMax(80); }, 80, true},
        {"minimum below the position", [](TProbeScrollbar& B) { B.SetMin(10); }, 80, false},
        {"minimum above the position", [](TProbeScrollbar& B) { B.SetMin(90); }, 90, true},
        {"a step", [](TProbeScrollbar& B) { B.KeyPress(L'-'); }, 90, false},
    };
    FForm->Show();
    const HWND bar = FBar->Handle();
    TWinEventRecorder recorder(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE);
    ASSERT_TRUE(recorder.Hooked());
    size_t expected = 0;
    for (const Step& step : steps) {
        // Cleared before each action so the count covers only that step.
        recorder.Events.clear();
        step.Act(*FBar);
        expected = step.Raises ? 1 : 0;
        // Waits out an event that should not come as long as one that should.
        PumpUntil([&] { return recorder.ClientEventsOf(bar).size() > expected; }, 300);
        EXPECT_EQ(FBar->Position(), step.Position) << step.What;
        EXPECT_EQ(recorder.ClientEventsOf(bar).size(), expected) << step.What;
    }
}

} // namespace
