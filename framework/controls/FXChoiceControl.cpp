/*
 * Provides the shared base for choice controls: it resolves colours from the theme or the custom
 * colour sets, lays out a glyph column, an optional picture and the caption, and paints the
 * background, caption and picture before handing the glyph column to the subclass's DrawGlyphs.
 * The layout rectangles are derived state. UpdateLayout recomputes them when size, fonts, spacing,
 * picture or scaling change, and PaintBuffer reads them as they stand, so setters that affect
 * sizes go through ChangeLayout to relayout and repaint.
 */
#include "framework/controls/FXChoiceControl.h"

#include "framework/core/IconGlyphs.h"
#include "framework/core/TextLayout.h"
#include "framework/core/ThemeManager.h"
#include "sysutil/ColorUtils.h"

#include <cmath>

namespace {

// Any layout other than Beginning or Ending centres the caption.
FXTextFlag HorizontalFlag(FXLayout Layout) {
    switch (Layout) {
    case FXLayout::Beginning:
        return FXTextFlag::Left;
    case FXLayout::Ending:
        return FXTextFlag::Right;
    default:
        return FXTextFlag::Center;
    }
}

} // namespace

FXChoiceControl::FXChoiceControl(TOwnerArg AOwner, const wchar_t* Text, int IconFontSize, bool GreyCaption)
    : FXWindowsControl(AOwner), FCustomColors(this), FText(Text), FImage(std::make_unique<FXIconSelect>(this)),
      FGreyCaption(GreyCaption) {
    FIconFont.SetName(ThemeManager().IconFont());
    FIconFont.SetSize(IconFontSize);
    // The glyph column is as wide as the icon font's box.
    FIconFont.OnChange = [this] { ChangeLayout(); };
    // Sets a default size of 180 by 30 at the current position. Layout and colours are computed
    // here so that the rectangles and colours are valid before the first paint.
    SetBounds(Left(), Top(), 180, 30);
    UpdateLayout();
    UpdateColors();
}

FXChoiceControl::~FXChoiceControl() {
    // The hook captures this; clearing it stops a font change during teardown from calling
    // ChangeLayout on a control being destroyed.
    FIconFont.OnChange = nullptr;
}

const TPropertyTable& FXChoiceControl::StaticProperties() {
    using T = FXChoiceControl;
    // The colour sets, icon font and image have no setters, so they are edited in place and never
    // replaced.
    static const TPropertyTable Table =
        TPropertyTableBuilder<T>(L"FXChoiceControl", &FXWindowsControl::StaticProperties())
            .Object(
                L"CustomColors", [](const T& C) { return const_cast<FXColorSets*>(&C.FCustomColors); }, nullptr)
            .Object(
                L"IconFont", [](const T& C) { return const_cast<TFont*>(&C.FIconFont); }, nullptr)
            .Integer(L"TextSpacing", &T::TextSpacing, &T::SetTextSpacing)
            .Bool(L"AutomaticCursorPointer", &T::AutomaticCursorPointer, &T::SetAutomaticCursorPointer)
            .String(L"Text", &T::Text, &T::SetText)
            .Bool(L"WordWrap", &T::WordWrap, &T::SetWordWrap)
            .Object(
                L"Image", [](const T& C) { return C.FImage.get(); }, nullptr)
            .Float(L"ImageScale", &T::ImageScale, &T::SetImageScale)
            .Enum(L"Layout", {L"Left", L"Top", L"Right", L"Bottom"}, &T::Layout, &T::SetLayout)
            .Build();
    return Table;
}

void FXChoiceControl::UpdateTheme(bool) {
    // The UpdateChildren flag is ignored; colours are resolved before layout, then the control
    // repaints.
    UpdateColors();
    UpdateLayout();
    Invalidate();
}

// Colours

void FXChoiceControl::UpdateColors() {
    FDrawColors.Assign(ThemeManager().SystemColor());
    // A disabled control uses FXDisabledColor as its accent, and its caption greys only when the
    // constructor's GreyCaption flag was set.
    TColor accent = FXDisabledColor;
    if (!Enabled()) {
        // A disabled control keeps the system background, not the parent's.
        if (FGreyCaption) {
            FDrawColors.SetForeGround(FXDisabledColor);
        }
    } else if (FCustomColors.Enabled()) {
        accent = FCustomColors.Accent();
        FDrawColors.SetForeGround(GetColorForTheme(FCustomColors, FXColorKind::Foreground));
        FDrawColors.SetBackGround(GetColorForTheme(FCustomColors, FXColorKind::Background));
    } else {
        accent = ThemeManager().AccentColor();
        FDrawColors.SetBackGround(GetParentBackgroundColor(FDrawColors.BackGround()));
    }
    FDrawColors.SetAccent(accent);
    // Holds the accent together with copies made 25 lighter and 25 darker by ChangeColorLight.
    FAccentColors.LoadColors(accent, ChangeColorLight(accent, 25), ChangeColorLight(accent, -25));
}

// Layout

void FXChoiceControl::UpdateLayout() {
    FDrawRect = ClientRect();
    TCanvas& canvas = BufferCanvas();
    // The glyph width is measured in the icon font; the caption font is then put back for the
    // picture's size.
    canvas.Font().Assign(FIconFont);
    // The check box's box: its width is the glyph column's in both controls.
    const int glyph = canvas.TextWidth(IconGlyph::CheckBox);
    canvas.Font().Assign(Font());
    // Records whether a picture was laid out, so PaintBuffer can relayout when the image's Enabled
    // flag changes outside SetImage.
    FImageLaidOut = FImage->Enabled();
    // The picture's size is the caption font's line height times ImageScale; a 16-pixel line at
    // 1.25 gives 20.
    const int picture = FImageLaidOut ? static_cast<int>(std::lround(canvas.TextHeight(L"ABC...") * FImageScale)) : 0;
    // Cleared so that a picture which is no longer enabled leaves no stale rectangle.
    FImageRect = {};
    if (FLayout == FXDrawLayout::Left || FLayout == FXDrawLayout::Right) {
        PlaceBeside(glyph, picture);
    } else {
        PlaceStacked(glyph, picture);
    }
}

// The glyph column on the left or right over the whole height, the caption beside it.
void FXChoiceControl::PlaceBeside(int Glyph, int Picture) {
    const RECT d = FDrawRect;
    const int s = FTextSpacing;
    FTextLayout = FXLayout::Beginning;
    if (FLayout == FXDrawLayout::Left) {
        // On the left the column is Glyph + 2s wide and the caption starts s after it; with a rect
        // of 0..180, glyph 16 and s 6, the column is 0..28 and the caption 34..180.
        FIconRect = {d.left, d.top, d.left + Glyph + 2 * s, d.bottom};
        FTextRect = {FIconRect.right + s, d.top, d.right, d.bottom};
    } else {
        // On the right the column is Glyph + s wide and the caption stops 2s before it: with the
        // same numbers, the column is 158..180 and the caption 0..146.
        FIconRect = {d.right - Glyph - s, d.top, d.right, d.bottom};
        FTextRect = {d.left, d.top, FIconRect.left - 2 * s, d.bottom};
    }
    if (Picture > 0) {
        // The picture takes the caption's first Picture pixels over the full height and pushes the
        // caption a further s to the right; a picture of 20 gives 34..54, with the caption from
        // 60.
        FImageRect = {FTextRect.left, d.top, FTextRect.left + Picture, d.bottom};
        FTextRect.left = FImageRect.right + s;
    }
}

// The glyph centred above or below the caption; the picture heads the caption's band.
void FXChoiceControl::PlaceStacked(int Glyph, int Picture) {
    const RECT d = FDrawRect;
    const int s = FTextSpacing;
    const int left = d.left + (d.right - d.left - Glyph) / 2;
    FTextLayout = FXLayout::Center;
    // The glyph's band is Glyph + 2s high and the caption keeps s away from it, on either side.
    if (FLayout == FXDrawLayout::Top) {
        // With a rect 0..100 high, glyph 16 and s 6, the glyph takes 0..16 and the caption
        // 34..100.
        FIconRect = {left, d.top, left + Glyph, d.top + Glyph};
        FTextRect = {d.left, d.top + Glyph + 3 * s, d.right, d.bottom};
    } else {
        FIconRect = {left, d.bottom - Glyph, left + Glyph, d.bottom};
        FTextRect = {d.left, d.top, d.right, d.bottom - Glyph - 3 * s};
    }
    if (Picture > 0) {
        // The picture band spans the full width at the caption's top, and the caption starts s
        // below it.
        FImageRect = {d.left, FTextRect.top, d.right, FTextRect.top + Picture};
        FTextRect.top = FImageRect.bottom + s;
    }
}

void FXChoiceControl::ChangeLayout() {
    UpdateLayout();
    Invalidate();
}

// Painting

void FXChoiceControl::PaintBuffer() {
    if (FImage->Enabled() != FImageLaidOut) {
        UpdateLayout();
    }
    // The background is drawn with the resolved colour into its bitmap, which is copied into the
    // buffer before anything goes over it.
    SetColor(FDrawColors.BackGround());
    TBitmap& background = FXWindowsControl::Background();
    DrawBackground(background);
    TCanvas& canvas = BufferCanvas();
    canvas.Draw(0, 0, background);
    canvas.Brush().SetStyle(TBrushStyle::Clear);
    canvas.Font().Assign(Font());
    canvas.Font().SetColor(FDrawColors.ForeGround());
    FXTextFlags flags{FXTextFlag::VerticalCenter, HorizontalFlag(FTextLayout)};
    if (FWordWrap) {
        flags = flags.With(FXTextFlag::WordWrap);
    }
    DrawTextRect(canvas, FTextRect, FText, flags, 0);
    if (FImage->Enabled()) {
        // Glyph pictures take the glyph's colour.
        canvas.Font().Assign(FIconFont);
        canvas.Font().SetColor(StateAccent());
        FImage->DrawIcon(canvas, FImageRect);
    }
    // The subclass's glyphs come last, so they paint over the caption and picture where they
    // overlap.
    DrawGlyphs(canvas);
    FXWindowsControl::PaintBuffer();
}

void FXChoiceControl::DrawGlyph(TCanvas& Canvas, const RECT& Box, const wchar_t* Glyph, TColor Color, int SizeChange) {
    Canvas.Brush().SetStyle(TBrushStyle::Clear);
    Canvas.Font().Assign(FIconFont);
    // SizeChange is added to the icon font's size; the check box passes 1 for its filled box.
    if (SizeChange != 0) {
        Canvas.Font().SetSize(FIconFont.Size() + SizeChange);
    }
    Canvas.Font().SetColor(Color);
    DrawTextRect(Canvas, Box, Glyph, {FXTextFlag::Center, FXTextFlag::VerticalCenter}, 0);
}

// Properties

void FXChoiceControl::SetTextSpacing(int Value) {
    // The spacing feeds every rectangle, so it relayouts; the value is scaled only in
    // ApplyScaling.
    FTextSpacing = Value;
    ChangeLayout();
}

void FXChoiceControl::SetText(const std::wstring& Value) {
    // Text moves no rectangle, so a change only repaints and tells accessibility that the name
    // changed.
    if (Value != FText) {
        FText = Value;
        Invalidate();
        NotifyAccessibility(EVENT_OBJECT_NAMECHANGE);
    }
}

void FXChoiceControl::SetWordWrap(bool Value) {
    FWordWrap = Value;
    Invalidate();
}

void FXChoiceControl::SetImage(std::unique_ptr<FXIconSelect> Value) {
    // A null selection is ignored, and the current image is kept.
    if (Value != nullptr) {
        FImage = std::move(Value);
        ChangeLayout();
    }
}

void FXChoiceControl::SetImageScale(float Value) {
    FImageScale = Value;
    ChangeLayout();
}

void FXChoiceControl::SetLayout(FXDrawLayout Value) {
    FLayout = Value;
    ChangeLayout();
}

// Hooks

void FXChoiceControl::Resized() {
    // Layout comes before the base's Resized, so whatever that triggers sees rectangles for the
    // new size.
    UpdateLayout();
    FXWindowsControl::Resized();
}

void FXChoiceControl::FontUpdate() {
    // The picture's size counts in caption lines.
    ChangeLayout();
}

void FXChoiceControl::ApplyScaling(float Scaling) {
    // ImageScale stays: it counts in caption lines, and the caption's font scales already.
    FIconFont.SetHeight(static_cast<int>(std::lround(FIconFont.Height() * Scaling)));
    FTextSpacing = static_cast<int>(std::lround(FTextSpacing * Scaling));
    FScale *= Scaling;
    FXWindowsControl::ApplyScaling(Scaling);
    // Relayout comes last, after the base has applied its own scaling.
    UpdateLayout();
}

// Input

void FXChoiceControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (FAutomaticCursorPointer) {
        const POINT point{X, Y};
        // The hand cursor shows only over the glyph column, not over the caption or picture.
        SetCursor(PtInRect(&FIconRect, point) ? TCursor::Hand : TCursor::Default);
    }
    FXWindowsControl::MouseMove(Shift, X, Y);
}

void FXChoiceControl::KeyPress(wchar_t Char) {
    // Enter and space both click, and the key still reaches the base handler afterwards.
    if (Char == L'\r' || Char == L' ') {
        Click();
    }
    FXWindowsControl::KeyPress(Char);
}

bool FXChoiceControl::AccDoDefaultAction() {
    // A disabled control reports failure and does not click.
    if (!Enabled()) {
        return false;
    }
    Click();
    return true;
}
