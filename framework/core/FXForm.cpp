/*
 * Implements the themed form. Colours come from the custom colours or the theme manager, and a
 * visible form fades its background from the old colour to the new one under a window-update lock,
 * with the title bar panel's slot colours following each step. A black, alpha-blended child
 * overlay dims the client area; while it is on, the form cannot be resized and activation gives
 * the overlay focus. Full screen saves bounds and border for the way back. A shared pointer to the
 * form, reset first in the destructor, lets animations that outlive it see it gone through weak
 * pointers.
 */
#include "framework/core/FXForm.h"

#include "framework/core/FXTooltip.h"
#include "framework/core/ThemeManager.h"
#include "sysutil/ColorUtils.h"
#include "sysutil/Paths.h"
#include "toolkit/Application.h"

#include <windowsx.h>

namespace {

constexpr uint8_t MicaAlpha = 251;
constexpr uint8_t SmokeAlpha = 150;

// The dimming overlay: a borderless child window over the form's whole client area.
class TSmokeOverlay : public TForm {
public:
    explicit TSmokeOverlay(TOwnerArg AOwner) : TForm(AOwner) {
        SetBorderStyle(TFormBorderStyle::None);
        SetColor(clBlack);
        SetAlphaBlendValue(SmokeAlpha);
        SetAlphaBlend(true);
    }

protected:
    void CreateParams(TCreateParams& Params) override {
        TForm::CreateParams(Params);
        // The owner is taken to be the form; its client rect starts at 0,0, so right and bottom
        // are the width and height, and WM_SIZE keeps the overlay matching later.
        auto* form = static_cast<TWinControl*>(Owner());
        const RECT client = form->ClientRect();
        // As a child it lies inside the form's client area and moves with it; the layered style
        // lets the alpha blend value apply.
        Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
        Params.ExStyle = WS_EX_LAYERED;
        Params.Parent = form->Handle();
        Params.X = 0;
        Params.Y = 0;
        Params.Width = client.right;
        Params.Height = client.bottom;
    }
};

// Holds the form's window-update lock until it ends, unless told to leave it locked.
class TWindowUpdateScope {
public:
    // Locking on construction and unlocking on destruction brackets a block of changes; Keep lets
    // UpdateTheme hand the lock on to a fade.
    explicit TWindowUpdateScope(FXForm& Form) : FForm(Form) { FForm.SetWindowUpdateLocked(true); }
    ~TWindowUpdateScope() {
        if (!FKeep) {
            FForm.SetWindowUpdateLocked(false);
        }
    }
    TWindowUpdateScope(const TWindowUpdateScope&) = delete;
    TWindowUpdateScope& operator=(const TWindowUpdateScope&) = delete;
    void Keep() noexcept { FKeep = true; }

private:
    FXForm& FForm;
    bool FKeep = false;
};

} // namespace

FXForm::FXForm(TOwnerArg AOwner)
    : TForm(AOwner), FCustomColors(this, false),
      FDrawColors(ThemeManager().SystemColorSet(), ThemeManager().DarkTheme()),
      FAlive(std::make_shared<FXForm*>(this)) {
    InitForm();
}

FXForm::~FXForm() {
    // Resetting FAlive first makes every weak copy held by a running animation expire, so its
    // callbacks stop before the rest of the form is torn down.
    FAlive.reset();
    // A fade-out still running finishes without reaching the form.
    FSmokeAnimation.reset();
    // Releases a lock that an unfinished theme fade still held.
    SetWindowUpdateLocked(false);
}

const TPropertyTable& FXForm::StaticProperties() {
    static const TPropertyTable Table =
        TPropertyTableBuilder<FXForm>(L"FXForm", &TForm::StaticProperties())
            .Bool(L"MicaEffect", &FXForm::MicaEffect, &FXForm::SetMicaEffect)
            .Bool(L"SmokeEffect", &FXForm::SmokeEffect, &FXForm::SetSmokeEffect)
            .Bool(L"AllowThemeChangeAnimation", &FXForm::AllowThemeChangeAnimation,
                  &FXForm::SetAllowThemeChangeAnimation)
            .Bool(L"FullScreen", &FXForm::FullScreen, &FXForm::SetFullScreen)
            .Object(
                L"CustomColors", [](const FXForm& F) { return const_cast<FXColorSets*>(&F.FCustomColors); }, nullptr)
            .Event(L"OnMove", &FXForm::OnMove, &FXForm::SetOnMove)
            .Event(L"OnThemeChange", &FXForm::OnThemeChange, &FXForm::SetOnThemeChange)
            .Build();
    return Table;
}

void FXForm::InitForm() {
    SetMicaEffect(true);
    CreateSmoke();
    FAllowThemeChangeAnim = true;
    FTitlebarInitialized = false;
    // The title bar needs version 6.0 or later; an existing TTitleBarPanel among the child
    // controls is reused, otherwise one is created and parented. Without a title bar,
    // FTitlebarInitialized starts true, so DoShow does not re-theme.
    FEnableTitlebar = GetWindowsVersionNumber() >= 6.0f;
    if (FEnableTitlebar) {
        for (int i = 0; i < ControlCount() && FTitleBar == nullptr; ++i) {
            FTitleBar = dynamic_cast<TTitleBarPanel*>(Controls(i));
        }
        if (FTitleBar == nullptr) {
            FTitleBar = &Create<TTitleBarPanel>();
            FTitleBar->SetParent(this);
        }
    } else {
        FTitlebarInitialized = true;
    }
    // At construction the form is not yet visible with a handle, so colours apply at once without
    // a fade.
    UpdateTheme(true);
}

void FXForm::Loaded() {
    TForm::Loaded();
    UpdateOwnTheme(*this);
}

void FXForm::CreateSmoke() {
    FSmoke = &Create<TSmokeOverlay>();
    FSmoke->SetOnCloseQuery([this](TPersistent*, bool& CanClose) { CanClose = !FSmokeEffect; });
}

void FXForm::UpdateTheme(bool UpdateChildren) {
    TWindowUpdateScope lock(*this);
    if (FCustomColors.Enabled()) {
        FDrawColors.SetBackGround(GetColorForTheme(FCustomColors, FXColorKind::Background));
        FDrawColors.SetForeGround(GetColorForTheme(FCustomColors, FXColorKind::Foreground));
    } else {
        FDrawColors.SetBackGround(ThemeManager().SystemColor().BackGround());
        FDrawColors.SetForeGround(ThemeManager().SystemColor().ForeGround());
    }
    const TColor previous = Color();
    // AppTheme only when the background really changes; a new foreground over the same background
    // reports Redraw.
    const FXThemeType change = previous != FDrawColors.BackGround() ? FXThemeType::AppTheme : FXThemeType::Redraw;
    // A fade needs a visible form with a window and animation allowed; otherwise the target
    // colours apply at once.
    const bool animated = Visible() && HandleAllocated() && FAllowThemeChangeAnim;
    if (animated) {
        StartThemeFade(previous);
    } else {
        SetColor(FDrawColors.BackGround());
        ColorTitlebar(FDrawColors.BackGround(), FDrawColors.ForeGround());
    }
    if (ThemeManager().DarkTheme()) {
        Application().SetHintWindowClass<FXDarkTooltip>();
    } else {
        Application().SetHintWindowClass<FXLightTooltip>();
    }
    if (FThemeChange) {
        FThemeChange(this, change, ThemeManager().DarkTheme(), ThemeManager().AccentColor());
    }
    if (UpdateChildren) {
        UpdateOwnedThemes(*this, UpdateChildren);
    }
    // A fade lets the window update at each of its steps.
    if (animated) {
        lock.Keep();
    }
}

void FXForm::StartThemeFade(TColor Previous) {
    // The animation owns itself once released, so the form reaches it only through these captures.
    const std::weak_ptr<FXForm*> alive = FAlive;
    // Each fade takes a new generation; an older fade still running finds the counter moved on and
    // leaves the form alone, so only the newest fade colours it.
    const uint32_t generation = ++FFadeGeneration;
    // The form, while it lives and this is still its newest fade.
    const auto current = [alive, generation]() -> FXForm* {
        const auto form = alive.lock();
        return form && (*form)->FFadeGeneration == generation ? *form : nullptr;
    };
    auto fade = std::make_unique<TIntAni>(
        true, akIn, afkLinear, 25, 100,
        [current, Previous](int32_t Value) {
            if (FXForm* form = current()) {
                form->FadeStep(Previous, Value);
            }
        },
        [current] {
            if (FXForm* form = current()) {
                form->FadeDone();
            }
        });
    fade->SetDuration(200);
    fade->SetStep(6);
    fade->Start();
    fade.release(); // it frees itself at the end
}

void FXForm::FadeStep(TColor Previous, int32_t Value) {
    // When UpdateTheme's kept lock is still held, this scope's constructor finds it set and does
    // nothing, and its destructor releases it, so the window shows each step.
    const TWindowUpdateScope lock(*this);
    SetColor(ColorBlend(Previous, FDrawColors.BackGround(), static_cast<uint8_t>(Value)));
    ColorTitlebar(Color(), FDrawColors.ForeGround());
    Invalidate();
}

void FXForm::FadeDone() {
    // The exact target colours are set at the end, so the result does not depend on the value of
    // the last step.
    SetColor(FDrawColors.BackGround());
    ColorTitlebar(FDrawColors.BackGround(), FDrawColors.ForeGround());
    // The window stays locked from UpdateTheme until the first step; a fade of no steps ends here.
    SetWindowUpdateLocked(false);
}

void FXForm::ColorTitlebar(TColor Back, TColor Fore) {
    if (!FEnableTitlebar || FTitleBar == nullptr) {
        return;
    }
    using S = TTitleBarPanel::TSlot;
    // Shifts are chosen by luminance: a light foreground (at least 100) gives d = -30 and h = -15,
    // a dark one d = 30 and h = 15; p does the same from the background for the pressed button.
    // Hover uses the half shift, inactive and pressed foregrounds the full one.
    const int d = GetColorLuminance(Fore) >= 100 ? -30 : 30;
    const int h = d / 2;
    const int p = GetColorLuminance(Back) >= 100 ? -30 : 30;
    for (S slot : {S::Background, S::InactiveBackground, S::ButtonBackground, S::ButtonInactiveBackground}) {
        FTitleBar->SetSlotColor(slot, Back);
    }
    FTitleBar->SetSlotColor(S::ButtonHoverBackground, ChangeColorLight(Back, h));
    FTitleBar->SetSlotColor(S::ButtonPressedBackground, ChangeColorLight(Back, p));
    FTitleBar->SetSlotColor(S::Foreground, Fore);
    FTitleBar->SetSlotColor(S::ButtonForeground, Fore);
    FTitleBar->SetSlotColor(S::ButtonHoverForeground, ChangeColorLight(Fore, h));
    for (S slot : {S::InactiveForeground, S::ButtonInactiveForeground, S::ButtonPressedForeground}) {
        FTitleBar->SetSlotColor(slot, ChangeColorLight(Fore, d));
    }
}

void FXForm::SetMicaEffect(bool Value) {
    FMicaEffect = Value;
    // The blend value is set only when turning on; turning off just disables alpha blending.
    if (Value) {
        SetAlphaBlendValue(MicaAlpha);
    }
    SetAlphaBlend(Value);
}

void FXForm::SetSmokeEffect(bool Value) {
    FSmokeEffect = Value;
    // The running fade-out is stopped and waited for before the new state is applied, so none of
    // its steps lands afterwards.
    if (FSmokeAnimation && FSmokeAnimation->Running()) {
        // The fade-out runs to its end; its steps are served meanwhile.
        FSmokeAnimation->Terminate();
        FSmokeAnimation->WaitFor();
    }
    if (Value) {
        // The overlay's parent is the form's window, so that window must exist first; HWND_TOP
        // raises the overlay above the sibling controls without moving, sizing or activating it.
        HandleNeeded();
        FSmoke->SetVisible(true);
        FSmoke->SetAlphaBlendValue(SmokeAlpha);
        SetWindowPos(FSmoke->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    // Frees the previous, finished fade-out before a new one replaces it.
    FSmokeAnimation.reset();
    // The fade-out starts from the overlay's current alpha and hides the overlay at its end; its
    // callbacks check the weak pointer because the animation may outlive the form.
    const int32_t start = FSmoke->AlphaBlendValue();
    const std::weak_ptr<FXForm*> alive = FAlive;
    FSmokeAnimation = std::make_unique<TIntAni>(
        false, akIn, afkLinear, start, -start,
        [alive](int32_t Value) {
            if (const auto form = alive.lock()) {
                (*form)->FSmoke->SetAlphaBlendValue(static_cast<uint8_t>(Value));
            }
        },
        [alive] {
            if (const auto form = alive.lock()) {
                (*form)->FSmoke->Hide();
            }
        });
    FSmokeAnimation->SetDuration(100);
    FSmokeAnimation->Start();
}

void FXForm::SetFullScreen(bool Value) {
    // A repeated value is ignored, so the saved bounds are never overwritten with the full-screen
    // ones.
    if (Value == FFullScreen) {
        return;
    }
    FFullScreen = Value;
    if (Value) {
        FRestoredPosition = BoundsRect();
        FRestoredBorder = BorderStyle();
        if (FTitleBar != nullptr) {
            FTitleBar->SetVisible(false);
        }
        SetBorderStyle(TFormBorderStyle::None);
        // MonitorFromWindow needs the window; the nearest monitor is used even when the form lies
        // off every screen, and rcMonitor covers the whole monitor.
        HandleNeeded();
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
        SetBoundsRect(monitor.rcMonitor);
        return;
    }
    if (FTitleBar != nullptr) {
        FTitleBar->SetVisible(true);
    }
    SetBorderStyle(FRestoredBorder);
    SetBoundsRect(FRestoredPosition);
}

void FXForm::SetWindowUpdateLocked(bool Value) {
    // Unlocking an unlocked form, or locking one without a window, does nothing.
    if (Value == FWindowUpdateLock || (Value && !HandleAllocated())) {
        return;
    }
    // One window of the system can be locked at a time: when another one is, this form stays
    // unlocked, and unlocking must then leave the other one alone.
    if (Value) {
        // LockWindowUpdate fails while another window is locked; the flag records whether this
        // form holds the lock.
        FWindowUpdateLock = LockWindowUpdate(Handle()) != FALSE;
    } else {
        LockWindowUpdate(nullptr);
        FWindowUpdateLock = false;
    }
}

bool FXForm::IsResizable() const {
    return BorderStyle() == TFormBorderStyle::Sizeable || BorderStyle() == TFormBorderStyle::SizeToolWin;
}

int FXForm::GetTitlebarHeight() const {
    // When several title bars are present the last one wins; with none the height is 0.
    int height = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        if (const auto* bar = dynamic_cast<const TTitleBarPanel*>(Controls(i))) {
            height = bar->Height();
        }
    }
    return height;
}

void FXForm::SetBoundsRect(const RECT& Bounds) {
    // Converts edges to a size: {10, 20, 110, 220} becomes SetBounds(10, 20, 100, 200).
    SetBounds(Bounds.left, Bounds.top, Bounds.right - Bounds.left, Bounds.bottom - Bounds.top);
}

void FXForm::DoShow() {
    TForm::DoShow();
    // Only the first show themes again, giving the title bar created in InitForm its colours.
    if (FTitlebarInitialized) {
        return;
    }
    FTitlebarInitialized = true;
    UpdateTheme(false);
}

void FXForm::GetMinMaxInfo(MINMAXINFO& Info) {
    if (!FSmokeEffect) {
        TForm::GetMinMaxInfo(Info);
        return;
    }
    // Equal minimum and maximum tracking sizes pin the form at its current size while the overlay
    // is on.
    Info.ptMinTrackSize = {Width(), Height()};
    Info.ptMaxTrackSize = {Width(), Height()};
}

void FXForm::NotifyChildren(UINT Message) {
    for (int i = 0; i < ControlCount(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(Controls(i));
        // A child that returns nonzero has taken the notice, and the children after it are not
        // told.
        if (child != nullptr && child->HandleAllocated() && SendMessageW(child->Handle(), Message, 0, 0) != 0) {
            return;
        }
    }
}

LRESULT FXForm::WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) {
    switch (Message) {
    case WM_MOVE:
        return OnMoveMessage(WParam, LParam);
    case WM_SIZE:
        return OnSizeMessage(WParam, LParam);
    case WM_ACTIVATE:
        return OnActivate(WParam, LParam);
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        return OnColorizationChanged();
    }
    return TForm::WindowProc(Message, WParam, LParam);
}

LRESULT FXForm::OnMoveMessage(WPARAM WParam, LPARAM LParam) {
    // The base handles the move first, then OnMove is raised, then the child windows are told.
    const LRESULT result = TForm::WindowProc(WM_MOVE, WParam, LParam);
    if (FOnMove) {
        FOnMove(this);
    }
    NotifyChildren(WM_FORM_MOVED);
    return result;
}

LRESULT FXForm::OnSizeMessage(WPARAM WParam, LPARAM LParam) {
    const LRESULT result = TForm::WindowProc(WM_SIZE, WParam, LParam);
    // The overlay is resized only once its window exists; before that, CreateParams sizes it.
    if (FSmoke->HandleAllocated()) {
        const RECT client = ClientRect();
        FSmoke->SetBounds(0, 0, client.right, client.bottom);
    }
    NotifyChildren(WM_FORM_RESIZED);
    return result;
}

LRESULT FXForm::OnActivate(WPARAM WParam, LPARAM LParam) {
    const LRESULT result = TForm::WindowProc(WM_ACTIVATE, WParam, LParam);
    // On activation the focus goes to a visible overlay, so input reaches it rather than the
    // controls under it.
    if (LOWORD(WParam) != WA_INACTIVE && FSmoke->HandleAllocated() && IsWindowVisible(FSmoke->Handle())) {
        ::SetFocus(FSmoke->Handle());
    }
    return result;
}

LRESULT FXForm::OnColorizationChanged() {
    // A change of the system's colorization re-reads the theme settings, then re-themes the form
    // and its children.
    ThemeManager().MeasuredUpdateSettings();
    UpdateTheme(true);
    return 0;
}
