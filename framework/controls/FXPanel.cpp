/*
 * Holds the framework's panel types. FXPanelBase re-themes itself and, on request, every direct
 * child that is an FXControl, each of which passes the request on to its own children. FXPanel
 * resolves its colours from its custom set or from the theme, and takes either the plain or the
 * interior background. It can draw a rounded accent bar along its left edge. FScale records the
 * scaling applied so far, which the bar's inset and corner use, while ChangeScale also rescales
 * the bar's width.
 */
#include "framework/controls/FXPanel.h"

#include "framework/core/GdiShapes.h"
#include "framework/core/ThemeManager.h"

#include <cmath>

namespace {

constexpr int AccentLineInset = 10;
constexpr int AccentLineCorner = 8;

} // namespace

// With custom colours on, only they fill the set; the theme's set is not loaded underneath, unlike
// LoadThemeColors.
TColor LoadSurfaceColors(FXCompleteColorSet& Colors, const FXCompleteColorSets& Custom, FXBackgroundColor Kind) {
    if (Custom.Enabled()) {
        Colors.LoadFrom(Custom, ThemeManager().DarkTheme());
    } else {
        ThemeManager().LoadColorSet(Colors);
    }
    return Kind == FXBackgroundColor::Content ? Colors.BackGroundInterior() : Colors.BackGround();
}

const TPropertyTable& FXPanelBase::StaticProperties() {
    static const TPropertyTable Table(L"FXPanelBase", &TPanel::StaticProperties(), {});
    return Table;
}

void FXPanelBase::UpdateTheme(bool UpdateChildren) {
    UpdateColors();
    Invalidate();
    if (!UpdateChildren) {
        return;
    }
    // Children that are not FXControl are skipped.
    for (int i = 0; i < ControlCount(); ++i) {
        if (auto* control = dynamic_cast<FXControl*>(Controls(i))) {
            control->UpdateTheme(true);
        }
    }
}

void FXPanelBase::Loaded() {
    TPanel::Loaded();
    UpdateOwnTheme(*this);
}

FXPanel::FXPanel(TOwnerArg AOwner) : FXPanelBase(AOwner), FCustomColors(this) {
    SetShowCaption(false);
    Font().SetName(ThemeManager().FormFont());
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
    // While loading, the colours are not resolved here; the panel is still invalidated.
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
    // For example, at FScale 1.5 with width 4, the inset is 15 and the rect is {15, 15, 19, Height
    // − 15}. The width itself is not multiplied here, because ChangeScale already rescales it.
    const int inset = static_cast<int>(std::lround(AccentLineInset * FScale));
    return {inset, inset, FAccentLineWidth + inset, Height() - inset};
}

void FXPanel::UpdateColors() {
    // The theme's colour is an assignment: it ends the inheritance of the parent's colour.
    SetColor(LoadSurfaceColors(FDrawColors, FCustomColors, FBackgroundColor));
    Font().SetColor(FDrawColors.ForeGround());
}

void FXPanel::Paint(TCanvas& Canvas) {
    FXPanelBase::Paint(Canvas);
    if (!FAccentLine) {
        return;
    }
    // The bar is drawn after the base paint, so it sits on top; it has a fill and no outline pen.
    const TGdipBrush brush = GdipSolidBrush(ColorToARGB(FDrawColors.Accent()));
    const int corner = static_cast<int>(std::lround(AccentLineCorner * FScale));
    GDIRoundRect(Canvas, TRoundRect::Make(AccentLineRect(), corner), brush.get(), nullptr);
}

void FXPanel::ChangeScale(int M, int D) {
    FXPanelBase::ChangeScale(M, D);
    // For example, M = 3 and D = 2 give 1.5, so a width of 4 becomes 6. FScale is multiplied, not
    // set, so successive changes compound.
    const float scaling = static_cast<float>(M) / static_cast<float>(D);
    FScale *= scaling;
    SetAccentLineWidth(static_cast<int>(std::lround(FAccentLineWidth * scaling)));
}
