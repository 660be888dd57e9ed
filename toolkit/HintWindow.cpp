/*
 * Shows a hint as a bordered top-level popup that never takes focus. CalcHintRect measures the
 * wrapped text on a screen DC and returns a window size. ActivateHint stores the text, sizes and
 * shows the window, then repaints it, and Paint draws the caption inset by TextMargin.
 */
#include "toolkit/HintWindow.h"

#include "sysutil/DeviceContexts.h"
#include "toolkit/Canvas.h"

THintWindow::THintWindow(TOwnerArg AOwner) : TWinControl(AOwner) {
    TWinControl::SetVisible(false);
    SetColor(static_cast<TColor>(GetSysColor(COLOR_INFOBK)));
    SetCaptureMouse(false);
}

const TPropertyTable& THintWindow::StaticProperties() {
    static const TPropertyTable Table(L"THintWindow", &TWinControl::StaticProperties(), {});
    return Table;
}

void THintWindow::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    // A popup with no parent is not clipped by any form.
    Params.Style = WS_POPUP | WS_BORDER;
    // The extended styles keep the window off the taskbar, above other windows and away from
    // focus.
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    Params.Parent = nullptr;
    Params.DropShadow = true;
}

RECT THintWindow::CalcHintRect(int MaxWidth, const std::wstring& Hint) {
    TWindowDC screen(nullptr);
    TCanvas canvas;
    canvas.SetHandle(screen.get());
    RECT text{0, 0, MaxWidth, 0};
    canvas.TextRect(text, Hint, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    canvas.SetHandle(nullptr);
    // The extra 2 pixels make room for the one-pixel WS_BORDER on each side, so the client area
    // matches what Paint insets.
    return {0, 0, text.right + 2 * TextMargin + 2, text.bottom + 2 * TextMargin + 2};
}

void THintWindow::ActivateHint(const RECT& Rect, const std::wstring& Hint) {
    FCaption = Hint;
    HandleNeeded();
    SetBounds(Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top);
    TWinControl::SetVisible(true);
    // Raises the window above other topmost windows without activating it.
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Invalidate();
}

void THintWindow::Paint(TCanvas& Canvas) {
    RECT text = ClientRect();
    InflateRect(&text, -TextMargin, -TextMargin);
    Canvas.Font().SetColor(static_cast<TColor>(GetSysColor(COLOR_INFOTEXT)));
    // A clear brush draws the text without filling its background, so the window colour shows
    // through.
    Canvas.Brush().SetStyle(TBrushStyle::Clear);
    Canvas.TextRect(text, FCaption, DT_WORDBREAK | DT_NOPREFIX);
}
