#include "framework/controls/FXTextBox.h"

#include "framework/core/ThemeManager.h"

FXTextBox::FXTextBox(TOwnerArg AOwner) : FXWindowsControl(AOwner), FCustomColors(this) {
    SetTabStop(false);
    SetAutoFocusLine(true);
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
    PaddingFill().SetOnChange(nullptr);
}

const TPropertyTable& FXTextBox::StaticProperties() {
    static const TPropertyTable Table =
        TPropertyTableBuilder<FXTextBox>(L"FXTextBox", &FXWindowsControl::StaticProperties())
            .Object(
                L"CustomColors", [](const FXTextBox& T) { return const_cast<FXColorSets*>(&T.FCustomColors); },
                nullptr)
            .String(L"Caption", &FXTextBox::Caption, &FXTextBox::SetCaption)
            .String(L"Text", &FXTextBox::Text, &FXTextBox::SetText)
            .Enum(L"LayoutHorizontal", {L"Beginning", L"Center", L"Ending"}, &FXTextBox::LayoutHorizontal,
                  &FXTextBox::SetLayoutHorizontal)
            .Enum(L"LayoutVertical", {L"Beginning", L"Center", L"Ending"}, &FXTextBox::LayoutVertical,
                  &FXTextBox::SetLayoutVertical)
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

void FXTextBox::SetLayoutHorizontal(FXLayout Value) {
    if (Value != FLayoutHorizontal) {
        FLayoutHorizontal = Value;
        UpdateRects();
        Invalidate();
    }
}

void FXTextBox::SetLayoutVertical(FXLayout Value) {
    if (Value != FLayoutVertical) {
        FLayoutVertical = Value;
        UpdateRects();
        Invalidate();
    }
}

void FXTextBox::SetAutoSize(bool Value) {
    if (Value == FAutoSize) {
        return;
    }
    FAutoSize = Value;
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
    constexpr FXTextFlag horizontal[] = {FXTextFlag::Left, FXTextFlag::Center, FXTextFlag::Right};
    constexpr FXTextFlag vertical[] = {FXTextFlag::Top, FXTextFlag::VerticalCenter, FXTextFlag::Bottom};
    return flags.With(horizontal[static_cast<int>(FLayoutHorizontal)])
        .With(vertical[static_cast<int>(FLayoutVertical)]);
}

void FXTextBox::ApplyAutoSize() {
    if (!FAutoSize || FSizing) {
        return;
    }
    FSizing = true;
    TCanvas& canvas = BufferCanvas();
    canvas.Font().Assign(Font());
    int width = 0;
    int height = 0;
    if (FWordWrap) {
        const RECT measured = GetTextRect(canvas, FTextRect, FCaption, DrawFlags(), FInnerMargin);
        width = measured.right - measured.left;
        height = measured.bottom - measured.top;
    } else {
        const SIZE extent = canvas.TextExtent(FCaption);
        width = extent.cx;
        height = extent.cy;
    }
    SetBounds(Left(), Top(), width + PaddingFill().PadWidth(), height + PaddingFill().PadHeight());
    FSizing = false;
}

void FXTextBox::UpdateRects() {
    FTextRect = ClientRect();
}

void FXTextBox::UpdateColors() {
    ThemeManager().LoadColorSet(FDrawColors);
    if (FCustomColors.Enabled()) {
        FDrawColors.LoadFrom(FCustomColors, ThemeManager().DarkTheme());
    } else {
        FDrawColors.LoadFrom(ThemeManager().SystemColorSet(), ThemeManager().DarkTheme());
        FDrawColors.SetBackGround(GetParentBackgroundColor(FDrawColors.BackGround()));
    }
    SetColor(FDrawColors.BackGround());
}

void FXTextBox::UpdateTheme(bool) {
    UpdateColors();
    UpdateRects();
    Invalidate();
}

void FXTextBox::PaintBuffer() {
    TBitmap& background = FXWindowsControl::Background();
    DrawBackground(background);
    TCanvas& canvas = BufferCanvas();
    canvas.Draw(0, 0, background);
    canvas.Font().Assign(Font());
    canvas.Font().SetColor(FDrawColors.ForeGround());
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
    ApplyAutoSize();
}

void FXTextBox::ApplyScaling(float Scaling) {
    FXWindowsControl::ApplyScaling(Scaling);
    UpdateRects();
}

void FXTextBox::Resized() {
    ApplyAutoSize();
    UpdateRects();
    FXWindowsControl::Resized();
}
