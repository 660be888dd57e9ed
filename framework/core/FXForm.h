// The top-level window of every framework screen. It follows the theme manager: it recolours
// itself and its title bar (fading from the old background to the new one while it is shown),
// switches the hint windows to the theme's tooltips, tells its user through OnThemeChange and
// re-themes every component it owns. It also has a dimming overlay ("smoke") shown while a
// dialog runs over it, a near-opaque window effect, full-screen switching, and tells its direct
// child controls when it was moved or resized.
//
// The fades run on animation threads whose steps come back to the UI thread; a form freed
// while one runs is never reached by it again (the steps hold only a weak token of the form).
#pragma once

#include "framework/core/ColorSet.h"
#include "framework/core/ColorSets.h"
#include "framework/core/FXControl.h"
#include "framework/core/IntAni.h"
#include "toolkit/Form.h"
#include "toolkit/TitleBarPanel.h"

#include <cstdint>
#include <functional>
#include <memory>

enum class FXThemeType : uint8_t { Redraw, Colorization, AppTheme };

using FXThemeChange = std::function<void(TPersistent* Sender, FXThemeType ThemeChange, bool DarkTheme, TColor Accent)>;
using FXFormProcedure = TNotifyEvent;

// Sent to each direct child control, in turn until one answers non-zero, after the form moved
// or was resized.
inline constexpr UINT WM_FORM_MOVED = 0x0601;
inline constexpr UINT WM_FORM_RESIZED = 0x0602;

class FXForm : public TForm, public FXControl {
public:
    explicit FXForm(TOwnerArg AOwner = {});
    ~FXForm() override;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    bool IsContainer() const override { return true; }
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() const override { return FDrawColors.BackGround(); }

    // Used instead of the theme's colours while Enabled; changing one re-themes the form.
    FXColorSets& CustomColors() noexcept { return FCustomColors; }
    // The colours in force.
    const FXColorSet& DrawColors() const noexcept { return FDrawColors; }

    // Window alpha 251 while on.
    bool MicaEffect() const noexcept { return FMicaEffect; }
    void SetMicaEffect(bool Value);
    // The dimming overlay: while it shows, it covers the client area in black at alpha 150,
    // takes the focus whenever the form is activated, cannot be closed, and the form cannot be
    // resized. Turning it off fades it out; turning it on waits for a fade-out first.
    bool SmokeEffect() const noexcept { return FSmokeEffect; }
    void SetSmokeEffect(bool Value);
    bool AllowThemeChangeAnimation() const noexcept { return FAllowThemeChangeAnim; }
    void SetAllowThemeChangeAnimation(bool Value) { FAllowThemeChangeAnim = Value; }
    // Borderless over the whole monitor; turning it off restores the bounds and border style.
    bool FullScreen() const noexcept { return FFullScreen; }
    void SetFullScreen(bool Value);
    // Screen updates of the window suspended (LockWindowUpdate).
    bool WindowUpdateLocked() const noexcept { return FWindowUpdateLock; }
    void SetWindowUpdateLocked(bool Value);

    const FXFormProcedure& OnMove() const noexcept { return FOnMove; }
    void SetOnMove(FXFormProcedure Value) { FOnMove = std::move(Value); }
    const FXThemeChange& OnThemeChange() const noexcept { return FThemeChange; }
    void SetOnThemeChange(FXThemeChange Value) { FThemeChange = std::move(Value); }

    // True for the sizeable border styles.
    bool IsResizable() const;
    // The height of the last title-bar panel among the direct controls, or 0.
    int GetTitlebarHeight() const;
    void SetBoundsRect(const RECT& Bounds);

    // The panel that draws the title bar (null on systems before 6.0), and the overlay.
    TTitleBarPanel* TitleBar() const noexcept { return FTitleBar; }
    TForm& Smoke() const noexcept { return *FSmoke; }
    // The overlay's last fade-out, while the form keeps it.
    const TIntAni* SmokeAnimation() const noexcept { return FSmokeAnimation.get(); }

protected:
    LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override;
    void DoShow() override;
    // The form themed itself before its stored layout was read: again now.
    void Loaded() override;
    void GetMinMaxInfo(MINMAXINFO& Info) override;

private:
    void InitForm();
    void CreateSmoke();
    void ColorTitlebar(TColor Back, TColor Fore);
    // The fade from Previous to the current background, step by step on the UI thread. Only the
    // newest fade paints: one still running from an earlier change lets it be.
    void StartThemeFade(TColor Previous);
    void FadeStep(TColor Previous, int32_t Value);
    void FadeDone();
    void NotifyChildren(UINT Message);

    LRESULT OnMoveMessage(WPARAM WParam, LPARAM LParam);
    LRESULT OnSizeMessage(WPARAM WParam, LPARAM LParam);
    LRESULT OnActivate(WPARAM WParam, LPARAM LParam);
    LRESULT OnColorizationChanged();

    FXColorSets FCustomColors;
    FXColorSet FDrawColors;
    bool FWindowUpdateLock = false;
    bool FFullScreen = false;
    RECT FRestoredPosition{};
    TFormBorderStyle FRestoredBorder = TFormBorderStyle::Sizeable;
    bool FMicaEffect = false;
    bool FSmokeEffect = false;
    FXThemeChange FThemeChange;
    FXFormProcedure FOnMove;
    bool FAllowThemeChangeAnim = true;
    bool FTitlebarInitialized = false;
    bool FEnableTitlebar = false;
    TTitleBarPanel* FTitleBar = nullptr;
    TForm* FSmoke = nullptr;
    std::unique_ptr<TIntAni> FSmokeAnimation;
    uint32_t FFadeGeneration = 0;
    // Animation steps hold a weak copy: once the form is gone they find it expired.
    std::shared_ptr<FXForm*> FAlive;
};
