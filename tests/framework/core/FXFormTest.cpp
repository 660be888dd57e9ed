/*
 * Tests FXForm's reactions to the shared theme setting, its smoke overlay, full-screen switching,
 * move and resize notifications and themed tooltips. TRecordingForm logs each distinct colour it
 * is repainted in and each theme change its handler hears, so a tests can check the steps of a
 * dark fade. The fixture forces the light theme before each test and returns the global setting to
 * Auto afterwards, because ThemeManager is shared by all forms. Several tests check that no window
 * update lock is left behind after a fade, a freed form or a thrown exception, using
 * SystemLockFree from a second form.
 */
#include "framework/core/FXForm.h"
#include "framework/core/FXTooltip.h"
#include "framework/core/ThemeManager.h"
#include "support/TestMessagePump.h"
#include "sysutil/ColorUtils.h"
#include "sysutil/Exceptions.h"
#include "sysutil/Seams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A framework form that keeps every colour it was repainted in and every theme change it heard.
class TRecordingForm : public FXForm {
public:
    // Borderless with fixed bounds, so sizes and positions in the tests are predictable. The
    // handler records the kind of change and whether the theme is now dark.
    explicit TRecordingForm(TOwnerArg AOwner = {}) : FXForm(AOwner) {
        SetBorderStyle(TFormBorderStyle::None);
        SetBounds(650, 450, 300, 200);
        SetOnThemeChange([this](TPersistent*, FXThemeType Change, bool Dark, TColor) {
            Changes.push_back(Change);
            SawDark = Dark;
        });
    }
    // Failing here, before anything is recorded, lets tests make a fade step throw. A colour is
    // appended only when it differs from the last one, so repeated repaints in the same colour
    // count once.
    void Invalidate() override {
        if (FailPaint) {
            throw EError(L"The form could not be painted.");
        }
        if (Colors.empty() || Colors.back() != Color()) {
            Colors.push_back(Color());
        }
        FXForm::Invalidate();
    }

    std::vector<TColor> Colors;
    std::vector<FXThemeType> Changes;
    bool SawDark = false;
    bool FailPaint = false;
};

// A child control that logs the form's notifications and answers them with Answer.
class TNotifiedChild : public TWinControl {
public:
    explicit TNotifiedChild(TOwnerArg AOwner) : TWinControl(AOwner) {}
    std::vector<UINT> Heard;
    LRESULT Answer = 0;

protected:
    // Only the two form notifications are logged and answered with Answer; everything else goes to
    // the base window procedure.
    LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override {
        if (Message == WM_FORM_MOVED || Message == WM_FORM_RESIZED) {
            Heard.push_back(Message);
            return Answer;
        }
        return TWinControl::WindowProc(Message, WParam, LParam);
    }
};

// An owned themed component whose re-theme fails.
class TFailingThemed : public TComponent, public FXControl {
public:
    explicit TFailingThemed(TOwnerArg AOwner) : TComponent(AOwner) {}
    bool IsContainer() const override { return false; }
    // This throws on every call, so any re-theme that reaches it fails.
    void UpdateTheme(bool) override { throw EError(L"The child could not be re-themed."); }
    TColor Background() const override { return 0; }
};

// Whether the system's window-update lock is free, as another form finds it.
bool SystemLockFree() {
    // The probe form releases the lock again before returning, so the check itself leaves nothing
    // held.
    auto other = MakeComponent<TRecordingForm>();
    other->HandleNeeded();
    other->SetWindowUpdateLocked(true);
    const bool free = other->WindowUpdateLocked();
    other->SetWindowUpdateLocked(false);
    return free;
}

class FXFormTest : public testing::Test {
protected:
    // Each test starts in the light theme, and TearDown returns the global setting to Auto so
    // other tests are unaffected.
    void SetUp() override { ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceLight); }
    void TearDown() override { ThemeManager().SetDarkThemeMode(FXDarkSetting::Auto); }
};

TEST_F(FXFormTest, ASwitchToDarkBlendsInSixStepsThenSnapsAndTellsTheUserOnce) {
    auto form = MakeComponent<TRecordingForm>();
    form->Show();
    const TColor light = form->Color();
    EXPECT_EQ(light, ThemeManager().SystemColorSet().LightBackGround());
    // Show's own repaints and theme changes are cleared so that only the switch is checked.
    form->Colors.clear();
    form->Changes.clear();

    ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceDark);
    const TColor dark = ThemeManager().SystemColorSet().DarkBackGround();
    // Messages are pumped until the form reaches the dark colour; the ASSERT stops the test if it
    // never does.
    ASSERT_TRUE(PumpUntil([&] { return form->Color() == dark; }));
    EXPECT_EQ(form->Changes, (std::vector<FXThemeType>{FXThemeType::AppTheme}));
    EXPECT_TRUE(form->SawDark);
    std::vector<TColor> expected;
    // Six intermediate blends, then the exact dark colour. Colors drops repeats, so each fade step
    // must produce a new colour.
    for (const int value : {42, 58, 75, 91, 107, 124}) {
        expected.push_back(ColorBlend(light, dark, static_cast<uint8_t>(value)));
    }
    expected.push_back(dark);
    EXPECT_EQ(form->Colors, expected);
    // The lock must be released once the fade has ended.
    EXPECT_FALSE(form->WindowUpdateLocked());

    // The title bar in the dark colours: light text, so hover darkens and press lightens.
    using S = TTitleBarPanel::TSlot;
    const TColor text = form->DrawColors().ForeGround();
    ASSERT_NE(form->TitleBar(), nullptr);
    EXPECT_EQ(form->TitleBar()->SlotColor(S::Background), dark);
    EXPECT_EQ(form->TitleBar()->SlotColor(S::ButtonHoverBackground), ChangeColorLight(dark, -15));
    EXPECT_EQ(form->TitleBar()->SlotColor(S::ButtonPressedBackground), ChangeColorLight(dark, 30));
    EXPECT_EQ(form->TitleBar()->SlotColor(S::Foreground), text);
    // The inactive title text is the foreground darkened by 30.
    EXPECT_EQ(form->TitleBar()->SlotColor(S::InactiveForeground), ChangeColorLight(text, -30));

    // The theme has not changed since the fade, so the change is reported as Redraw.
    form->UpdateTheme(true);
    EXPECT_EQ(form->Changes.back(), FXThemeType::Redraw) << "nothing changed";
    SendMessageW(form->Handle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    // AppTheme and Redraw are already recorded; a third entry shows the system message triggered
    // another re-theme.
    EXPECT_GE(form->Changes.size(), 3u) << "the system's colour change re-themes the form";
}

TEST_F(FXFormTest, AHiddenFormIsThemedAtOnceAndLeftUnlocked) {
    auto form = MakeComponent<TRecordingForm>();
    // The handle exists but the form is not shown, so the switch applies at once without a fade.
    form->HandleNeeded();
    ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceDark);
    EXPECT_EQ(form->Color(), ThemeManager().SystemColorSet().DarkBackGround());
    EXPECT_EQ(form->Changes.back(), FXThemeType::AppTheme);
    EXPECT_FALSE(form->WindowUpdateLocked());
}

TEST_F(FXFormTest, AFormFreedDuringItsFadesIsNeverReachedAgain) {
    auto form = MakeComponent<TRecordingForm>();
    form->Show();
    // Turning the smoke on and off starts its fade-out, and the theme switch starts a second fade,
    // so two are pending when the form is freed.
    form->SetSmokeEffect(true);
    form->SetSmokeEffect(false);
    ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceDark);
    ASSERT_TRUE(form->WindowUpdateLocked()) << "the fade holds the window until its first step";
    // The form is freed while both fades are pending. After waiting 400 ms, another form must
    // still be able to take the lock.
    form.reset();
    // Long enough for both fades to have ended.
    const ULONGLONG until = GetTickCount64() + 400;
    PumpUntil([until] { return GetTickCount64() >= until; });
    auto other = MakeComponent<TRecordingForm>();
    other->HandleNeeded();
    other->SetWindowUpdateLocked(true);
    EXPECT_TRUE(other->WindowUpdateLocked()) << "the freed form left no window locked";
    other->SetWindowUpdateLocked(false);
}

TEST_F(FXFormTest, AReThemeThatFailsLeavesNoWindowLocked) {
    for (const bool shown : {false, true}) {
        for (const bool inChild : {false, true}) {
            const std::string name = std::string(shown ? "shown" : "hidden") + (inChild ? ", child" : ", handler");
            auto form = MakeComponent<TRecordingForm>();
            // Four runs: hidden or shown, with the failure in an owned child or in the
            // theme-change handler.
            shown ? form->Show() : form->HandleNeeded();
            if (inChild) {
                form->Create<TFailingThemed>();
            } else {
                form->SetOnThemeChange(
                    [](TPersistent*, FXThemeType, bool, TColor) { throw EError(L"The handler failed."); });
            }
            // Whichever place fails, the exception must reach the caller and the lock must be
            // released.
            EXPECT_THROW(form->UpdateTheme(true), EError) << name;
            EXPECT_FALSE(form->WindowUpdateLocked()) << name;
            EXPECT_TRUE(SystemLockFree()) << name;
        }
    }
}

TEST_F(FXFormTest, AFadeStepThatFailsLeavesNoWindowLocked) {
    std::vector<std::wstring> reports;
    // Message box texts are collected instead of shown, and each box answers IDOK.
    const TMessageOverride messages([&](const std::wstring&, const std::wstring& Text, UINT) {
        reports.push_back(Text);
        return IDOK;
    });
    auto form = MakeComponent<TRecordingForm>();
    form->Show();
    // The fade's first repaint throws, and the error is reported through a message box carrying
    // the exception's text.
    form->FailPaint = true;
    ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceDark);
    ASSERT_TRUE(PumpUntil([&] { return !reports.empty(); }));
    EXPECT_EQ(reports.front(), L"The form could not be painted.");
    // Cleared before the checks so later repaints do not throw again.
    form->FailPaint = false;
    EXPECT_FALSE(form->WindowUpdateLocked());
    EXPECT_TRUE(SystemLockFree());
}

TEST_F(FXFormTest, SmokeOnOffOnWaitsForTheFadeOutThenShowsTheOverlayAgain) {
    auto form = MakeComponent<TRecordingForm>();
    form->Show();
    form->SetSmokeEffect(true);
    ASSERT_TRUE(IsWindowVisible(form->Smoke().Handle()));
    // The overlay is shown at alpha 150 and covers the whole client area.
    EXPECT_EQ(form->Smoke().AlphaBlendValue(), 150);
    const RECT client = form->ClientRect();
    EXPECT_EQ(form->Smoke().Width(), client.right);
    EXPECT_EQ(form->Smoke().Height(), client.bottom);

    SendMessageW(form->Smoke().Handle(), WM_CLOSE, 0, 0);
    // WM_CLOSE is ignored while the smoke is on.
    EXPECT_TRUE(IsWindowVisible(form->Smoke().Handle())) << "the overlay cannot be closed";
    MINMAXINFO limits{};
    // While the smoke is on, the tracking limits pin the form's width to 300 and its maximum
    // height to 200.
    SendMessageW(form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 300);
    EXPECT_EQ(limits.ptMaxTrackSize.x, 300);
    EXPECT_EQ(limits.ptMaxTrackSize.y, 200);

    form->SetSmokeEffect(false);
    ASSERT_NE(form->SmokeAnimation(), nullptr);
    EXPECT_TRUE(form->SmokeAnimation()->Running());
    // Turning the smoke back on during the fade-out finishes that animation and shows the overlay
    // at full strength again.
    form->SetSmokeEffect(true);
    EXPECT_TRUE(form->SmokeAnimation()->Finished());
    EXPECT_TRUE(IsWindowVisible(form->Smoke().Handle()));
    EXPECT_EQ(form->Smoke().AlphaBlendValue(), 150);

    form->SetSmokeEffect(false);
    // A fade-out left to run ends with the overlay hidden and its alpha at 0.
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(form->Smoke().Handle()); }));
    EXPECT_EQ(form->Smoke().AlphaBlendValue(), 0);
}

TEST_F(FXFormTest, FullScreenAndBackRestoresBoundsAndBorderExactly) {
    auto form = MakeComponent<TRecordingForm>();
    form->SetBorderStyle(TFormBorderStyle::Sizeable);
    form->SetBounds(120, 80, 400, 300);
    form->Show();
    const RECT before = form->BoundsRect();
    form->SetFullScreen(true);
    // A second switch to full screen must not overwrite the bounds saved by the first.
    form->SetFullScreen(true);
    EXPECT_EQ(form->BorderStyle(), TFormBorderStyle::None);
    EXPECT_EQ(form->Width(), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(form->Height(), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_FALSE(form->TitleBar()->Visible());
    form->SetFullScreen(false);
    EXPECT_EQ(form->BorderStyle(), TFormBorderStyle::Sizeable);
    const RECT after = form->BoundsRect();
    EXPECT_TRUE(EqualRect(&before, &after)) << "bounds saved once, by the first switch";
    EXPECT_TRUE(form->TitleBar()->Visible());
}

TEST_F(FXFormTest, MovesAndResizesReachTheChildrenUntilOneAnswers) {
    auto form = MakeComponent<TRecordingForm>();
    auto& first = form->Create<TNotifiedChild>();
    auto& second = form->Create<TNotifiedChild>();
    for (TNotifiedChild* child : {&first, &second}) {
        child->SetBounds(10, 40, 50, 20);
        child->SetParent(form.get());
    }
    int moves = 0;
    form->SetOnMove([&](TPersistent*) { ++moves; });
    form->Show();
    first.Heard.clear();
    second.Heard.clear();
    // A non-zero answer from the first child stops the notification from reaching the second.
    first.Answer = 1;
    // The display may confirm a move with a second one: count kinds, not messages.
    form->SetBounds(660, 460, 300, 200);
    EXPECT_GE(moves, 1);
    form->SetBounds(660, 460, 320, 200);
    const auto heard = [](const TNotifiedChild& Child, UINT Message) {
        return std::count(Child.Heard.begin(), Child.Heard.end(), Message);
    };
    EXPECT_GE(heard(first, WM_FORM_MOVED), 1);
    EXPECT_GE(heard(first, WM_FORM_RESIZED), 1);
    EXPECT_TRUE(second.Heard.empty()) << "the first child answered";
    first.Answer = 0;
    // Only the width changes, so the second child hears a resize but no move.
    form->SetBounds(660, 460, 340, 200);
    EXPECT_GE(heard(second, WM_FORM_RESIZED), 1);
    EXPECT_EQ(heard(second, WM_FORM_MOVED), 0);
}

TEST_F(FXFormTest, HintsShowInTheTooltipOfTheThemeInForce) {
    auto form = MakeComponent<TRecordingForm>();
    auto& panel = form->Create<TWinControl>();
    panel.SetBounds(20, 40, 100, 60);
    panel.SetParent(form.get());
    panel.SetHint(L"Installation folder");
    form->Show();
    // A 10 ms pause makes hints appear quickly; the default is restored at the end.
    Application().SetHintPause(10);
    // The kind of tooltip a rest of the pointer over the panel shows.
    const auto hintShown = [&]() -> std::string {
        const POINT inside = panel.ClientToScreen({20, 20});
        SetCursorPos(inside.x, inside.y);
        PostMessageW(panel.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
        // Waits up to 5000 ms for the application to create a hint window.
        PumpUntil([] { return Application().HintWindow() != nullptr; }, 5000);
        THintWindow* hint = Application().HintWindow();
        // The tooltip kind is told apart by its class: dark, light, or none if no hint appeared.
        const std::string kind = dynamic_cast<FXDarkTooltip*>(hint) != nullptr    ? "dark"
                                 : dynamic_cast<FXLightTooltip*>(hint) != nullptr ? "light"
                                                                                  : "none";
        // Out again, which frees the hint, so the next rest enters anew.
        PostMessageW(panel.Handle(), WM_MOUSELEAVE, 0, 0);
        Application().ProcessMessages();
        return kind;
    };
    EXPECT_EQ(hintShown(), "light");
    ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceDark);
    EXPECT_EQ(hintShown(), "dark");
    Application().SetHintPause(500);
}

} // namespace
