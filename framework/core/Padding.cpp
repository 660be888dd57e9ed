/*
 * Holds the four insets a control keeps inside its edges. Each setter calls Changed, which updates
 * the owner's theme and then fires OnChange. ApplyTo shrinks a rectangle by the insets.
 * ScaleChanged rescales the insets in place.
 */
#include "framework/core/Padding.h"

#include "framework/core/FXControl.h"

#include <cmath>

FXPadding::FXPadding(TPersistent* AOwner) : TAssignPersistent(AOwner) {}

const TPropertyTable& FXPadding::StaticProperties() {
    static const TPropertyTable Table =
        TPropertyTableBuilder<FXPadding>(L"FXPadding", &TAssignPersistent::StaticProperties())
            .Integer(L"Left", &FXPadding::Left, &FXPadding::SetLeft)
            .Integer(L"Top", &FXPadding::Top, &FXPadding::SetTop)
            .Integer(L"Right", &FXPadding::Right, &FXPadding::SetRight)
            .Integer(L"Bottom", &FXPadding::Bottom, &FXPadding::SetBottom)
            .Event(L"OnChange", &FXPadding::OnChange, &FXPadding::SetOnChange)
            .Build();
    return Table;
}

// The setters store without comparing: writing the same value still notifies.
void FXPadding::SetLeft(int32_t Value) {
    FLeft = Value;
    Changed();
}

void FXPadding::SetTop(int32_t Value) {
    FTop = Value;
    Changed();
}

void FXPadding::SetRight(int32_t Value) {
    FRight = Value;
    Changed();
}

void FXPadding::SetBottom(int32_t Value) {
    FBottom = Value;
    Changed();
}

void FXPadding::Changed() {
    // The owner's theme is updated before OnChange runs, with this padding as the sender.
    UpdateOwnerTheme(Owner());
    if (FOnChange) {
        FOnChange(this);
    }
}

RECT FXPadding::ApplyTo(const RECT& ARect) const {
    // Nothing is clamped: {0, 0, 100, 50} with Left 4 and Right 6 gives {4, 0, 94, 50}, and insets
    // wider than the rectangle turn it inside out.
    return {ARect.left + FLeft, ARect.top + FTop, ARect.right - FRight, ARect.bottom - FBottom};
}

// Neither the owner nor OnChange is notified here. lround rounds halves away from zero, so 5 at a
// scaling of 1.5 becomes 8.
void FXPadding::ScaleChanged(float Scaling) {
    const auto scale = [Scaling](int32_t Value) {
        // Rounded, so that a change of scale and its reverse end where they began.
        return static_cast<int32_t>(std::lround(static_cast<double>(Value) * Scaling));
    };
    FLeft = scale(FLeft);
    FTop = scale(FTop);
    FRight = scale(FRight);
    FBottom = scale(FBottom);
}
