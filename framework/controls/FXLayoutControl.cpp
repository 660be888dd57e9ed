/*
 * Shared base for controls that position content by two layouts and draw in resolved colours. Both
 * layout setters go through SetLayout, which acts only on a real change: it places the content
 * again, then repaints. A re-theme runs the derived class's UpdateColors and UpdateRects in that
 * order. LoadThemeColors gives derived classes one way to fill the draw colours.
 */
#include "framework/controls/FXLayoutControl.h"

#include "framework/core/ThemeManager.h"

FXLayoutControl::FXLayoutControl(TOwnerArg AOwner, FXLayout Horizontal, FXLayout Vertical)
    : FXWindowsControl(AOwner), FCustomColors(this), FLayoutHorizontal(Horizontal), FLayoutVertical(Vertical) {}

const TPropertyTable& FXLayoutControl::StaticProperties() {
    using T = FXLayoutControl;
    static const TPropertyTable Table =
        TPropertyTableBuilder<T>(L"FXLayoutControl", &FXWindowsControl::StaticProperties())
            .Object(
                L"CustomColors", [](const T& C) { return const_cast<FXColorSets*>(&C.FCustomColors); }, nullptr)
            .Enum(L"LayoutHorizontal", {L"Beginning", L"Center", L"Ending"}, &T::LayoutHorizontal,
                  &T::SetLayoutHorizontal)
            .Enum(L"LayoutVertical", {L"Beginning", L"Center", L"Ending"}, &T::LayoutVertical, &T::SetLayoutVertical)
            .Build();
    return Table;
}

void FXLayoutControl::SetLayoutHorizontal(FXLayout Value) {
    SetLayout(FLayoutHorizontal, Value);
}

void FXLayoutControl::SetLayoutVertical(FXLayout Value) {
    SetLayout(FLayoutVertical, Value);
}

void FXLayoutControl::SetLayout(FXLayout& Field, FXLayout Value) {
    if (Value != Field) {
        Field = Value;
        UpdateRects();
        Invalidate();
    }
}

// The children flag is unused because this control holds no children.
void FXLayoutControl::UpdateTheme(bool) {
    UpdateColors();
    UpdateRects();
    Invalidate();
}

void FXLayoutControl::ApplyScaling(float Scaling) {
    FXWindowsControl::ApplyScaling(Scaling);
    // The content was placed while the control took its new size, from the padding before scaling.
    UpdateRects();
}

void FXLayoutControl::LoadThemeColors() {
    // The theme's set is loaded first. Then the custom colours, or the system set when custom
    // colours are off, are applied over it for the current dark or light theme.
    ThemeManager().LoadColorSet(FDrawColors);
    if (FCustomColors.Enabled()) {
        FDrawColors.LoadFrom(FCustomColors, ThemeManager().DarkTheme());
    } else {
        FDrawColors.LoadFrom(ThemeManager().SystemColorSet(), ThemeManager().DarkTheme());
    }
}
