// The title bar a form draws in its own client area: the caption, a close button, and the
// window moves when the rest of the bar is dragged (the form answers the hit test with the
// caption there). The colours are slots the form sets from its theme; the button's own colours
// follow its state (none, hover, press) and whether the form is active.
#pragma once

#include "toolkit/WinControl.h"

class TTitleBarPanel : public TWinControl {
public:
    // Aligned to the top, 32 pixels high.
    explicit TTitleBarPanel(TOwnerArg AOwner = {});

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    enum class TSlot : uint8_t {
        Background,
        InactiveBackground,
        Foreground,
        InactiveForeground,
        ButtonBackground,
        ButtonInactiveBackground,
        ButtonHoverBackground,
        ButtonPressedBackground,
        ButtonForeground,
        ButtonInactiveForeground,
        ButtonHoverForeground,
        ButtonPressedForeground,
    };
    static constexpr int SlotCount = 12;
    TColor SlotColor(TSlot Slot) const noexcept { return FSlots[static_cast<size_t>(Slot)]; }
    void SetSlotColor(TSlot Slot, TColor Value);

    // The close button's rectangle in the panel's client coordinates.
    RECT CloseButtonRect() const;
    // Whether the form should treat a client point of the panel as its caption (for dragging).
    bool IsCaptionPoint(POINT Point) const;
    bool HitTest(int X, int Y) const override;

    void Paint(TCanvas& Canvas) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseLeave() override;

    // Whether the close button shows the hover or the press state.
    bool ButtonHot() const noexcept { return FButtonHot; }
    bool ButtonDown() const noexcept { return FButtonDown; }

private:
    bool FormActive() const;

    TColor FSlots[SlotCount];
    bool FButtonHot = false;
    bool FButtonDown = false;
};
