// What the check box and the radio button share: a glyph of the icon font in the accent colour of
// the interaction state, a caption and an optional picture, placed by one layout with the glyph
// left of, above, right of or below the caption. The derived control draws its own glyphs into
// IconRect and says what a click does.
//
// The colour and layout updates are plain methods whose results a caller can read back.
#pragma once

#include "framework/controls/ControlLayouts.h"
#include "framework/core/ColorSet.h"
#include "framework/core/FXControl.h"
#include "framework/core/FXWindowsControl.h"
#include "framework/core/IconSelect.h"
#include "toolkit/Font.h"

#include <memory>
#include <string>

class FXChoiceControl : public FXWindowsControl, public FXControl {
public:
    ~FXChoiceControl() override;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    // FXControl
    bool IsContainer() const override { return false; }
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() const override { return FDrawColors.BackGround(); }

    FXColorSets& CustomColors() noexcept { return FCustomColors; }
    TFont& IconFont() noexcept { return FIconFont; }
    int TextSpacing() const noexcept { return FTextSpacing; }
    void SetTextSpacing(int Value);
    bool AutomaticCursorPointer() const noexcept { return FAutomaticCursorPointer; }
    void SetAutomaticCursorPointer(bool Value) { FAutomaticCursorPointer = Value; }
    const std::wstring& Text() const noexcept { return FText; }
    void SetText(const std::wstring& Value);
    bool WordWrap() const noexcept { return FWordWrap; }
    void SetWordWrap(bool Value);
    FXIconSelect& Image() noexcept { return *FImage; }
    // Takes the selection over; the old one is freed.
    void SetImage(std::unique_ptr<FXIconSelect> Value);
    float ImageScale() const noexcept { return FImageScale; }
    void SetImageScale(float Value);
    FXDrawLayout Layout() const noexcept { return FLayout; }
    void SetLayout(FXDrawLayout Value);

    // What the colour and layout updates resolved.
    const FXCompleteColorSet& DrawColors() const noexcept { return FDrawColors; }
    const FXSingleColorStateSet& AccentColors() const noexcept { return FAccentColors; }
    RECT DrawRect() const noexcept { return FDrawRect; }
    RECT IconRect() const noexcept { return FIconRect; }
    RECT TextRect() const noexcept { return FTextRect; }
    RECT ImageRect() const noexcept { return FImageRect; }
    FXLayout TextLayout() const noexcept { return FTextLayout; }

    void MouseMove(TShiftState Shift, int X, int Y) override;
    void KeyPress(wchar_t Char) override;

    std::wstring AccName() const override { return FText; }
    // A click: nothing on a disabled control.
    bool AccDoDefaultAction() override;

protected:
    // GreyCaption: a disabled control greys its caption too, not only its glyph.
    FXChoiceControl(TOwnerArg AOwner, const wchar_t* Text, int IconFontSize, bool GreyCaption);

    // The glyphs of the current state into IconRect.
    virtual void DrawGlyphs(TCanvas& Canvas) = 0;

    // Draws Glyph centred in Box with the icon font SizeChange points larger.
    void DrawGlyph(TCanvas& Canvas, const RECT& Box, const wchar_t* Glyph, TColor Color, int SizeChange = 0);
    TColor StateAccent() const { return FAccentColors.GetColor(InteractionState()); }
    // The product of every scaling applied, for strokes drawn in pixels.
    float Scale() const noexcept { return FScale; }

    void PaintBuffer() override;
    void ApplyScaling(float Scaling) override;
    void FontUpdate() override;
    void Resized() override;

private:
    void UpdateColors();
    void UpdateLayout();
    void PlaceBeside(int Glyph, int Picture);
    void PlaceStacked(int Glyph, int Picture);
    void ChangeLayout();

    FXColorSets FCustomColors;
    TFont FIconFont;
    int FTextSpacing = 6;
    bool FAutomaticCursorPointer = false;
    std::wstring FText;
    bool FWordWrap = true;
    std::unique_ptr<FXIconSelect> FImage;
    float FImageScale = 1.5f;
    FXDrawLayout FLayout = FXDrawLayout::Left;
    bool FGreyCaption;

    FXCompleteColorSet FDrawColors;
    FXSingleColorStateSet FAccentColors;
    RECT FDrawRect{};
    RECT FIconRect{};
    RECT FTextRect{};
    RECT FImageRect{};
    FXLayout FTextLayout = FXLayout::Beginning;
    // Whether the last layout had a picture: switching the picture on reaches the control only
    // as a repaint, and the repaint places it then.
    bool FImageLaidOut = false;
    float FScale = 1.0f;
};
