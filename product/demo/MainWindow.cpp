/*
 * Shows a fixed-size window that paints a centred logo, the product name, its version and its
 * publisher, all sized from the window's DPI. WM_CREATE stores the DPI and builds the fonts and
 * logo, and Create then sizes the frame from that DPI. WM_PAINT lays the lines out from top to
 * bottom. WM_DPICHANGED rebuilds the fonts and logo at the new DPI before it resizes and repaints.
 */
#include "product/demo/MainWindow.h"

#include "installer/shared/ProductIdentity.h"
#include "sysutil/Exceptions.h"

namespace {

// The version macro is joined to the literal at compile time, so the line needs no formatting.
const wchar_t* const VersionLine = L"Version " FETCHORA_VERSION_TEXT;

constexpr int ClientWidth = 520;
constexpr int ClientHeight = 260;
constexpr int LogoSize = 64;

TUniqueFont MakeFont(int PixelHeight, int Weight) {
    LOGFONTW font{};
    // A negative height asks for that character height, without the internal leading.
    font.lfHeight = -PixelHeight;
    font.lfWeight = Weight;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    wcscpy_s(font.lfFaceName, L"Segoe UI");
    return TUniqueFont(CreateFontIndirectW(&font));
}

void DrawLine(HDC DC, HFONT Font, const wchar_t* Text, COLORREF Color, RECT& Area) {
    TSelectObject select(DC, Font);
    SetTextColor(DC, Color);
    RECT measured = Area;
    // DT_CALCRECT on a copy only measures, leaving Area whole for the centred draw. The measured
    // height then moves Area.top down, so each call draws below the previous one.
    DrawTextW(DC, Text, -1, &measured, DT_CENTER | DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    DrawTextW(DC, Text, -1, &Area, DT_CENTER | DT_SINGLELINE | DT_TOP | DT_NOPREFIX);
    Area.top += measured.bottom - measured.top;
}

} // namespace

void TMainWindow::Create(int ShowCommand) {
    TCreateParams params;
    params.Caption = ProductFullName;
    // With no maximize box and no sizing border, the window keeps the size set below.
    params.Style = WS_OVERLAPPEDWINDOW & ~(WS_MAXIMIZEBOX | WS_THICKFRAME);
    params.X = CW_USEDEFAULT;
    params.Y = CW_USEDEFAULT;
    params.Width = ClientWidth;
    params.Height = ClientHeight;
    CreateWindowHandle(params);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    SendMessageW(Handle(), WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(LoadIconW(instance, MAKEINTRESOURCEW(FETCHORA_APP_ICON))));
    // The size is set once the DPI of the window's monitor is known.
    RECT frame{0, 0, Scale(ClientWidth), Scale(ClientHeight)};
    // Scale(520) at 144 DPI is MulDiv(520, 144, 96) = 780. AdjustWindowRectEx grows the client
    // rectangle by caption and borders to give the outer size SetWindowPos needs.
    AdjustWindowRectEx(&frame, params.Style, FALSE, 0);
    SetWindowPos(Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(Handle(), ShowCommand);
    UpdateWindow(Handle());
}

LRESULT TMainWindow::WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) {
    switch (Message) {
    case WM_CREATE:
        OnCreate();
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBackground(reinterpret_cast<HDC>(WParam));
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_DPICHANGED:
        // HIWORD of WParam is the new vertical DPI, and LParam points to the window rectangle the
        // system suggests for it.
        OnDpiChanged(HIWORD(WParam), *reinterpret_cast<const RECT*>(LParam));
        return 0;
    case WM_DESTROY:
        // Closing the window quits the message loop, which ends the program.
        PostQuitMessage(0);
        return 0;
    }
    return DefaultHandler(Message, WParam, LParam);
}

LRESULT TMainWindow::OnEraseBackground(HDC DC) {
    RECT client;
    GetClientRect(Handle(), &client);
    FillRect(DC, &client, GetSysColorBrush(COLOR_WINDOW));
    // Nonzero reports the background as erased.
    return 1;
}

void TMainWindow::OnCreate() {
    FDpi = WindowDpi(Handle());
    CreateFonts();
}

void TMainWindow::CreateFonts() {
    FTitleFont = MakeFont(Scale(28), FW_SEMIBOLD);
    FTextFont = MakeFont(Scale(16), FW_NORMAL);
    FLogo.reset(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(FETCHORA_APP_ICON),
                                              IMAGE_ICON, Scale(LogoSize), Scale(LogoSize), LR_DEFAULTCOLOR)));
}

void TMainWindow::OnPaint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(Handle(), &paint);
    RECT client;
    GetClientRect(Handle(), &client);
    SetBkMode(dc, TRANSPARENT);

    RECT area = client;
    // At 96 DPI the layout is a 44-pixel margin, the 64-pixel logo and a 14-pixel gap. Without a
    // logo, the text starts right after the margin.
    area.top += Scale(44);
    if (FLogo) {
        const int size = Scale(LogoSize);
        DrawIconEx(dc, (client.right - size) / 2, area.top, FLogo.get(), size, size, 0, nullptr, DI_NORMAL);
        area.top += size + Scale(14);
    }
    DrawLine(dc, FTitleFont.get(), ProductFullName, GetSysColor(COLOR_WINDOWTEXT), area);
    area.top += Scale(6);
    DrawLine(dc, FTextFont.get(), VersionLine, GetSysColor(COLOR_WINDOWTEXT), area);
    DrawLine(dc, FTextFont.get(), ProductPublisher, GetSysColor(COLOR_GRAYTEXT), area);
    EndPaint(Handle(), &paint);
}

void TMainWindow::OnDpiChanged(UINT Dpi, const RECT& Suggested) {
    FDpi = Dpi;
    // Fonts and logo are rebuilt before the resize, so the repaint that follows already draws at
    // the new size.
    CreateFonts();
    SetWindowPos(Handle(), nullptr, Suggested.left, Suggested.top, Suggested.right - Suggested.left,
                 Suggested.bottom - Suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // TRUE erases the background as well, so no text of the old size stays.
    InvalidateRect(Handle(), nullptr, TRUE);
}
