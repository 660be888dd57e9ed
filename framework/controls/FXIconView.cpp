#include "framework/controls/FXIconView.h"

#include "framework/core/ThemeManager.h"

#include <algorithm>
#include <cmath>

namespace {

// How far a square of Size moves along an axis of Length by Layout.
int LayoutOffset(FXLayout Layout, int Length, int Size) {
    switch (Layout) {
    case FXLayout::Center:
        return (Length - Size) / 2;
    case FXLayout::Ending:
        return Length - Size;
    case FXLayout::Beginning:
        break;
    }
    return 0;
}

} // namespace

FXIconView::FXIconView(TOwnerArg AOwner)
    : FXWindowsControl(AOwner), FCustomColors(this), FImage(std::make_unique<FXIconSelect>(this)) {
    FImage->SetEnabled(true);
    SetBounds(Left(), Top(), 60, 60);
    UpdateRects();
    UpdateColors();
}

FXIconView::~FXIconView() = default;

const TPropertyTable& FXIconView::StaticProperties() {
    static const TPropertyTable Table =
        TPropertyTableBuilder<FXIconView>(L"FXIconView", &FXWindowsControl::StaticProperties())
            .Object(
                L"CustomColors", [](const FXIconView& V) { return const_cast<FXColorSets*>(&V.FCustomColors); },
                nullptr)
            .Object(
                L"Image", [](const FXIconView& V) { return V.FImage.get(); }, nullptr)
            .Float(L"Scale", &FXIconView::Scale, &FXIconView::SetScale)
            .Enum(L"LayoutHorizontal", {L"Beginning", L"Center", L"Ending"}, &FXIconView::LayoutHorizontal,
                  &FXIconView::SetLayoutHorizontal)
            .Enum(L"LayoutVertical", {L"Beginning", L"Center", L"Ending"}, &FXIconView::LayoutVertical,
                  &FXIconView::SetLayoutVertical)
            .Build();
    return Table;
}

void FXIconView::SetImage(const FXIconSelect& Value) {
    auto image = std::make_unique<FXIconSelect>(this);
    image->Assign(Value);
    FImage = std::move(image);
    Invalidate();
}

void FXIconView::SetScale(double Value) {
    if (Value != FScale) {
        FScale = Value;
        UpdateRects();
        Invalidate();
    }
}

void FXIconView::SetLayoutHorizontal(FXLayout Value) {
    if (Value != FLayoutHorizontal) {
        FLayoutHorizontal = Value;
        UpdateRects();
        Invalidate();
    }
}

void FXIconView::SetLayoutVertical(FXLayout Value) {
    if (Value != FLayoutVertical) {
        FLayoutVertical = Value;
        UpdateRects();
        Invalidate();
    }
}

void FXIconView::UpdateRects() {
    FDrawRect = ClientRect();
    const int width = FDrawRect.right - FDrawRect.left;
    const int height = FDrawRect.bottom - FDrawRect.top;
    int side = static_cast<int>(std::lround(width * FScale));
    side = std::min(side, static_cast<int>(std::lround(height * FScale)));
    const int left = FDrawRect.left + LayoutOffset(FLayoutHorizontal, width, side);
    const int top = FDrawRect.top + LayoutOffset(FLayoutVertical, height, side);
    FIconRect = {left, top, left + side, top + side};
}

void FXIconView::UpdateColors() {
    ThemeManager().LoadColorSet(FDrawColors);
    if (!Enabled()) {
        FDrawColors.SetForeGround(DisabledColor);
    } else if (FCustomColors.Enabled()) {
        FDrawColors.LoadFrom(FCustomColors, ThemeManager().DarkTheme());
    } else {
        FDrawColors.LoadFrom(ThemeManager().SystemColorSet(), ThemeManager().DarkTheme());
    }
    SetColor(FDrawColors.BackGround());
}

void FXIconView::UpdateTheme(bool) {
    UpdateColors();
    UpdateRects();
    Invalidate();
}

void FXIconView::PaintBuffer() {
    TBitmap& background = FXWindowsControl::Background();
    DrawBackground(background);
    TCanvas& canvas = BufferCanvas();
    canvas.Draw(0, 0, background);
    if (!Transparent()) {
        canvas.Brush().SetStyle(TBrushStyle::Solid);
        canvas.Brush().SetColor(FDrawColors.BackGround());
        canvas.FillRect({0, 0, Width(), Height()});
    }
    canvas.Brush().SetStyle(TBrushStyle::Clear);
    canvas.Font().SetColor(FDrawColors.ForeGround());
    FImage->DrawIcon(canvas, FIconRect);
    canvas.Brush().SetStyle(TBrushStyle::Solid);
    FXWindowsControl::PaintBuffer();
}

void FXIconView::Resized() {
    UpdateRects();
    FXWindowsControl::Resized();
}
