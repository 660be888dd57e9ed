/*
 * Publishes UseAccentColor and keeps an accent-coloured panel in step: choosing any accent stops
 * parent colouring, and every Invalidate sets the accent colour before invalidating.
 */
#include "framework/controls/CPanel.h"

CPanel::CPanel(TOwnerArg AOwner) : TPanel(AOwner) {}

const TPropertyTable& CPanel::StaticProperties() {
    static const TPropertyTable Table =
        TPropertyTableBuilder<CPanel>(L"CPanel", &TPanel::StaticProperties())
            .Enum(L"UseAccentColor", {L"None", L"Accent", L"AccentAdjust", L"AccentCustom"}, &CPanel::UseAccentColor,
                  &CPanel::SetUseAccentColor)
            .Build();
    return Table;
}

// The value is stored and the panel invalidated even when unchanged; None keeps the current colour
// and ParentColor as they are.
void CPanel::SetUseAccentColor(CAccentColor Value) {
    FUseAccentColor = Value;
    if (Value != CAccentColor::None) {
        SetParentColor(false);
    }
    Invalidate();
}

void CPanel::Invalidate() {
    if (FUseAccentColor != CAccentColor::None) {
        // SetColor invalidates only on a change, and then lands here with the colour in place.
        SetColor(GetAccentColor(FUseAccentColor));
    }
    TPanel::Invalidate();
}
