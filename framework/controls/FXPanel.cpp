#include "framework/controls/FXPanel.h"

#include "framework/core/GdiShapes.h"
#include "framework/core/ThemeManager.h"

namespace {

constexpr int AccentLineInset = 10;
constexpr int AccentLineCorner = 8;

} // namespace

TColor LoadSurfaceColors(FXCompleteColorSet& Colors, const FXCompleteColorSets& Custom, FXBackgroundColor Kind) {
    if (Custom.Enabled()) {
        Colors.LoadFrom(Custom, ThemeManager().DarkTheme());
    } else {
        ThemeManager().LoadColorSet(Colors);
    }
    return Kind == FXBackgroundColor::Content ? Colors.BackGroundInterior() : Colors.BackGround();
}

const TPropertyTable& FXPanelBase::StaticProperties() {
    static const TPropertyTable Table(L"FXPanelBase", &TWinControl::StaticProperties(), {});
    return Table;
}

void FXPanelBase::UpdateTheme(bool UpdateChildren) {
    UpdateColors();
    Invalidate();
    if (!UpdateChildren) {
        return;
    }
    for (int i = 0; i < ControlCount(); ++i) {
        if (auto* control = dynamic_cast<FXControl*>(Controls(i))) {
            control->UpdateTheme(true);
        }
    }
}

FXPanel::FXPanel(TOwnerArg AOwner) : FXPanelBase(AOwner), FCustomColors(this) {
    UpdateColors();
}

const TPropertyTable& FXPanel::StaticProperties() {
    static const TPropertyTable Table =
        TPropertyTableBuilder<FXPanel>(L"FXPanel", &FXPanelBase::StaticProperties())
            .Object(
                L"CustomColors", [](const FXPanel& P) { return const_cast<FXCompleteColorSets*>(&P.FCustomColors); },
                nullptr)
            .Enum(L"BackgroundColor", {L"Background", L"Content"}, &FXPanel::BackgroundColor,
                  &FXPanel::SetBackgroundColor)
            .Bool(L"AccentLine", &FXPanel::AccentLine, &FXPanel::SetAccentLine)
            .Integer(L"AccentLineWidth", &FXPanel::AccentLineWidth, &FXPanel::SetAccentLineWidth)
            .Build();
    return Table;
}

void FXPanel::SetBackgroundColor(FXBackgroundColor Value) {
    if (Value == FBackgroundColor) {
        return;
    }
    FBackgroundColor = Value;
    if (!Loading()) {
        UpdateColors();
    }
    Invalidate();
}

void FXPanel::SetAccentLine(bool Value) {
    if (Value != FAccentLine) {
        FAccentLine = Value;
        Invalidate();
    }
}

void FXPanel::SetAccentLineWidth(int Value) {
    if (Value != FAccentLineWidth) {
        FAccentLineWidth = Value;
        Invalidate();
    }
}

RECT FXPanel::AccentLineRect() const {
    return {AccentLineInset, AccentLineInset, FAccentLineWidth + AccentLineInset, Height() - AccentLineInset};
}

void FXPanel::UpdateColors() {
    SetColor(LoadSurfaceColors(FDrawColors, FCustomColors, FBackgroundColor));
}

void FXPanel::Paint(TCanvas& Canvas) {
    if (!FAccentLine) {
        return;
    }
    const TGdipBrush brush = GdipSolidBrush(ColorToARGB(FDrawColors.Accent()));
    GDIRoundRect(Canvas, TRoundRect::Make(AccentLineRect(), AccentLineCorner), brush.get(), nullptr);
}
