/*
 * Implements the check box on top of the shared choice control, which lays out and paints the
 * caption and picture; this class adds the check state, the order a click steps through, the
 * glyphs drawn in the icon column and the accessibility state. Setting the state starts the timer
 * only for a change from unchecked to checked. Each tick then raises FAnimationStatus by five
 * until it reaches 100, and painting reads that status to decide how much of each check-mark
 * stroke to draw.
 */
#include "framework/controls/FXCheckBox.h"

#include "framework/core/GdiShapes.h"
#include "framework/core/IconGlyphs.h"

#include <algorithm>
#include <cmath>

namespace {

// Pen width in unscaled pixels; painting multiplies it by Scale(), so the strokes thicken as the
// control scales.
constexpr float StrokeWidth = 1.8f;
// Added to FAnimationStatus on each tick, so a full grow-in from 0 to 100 takes twenty ticks.
constexpr int AnimationStep = 5;

// Line cut to Fraction of its length, from its start.
TLine Shortened(const TLine& Line, double Fraction) {
    // Each coordinate moves from the start toward the end by Fraction and is rounded, so a line
    // from (0,0) to (10,5) at 0.5 ends at (5,3), since lround takes 2.5 to 3.
    const auto part = [Fraction](LONG From, LONG To) {
        return From + static_cast<LONG>(std::lround(Fraction * (To - From)));
    };
    return {Line.Point1, {part(Line.Point1.x, Line.Point2.x), part(Line.Point1.y, Line.Point2.y)}};
}

} // namespace

// The base gets the default caption and a 16-point icon font, and it greys the caption when
// disabled. The timer stays off until SetState starts a grow-in.
FXCheckBox::FXCheckBox(TOwnerArg AOwner) : FXChoiceControl(AOwner, L"Fluent Checkbox", 16, true) {
    FAnimationTimer.SetEnabled(false);
    FAnimationTimer.SetInterval(1);
    FAnimationTimer.SetOnTimer([this](TPersistent*) { AnimationTick(); });
}

const TPropertyTable& FXCheckBox::StaticProperties() {
    using T = FXCheckBox;
    static const TPropertyTable Table = TPropertyTableBuilder<T>(L"FXCheckBox", &FXChoiceControl::StaticProperties())
                                            .Bool(L"Checked", &T::Checked, &T::SetChecked)
                                            .Bool(L"AllowGrayed", &T::AllowGrayed, &T::SetAllowGrayed)
                                            .Enum(L"State", {L"Checked", L"Unchecked", L"Grayed"}, &T::State,
                                                  static_cast<void (T::*)(FXCheckBoxState)>(&T::SetState))
                                            .Bool(L"AnimationEnabled", &T::AnimationEnabled, &T::SetAnimationEnabled)
                                            .Event(L"OnChange", &T::OnChange, &T::SetOnChange)
                                            .Build();
    return Table;
}

// State

void FXCheckBox::SetState(FXCheckBoxState Value) {
    // Setting the same state again fires no OnChange and leaves a running animation untouched.
    if (Value == FState) {
        return;
    }
    // Only checking an unchecked box grows the mark in; a stored layout shows it at once.
    const bool animate =
        FAnimationEnabled && Value == FXCheckBoxState::Checked && FState == FXCheckBoxState::Unchecked && !Loading();
    // Any other change jumps straight to 100, which also cuts short a grow-in that is still
    // running.
    FAnimationStatus = animate ? 0 : 100;
    FAnimationTimer.SetEnabled(animate);
    FState = Value;
    // OnChange fires after FState is stored, so a handler that reads State() sees the new value.
    if (FOnChange) {
        FOnChange(this);
    }
    Invalidate();
    NotifyAccessibility(EVENT_OBJECT_STATECHANGE);
}

void FXCheckBox::SetChecked(bool Value) {
    SetState(Value ? FXCheckBoxState::Checked : FXCheckBoxState::Unchecked);
}

void FXCheckBox::SetAllowGrayed(bool Value) {
    FAllowGrayed = Value;
    if (!Value && FState == FXCheckBoxState::Grayed) {
        // Taken back quietly: the owner changed a rule, the user changed nothing.
        FState = FXCheckBoxState::Unchecked;
        Invalidate();
        NotifyAccessibility(EVENT_OBJECT_STATECHANGE);
    }
}

void FXCheckBox::SetAnimationEnabled(bool Value) {
    FAnimationEnabled = Value;
    Invalidate();
}

void FXCheckBox::AnimationTick() {
    // min holds the status at 100, even if a tick arrives after the last step.
    FAnimationStatus = std::min(FAnimationStatus + AnimationStep, 100);
    if (FAnimationStatus == 100) {
        FAnimationTimer.SetEnabled(false);
    }
    Invalidate();
}

FXCheckBoxState FXCheckBox::NextState() const noexcept {
    switch (FState) {
    case FXCheckBoxState::Unchecked:
        return FXCheckBoxState::Checked;
    case FXCheckBoxState::Checked:
        // The order is unchecked, then checked, then grayed when allowed, then unchecked again;
        // grayed goes to unchecked through the default branch.
        return FAllowGrayed ? FXCheckBoxState::Grayed : FXCheckBoxState::Unchecked;
    default:
        return FXCheckBoxState::Unchecked;
    }
}

void FXCheckBox::Click() {
    // A disabled box keeps its state, but the base Click still runs.
    if (Enabled()) {
        SetState(NextState());
    }
    FXChoiceControl::Click();
}

// Painting

void FXCheckBox::DrawGlyphs(TCanvas& Canvas) {
    const RECT box = IconRect();
    const TColor accent = StateAccent();
    switch (FState) {
    case FXCheckBoxState::Unchecked:
        DrawGlyph(Canvas, box, IconGlyph::CheckBox, DrawColors().ForeGround());
        break;
    case FXCheckBoxState::Checked:
        // Without animation, the font's single checked glyph stands in for the three layers drawn
        // below.
        if (!FAnimationEnabled) {
            DrawGlyph(Canvas, box, IconGlyph::CheckedBox, accent);
            break;
        }
        DrawGlyph(Canvas, box, IconGlyph::CheckBox, accent);
        // The fill is one point larger than the outline. The mark on top is drawn in the
        // background colour, so it shows as a cut-out; once the status is 100 it is drawn at full
        // length.
        DrawGlyph(Canvas, box, IconGlyph::FilledBox, accent, 1);
        DrawCheckMark(Canvas);
        break;
    case FXCheckBoxState::Grayed:
        DrawGlyph(Canvas, box, IconGlyph::CheckBox, accent);
        DrawGlyph(Canvas, box, IconGlyph::FilledBox, accent);
        if (FAnimationEnabled) {
            DrawDash(Canvas);
        } else {
            DrawGlyph(Canvas, box, IconGlyph::MixedBox, DrawColors().BackGround());
        }
        break;
    }
}

// Two strokes on the glyph column made square around its middle: the short one grows in over
// the first half of the animation, the long one over the second.
void FXCheckBox::DrawCheckMark(TCanvas& Canvas) {
    RECT box = IconRect();
    const int w = box.right - box.left;
    // Moves the top so that a square of side w sits centred in the column's height; a column 20
    // wide and 30 high starts 5 lower.
    box.top += (box.bottom - box.top) / 2 - w / 2;
    const int cx = box.left + w / 2;
    const int cy = box.top + w / 2;
    // The points are fractions of w with integer division; for w = 36 they are (cx-6, cy-2),
    // (cx-3, cy+3) and (cx+6, cy-5).
    const POINT p1{cx - w / 6, cy - w / 18};
    const POINT p2{cx - w / 12, cy + w / 10};
    const POINT p3{cx + w / 6, cy - w / 7};
    const TGdipPen pen = GdipSolidPen(ColorToARGB(DrawColors().BackGround()), StrokeWidth * Scale());
    // Status 30 draws 60 percent of the short stroke; status 75 draws all of it and half of the
    // long one.
    GDILine(Canvas, Shortened({p1, p2}, std::min(FAnimationStatus, 50) / 50.0), pen.get());
    if (FAnimationStatus > 50) {
        GDILine(Canvas, Shortened({p2, p3}, (FAnimationStatus - 50) / 50.0), pen.get());
    }
}

void FXCheckBox::DrawDash(TCanvas& Canvas) {
    const RECT box = IconRect();
    const int w = box.right - box.left;
    const int cy = box.top + (box.bottom - box.top) / 2;
    // The dash leaves 30 percent of the width free on each side; for w = 20 it runs from left+6 to
    // right-7.
    const int inset = static_cast<int>(std::lround(w * 0.3));
    const TGdipPen pen = GdipSolidPen(ColorToARGB(DrawColors().BackGround()), StrokeWidth * Scale());
    GDILine(Canvas, {{box.left + inset, cy}, {box.right - inset - 1, cy}}, pen.get());
}

// Accessibility

long FXCheckBox::AccState() const {
    long state = FXChoiceControl::AccState();
    if (FState == FXCheckBoxState::Checked) {
        state |= STATE_SYSTEM_CHECKED;
    } else if (FState == FXCheckBoxState::Grayed) {
        state |= STATE_SYSTEM_MIXED;
    }
    return state;
}

std::wstring FXCheckBox::AccDefaultAction() const {
    // The action names what NextState would do, so a grayed box and a checked box without
    // AllowGrayed both report Uncheck.
    switch (NextState()) {
    case FXCheckBoxState::Checked:
        return L"Check";
    case FXCheckBoxState::Grayed:
        return L"Set mixed";
    default:
        return L"Uncheck";
    }
}
