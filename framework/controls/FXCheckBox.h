// The framework's check box: unchecked, checked or (with AllowGrayed) grayed. Its check mark is
// drawn as two strokes that grow in over twenty timer ticks when the box becomes checked from
// unchecked; without the animation the icon font's own glyphs show the states.
#pragma once

#include "framework/controls/FXChoiceControl.h"
#include "toolkit/Timer.h"

#include <cstdint>

// Note the order: 0 is checked.
enum class FXCheckBoxState : uint8_t { Checked, Unchecked, Grayed };

class FXCheckBox : public FXChoiceControl {
public:
    explicit FXCheckBox(TOwnerArg AOwner = {});

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    FXCheckBoxState State() const noexcept { return FState; }
    void SetState(FXCheckBoxState Value);
    // The interaction state keeps its setter beside the check state's.
    using FXWindowsControl::SetState;
    // True for checked and grayed; true sets checked, false unchecked.
    bool Checked() const noexcept { return FState != FXCheckBoxState::Unchecked; }
    void SetChecked(bool Value);
    bool AllowGrayed() const noexcept { return FAllowGrayed; }
    void SetAllowGrayed(bool Value);
    bool AnimationEnabled() const noexcept { return FAnimationEnabled; }
    void SetAnimationEnabled(bool Value);
    const TNotifyEvent& OnChange() const noexcept { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

    // How far the check mark has grown in, 0 to 100.
    int AnimationStatus() const noexcept { return FAnimationStatus; }
    const TTimer& AnimationTimer() const noexcept { return FAnimationTimer; }
    // The state a click leads to.
    FXCheckBoxState NextState() const noexcept;

    void Click() override;

    long AccRole() const override { return ROLE_SYSTEM_CHECKBUTTON; }
    long AccState() const override;
    std::wstring AccDefaultAction() const override;

protected:
    void DrawGlyphs(TCanvas& Canvas) override;

private:
    void AnimationTick();
    void DrawCheckMark(TCanvas& Canvas);
    void DrawDash(TCanvas& Canvas);

    FXCheckBoxState FState = FXCheckBoxState::Unchecked;
    bool FAllowGrayed = false;
    bool FAnimationEnabled = true;
    TNotifyEvent FOnChange;
    int FAnimationStatus = 100;
    TTimer FAnimationTimer;
};
