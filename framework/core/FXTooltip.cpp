/*
 * Draws the framework's hint windows. The constructor sets the font, CalcHintRect sizes the window
 * around the wrapped text, and Paint fills it, draws the rounded border and writes the caption
 * inside the same margins. The system frame is dropped both when the window is created and when
 * its non-client area is painted, so the drawn border is the only one. The light and dark variants
 * differ only in which half of the theme manager's tooltip palette their ApplyColor takes, once,
 * in their constructors.
 */
#include "framework/core/FXTooltip.h"

#include "framework/core/GdiShapes.h"
#include "framework/core/ThemeManager.h"
#include "sysutil/ColorUtils.h"
#include "sysutil/DeviceContexts.h"
#include "toolkit/Canvas.h"
#include "toolkit/WindowBase.h"

namespace {

constexpr int MarginX = 7;
constexpr int MarginY = 5;
constexpr int CornerSize = 5;

} // namespace

FXCustomTooltip::FXCustomTooltip(TOwnerArg AOwner) : THintWindow(AOwner) {
    FFont.SetName(L"Segoe UI");
    // A hint window belongs to no form that would scale it: 8 pt at the screen's DPI.
    FFont.SetPixelsPerInch(static_cast<int>(WindowDpi(nullptr)));
    FFont.SetSize(8);
    SetOpaque(true);
}

void FXCustomTooltip::CreateParams(TCreateParams& Params) {
    THintWindow::CreateParams(Params);
    Params.Style &= ~static_cast<DWORD>(WS_BORDER);
    // The shadow appears only when the base class asks for one and ShowShadow is also on.
    Params.DropShadow = Params.DropShadow && FShowShadow;
}

LRESULT FXCustomTooltip::WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) {
    if (Message == WM_NCPAINT) {
        return 0; // no frame: Paint draws the border
    }
    return THintWindow::WindowProc(Message, WParam, LParam);
}

RECT FXCustomTooltip::CalcHintRect(int MaxWidth, const std::wstring& Hint) {
    TWindowDC screen(nullptr);
    TCanvas canvas;
    canvas.SetHandle(screen.get());
    canvas.Font().Assign(FFont);
    RECT text{0, 0, MaxWidth, 0};
    // DT_CALCRECT only measures: it wraps at MaxWidth and sets right and bottom to the text's
    // extent. A 100 by 15 text with border 2 gives 100 + 18 = 118 by 15 + 14 = 29.
    canvas.TextRect(text, Hint, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
    canvas.SetHandle(nullptr);
    text.right += (MarginX + FBorderThickness) * 2;
    text.bottom += (MarginY + FBorderThickness) * 2;
    return text;
}

RECT FXCustomTooltip::TextBox() const {
    const int t = FBorderThickness;
    // These are the margins CalcHintRect added. At 118 by 29 with border 2 this gives {9, 7, 109,
    // 22}.
    return {MarginX + t, MarginY + t, Width() - MarginX - t, Height() - MarginY - t};
}

void FXCustomTooltip::Paint(TCanvas& Canvas) {
    const RECT whole{0, 0, Width(), Height()};
    Canvas.Brush().SetStyle(TBrushStyle::Solid);
    Canvas.Brush().SetColor(FBackColor);
    Canvas.FillRect(whole);
    // The clear brush makes the border shape an outline instead of filling over the background
    // just painted.
    Canvas.Brush().SetStyle(TBrushStyle::Clear);
    DrawBorder(Canvas, whole, FBorderColor, FBorderThickness, CornerSize);
    Canvas.Font().Assign(FFont);
    Canvas.Font().SetColor(GetContrastTextColor(FBackColor));
    RECT text = TextBox();
    Canvas.TextRect(text, Caption(), DT_WORDBREAK | DT_VCENTER | DT_END_ELLIPSIS);
}

FXLightTooltip::FXLightTooltip(TOwnerArg AOwner) : FXCustomTooltip(AOwner) {
    ApplyColor();
}

void FXLightTooltip::ApplyColor() {
    const FXCompleteColorSets& palette = ThemeManager().SystemToolTip();
    SetBackColor(palette.LightBackGround());
    SetBorderColor(palette.LightBackGroundInterior());
}

FXDarkTooltip::FXDarkTooltip(TOwnerArg AOwner) : FXCustomTooltip(AOwner) {
    ApplyColor();
}

void FXDarkTooltip::ApplyColor() {
    const FXCompleteColorSets& palette = ThemeManager().SystemToolTip();
    SetBackColor(palette.DarkBackGround());
    SetBorderColor(palette.DarkBackGroundInterior());
}
