/*
 * A text control that draws Caption inside its client rectangle, aligned by the layout settings,
 * optionally word-wrapped. With AutoSize on it resizes itself to fit the text plus padding.
 * Changes to caption, font, wrapping, padding or size all lead to ApplyAutoSize and UpdateRects.
 * Painting and wrapped measuring share the flags from DrawFlags, so the measured size matches what
 * is drawn.
 */
#include "framework/controls/FXTextBox.h"

FXTextBox::FXTextBox(TOwnerArg AOwner) : FXLayoutControl(AOwner, FXLayout::Beginning, FXLayout::Center) {
    SetTabStop(false);
    SetAutoFocusLine(true);
    // Padding changes relayout the text and, outside loading, refit the size.
    PaddingFill().SetOnChange([this](TPersistent*) {
        UpdateRects();
        if (!Loading()) {
            ApplyAutoSize();
        }
    });
    SetBounds(Left(), Top(), 180, 30);
    UpdateRects();
    UpdateColors();
}

FXTextBox::~FXTextBox() {
    // Clears the handler because the lambda holds this, and PaddingFill could otherwise call into
    // a destroyed control.
    PaddingFill().SetOnChange(nullptr);
}

const TPropertyTable& FXTextBox::StaticProperties() {
    static const TPropertyTable Table =
        TPropertyTableBuilder<FXTextBox>(L"FXTextBox", &FXLayoutControl::StaticProperties())
            .String(L"Caption", &FXTextBox::Caption, &FXTextBox::SetCaption)
            .String(L"Text", &FXTextBox::Text, &FXTextBox::SetText)
            .Bool(L"AutoSize", &FXTextBox::AutoSize, &FXTextBox::SetAutoSize)
            .Bool(L"WordWrap", &FXTextBox::WordWrap, &FXTextBox::SetWordWrap)
            .Bool(L"Elipsis", &FXTextBox::Elipsis, &FXTextBox::SetElipsis)
            .Integer(L"InnerMargin", &FXTextBox::InnerMargin, &FXTextBox::SetInnerMargin)
            .Build();
    return Table;
}

void FXTextBox::SetCaption(const std::wstring& Value) {
    if (Value == FCaption) {
        return;
    }
    FCaption = Value;
    UpdateRects();
    if (!Loading()) {
        ApplyAutoSize();
    }
    Invalidate();
    NotifyAccessibility(EVENT_OBJECT_NAMECHANGE);
}

void FXTextBox::SetAutoSize(bool Value) {
    if (Value == FAutoSize) {
        return;
    }
    FAutoSize = Value;
    // Turning AutoSize on outside loading sizes the control at once. Other changes only repaint.
    if (Value && !Loading()) {
        ApplyAutoSize();
    } else {
        Invalidate();
    }
}

void FXTextBox::SetWordWrap(bool Value) {
    if (Value != FWordWrap) {
        FWordWrap = Value;
        ApplyAutoSize();
        UpdateRects();
        Invalidate();
    }
}

void FXTextBox::SetElipsis(bool Value) {
    if (Value != FElipsis) {
        FElipsis = Value;
        Invalidate();
    }
}

FXTextFlags FXTextBox::DrawFlags() const {
    FXTextFlags flags;
    if (FWordWrap) {
        flags = flags.With(FXTextFlag::WordWrap).With(FXTextFlag::NoClip);
    }
    // The arrays are indexed by the layout value: the first value picks Left or Top, the second
    // picks centring, and the third picks Right or Bottom.
    constexpr FXTextFlag horizontal[] = {FXTextFlag::Left, FXTextFlag::Center, FXTextFlag::Right};
    constexpr FXTextFlag vertical[] = {FXTextFlag::Top, FXTextFlag::VerticalCenter, FXTextFlag::Bottom};
    return flags.With(horizontal[static_cast<int>(LayoutHorizontal())])
        .With(vertical[static_cast<int>(LayoutVertical())]);
}

void FXTextBox::ApplyAutoSize() {
    // SetBounds below triggers Resized, which calls back here. The FSizing flag stops that
    // re-entry.
    if (!FAutoSize || FSizing) {
        return;
    }
    FSizing = true;
    TCanvas& canvas = BufferCanvas();
    // The control's font is applied first so the measurements match what PaintBuffer draws.
    canvas.Font().Assign(Font());
    int width = 0;
    int height = 0;
    if (FWordWrap) {
        // Wrapped text is measured inside the current text rectangle, so the width it wraps at
        // feeds the result. Unwrapped text is measured as a single line.
        const RECT measured = GetTextRect(canvas, FTextRect, FCaption, DrawFlags(), FInnerMargin);
        width = measured.right - measured.left;
        height = measured.bottom - measured.top;
    } else {
        const SIZE extent = canvas.TextExtent(FCaption);
        width = extent.cx;
        height = extent.cy;
    }
    // Padding is added on top of the text size.
    SetBounds(Left(), Top(), width + PaddingFill().PadWidth(), height + PaddingFill().PadHeight());
    FSizing = false;
}

void FXTextBox::UpdateRects() {
    FTextRect = ClientRect();
}

void FXTextBox::UpdateColors() {
    LoadThemeColors();
    // Without custom colours the background follows the parent's.
    if (!CustomColors().Enabled()) {
        ResolvedColors().SetBackGround(GetParentBackgroundColor(Background()));
    }
    SetColor(Background());
}

void FXTextBox::PaintBuffer() {
    TBitmap& background = FXWindowsControl::Background();
    DrawBackground(background);
    TCanvas& canvas = BufferCanvas();
    canvas.Draw(0, 0, background);
    canvas.Font().Assign(Font());
    canvas.Font().SetColor(DrawColors().ForeGround());
    // A clear brush draws the text transparently over the copied background. The solid brush is
    // restored after for later drawing.
    canvas.Brush().SetStyle(TBrushStyle::Clear);
    DrawTextRect(canvas, FTextRect, FCaption, DrawFlags(), FInnerMargin);
    canvas.Brush().SetStyle(TBrushStyle::Solid);
    FXWindowsControl::PaintBuffer();
}

void FXTextBox::FontUpdate() {
    if (!Loading()) {
        ApplyAutoSize();
    }
    UpdateRects();
    Invalidate();
}

void FXTextBox::ComponentCreated() {
    // Fits the size once after creation, since ApplyAutoSize is skipped during loading by the
    // setters.
    ApplyAutoSize();
}

void FXTextBox::Resized() {
    ApplyAutoSize();
    UpdateRects();
    FXWindowsControl::Resized();
}
