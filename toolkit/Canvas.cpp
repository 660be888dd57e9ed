#include "toolkit/Canvas.h"

#include "sysutil/Exceptions.h"
#include "toolkit/Graphic.h"

TCanvas::TCanvas() {
    // A changed tool leaves the DC before its old object is deleted; it is selected again on use.
    FFont.OnChange = [this] { FFontSelect.restore(); };
    FBrush.OnChange = [this] { FBrushSelect.restore(); };
    FPen.OnChange = [this] { FPenSelect.restore(); };
}

TCanvas::~TCanvas() = default;

void TCanvas::SetHandle(HDC DC) {
    FFontSelect.restore();
    FBrushSelect.restore();
    FPenSelect.restore();
    FDC = DC;
}

HDC TCanvas::Handle() {
    if (FDC == nullptr) {
        throw EError(L"Canvas does not allow drawing.");
    }
    SelectTools();
    return FDC;
}

void TCanvas::SelectTools() {
    if (!FFontSelect) {
        FFontSelect = TSelectObject(FDC, FFont.Handle());
    }
    if (!FBrushSelect) {
        FBrushSelect = TSelectObject(FDC, FBrush.Handle());
    }
    if (!FPenSelect) {
        FPenSelect = TSelectObject(FDC, FPen.Handle());
    }
    // Cheap enough to set every time, and a borrowed DC may have been changed by others.
    SetTextColor(FDC, static_cast<COLORREF>(ColorToRGB(FFont.Color())));
    if (FBrush.Style() == TBrushStyle::Clear) {
        SetBkMode(FDC, TRANSPARENT);
    } else {
        SetBkMode(FDC, OPAQUE);
        SetBkColor(FDC, static_cast<COLORREF>(ColorToRGB(FBrush.Color())));
    }
}

void TCanvas::Changing() {
    if (OnChanging) {
        OnChanging();
    }
}

void TCanvas::Changed() {
    if (OnChange) {
        OnChange();
    }
}

void TCanvas::FillRect(const RECT& Rect) {
    const HDC dc = Handle();
    Changing();
    ::FillRect(dc, &Rect, FBrush.Handle());
    Changed();
}

void TCanvas::FrameRect(const RECT& Rect) {
    const HDC dc = Handle();
    Changing();
    ::FrameRect(dc, &Rect, FBrush.Handle());
    Changed();
}

void TCanvas::Rectangle(const RECT& Rect) {
    const HDC dc = Handle();
    Changing();
    ::Rectangle(dc, Rect.left, Rect.top, Rect.right, Rect.bottom);
    Changed();
}

void TCanvas::RoundRect(const RECT& Rect, int CornerWidth, int CornerHeight) {
    const HDC dc = Handle();
    Changing();
    ::RoundRect(dc, Rect.left, Rect.top, Rect.right, Rect.bottom, CornerWidth, CornerHeight);
    Changed();
}

void TCanvas::Ellipse(const RECT& Rect) {
    const HDC dc = Handle();
    Changing();
    ::Ellipse(dc, Rect.left, Rect.top, Rect.right, Rect.bottom);
    Changed();
}

void TCanvas::MoveTo(int X, int Y) {
    MoveToEx(Handle(), X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y) {
    const HDC dc = Handle();
    Changing();
    ::LineTo(dc, X, Y);
    Changed();
}

void TCanvas::TextOut(int X, int Y, std::wstring_view Text) {
    const HDC dc = Handle();
    Changing();
    ExtTextOutW(dc, X, Y, 0, nullptr, Text.data(), static_cast<UINT>(Text.size()), nullptr);
    Changed();
}

void TCanvas::TextRect(RECT& Rect, std::wstring_view Text, UINT Format) {
    const HDC dc = Handle();
    const bool draws = (Format & DT_CALCRECT) == 0;
    if (draws) {
        Changing();
    }
    DrawTextW(dc, Text.data(), static_cast<int>(Text.size()), &Rect, Format);
    if (draws) {
        Changed();
    }
}

SIZE TCanvas::TextExtent(std::wstring_view Text) {
    SIZE size{};
    GetTextExtentPoint32W(Handle(), Text.data(), static_cast<int>(Text.size()), &size);
    return size;
}

void TCanvas::Draw(int X, int Y, const TGraphic& Graphic) {
    StretchDraw({X, Y, X + Graphic.Width(), Y + Graphic.Height()}, Graphic);
}

void TCanvas::StretchDraw(const RECT& Dest, const TGraphic& Graphic) {
    if (Graphic.Empty()) {
        return;
    }
    Changing();
    Graphic.Draw(*this, Dest);
    Changed();
}

void TCanvas::CopyRect(const RECT& Dest, TCanvas& Source, const RECT& SourceRect) {
    const HDC dc = Handle();
    Changing();
    StretchBlt(dc, Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top, Source.Handle(),
               SourceRect.left, SourceRect.top, SourceRect.right - SourceRect.left, SourceRect.bottom - SourceRect.top,
               FCopyMode);
    Changed();
}

TColor TCanvas::Pixel(int X, int Y) {
    return static_cast<TColor>(GetPixel(Handle(), X, Y));
}

void TCanvas::SetPixel(int X, int Y, TColor Color) {
    const HDC dc = Handle();
    Changing();
    SetPixelV(dc, X, Y, static_cast<COLORREF>(ColorToRGB(Color)));
    Changed();
}
