/*
 * Places one icon in a square inside the client area and paints it there. The view owns its icon
 * object: the constructor creates it, and SetImage replaces it with a copy. UpdateRects sizes the
 * square from the client area and Scale, then shifts it on each axis by its layout. UpdateColors
 * resolves the foreground, using the disabled colour while the control is off. PaintBuffer uses
 * both the square and the colours, so a resize or a scale change recomputes the square before the
 * next paint.
 */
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
    : FXLayoutControl(AOwner, FXLayout::Center, FXLayout::Center), FImage(std::make_unique<FXIconSelect>(this)) {
    // The owned icon is always enabled; the view's own Enabled state decides its colour instead.
    FImage->SetEnabled(true);
    SetBounds(Left(), Top(), 60, 60);
    UpdateRects();
    UpdateColors();
}

FXIconView::~FXIconView() = default;

const TPropertyTable& FXIconView::StaticProperties() {
    // Image has no setter, so a stored layout edits the held icon in place rather than replacing
    // it.
    static const TPropertyTable Table =
        TPropertyTableBuilder<FXIconView>(L"FXIconView", &FXLayoutControl::StaticProperties())
            .Object(
                L"Image", [](const FXIconView& V) { return V.FImage.get(); }, nullptr)
            .Float(L"Scale", &FXIconView::Scale, &FXIconView::SetScale)
            .Build();
    return Table;
}

void FXIconView::SetImage(const FXIconSelect& Value) {
    // The new icon is built and filled before it replaces the old one, which the unique_ptr then
    // destroys.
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

void FXIconView::UpdateRects() {
    FDrawRect = ClientRect();
    const int width = FDrawRect.right - FDrawRect.left;
    const int height = FDrawRect.bottom - FDrawRect.top;
    // The side is the smaller client dimension times Scale. For example, a 100×60 client area at
    // Scale 0.5 gives min(50, 30) = 30, and when centred the square starts 35 px from the left and
    // 15 px from the top.
    int side = static_cast<int>(std::lround(width * FScale));
    side = std::min(side, static_cast<int>(std::lround(height * FScale)));
    const int left = FDrawRect.left + LayoutOffset(LayoutHorizontal(), width, side);
    const int top = FDrawRect.top + LayoutOffset(LayoutVertical(), height, side);
    FIconRect = {left, top, left + side, top + side};
}

void FXIconView::UpdateColors() {
    if (Enabled()) {
        LoadThemeColors();
    } else {
        // While disabled, the theme's set is loaded and custom colours are ignored; only its
        // foreground is overridden.
        ThemeManager().LoadColorSet(ResolvedColors());
        ResolvedColors().SetForeGround(FXDisabledColor);
    }
    SetColor(Background());
}

void FXIconView::PaintBuffer() {
    TBitmap& background = FXWindowsControl::Background();
    DrawBackground(background);
    TCanvas& canvas = BufferCanvas();
    // The background bitmap is copied first, so a transparent view shows it; an opaque one covers
    // it with its own fill.
    canvas.Draw(0, 0, background);
    if (!Transparent()) {
        canvas.Brush().SetStyle(TBrushStyle::Solid);
        canvas.Brush().SetColor(Background());
        canvas.FillRect({0, 0, Width(), Height()});
    }
    // A clear brush keeps the icon from filling its square; the solid brush is restored afterwards
    // for later drawing.
    canvas.Brush().SetStyle(TBrushStyle::Clear);
    canvas.Font().SetColor(DrawColors().ForeGround());
    FImage->DrawIcon(canvas, FIconRect);
    canvas.Brush().SetStyle(TBrushStyle::Solid);
    FXWindowsControl::PaintBuffer();
}

void FXIconView::Resized() {
    // The square is recomputed before the base class handles the new size.
    UpdateRects();
    FXWindowsControl::Resized();
}
