/*
 * Implements the scroll bar's layout, painting and input. UpdateRects works out every rectangle as
 * if the bar were vertical and caches the results; painting and button hit tests read only those
 * cached rectangles. That is why almost every setter calls UpdateRects and then Invalidate. Two
 * timers drive the motion. The repeat timer steps Position while a button is held. The fade timer
 * blends the track colour whenever the minimised state flips. Position changes all end in
 * SetPosition, which clamps the value and notifies listeners.
 */
#include "framework/controls/FXScrollbar.h"

#include "framework/core/GdiShapes.h"
#include "framework/core/ThemeManager.h"
#include "sysutil/ColorUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// The layout is worked out for a vertical bar; a horizontal one swaps x and y on the way in
// and out.
RECT Transposed(const RECT& R) {
    // Swapping x and y undoes itself, so the same call maps a horizontal bar into the vertical
    // frame and maps the results back out.
    return {R.top, R.left, R.bottom, R.right};
}

int RectHeight(const RECT& R) {
    return R.bottom - R.top;
}

} // namespace

FXScrollbar::FXScrollbar(TOwnerArg AOwner)
    : FXWindowsControl(AOwner), FCustomColors(this), FRepeatTimer(MakeComponent<TTimer>()),
      FFadeTimer(MakeComponent<TTimer>()) {
    // The repeat timer's interval is set on each press: RepeatDelay first, then RepeatTick
    // switches it to RepeatInterval. So only its handler is bound here.
    FRepeatTimer->SetEnabled(false);
    FRepeatTimer->SetOnTimer([this](TPersistent*) { RepeatTick(); });
    FFadeTimer->SetEnabled(false);
    FFadeTimer->SetInterval(FadeInterval);
    FFadeTimer->SetOnTimer([this](TPersistent*) { FadeTick(); });
    // The rectangles come from ClientRect, so they can only be worked out after the default size
    // is set.
    SetBounds(Left(), Top(), 12, 225);
    UpdateRects();
    UpdateColors();
}

FXScrollbar::~FXScrollbar() = default;

const TPropertyTable& FXScrollbar::StaticProperties() {
    static const TPropertyTable Table =
        TPropertyTableBuilder<FXScrollbar>(L"FXScrollbar", &FXWindowsControl::StaticProperties())
            .Object(
                L"CustomColors",
                [](const FXScrollbar& S) { return const_cast<FXCompleteColorSets*>(&S.FCustomColors); }, nullptr)
            .Event(L"OnChange", &FXScrollbar::OnChange, &FXScrollbar::SetOnChange)
            .Enum(L"Orientation", {L"Horizontal", L"Vertical"}, &FXScrollbar::Orientation, &FXScrollbar::SetOrientation)
            .Integer(L"Min", &FXScrollbar::Min, &FXScrollbar::SetMin)
            .Integer(L"Max", &FXScrollbar::Max, &FXScrollbar::SetMax)
            .Integer(L"Position", &FXScrollbar::Position, &FXScrollbar::SetPosition)
            .Integer(L"SmallChange", &FXScrollbar::SmallChange, &FXScrollbar::SetSmallChange)
            .Integer(L"PageSize", &FXScrollbar::PageSize, &FXScrollbar::SetPageSize)
            .Integer(L"CustomScrollbarSize", &FXScrollbar::CustomScrollbarSize, &FXScrollbar::SetCustomScrollbarSize)
            .Bool(L"EnableButtons", &FXScrollbar::EnableButtons, &FXScrollbar::SetEnableButtons)
            .Bool(L"AutoMinimise", &FXScrollbar::AutoMinimise, &FXScrollbar::SetAutoMinimise)
            .Bool(L"Minimised", &FXScrollbar::Minimised, &FXScrollbar::SetMinimised)
            .Bool(L"Animation", &FXScrollbar::Animation, &FXScrollbar::SetAnimation)
            .Bool(L"PreferLeftSide", &FXScrollbar::PreferLeftSide, &FXScrollbar::SetPreferLeftSide)
            .Build();
    return Table;
}

// Maps a value to its share of Min..Max. For example, Min 0, Max 100 and Value 25 give 0.25. A
// value below Min gives 0, and so does an empty range.
double FXScrollbar::GetPercentageCustom(int64_t Value) const {
    int64_t a = Value - FMin;
    int64_t b = FMax - FMin;
    if (a < 0) {
        b -= a;
        a = 0;
    }
    return b == 0 ? 0.0 : static_cast<double>(a) / static_cast<double>(b);
}

void FXScrollbar::SetOrientation(FXOrientation Value) {
    if (Value == FOrientation) {
        return;
    }
    FOrientation = Value;
    // While loading, the stored size is kept. Otherwise width and height swap, so a 12 × 225
    // vertical bar becomes 225 × 12.
    if (!Loading()) {
        SetBounds(Left(), Top(), Height(), Width());
    }
    UpdateRects();
    Invalidate();
}

void FXScrollbar::SetPosition(int64_t Value) {
    if (Value == FPosition) {
        return;
    }
    const int64_t before = FPosition;
    FPosition = Value;
    // During loading the value is stored as given, with no clamp and no notifications.
    if (!Loading()) {
        // The upper bound is max(FMin, FMax), so std::clamp never receives hi below lo. For
        // example, 150 in 0..100 becomes 100.
        FPosition = std::clamp(FPosition, FMin, std::max(FMin, FMax));
        if (FOnChange) {
            FOnChange(this);
        }
        NotifyValueChange(before);
    }
    UpdateRects();
    Invalidate();
}

void FXScrollbar::SetMin(int64_t Value) {
    if (Value == FMin) {
        return;
    }
    FMin = Value;
    if (!Loading()) {
        const int64_t before = FPosition;
        // Raising Min pulls Position and Max up with it. Moving Min from 0 to 30 with Position 10
        // and Max 20 gives Position 30 and Max 30. OnChange does not fire here.
        FPosition = std::max(FPosition, Value);
        FMax = std::max(FMax, Value);
        NotifyValueChange(before);
    }
    UpdateRects();
    Invalidate();
}

void FXScrollbar::SetMax(int64_t Value) {
    if (Value == FMax) {
        return;
    }
    FMax = Value;
    if (!Loading()) {
        // A maximum below the minimum takes the minimum down with it, so the range never inverts.
        const int64_t before = FPosition;
        FPosition = std::min(FPosition, Value);
        FMin = std::min(FMin, Value);
        NotifyValueChange(before);
    }
    UpdateRects();
    Invalidate();
}

void FXScrollbar::NotifyValueChange(int64_t Before) {
    // A range change can move the position too; a clamp back to where it was is no change.
    if (FPosition != Before) {
        NotifyAccessibility(EVENT_OBJECT_VALUECHANGE);
    }
}

void FXScrollbar::SetSmallChange(int Value) {
    // Zero and negative values are ignored, so every button step and key press moves by at least
    // one.
    if (Value > 0) {
        FSmallChange = Value;
    }
}

void FXScrollbar::SetPageSize(int Value) {
    // Only positive sizes are accepted. UpdateRects treats any page size below 2, including the
    // default 1, as a fixed 40-pixel slider.
    if (Value > 0 && Value != FPageSize) {
        FPageSize = Value;
        UpdateRects();
        Invalidate();
    }
}

void FXScrollbar::SetCustomScrollbarSize(int Value) {
    // Measured along the bar: a slider as long as the bar would leave it no room to move.
    const int length = FOrientation == FXOrientation::Vertical ? Height() : Width();
    // Zero or a negative value is accepted and makes UpdateRects size the slider from PageSize
    // instead.
    if (Value < length && Value != FCustomScrollbarSize) {
        FCustomScrollbarSize = Value;
        UpdateRects();
        Invalidate();
    }
}

void FXScrollbar::SetEnableButtons(bool Value) {
    if (Value != FEnableButtons) {
        FEnableButtons = Value;
        // The pointer can no longer be over a button that is gone.
        if (!Value) {
            FContains1 = false;
            FContains2 = false;
        }
        UpdateRects();
        Invalidate();
    }
}

void FXScrollbar::SetAutoMinimise(bool Value) {
    if (Value != FAutoMinimise) {
        FAutoMinimise = Value;
        UpdateRects();
        Invalidate();
    }
}

void FXScrollbar::SetMinimised(bool Value) {
    // Going through UpdateMinimisedState means a real change starts the fade when Animation is on.
    UpdateMinimisedState(Value);
    Invalidate();
}

void FXScrollbar::SetPreferLeftSide(bool Value) {
    if (Value != FPreferLeftSide) {
        FPreferLeftSide = Value;
        Invalidate();
    }
}

void FXScrollbar::UpdateColors() {
    ThemeManager().LoadColorSet(FDrawColors);
    const bool dark = ThemeManager().DarkTheme();
    // Custom colours replace the theme's background, interior and accent for the current light or
    // dark mode.
    if (FCustomColors.Enabled()) {
        FDrawColors.SetBackGround(dark ? FCustomColors.DarkBackGround() : FCustomColors.LightBackGround());
        FDrawColors.SetBackGroundInterior(dark ? FCustomColors.DarkBackGroundInterior()
                                               : FCustomColors.LightBackGroundInterior());
        FDrawColors.SetAccent(FCustomColors.Accent());
    } else {
        // The slider colour is the interior shifted by 75, in opposite directions for dark and
        // light themes, and the background matches the parent's.
        FDrawColors.SetForeGround(ChangeColorLight(FDrawColors.BackGroundInterior(), dark ? 75 : -75));
        FDrawColors.SetBackGround(GetParentBackgroundColor(FDrawColors.BackGround()));
    }
    // Re-derives the track colour from the freshly loaded colours. The state passed in is
    // unchanged, so no fade starts.
    UpdateMinimisedState(FMinimised);
    if (!Enabled()) {
        // Accent is computed from the background before the background itself is shifted, so both
        // end up the same value, 20 away from the enabled background.
        FDrawColors.SetAccent(ChangeColorLight(FDrawColors.BackGround(), 20));
        FDrawColors.SetBackGround(ChangeColorLight(FDrawColors.BackGround(), 20));
    }
    SetColor(FDrawColors.BackGround());
}

void FXScrollbar::UpdateRects() {
    const bool vertical = FOrientation == FXOrientation::Vertical;
    const RECT client = vertical ? ClientRect() : Transposed(ClientRect());
    // In the vertical frame the width is the thickness, and each button is a square of that size
    // at either end.
    const int thickness = client.right - client.left;
    RECT button1{client.left, client.top, client.left + thickness, client.top + thickness};
    RECT button2 = button1;
    OffsetRect(&button2, 0, RectHeight(client) - thickness);
    const int buttons = FEnableButtons ? RectHeight(button1) + RectHeight(button2) : 0;

    RECT slider = client;
    InflateRect(&slider, -SliderSpacing, -SliderSpacing);
    // For a 12 × 225 bar with buttons: the inset slider is 6 × 219, and the track is 219 − 6 − 24
    // = 189 pixels of travel.
    const int track = RectHeight(slider) - 2 * SliderSpacing - buttons;
    int length = 0;
    // The slider length comes from one of three rules, in this order: a custom size wins, a page
    // size under 2 gives 40, otherwise it is PageSize's share of the track, never under 20. Page
    // 50 in 0..100 over 189 gives 94.
    if (FCustomScrollbarSize > 0) {
        length = FCustomScrollbarSize;
    } else if (FPageSize < 2) {
        length = 40;
    } else {
        length = static_cast<int>(GetPercentageCustom(FPageSize) * track);
        if (length < 21) {
            length = 20;
        }
    }
    slider.bottom = slider.top + length;
    // buttons / 2 skips the first button, and the fraction spreads Position over the free travel.
    // At Position 100 of 0..100 with a 40-pixel slider, the offset is 12 + 149 = 161.
    OffsetRect(&slider, 0, buttons / 2 + static_cast<int>(GetPercentage() * (track - length)));

    FDrawRect = vertical ? client : Transposed(client);
    FSliderRect = vertical ? slider : Transposed(slider);
    FButton1 = vertical ? button1 : Transposed(button1);
    FButton2 = vertical ? button2 : Transposed(button2);
    FSliderLength = length;
    // Half the thickness makes the track's ends full semicircles, since PaintBuffer uses twice
    // this value as the corner size.
    FRoundness = thickness / 2;
    bool minimised = FMinimised;
    // With auto-minimise, a bar that nobody is hovering or pressing is minimised on every
    // relayout.
    if (FAutoMinimise && InteractionState() == FXControlState::None && !FMinimised) {
        minimised = true;
    }
    // Called last because it reads the new slider rectangle to size the thin slider.
    UpdateMinimisedState(minimised);
}

void FXScrollbar::UpdateMinimisedState(bool Value) {
    // The fade restarts from 0 only on a real flip. With Animation off, the track colour set below
    // shows at once.
    if (Value != FMinimised && FAnimation) {
        FFadePosition = 0;
        FFadeTimer->SetEnabled(true);
    }
    FMinimised = Value;
    const RECT slider = FOrientation == FXOrientation::Vertical ? FSliderRect : Transposed(FSliderRect);
    // The thin slider is half the slider's width across the bar, for example 3 pixels of a 6-pixel
    // slider.
    FThinThickness = (slider.right - slider.left) / 2;
    // This is the colour the fade ends on. FadeTick overwrites it with blends until it gets there.
    FTrackColor = Value ? FDrawColors.BackGround() : FDrawColors.BackGroundInterior();
}

void FXScrollbar::FadeTick() {
    // Steps of 15 every 10 ms reach 255 in 17 ticks, about 170 ms. The blend direction follows the
    // state being faded into.
    FFadePosition = std::min(FFadePosition + FadeStep, 255);
    const TColor interior = FDrawColors.BackGroundInterior();
    const TColor background = FDrawColors.BackGround();
    FTrackColor = FMinimised ? ColorBlend(interior, background, static_cast<uint8_t>(FFadePosition))
                             : ColorBlend(background, interior, static_cast<uint8_t>(FFadePosition));
    Invalidate();
    if (FFadePosition >= 255) {
        FFadeTimer->SetEnabled(false);
    }
}

void FXScrollbar::UpdateTheme(bool) {
    UpdateRects();
    UpdateColors();
    Invalidate();
}

void FXScrollbar::SetEnabled(bool Value) {
    // Compared before the base call, because afterwards Enabled() would already equal Value.
    const bool changed = Value != Enabled();
    FXWindowsControl::SetEnabled(Value);
    if (changed) {
        UpdateColors();
        Invalidate();
    }
}

void FXScrollbar::InteractionStateChanged(FXControlState AState) {
    // Auto-minimise shrinks the bar when interaction ends and restores it as soon as any begins.
    if (FAutoMinimise) {
        if (AState == FXControlState::None) {
            UpdateMinimisedState(true);
        } else if (FMinimised) {
            UpdateMinimisedState(false);
        }
    }
    UpdateRects();
    FXWindowsControl::InteractionStateChanged(AState);
}

void FXScrollbar::Resized() {
    UpdateRects();
    FXWindowsControl::Resized();
}

void FXScrollbar::ApplyScaling(float Scaling) {
    // Rounds the scaled size, so 10 at 1.5 becomes 15, and 0 stays 0. The setter drops a result
    // not shorter than the bar.
    SetCustomScrollbarSize(static_cast<int>(std::lround(FCustomScrollbarSize * Scaling)));
    FXWindowsControl::ApplyScaling(Scaling);
}

void FXScrollbar::Step(int64_t Delta) {
    SetPosition(FPosition + Delta);
}

void FXScrollbar::DragTo(int X, int Y) {
    if (FMin == FMax) {
        SetPosition(2 * FMin);
        return;
    }
    const bool vertical = FOrientation == FXOrientation::Vertical;
    const int coordinate = vertical ? Y - FDrawRect.top : X - FDrawRect.left;
    const int length = vertical ? RectHeight(FDrawRect) : FDrawRect.right - FDrawRect.left;
    // A slider as long as the bar has no travel, and the fraction below would divide by zero.
    if (length == FSliderLength) {
        return;
    }
    // The pointer grabs the slider's middle. On a 225-pixel bar with a 40-pixel slider, y 20 maps
    // to 0 and y 205 maps to 1. Anything beyond is clamped by SetPosition.
    const double fraction = (coordinate - FSliderLength / 2.0) / (length - FSliderLength);
    SetPosition(std::llround(fraction * static_cast<double>(FMax - FMin)) + FMin);
}

void FXScrollbar::MouseMove(TShiftState Shift, int X, int Y) {
    FXWindowsControl::MouseMove(Shift, X, Y);
    const POINT point{X, Y};
    // Hit flags freeze during a drag, so a drag over a button neither highlights it nor triggers
    // repeats.
    if (FEnableButtons && !FDragging) {
        FContains1 = PtInRect(&FButton1, point) != FALSE;
        FContains2 = PtInRect(&FButton2, point) != FALSE;
    }
    if (FDragging) {
        DragTo(X, Y);
    }
}

void FXScrollbar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FXWindowsControl::MouseDown(Button, Shift, X, Y);
    if (Button != TMouseButton::Left) {
        return;
    }
    // Refreshes the button hit flags at the press point. FDragging is still false here, so a drag
    // moves the slider only on the next mouse move.
    MouseMove(Shift, X, Y);
    if (!FContains1 && !FContains2) {
        FDragging = true;
        return;
    }
    // A button press steps once at once, then arms the timer with the longer first delay.
    FRepeatDirection = FContains1 ? -1 : 1;
    Step(FRepeatDirection * static_cast<int64_t>(FSmallChange));
    FRepeatTimer->SetInterval(RepeatDelay);
    FRepeatTimer->SetEnabled(true);
}

void FXScrollbar::RepeatTick() {
    FRepeatTimer->SetInterval(RepeatInterval);
    // Steps only while the pointer is still over the held button. Leaving pauses the repeat
    // without stopping the timer, and coming back resumes it.
    if ((FRepeatDirection < 0 && FContains1) || (FRepeatDirection > 0 && FContains2)) {
        Step(FRepeatDirection * static_cast<int64_t>(FSmallChange));
    }
}

void FXScrollbar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Any button release ends both dragging and repeating.
    FDragging = false;
    FRepeatTimer->SetEnabled(false);
    FRepeatDirection = 0;
    FXWindowsControl::MouseUp(Button, Shift, X, Y);
    Invalidate();
}

void FXScrollbar::KeyPress(wchar_t Char) {
    if (Char == L'-') {
        Step(-FSmallChange);
    } else if (Char == L'+') {
        Step(FSmallChange);
    }
    FXWindowsControl::KeyPress(Char);
}

std::wstring FXScrollbar::AccName() const {
    return FOrientation == FXOrientation::Vertical ? L"Vertical scroll bar" : L"Horizontal scroll bar";
}

void FXScrollbar::PaintBuffer() {
    TBitmap& background = FXWindowsControl::Background();
    DrawBackground(background);
    TCanvas& canvas = BufferCanvas();
    canvas.Draw(0, 0, background);

    const TGdipBrush track = GdipSolidBrush(ColorToARGB(FTrackColor));
    // The track uses double the roundness as its corner size, so its ends are fully round.
    GDIRoundRect(canvas, TRoundRect::Make(FDrawRect, 2 * FRoundness), track.get(), nullptr);

    RECT slider = FSliderRect;
    if (FMinimised) {
        // The thin slider hugs the far side unless it prefers the near one.
        const int shift = FPreferLeftSide ? 0 : FThinThickness;
        if (FOrientation == FXOrientation::Vertical) {
            slider.right = slider.left + FThinThickness;
            OffsetRect(&slider, shift, 0);
        } else {
            slider.bottom = slider.top + FThinThickness;
            OffsetRect(&slider, 0, shift);
        }
    }
    const TGdipBrush thumb = GdipSolidBrush(ColorToARGB(FDrawColors.ForeGround()));
    GDIRoundRect(canvas, TRoundRect::Make(slider, FRoundness), thumb.get(), nullptr);
    if (FEnableButtons && !FMinimised) {
        PaintButtons(canvas);
    }
    FXWindowsControl::PaintBuffer();
}

void FXScrollbar::PaintButtons(TCanvas& Canvas) {
    const bool vertical = FOrientation == FXOrientation::Vertical;
    const bool pressed = InteractionState() == FXControlState::Press;
    // A pressed button's triangle is inset by SliderSpacing instead of 2, so it shrinks while
    // held.
    const int inset1 = pressed && FContains1 ? SliderSpacing : 2;
    const int inset2 = pressed && FContains2 ? SliderSpacing : 2;
    RECT first = FButton1;
    RECT second = FButton2;
    // The outer end of each button is pulled in by SliderSpacing, matching the slider's inset.
    if (vertical) {
        first.top += SliderSpacing;
        second.bottom -= SliderSpacing;
    } else {
        first.left += SliderSpacing;
        second.right -= SliderSpacing;
    }
    InflateRect(&first, -inset1, -inset1);
    InflateRect(&second, -inset2, -inset2);
    POINT up[3];
    POINT down[3];
    if (vertical) {
        up[0] = {(first.left + first.right) / 2, first.top};
        up[1] = {first.right, first.bottom};
        up[2] = {first.left, first.bottom};
        down[0] = {(second.left + second.right) / 2, second.bottom};
        down[1] = {second.right, second.top};
        down[2] = {second.left, second.top};
    } else {
        up[0] = {first.left, (first.top + first.bottom) / 2};
        up[1] = {first.right, first.top};
        up[2] = {first.right, first.bottom};
        down[0] = {second.right, (second.top + second.bottom) / 2};
        down[1] = {second.left, second.top};
        down[2] = {second.left, second.bottom};
    }
    Canvas.Brush().SetStyle(TBrushStyle::Solid);
    Canvas.Brush().SetColor(FDrawColors.ForeGround());
    // A clear pen fills the triangles without outlines. The solid pen is restored afterwards
    // because the buffer canvas is shared with later drawing.
    Canvas.Pen().SetStyle(TPenStyle::Clear);
    Polygon(Canvas.Handle(), up, 3);
    Polygon(Canvas.Handle(), down, 3);
    Canvas.Pen().SetStyle(TPenStyle::Solid);
}
