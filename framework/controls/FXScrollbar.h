// The framework's scroll bar: a rounded track with a rounded slider and two small triangle
// buttons. While the pointer is away it shrinks to a thin slider on the track's far side and
// fades the track into the background; it grows back when the pointer comes. Dragging the
// slider, holding a button (one step at once, again after 500 ms, then every 50 ms) and the
// "-" and "+" keys move Position within Min..Max.
#pragma once

#include "framework/core/ColorSet.h"
#include "framework/core/FXControl.h"
#include "framework/core/FXWindowsControl.h"
#include "toolkit/Timer.h"

#include <cstdint>

enum class FXOrientation : uint8_t { Horizontal, Vertical };

class FXScrollbar : public FXWindowsControl, public FXControl {
public:
    // Vertical, 12 × 225, range 0..100.
    explicit FXScrollbar(TOwnerArg AOwner = {});
    ~FXScrollbar() override;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    static constexpr int SliderSpacing = 3;
    static constexpr uint32_t RepeatDelay = 500;
    static constexpr uint32_t RepeatInterval = 50;
    static constexpr uint32_t FadeInterval = 10;
    static constexpr int FadeStep = 15;

    FXCompleteColorSets& CustomColors() noexcept { return FCustomColors; }
    const FXCompleteColorSet& DrawColors() const noexcept { return FDrawColors; }
    const TNotifyEvent& OnChange() const noexcept { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

    FXOrientation Orientation() const noexcept { return FOrientation; }
    void SetOrientation(FXOrientation Value);
    int64_t Position() const noexcept { return FPosition; }
    void SetPosition(int64_t Value);
    int64_t Min() const noexcept { return FMin; }
    void SetMin(int64_t Value);
    int64_t Max() const noexcept { return FMax; }
    void SetMax(int64_t Value);
    int SmallChange() const noexcept { return FSmallChange; }
    void SetSmallChange(int Value);
    int PageSize() const noexcept { return FPageSize; }
    void SetPageSize(int Value);
    int CustomScrollbarSize() const noexcept { return FCustomScrollbarSize; }
    void SetCustomScrollbarSize(int Value);
    bool EnableButtons() const noexcept { return FEnableButtons; }
    void SetEnableButtons(bool Value);
    bool AutoMinimise() const noexcept { return FAutoMinimise; }
    void SetAutoMinimise(bool Value);
    bool Minimised() const noexcept { return FMinimised; }
    void SetMinimised(bool Value);
    bool Animation() const noexcept { return FAnimation; }
    void SetAnimation(bool Value) { FAnimation = Value; }
    bool PreferLeftSide() const noexcept { return FPreferLeftSide; }
    void SetPreferLeftSide(bool Value);

    // Position within the range as a fraction; any value the same way (0 for an empty range).
    double GetPercentage() const { return GetPercentageCustom(FPosition); }
    double GetPercentageCustom(int64_t Value) const;

    RECT DrawRect() const noexcept { return FDrawRect; }
    RECT SliderRect() const noexcept { return FSliderRect; }
    RECT Button1() const noexcept { return FButton1; }
    RECT Button2() const noexcept { return FButton2; }
    int SliderLength() const noexcept { return FSliderLength; }
    int ThinThickness() const noexcept { return FThinThickness; }
    TColor TrackColor() const noexcept { return FTrackColor; }
    int FadePosition() const noexcept { return FFadePosition; }
    bool Fading() const noexcept { return FFadeTimer->Enabled(); }
    bool Repeating() const noexcept { return FRepeatTimer->Enabled(); }
    uint32_t RepeatTimerInterval() const noexcept { return FRepeatTimer->Interval(); }
    bool Dragging() const noexcept { return FDragging; }

    // One tick of each timer; the timers call them.
    void FadeTick();
    void RepeatTick();

    bool IsContainer() const override { return false; }
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() const override { return FDrawColors.BackGround(); }

    void SetEnabled(bool Value) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    std::wstring AccName() const override;
    long AccRole() const override { return ROLE_SYSTEM_SCROLLBAR; }
    std::wstring AccValue() const override { return std::to_wstring(FPosition); }

protected:
    void PaintBuffer() override;
    void ApplyScaling(float Scaling) override;
    void InteractionStateChanged(FXControlState AState) override;
    void Resized() override;
    void KeyPress(wchar_t Char) override;

private:
    void UpdateColors();
    void UpdateRects();
    void UpdateMinimisedState(bool Value);
    // Tells screen readers when the position is no longer Before.
    void NotifyValueChange(int64_t Before);
    // Moves Position by Delta and tells the listeners.
    void Step(int64_t Delta);
    void DragTo(int X, int Y);
    void PaintButtons(TCanvas& Canvas);

    FXCompleteColorSets FCustomColors;
    FXCompleteColorSet FDrawColors;
    TNotifyEvent FOnChange;
    FXOrientation FOrientation = FXOrientation::Vertical;
    int64_t FPosition = 0;
    int64_t FMin = 0;
    int64_t FMax = 100;
    int FSmallChange = 1;
    int FPageSize = 1;
    int FCustomScrollbarSize = 0;
    bool FEnableButtons = true;
    bool FAutoMinimise = true;
    bool FMinimised = false;
    bool FAnimation = true;
    bool FPreferLeftSide = false;

    RECT FDrawRect{};
    RECT FSliderRect{};
    RECT FButton1{};
    RECT FButton2{};
    int FSliderLength = 0;
    int FRoundness = 0;
    int FThinThickness = 0;
    TColor FTrackColor = 0;
    int FFadePosition = 255;
    bool FDragging = false;
    bool FContains1 = false;
    bool FContains2 = false;
    // Which button the repeater steps: -1 the first, +1 the second.
    int FRepeatDirection = 0;
    TComponentPtr<TTimer> FRepeatTimer;
    TComponentPtr<TTimer> FFadeTimer;
};
