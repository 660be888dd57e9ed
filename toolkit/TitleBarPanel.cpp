/*
 * Paints a custom title bar with a close button and turns clicks on that button into a WM_CLOSE
 * for the form. Twelve colour slots, indexed by TSlot, are exposed as properties and chosen in
 * Paint by whether the form is active and by the button's state. Mouse handling updates two flags:
 * FButtonHot means the pointer is over the button and FButtonDown means the left button was
 * pressed there. Paint and MouseUp read these flags. Points outside the button fail HitTest, so
 * the form gets them and can drag the window.
 */
#include "toolkit/TitleBarPanel.h"

#include "toolkit/Canvas.h"
#include "toolkit/Form.h"

#include <algorithm>

namespace {

constexpr int DefaultHeight = 32;
constexpr int ButtonWidth = 46;

} // namespace

TTitleBarPanel::TTitleBarPanel(TOwnerArg AOwner) : TWinControl(AOwner) {
    // Every slot starts as the face colour, and the loops below overwrite the foreground ones, so
    // only background slots keep it.
    std::fill(std::begin(FSlots), std::end(FSlots), static_cast<TColor>(GetSysColor(COLOR_BTNFACE)));
    for (TSlot slot :
         {TSlot::Foreground, TSlot::ButtonForeground, TSlot::ButtonHoverForeground, TSlot::ButtonPressedForeground}) {
        FSlots[static_cast<size_t>(slot)] = static_cast<TColor>(GetSysColor(COLOR_BTNTEXT));
    }
    for (TSlot slot : {TSlot::InactiveForeground, TSlot::ButtonInactiveForeground}) {
        FSlots[static_cast<size_t>(slot)] = static_cast<TColor>(GetSysColor(COLOR_GRAYTEXT));
    }
    SetBounds(0, 0, 200, DefaultHeight);
    SetAlign(TAlign::Top);
    // Capture keeps mouse messages coming while the button is held, so a release outside the bar
    // still clears FButtonDown.
    SetCaptureMouse(true);
}

const TPropertyTable& TTitleBarPanel::StaticProperties() {
    static const TPropertyTable Table = [] {
        TPropertyTableBuilder<TTitleBarPanel> builder(L"TTitleBarPanel", &TWinControl::StaticProperties());
        // The names follow TSlot's order, because slot i is registered under names[i].
        static const wchar_t* const names[SlotCount] = {L"BackgroundColor",
                                                        L"InactiveBackgroundColor",
                                                        L"ForegroundColor",
                                                        L"InactiveForegroundColor",
                                                        L"ButtonBackgroundColor",
                                                        L"ButtonInactiveBackgroundColor",
                                                        L"ButtonHoverBackgroundColor",
                                                        L"ButtonPressedBackgroundColor",
                                                        L"ButtonForegroundColor",
                                                        L"ButtonInactiveForegroundColor",
                                                        L"ButtonHoverForegroundColor",
                                                        L"ButtonPressedForegroundColor"};
        for (int i = 0; i < SlotCount; ++i) {
            const auto slot = static_cast<TSlot>(i);
            // Each getter and setter lambda captures its own slot, so all twelve properties share
            // SlotColor and SetSlotColor.
            builder.Color(
                names[i], [slot](const TTitleBarPanel& P) { return P.SlotColor(slot); },
                [slot](TTitleBarPanel& P, TColor Value) { P.SetSlotColor(slot, Value); });
        }
        return builder.Build();
    }();
    return Table;
}

void TTitleBarPanel::SetSlotColor(TSlot Slot, TColor Value) {
    TColor& slot = FSlots[static_cast<size_t>(Slot)];
    if (slot != Value) {
        slot = Value;
        Invalidate();
    }
}

RECT TTitleBarPanel::CloseButtonRect() const {
    // The button keeps its proportions as the bar scales. Example: height 32 gives width 46, and
    // height 48 gives 69.
    const int width = MulDiv(ButtonWidth, Height(), DefaultHeight);
    return {Width() - width, 0, Width(), Height()};
}

bool TTitleBarPanel::IsCaptionPoint(POINT Point) const {
    const RECT button = CloseButtonRect();
    // Points outside the client area are not caption points, so the base HitTest still decides for
    // them.
    return Point.x >= 0 && Point.y >= 0 && Point.x < Width() && Point.y < Height() && !PtInRect(&button, Point);
}

bool TTitleBarPanel::HitTest(int X, int Y) const {
    // The caption part lets the mouse through to the form, which moves the window from there.
    return !IsCaptionPoint({X, Y}) && TWinControl::HitTest(X, Y);
}

bool TTitleBarPanel::FormActive() const {
    const TForm* form = const_cast<TTitleBarPanel*>(this)->Form();
    // With no form, or a form with no window yet, the bar draws in its active colours.
    return form == nullptr || !form->HandleAllocated() || GetActiveWindow() == form->Handle();
}

void TTitleBarPanel::Paint(TCanvas& Canvas) {
    const bool active = FormActive();
    Canvas.Brush().SetStyle(TBrushStyle::Solid);
    Canvas.Brush().SetColor(SlotColor(active ? TSlot::Background : TSlot::InactiveBackground));
    Canvas.FillRect(ClientRect());

    const RECT button = CloseButtonRect();
    TSlot buttonBack = active ? TSlot::ButtonBackground : TSlot::ButtonInactiveBackground;
    TSlot buttonFore = active ? TSlot::ButtonForeground : TSlot::ButtonInactiveForeground;
    // The pressed look needs both flags. Dragging off a pressed button shows the normal look, and
    // moving back shows pressed again.
    if (FButtonDown && FButtonHot) {
        buttonBack = TSlot::ButtonPressedBackground;
        buttonFore = TSlot::ButtonPressedForeground;
    } else if (FButtonHot) {
        buttonBack = TSlot::ButtonHoverBackground;
        buttonFore = TSlot::ButtonHoverForeground;
    }
    Canvas.Brush().SetColor(SlotColor(buttonBack));
    Canvas.FillRect(button);
    // The cross, a tenth of the bar's height from its centre in each direction.
    const int cx = (button.left + button.right) / 2;
    const int cy = Height() / 2;
    // Example: height 32 gives an arm of 5. The minimum of 3 keeps the cross visible on short
    // bars.
    const int arm = std::max(Height() / 6, 3);
    Canvas.Pen().SetColor(SlotColor(buttonFore));
    Canvas.MoveTo(cx - arm, cy - arm);
    // GDI's LineTo leaves out its end point, so the extra pixel makes both strokes reach the far
    // corner.
    Canvas.LineTo(cx + arm + 1, cy + arm + 1);
    Canvas.MoveTo(cx + arm, cy - arm);
    Canvas.LineTo(cx - arm - 1, cy + arm + 1);

    if (const TForm* form = Form()) {
        // The caption's size follows the bar's, which scales with the form.
        Canvas.Font().SetName(L"Segoe UI");
        // A negative height selects character height rather than cell height. Example: a bar of 48
        // gives 18.
        Canvas.Font().SetHeight(-MulDiv(12, Height(), DefaultHeight));
        Canvas.Font().SetColor(SlotColor(active ? TSlot::Foreground : TSlot::InactiveForeground));
        // With a clear brush the text is drawn over the background already filled.
        Canvas.Brush().SetStyle(TBrushStyle::Clear);
        // The caption starts a third of the bar's height from the left, 10 at height 32, and ends
        // where the button begins.
        RECT caption{Height() / 3, 0, button.left, Height()};
        Canvas.TextRect(caption, form->Caption(), DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
}

void TTitleBarPanel::MouseMove(TShiftState Shift, int X, int Y) {
    TWinControl::MouseMove(Shift, X, Y);
    const RECT button = CloseButtonRect();
    const bool hot = PtInRect(&button, {X, Y}) != FALSE;
    if (hot != FButtonHot) {
        FButtonHot = hot;
        // Repainting only on a change avoids a redraw on every mouse move inside the same area.
        Invalidate();
    }
}

void TTitleBarPanel::MouseLeave() {
    TWinControl::MouseLeave();
    FButtonHot = false;
    Invalidate();
}

void TTitleBarPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TWinControl::MouseDown(Button, Shift, X, Y);
    if (Button == TMouseButton::Left) {
        // Refreshing FButtonHot at the press point first means a press without an earlier move is
        // still judged correctly.
        MouseMove(Shift, X, Y);
        FButtonDown = FButtonHot;
        Invalidate();
    }
}

void TTitleBarPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TWinControl::MouseUp(Button, Shift, X, Y);
    // The flag is read before it is cleared, so the check below still knows the press started on
    // the button.
    const bool pressed = Button == TMouseButton::Left && FButtonDown;
    FButtonDown = false;
    MouseMove(Shift, X, Y);
    Invalidate();
    // Released over the button that was pressed: the form closes as from its system menu.
    if (pressed && FButtonHot) {
        if (TForm* form = Form(); form != nullptr && form->HandleAllocated()) {
            // Posting rather than sending lets this handler finish before the form starts closing,
            // which may destroy the bar.
            PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
        }
    }
}
