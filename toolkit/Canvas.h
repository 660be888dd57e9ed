// A drawing surface: a device context with the font, brush and pen selected into it. The canvas
// borrows its DC (a bitmap's memory DC, a paint DC); it selects its tools on first use and puts
// the DC's own objects back when the DC is detached. Every drawing call raises OnChanging before
// and OnChange after it, which is how a bitmap or a control learns that its picture changed.
#pragma once

#include "sysutil/ColorValue.h"
#include "sysutil/Handles.h"
#include "toolkit/DrawingTools.h"
#include "toolkit/Font.h"

#include <functional>
#include <string_view>

class TGraphic;

class TCanvas {
public:
    TCanvas();
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The DC with the current tools selected; raises EError when the canvas has no DC.
    HDC Handle();
    bool HandleAllocated() const noexcept { return FDC != nullptr; }
    // Borrows DC (null detaches); the previous DC gets its own objects back.
    void SetHandle(HDC DC);

    TFont& Font() noexcept { return FFont; }
    TBrush& Brush() noexcept { return FBrush; }
    TPen& Pen() noexcept { return FPen; }

    // Shapes: filled with the brush, outlined with the pen.
    void FillRect(const RECT& Rect);
    void FrameRect(const RECT& Rect);
    void Rectangle(const RECT& Rect);
    void RoundRect(const RECT& Rect, int CornerWidth, int CornerHeight);
    void Ellipse(const RECT& Rect);
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);

    // Text in the font's colour; the background is the brush's unless the brush is clear.
    void TextOut(int X, int Y, std::wstring_view Text);
    // DrawTextW with Format into Rect (DT_CALCRECT updates Rect without drawing).
    void TextRect(RECT& Rect, std::wstring_view Text, UINT Format);
    SIZE TextExtent(std::wstring_view Text);
    int TextWidth(std::wstring_view Text) { return TextExtent(Text).cx; }
    int TextHeight(std::wstring_view Text) { return TextExtent(Text).cy; }

    // A graphic draws itself, at its own size or stretched into Dest.
    void Draw(int X, int Y, const TGraphic& Graphic);
    void StretchDraw(const RECT& Dest, const TGraphic& Graphic);
    // Copies Source's pixels from SourceRect into Dest with the raster operation CopyMode.
    void CopyRect(const RECT& Dest, TCanvas& Source, const RECT& SourceRect);
    DWORD CopyMode() const noexcept { return FCopyMode; }
    void SetCopyMode(DWORD Value) { FCopyMode = Value; }

    TColor Pixel(int X, int Y);
    void SetPixel(int X, int Y, TColor Color);

    // Raised around every drawing call; graphics drawn through the canvas call them too.
    void Changing();
    void Changed();
    std::function<void()> OnChanging;
    std::function<void()> OnChange;

private:
    void SelectTools();

    HDC FDC = nullptr;
    TFont FFont;
    TBrush FBrush;
    TPen FPen;
    DWORD FCopyMode = SRCCOPY;
    // After the tools: the selections go first, while the tools' objects still exist.
    TSelectObject FFontSelect;
    TSelectObject FBrushSelect;
    TSelectObject FPenSelect;
};
