// A scrolling container drawn in the theme's colours, with two framework scroll bars instead of
// the system's. The bars' ranges come from the children (those anchored at the bottom do not
// count), and the mouse wheel scrolls smoothly: each notch adds ScrollSpeed pixels to a pending
// amount that a 1 ms timer pays out in steps of 20.
#pragma once

#include "framework/controls/FXPanel.h"
#include "framework/controls/FXScrollbar.h"
#include "framework/core/ColorSet.h"
#include "framework/core/FXControl.h"
#include "toolkit/Timer.h"
#include "toolkit/WinControl.h"

class FXScrollBox;

// A scroll bar of a scroll box: its range is what the box's children need beyond its view.
class FXScrollBoxScrollBar : public FXScrollbar {
public:
    FXScrollBoxScrollBar(TOwnerArg AOwner, FXScrollBox& Box, FXOrientation AOrientation);

    // The range from the box's visible children; shows the bar when there is one to scroll.
    void UpdateRange();

private:
    FXScrollBox& FBox;
};

class FXScrollBox : public TWinControl, public FXControl {
public:
    static constexpr int WheelStep = 20;

    // 200 × 150, 25 pixels a notch, 100 pixels of room below the lowest child.
    explicit FXScrollBox(TOwnerArg AOwner = {});
    ~FXScrollBox() override;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    FXCompleteColorSets& CustomColors() noexcept { return FCustomColors; }
    FXBackgroundColor BackgroundColor() const noexcept { return FBackgroundColor; }
    void SetBackgroundColor(FXBackgroundColor Value);
    int ScrollExtendX() const noexcept { return FScrollExtendX; }
    void SetScrollExtendX(int Value);
    int ScrollExtendY() const noexcept { return FScrollExtendY; }
    void SetScrollExtendY(int Value);
    bool ScrollbarEnableVertical() const noexcept { return FEnableVertical; }
    void SetScrollbarEnableVertical(bool Value);
    bool ScrollbarEnableHorizontal() const noexcept { return FEnableHorizontal; }
    void SetScrollbarEnableHorizontal(bool Value);
    int ScrollSpeed() const noexcept { return FScrollSpeed; }
    void SetScrollSpeed(int Value) { FScrollSpeed = Value; }
    bool WheelAnimation() const noexcept { return FWheelAnimation; }
    void SetWheelAnimation(bool Value) { FWheelAnimation = Value; }
    FXScrollBoxScrollBar& ScrollBarVert() noexcept { return *FVertical; }
    FXScrollBoxScrollBar& ScrollBarHorz() noexcept { return *FHorizontal; }
    bool IsBar(const TControl* Control) const noexcept { return Control == FVertical || Control == FHorizontal; }

    // The scroll offsets already applied to the children, and the wheel's pending amounts.
    int PosX() const noexcept { return FPosX; }
    int PosY() const noexcept { return FPosY; }
    int AnimX() const noexcept { return FAnimX; }
    int AnimY() const noexcept { return FAnimY; }
    bool WheelRunning() const noexcept { return FWheelTimer->Enabled(); }

    // Recomputes both ranges and places the bars; runs by itself whenever a child comes, goes,
    // moves, is resized, shown or hidden.
    void UpdateBars();
    // Removes and frees every child but the two bars.
    void DestroyAll();
    // A wheel turn (Delta as WM_MOUSEWHEEL gives it); Shift alone turns it sideways.
    void MouseWheel(int Delta, TShiftState Shift);
    // One tick of the wheel animation; the timer calls it.
    void WheelTick();

    bool IsContainer() const override { return true; }
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() const override { return Color(); }
    RECT ClientRect() const override;
    void ChangeScale(int M, int D) override;
    void Paint(TCanvas& Canvas) override;

protected:
    void Resized() override;
    void Loaded() override;
    void AlignControls() override;
    LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override;

private:
    void UpdateColors();
    void PlaceBars();
    void BarChanged(FXScrollBoxScrollBar& Bar);
    void ScrollChildren(int DX, int DY);
    static void Advance(FXScrollbar& Bar, int& Pending);

    FXCompleteColorSets FCustomColors;
    FXCompleteColorSet FDrawColors;
    FXBackgroundColor FBackgroundColor = FXBackgroundColor::Background;
    int FScrollExtendX = 0;
    int FScrollExtendY = 100;
    bool FEnableVertical = true;
    bool FEnableHorizontal = true;
    int FScrollSpeed = 25;
    bool FWheelAnimation = true;
    int FPosX = 0;
    int FPosY = 0;
    int FAnimX = 0;
    int FAnimY = 0;
    FXScrollBoxScrollBar* FVertical = nullptr;
    FXScrollBoxScrollBar* FHorizontal = nullptr;
    TComponentPtr<TTimer> FWheelTimer;
    // Moving the children re-aligns them, which would ask for the bars again.
    bool FUpdating = false;
};
