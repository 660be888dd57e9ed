/*
 * Holds a form's glass margins as streamable properties, answers geometry questions about them,
 * and paints opaque content onto glass. Each setter notifies OnChange only when its value really
 * changes. ClearRect, IntersectsRect and Margins each derive a different view from the same
 * Enabled, SheetOfGlass and margin state. PaintOpaqueOnGlass renders through a per-thread buffered
 * paint and forces every pixel's alpha to 255 before the buffer is copied to the canvas.
 */
#include "toolkit/GlassFrame.h"

#include "sysutil/Exceptions.h"

#include <dwmapi.h>
#include <uxtheme.h>

const TPropertyTable& TGlassFrame::StaticProperties() {
    // Built once; values streamed in go through the same setters, and so through the same checks.
    static const TPropertyTable Table =
        TPropertyTableBuilder<TGlassFrame>(L"TGlassFrame", &TPersistent::StaticProperties())
            .Bool(L"Enabled", &TGlassFrame::Enabled, &TGlassFrame::SetEnabled)
            .Integer(L"Left", &TGlassFrame::Left, &TGlassFrame::SetLeft)
            .Integer(L"Top", &TGlassFrame::Top, &TGlassFrame::SetTop)
            .Integer(L"Right", &TGlassFrame::Right, &TGlassFrame::SetRight)
            .Integer(L"Bottom", &TGlassFrame::Bottom, &TGlassFrame::SetBottom)
            .Bool(L"SheetOfGlass", &TGlassFrame::SheetOfGlass, &TGlassFrame::SetSheetOfGlass)
            .Build();
    return Table;
}

void TGlassFrame::SetEnabled(bool Value) {
    if (Value != FEnabled) {
        FEnabled = Value;
        Changed();
    }
}

void TGlassFrame::SetLeft(int Value) {
    SetValue(FLeft, Value);
}

void TGlassFrame::SetTop(int Value) {
    SetValue(FTop, Value);
}

void TGlassFrame::SetRight(int Value) {
    SetValue(FRight, Value);
}

void TGlassFrame::SetBottom(int Value) {
    SetValue(FBottom, Value);
}

void TGlassFrame::SetSheetOfGlass(bool Value) {
    if (Value != FSheetOfGlass) {
        FSheetOfGlass = Value;
        Changed();
    }
}

void TGlassFrame::SetValue(int& Field, int Value) {
    // Negative margins are refused; a full sheet is expressed through SheetOfGlass instead.
    if (Value < 0) {
        throw ERangeError(L"A glass frame margin cannot be negative.");
    }
    if (Value != Field) {
        Field = Value;
        Changed();
    }
}

void TGlassFrame::Changed() {
    if (OnChange) {
        OnChange();
    }
}

bool TGlassFrame::FrameExtended() const {
    BOOL composition = FALSE;
    // A failed composition query counts as no composition.
    return FEnabled && SUCCEEDED(DwmIsCompositionEnabled(&composition)) && composition;
}

bool TGlassFrame::IntersectsRect(const RECT& Rect, const RECT& Client) const {
    if (!FEnabled || IsRectEmpty(&Rect)) {
        return false;
    }
    // Whatever is not wholly inside the clear middle touches the glass.
    const RECT middle = ClearRect(Client);
    // Margins that meet or cross make the middle empty, so every non-empty Rect touches the glass.
    // For client 0,0,100,50 with Left 10, Top 20 and Right 10, the middle is 10,20,90,50, and Rect
    // 5,25,30,40 touches because 5 < 10.
    return IsRectEmpty(&middle) || Rect.left < middle.left || Rect.top < middle.top || Rect.right > middle.right ||
           Rect.bottom > middle.bottom;
}

RECT TGlassFrame::ClearRect(const RECT& Client) const {
    if (!FEnabled) {
        return Client;
    }
    if (FSheetOfGlass) {
        return {};
    }
    // When the margins exceed the client area the result is inverted, which IsRectEmpty reports as
    // empty.
    return {Client.left + FLeft, Client.top + FTop, Client.right - FRight, Client.bottom - FBottom};
}

MARGINS TGlassFrame::Margins() const {
    if (!FEnabled) {
        return {0, 0, 0, 0};
    }
    if (FSheetOfGlass) {
        // -1 on every side is the DWM request for a sheet of glass.
        return {-1, -1, -1, -1};
    }
    // MARGINS runs left, right, top, bottom, which is not the order the setters use.
    return {FLeft, FRight, FTop, FBottom};
}

namespace {

// Buffered painting is set up once on each thread that uses it.
struct TBufferedPaintThread {
    TBufferedPaintThread() { BufferedPaintInit(); }
    ~TBufferedPaintThread() { BufferedPaintUnInit(); }
    TBufferedPaintThread(const TBufferedPaintThread&) = delete;
    TBufferedPaintThread& operator=(const TBufferedPaintThread&) = delete;
};

// What BufferedPaintSetAlpha does, through the buffer's bits where a system lacks the call.
void MakeBufferOpaque(HPAINTBUFFER Buffer) {
    // The fallback below writes the alpha byte of each pixel itself.
    if (SUCCEEDED(BufferedPaintSetAlpha(Buffer, nullptr, 255))) {
        return;
    }
    RGBQUAD* bits = nullptr;
    int rowPixels = 0;
    RECT target{};
    if (FAILED(GetBufferedPaintBits(Buffer, &bits, &rowPixels)) ||
        FAILED(GetBufferedPaintTargetRect(Buffer, &target))) {
        return;
    }
    for (int y = 0; y < target.bottom - target.top; ++y) {
        for (int x = 0; x < target.right - target.left; ++x) {
            // rowPixels counts RGBQUADs per row, not bytes, and with the top-down DIB row 0 is the
            // top of the target.
            bits[static_cast<ptrdiff_t>(y) * rowPixels + x].rgbReserved = 255;
        }
    }
}

} // namespace

void PaintOpaqueOnGlass(TCanvas& Canvas, const RECT& Area, const std::function<void(TCanvas& Buffer)>& Draw) {
    // Initialised on first use in each thread and uninitialised when that thread exits.
    static thread_local TBufferedPaintThread thread;
    // BPPF_ERASE starts the buffer cleared, so any pixel Draw leaves untouched ends up opaque
    // black.
    BP_PAINTPARAMS params{sizeof(params), BPPF_ERASE, nullptr, nullptr};
    HDC bufferDC = nullptr;
    Canvas.Changing();
    const HPAINTBUFFER buffer = BeginBufferedPaint(Canvas.Handle(), &Area, BPBF_TOPDOWNDIB, &params, &bufferDC);
    if (buffer == nullptr) {
        // Without a buffer the picture goes straight to the canvas, as it would off glass.
        Draw(Canvas);
        Canvas.Changed();
        return;
    }
    TCanvas bufferCanvas;
    bufferCanvas.SetHandle(bufferDC);
    try {
        Draw(bufferCanvas);
    } catch (...) {
        bufferCanvas.SetHandle(nullptr);
        // FALSE discards the buffer, so a Draw that throws leaves the canvas untouched.
        EndBufferedPaint(buffer, FALSE);
        throw;
    }
    bufferCanvas.SetHandle(nullptr);
    // GDI batches drawing calls; flushing makes Draw's output reach the bits before their alpha is
    // overwritten.
    GdiFlush();
    MakeBufferOpaque(buffer);
    // TRUE copies the now opaque buffer onto Canvas.
    EndBufferedPaint(buffer, TRUE);
    Canvas.Changed();
}
