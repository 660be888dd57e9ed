/*
 * Tests FXProgress. The fixture creates bars on a borderless white form, and Record hooks a bar's
 * OnPaintBuffer so that every repaint appends a TFrame holding the displayed value, the segment
 * state and the thread that drew it. The tests cover the filled and track rectangles, the colours
 * per kind and theme, the animated slide between values, the steps of the indeterminate segment,
 * whether freeing a bar ends its worker threads (counted with a Toolhelp snapshot), and what a
 * screen reader sees. Tests that depend on workers must pump messages with PumpUntil, because
 * frames are drawn on the UI thread.
 */
#include "framework/controls/FXProgress.h"

#include "framework/core/ThemeManager.h"
#include "support/AccessibleProbe.h"
#include "support/PixelProbe.h"
#include "support/TestMessagePump.h"
#include "sysutil/Handles.h"
#include "toolkit/Form.h"
#include "toolkit/LayoutReader.h"

#include <gtest/gtest.h>

#include <oleacc.h>
#include <tlhelp32.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// The threads of this process, as the system's snapshot lists them.
int ThreadsOfProcess() {
    // TH32CS_SNAPTHREAD lists the threads of every process and ignores the process ID argument, so
    // the loop filters by owner.
    const TUniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    // Thread32First requires dwSize to be set before the first call.
    entry.dwSize = sizeof entry;
    int count = 0;
    // The loop runs only when the snapshot handle tests true; otherwise the count stays 0.
    for (BOOL more = snapshot && Thread32First(snapshot.get(), &entry); more;
         more = Thread32Next(snapshot.get(), &entry)) {
        count += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    }
    return count;
}

// What one repaint of the bar's face showed, and on which thread it was drawn.
struct TFrame {
    float Value;
    int SegmentOffset;
    int SegmentLength;
    // 0 is the segment one third of the track long and 1 is the one 1 / 2.2 long, as the segment
    // test traces.
    int LengthState;
    // Lets tests assert that every frame was drawn on the UI thread, not on a worker.
    DWORD Thread;
};

// Bars on a plain white form; each test starts and ends in the light theme.
class FXProgressTest : public testing::Test {
protected:
    void SetUp() override {
        ThemeManager().SetDarkTheme(false);
        // Puts the pointer at the screen corner, outside the form at 700, 500 sized 400 × 300.
        SetCursorPos(0, 0);
        FForm = MakeComponent<TForm>();
        FForm->SetBorderStyle(TFormBorderStyle::None);
        FForm->SetBounds(700, 500, 400, 300);
        FForm->SetColor(clWhite);
    }
    void TearDown() override {
        // The form, and every bar it owns, is freed before the theme is reset.
        FForm.reset();
        ThemeManager().SetDarkTheme(false);
    }
    FXProgress& Add(int Width = 200, int Height = 20) {
        // The form owns the bar, so bars that a test does not Free are released in TearDown;
        // SetParent places the bar on the form.
        auto& bar = FForm->Create<FXProgress>();
        bar.SetBounds(10, 10, Width, Height);
        bar.SetParent(FForm.get());
        return bar;
    }
    // Every repaint of Bar's face from now on lands in Frames.
    void Record(FXProgress& Bar) {
        // The lambda captures the fixture and Bar by reference, so Bar must stay alive for as long
        // as it can repaint.
        Bar.SetOnPaintBuffer([this, &Bar](TPersistent*) {
            Frames.push_back({Bar.DisplayedValue(), Bar.SegmentOffset(), Bar.SegmentLength(), Bar.LengthState(),
                              GetCurrentThreadId()});
        });
    }
    // The frames a worker asked for: the first of the given state once it was drawn.
    const TFrame* FirstFrameIn(int LengthState, size_t From = 0) const {
        // Returns a pointer into Frames that stays valid only until a later push_back reallocates
        // the vector. From lets a caller search after an earlier frame by passing that frame's
        // index.
        for (size_t i = From; i < Frames.size(); ++i) {
            if (Frames[i].LengthState == LengthState) {
                return &Frames[i];
            }
        }
        return nullptr;
    }

    TComponentPtr<TForm> FForm;
    std::vector<TFrame> Frames;
};

// Properties and rectangles

TEST_F(FXProgressTest, ANewBarHasThePartsDefaultsAndAStoredLayoutSetsItsPropertiesWithoutSliding) {
    FXProgress& fresh = Add();
    EXPECT_EQ(fresh.Width(), 200);
    EXPECT_EQ(fresh.Height(), 20);
    EXPECT_FALSE(fresh.TabStop());
    EXPECT_EQ(fresh.Value(), 0.0f);
    EXPECT_TRUE(fresh.Animations());
    EXPECT_EQ(fresh.ProgressKind(), FXProgressKind::Normal);
    EXPECT_EQ(fresh.ProgressHeight(), 4);
    EXPECT_EQ(fresh.ProgressLineHeight(), 2);

    ReadLayout(*FForm, R"({ "class": "TForm", "components": [ { "class": "FXProgress", "name": "Installing",
                            "properties": { "Width": 300, "Value": 42.5, "ProgressKind": "Paused",
                                            "ProgressHeight": 6, "ProgressLineHeight": 3,
                                            "CustomOtherColors": { "Enabled": true, "LightForeGround": "#102030" },
                                            "CustomColors": { "Accent": 255 } } } ] })",
               L"Installing", {});
    auto* bar = dynamic_cast<FXProgress*>(FForm->FindComponent(L"Installing"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Value(), 42.5f);
    EXPECT_FALSE(bar->Sliding()) << "a value read from a layout is there at once";
    EXPECT_EQ(bar->DisplayedValue(), 42.5f);
    EXPECT_EQ(bar->ProgressKind(), FXProgressKind::Paused);
    EXPECT_EQ(bar->ProgressHeight(), 6);
    EXPECT_EQ(bar->ProgressLineHeight(), 3);
    EXPECT_EQ(bar->CustomColors().Accent(), 255u);
    // "#102030" is written as red, green, blue, while a TColor holds 0x00BBGGRR, hence 0x302010.
    // The Paused kind takes its bar colour from the custom other colours.
    EXPECT_EQ(bar->BarColor(), 0x302010u) << "the custom paused colour, applied once the layout was read";
    // The track of a 300-wide bar runs from 0 to 299: 0.425 × 299 = 127.075, rounded to 127.
    EXPECT_EQ(bar->FilledRect().right, 127) << "42.5 % of 299, rounded";
}

TEST_F(FXProgressTest, TheBarAndTheTrackAreCentredBandsOfThePaddedClientArea) {
    struct TCase {
        const char* Name;
        int Width, Height, Pad, BarHeight, LineHeight;
        float Value;
        RECT Filled, Line;
    };
    // Traced: "half" puts the 4-high bar at (20 − 4) / 2 = 8 and the line at 9, and 50 % of the
    // 199-long track is 99.5, giving 100. "padded" has a track of 10..189, where 25 % of 179 =
    // 44.75 gives 45, so the right edge is 55; the line sits at (30 − 3) / 2 = 13.5, giving 13.
    // "odd room" gives 2.5 → 2 and 3.5 → 3, so half pixels round down vertically.
    const TCase cases[] = {
        {"half", 200, 20, 0, 4, 2, 50, {0, 8, 100, 12}, {0, 9, 199, 11}},
        {"empty", 200, 20, 0, 4, 2, 0, {0, 8, 0, 12}, {0, 9, 199, 11}},
        {"full", 200, 20, 0, 4, 2, 100, {0, 8, 199, 12}, {0, 9, 199, 11}},
        {"padded", 200, 30, 10, 6, 3, 25, {10, 12, 55, 18}, {10, 13, 189, 16}},
        {"past the end", 200, 20, 20, 4, 2, 150, {20, 8, 259, 12}, {20, 9, 179, 11}},
        {"odd room", 100, 9, 0, 4, 2, 10, {0, 2, 10, 6}, {0, 3, 99, 5}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FXProgress& bar = Add(c.Width, c.Height);
        // With animations off SetValue lands at once, so FilledRect is read at the final value.
        bar.SetAnimations(false);
        bar.PaddingFill().SetLeft(c.Pad);
        bar.PaddingFill().SetRight(c.Pad);
        bar.SetProgressHeight(c.BarHeight);
        bar.SetProgressLineHeight(c.LineHeight);
        bar.SetValue(c.Value);
        const RECT filled = bar.FilledRect();
        const RECT line = bar.LineRect();
        EXPECT_EQ((std::vector<LONG>{filled.left, filled.top, filled.right, filled.bottom}),
                  (std::vector<LONG>{c.Filled.left, c.Filled.top, c.Filled.right, c.Filled.bottom}));
        EXPECT_EQ((std::vector<LONG>{line.left, line.top, line.right, line.bottom}),
                  (std::vector<LONG>{c.Line.left, c.Line.top, c.Line.right, c.Line.bottom}));
        // Each case frees its bar, so the next Add starts again from the defaults.
        bar.Free();
    }
}

TEST_F(FXProgressTest, AfterAScaleChangeTheRectanglesFollowTheScaledPadding) {
    FXProgress& bar = Add();
    bar.SetAnimations(false);
    bar.SetValue(50);
    bar.PaddingFill().SetLeft(10);
    // ChangeScale(3, 2) is 150 %: the left padding of 10 becomes 15 and the bar becomes 300 wide,
    // so the track runs from 15 to 299 and 50 % of it ends at 15 + 142 = 157.
    bar.ChangeScale(3, 2);
    EXPECT_EQ(bar.DrawRect().left, 15);
    EXPECT_EQ(bar.DrawRect().right, 300);
    // 50 % of 284, with the bar's own heights unscaled.
    EXPECT_EQ((std::vector<LONG>{bar.FilledRect().left, bar.FilledRect().right,
                                 bar.FilledRect().bottom - bar.FilledRect().top}),
              (std::vector<LONG>{15, 157, 4}));
}

// Painting and colours

TEST_F(FXProgressTest, EachKindDrawsItsBarColourOverTheContrastingTrackInBothThemes) {
    struct TCase {
        bool Dark;
        FXProgressKind Kind;
        TColor Bar; // 0: the theme's accent
        TColor Track;
    };
    const TCase cases[] = {
        {false, FXProgressKind::Normal, 0, 0x2B2B2B},       {false, FXProgressKind::Paused, 0x005D9D, 0x2B2B2B},
        {false, FXProgressKind::Error, 0x1C2BC4, 0x2B2B2B}, {true, FXProgressKind::Normal, 0, 0xFBFBFB},
        {true, FXProgressKind::Paused, 0x00E1FC, 0xFBFBFB}, {true, FXProgressKind::Error, 0xA499FF, 0xFBFBFB},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Dark ? "dark " : "light ") + std::to_string(static_cast<int>(c.Kind)));
        ThemeManager().SetDarkTheme(c.Dark);
        FXProgress& bar = Add();
        bar.SetAnimations(false);
        bar.SetProgressKind(c.Kind);
        bar.SetValue(50);
        // A zero Bar entry stands for the accent of the theme just switched to.
        const TColor expected = c.Bar != 0 ? c.Bar : ThemeManager().SystemColor().Accent();
        EXPECT_EQ(bar.BarColor(), expected);
        const TBitmap& face = bar.Buffer();
        // At value 50 the bar ends at x 100, so (50, 10) is on the bar, (150, 10) is on the track,
        // and (150, 3) lies above both bands on the background.
        EXPECT_TRUE(ColorNear(PixelAt(face, 50, 10), expected, 2)) << ColorText(PixelAt(face, 50, 10));
        EXPECT_TRUE(ColorNear(PixelAt(face, 150, 10), c.Track, 2)) << ColorText(PixelAt(face, 150, 10));
        EXPECT_TRUE(ColorNear(PixelAt(face, 150, 3), bar.DrawColors().BackGround(), 2));
        bar.Free();
    }
}

TEST_F(FXProgressTest, CustomColoursReplaceTheThemesAndADisabledBarKeepsOnlyTheThemesOwn) {
    FXProgress& bar = Add();
    bar.CustomColors().SetAccent(0x0000FF);
    bar.CustomColors().SetLightBackGroundInterior(0x00FF00);
    bar.CustomColors().SetEnabled(true);
    bar.CustomOtherColors().SetLightBackGround(0x123456);
    bar.CustomOtherColors().SetEnabled(true);
    // With the custom sets enabled, the accent and the interior are taken unchanged, and the Error
    // kind takes its bar colour from CustomOtherColors' light background.
    EXPECT_EQ(bar.DrawColors().Accent(), 0x0000FFu);
    EXPECT_EQ(bar.DrawColors().BackGroundInterior(), 0x00FF00u) << "no contrast track with custom colours";
    bar.SetProgressKind(FXProgressKind::Error);
    EXPECT_EQ(bar.BarColor(), 0x123456u);

    // While disabled, the foreground turns grey and the accent and interior return to the theme's,
    // but BarColor keeps the custom error colour.
    bar.SetEnabled(false);
    const FXCompleteColorSet& theme = ThemeManager().SystemColor();
    EXPECT_EQ(bar.DrawColors().ForeGround(), 0x808080u);
    EXPECT_EQ(bar.DrawColors().Accent(), theme.Accent());
    EXPECT_EQ(bar.DrawColors().BackGroundInterior(), theme.BackGroundInterior());
    EXPECT_EQ(bar.BarColor(), 0x123456u) << "the other colours keep their last values";
}

TEST_F(FXProgressTest, AValueAbove100DrawsPastTheTrackAsFarAsTheControlShowsIt) {
    FXProgress& bar = Add();
    bar.SetAnimations(false);
    bar.PaddingFill().SetLeft(20);
    bar.PaddingFill().SetRight(20);
    // BarColor read before any value is set is the Normal kind's colour, the reference for all the
    // checks below.
    const TColor accent = bar.BarColor();
    bar.SetValue(100);
    // With 20 pixels of padding on each side, the track ends before x 180, so x 190 lies in the
    // right padding; at 100 the bar stops where the track does.
    EXPECT_FALSE(ColorNear(PixelAt(bar.Buffer(), 190, 10), accent, 2)) << "the full bar ends with the track";
    // Above 100 the bar runs into the padding up to the last column, 199; 1e7 and 1e30 check that
    // it still reaches that column at extreme values.
    for (const float value : {120.0f, 1e7f, 1e30f}) {
        SCOPED_TRACE(value);
        bar.SetValue(value);
        EXPECT_TRUE(ColorNear(PixelAt(bar.Buffer(), 190, 10), accent, 2));
        EXPECT_TRUE(ColorNear(PixelAt(bar.Buffer(), 199, 10), accent, 2));
    }
}

// The value slide

TEST_F(FXProgressTest, ANewValueWhileSlidingContinuesFromTheValueShownToTheNewOneOnTheUIThread) {
    FXProgress& bar = Add();
    FForm->Show();
    bar.SetValue(40);
    // With animations on, SetValue starts a slide, so DisplayedValue lags behind Value.
    ASSERT_TRUE(bar.Sliding());
    ASSERT_TRUE(PumpUntil([&] { return bar.DisplayedValue() >= 10; }));
    ASSERT_TRUE(bar.Sliding()) << "still on the way to 40";
    const float shown = bar.DisplayedValue();
    Record(bar);
    bar.SetValue(60);
    ASSERT_TRUE(PumpUntil([&] { return !bar.Sliding(); }));
    // Pumps until the limit of 100 runs out, so a late frame of the outdated slide would still be
    // recorded.
    PumpUntil([] { return false; }, 100);

    // Every frame is one of the 26 steps from the value shown to 60, in order, each one drawn:
    // a step of the outdated slide would fall off that line or skip a step.
    ASSERT_FALSE(Frames.empty());
    std::set<int> steps;
    float previous = shown;
    for (const TFrame& frame : Frames) {
        EXPECT_EQ(frame.Thread, GetCurrentThreadId());
        EXPECT_GE(frame.Value + 1e-4f, previous);
        previous = frame.Value;
        // Each frame must be a whole step of 25 from shown to 60. With shown 12, the value 31.2
        // gives (31.2 − 12) / 48 × 25 = 10.
        const double step = (frame.Value - shown) / (60 - shown) * 25;
        EXPECT_NEAR(step, std::round(step), 0.01) << frame.Value;
        steps.insert(static_cast<int>(std::lround(step)));
    }
    // Twenty-six distinct steps, 0 through 25, mean the starting value was drawn and no step was
    // skipped.
    EXPECT_EQ(steps.size(), 26u);
    EXPECT_EQ(*steps.begin(), 0);
    EXPECT_EQ(Frames.back().Value, 60.0f);
    EXPECT_EQ(bar.Value(), 60.0f);
}

TEST_F(FXProgressTest, WithoutAnimationsTheBarJumpsAndASlideUnderWayStops) {
    FXProgress& bar = Add();
    bar.SetValue(40);
    ASSERT_TRUE(bar.Sliding());
    // Turning animations off stops the slide under way, so the next SetValue lands at once.
    bar.SetAnimations(false);
    Record(bar);
    bar.SetValue(80);
    EXPECT_FALSE(bar.Sliding());
    EXPECT_EQ(bar.DisplayedValue(), 80.0f);
    PumpUntil([] { return false; }, 200);
    for (const TFrame& frame : Frames) {
        EXPECT_EQ(frame.Value, 80.0f) << "the stopped slide drew nothing more";
    }
}

// The indeterminate segment

TEST_F(FXProgressTest, TheSegmentRunsAcrossWithoutATrackAndComesBackFromTheLeftWithTheOtherLength) {
    FXProgress& bar = Add(300, 20);
    // Value 30 is set first, so the bar can be checked at 30 % after it returns to Normal.
    bar.SetValue(30);
    const TColor track = bar.DrawColors().BackGroundInterior();
    Record(bar);
    bar.SetProgressKind(FXProgressKind::Intermediate);
    EXPECT_FALSE(bar.Sliding()) << "the segment replaces the slide";
    // x 250 lies past the 30 % bar, where the track was drawn before the kind changed.
    EXPECT_FALSE(ColorNear(PixelAt(bar.Buffer(), 250, 10), track, 2)) << "no track";
    // Waits until the segment has switched to the wide length (state 1) and then back to the
    // narrow one (state 0); the wide frame's index limits the second search to later frames.
    ASSERT_TRUE(PumpUntil([&] {
        const TFrame* wide = FirstFrameIn(1);
        return wide != nullptr && FirstFrameIn(0, wide - Frames.data()) != nullptr;
    }));
    bar.SetProgressKind(FXProgressKind::Normal);
    const size_t stepsBeforeStop = Frames.size();

    // 300 pixels: a third moving 10 a step, then 1 / 2.2 (137) moving 15 a step.
    ASSERT_GE(Frames.size(), 4u);
    EXPECT_EQ(Frames[0].SegmentLength, 0) << "the kind's own repaint, before the first step";
    EXPECT_EQ((std::vector<int>{Frames[1].SegmentOffset, Frames[2].SegmentOffset, Frames[3].SegmentOffset}),
              (std::vector<int>{10, 20, 30}));
    // The narrow segment is 300 / 3 = 100 long. The wide one enters fully left of the track at
    // −137 and moves 15 to −122, and the narrow one re-enters at −100.
    EXPECT_EQ(Frames[1].SegmentLength, 100);
    const TFrame* wide = FirstFrameIn(1);
    EXPECT_EQ((wide - 1)->SegmentOffset, 290) << "the last step before the edge";
    EXPECT_EQ(wide->SegmentOffset, -137);
    EXPECT_EQ(wide->SegmentLength, 137);
    EXPECT_EQ((wide + 1)->SegmentOffset, -122);
    const TFrame* narrow = FirstFrameIn(0, wide - Frames.data());
    EXPECT_EQ(narrow->SegmentOffset, -100);
    EXPECT_EQ(narrow->SegmentLength, 100);
    for (const TFrame& frame : Frames) {
        EXPECT_EQ(frame.Thread, GetCurrentThreadId());
    }

    // Back to normal: the value and the track again, and no further steps.
    EXPECT_EQ(bar.FilledRect().right, 90);
    EXPECT_TRUE(ColorNear(PixelAt(bar.Buffer(), 250, 10), track, 2));
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(Frames.size(), stepsBeforeStop);
}

TEST_F(FXProgressTest, OnANarrowTrackTheSegmentStandsStillWhereItsStepRoundsToNothing) {
    struct TCase {
        const char* Name;
        int Width;       // from the start
        int LengthState; // reached before the track narrows
        int Narrow;
    };
    const TCase cases[] = {
        {"under 30 pixels, a third", 29, 0, 29},
        {"under 20 pixels, 1 / 2.2", 200, 1, 19},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FXProgress& bar = Add(c.Width, 20);
        Record(bar);
        bar.SetProgressKind(FXProgressKind::Intermediate);
        // Requires more than one frame, so at least one step has run after the kind's own repaint.
        ASSERT_TRUE(PumpUntil([&] { return FirstFrameIn(c.LengthState) != nullptr && Frames.size() > 1; }));
        bar.SetBounds(bar.Left(), bar.Top(), c.Narrow, 20);
        // Clearing here keeps only frames drawn at the narrow width.
        Frames.clear();
        ASSERT_TRUE(PumpUntil([&] { return Frames.size() >= 5; }));
        // Five or more frames share the first offset and length state: the segment keeps
        // repainting but neither moves nor switches length.
        for (const TFrame& frame : Frames) {
            EXPECT_EQ(frame.SegmentOffset, Frames.front().SegmentOffset);
            EXPECT_EQ(frame.LengthState, c.LengthState);
        }
        bar.Free();
        Frames.clear();
    }
}

// Freeing

TEST_F(FXProgressTest, FreeingTheBarWhileAWorkerWaitsForTheUIThreadEndsEveryWorker) {
    struct TCase {
        const char* Name;
        // Each case is a captureless lambda, which converts to this function pointer.
        void (*Start)(FXProgress& Bar);
    };
    const TCase cases[] = {
        {"sliding", [](FXProgress& Bar) { Bar.SetValue(100); }},
        {"indeterminate", [](FXProgress& Bar) { Bar.SetProgressKind(FXProgressKind::Intermediate); }},
        {"both, the slide outdated twice",
         [](FXProgress& Bar) {
             // Replaces a slide twice and switches the segment on, off and on again, so several
             // workers can overlap.
             Bar.SetValue(100);
             Bar.SetValue(20);
             Bar.SetProgressKind(FXProgressKind::Intermediate);
             Bar.SetProgressKind(FXProgressKind::Paused);
             Bar.SetProgressKind(FXProgressKind::Intermediate);
             Bar.SetValue(70);
         }},
    };
    FForm->Show();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Counted before the bar exists, so the count falls back only when every thread the bar
        // started has ended.
        const int before = ThreadsOfProcess();
        FXProgress& bar = Add();
        int steps = 0;
        bar.SetOnPaintBuffer([&steps](TPersistent*) { ++steps; });
        c.Start(bar);
        ASSERT_TRUE(PumpUntil([&] { return steps >= 3; }));
        // Without pumping, the workers are now inside the hand-off, waiting for this thread.
        Sleep(50);
        bar.Free();
        // PumpUntil keeps this thread serving messages, so a worker waiting on it can finish.
        EXPECT_TRUE(PumpUntil([&] { return ThreadsOfProcess() <= before; })) << "a worker still runs";
    }
}

// Accessibility

class FXProgressAccessibilityTest : public FXProgressTest {
protected:
    // COM is initialised after the base SetUp and uninitialised after the base TearDown, so the
    // form and its bars are freed while COM is still initialised.
    void SetUp() override {
        FXProgressTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    }
    void TearDown() override {
        FXProgressTest::TearDown();
        CoUninitialize();
    }
};

TEST_F(FXProgressAccessibilityTest, AReaderHearsAProgressBarWithItsPercentAndEachValueChange) {
    FXProgress& bar = Add();
    FForm->Show();
    // Records value-change WinEvents; ClientEventsOf picks out those raised for the bar's window.
    TWinEventRecorder recorder(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE);
    ASSERT_TRUE(recorder.Hooked());
    bar.SetValue(41.6f);
    const HWND window = bar.Handle();
    const TAccessibleRead read = ReadAccessible(window);
    ASSERT_TRUE(read.Found);
    EXPECT_EQ(read.Role, ROLE_SYSTEM_PROGRESSBAR);
    // 41.6 reads as 42%.
    EXPECT_EQ(read.Value, L"42%") << "the value being reached, not the one the slide shows";
    EXPECT_NE(read.State & STATE_SYSTEM_READONLY, 0);
    EXPECT_EQ(read.State & STATE_SYSTEM_FOCUSABLE, 0);

    // Setting the same value again must raise no event. With animations off, 100 is then set at
    // once, so exactly two events are expected: one for 41.6 and one for 100.
    bar.SetValue(41.6f);
    bar.SetAnimations(false);
    bar.SetValue(100);
    EXPECT_EQ(ReadAccessible(window).Value, L"100%");
    // Waits up to 3000 for both events, then pumps 100 more so that an extra event would be
    // recorded.
    PumpUntil([&] { return recorder.ClientEventsOf(window).size() >= 2; }, 3000);
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(recorder.ClientEventsOf(window), (std::vector<DWORD>(2, EVENT_OBJECT_VALUECHANGE)))
        << "one event per new value, none for the same value or the slide's steps";
}

} // namespace
