// The one window procedure of the toolkit. A window object creates its window through
// CreateWindowHandle: `this` travels in lpCreateParams, lives in GWLP_USERDATA from WM_NCCREATE on,
// and every message reaches the object's WindowProc, where a derived class hands each message it
// handles to a named method, one line per message. Windows of a system class (the rich-text
// view) are subclassed after creation and reach the same procedure. The procedure is noexcept:
// an error stops there and goes to the general error report, and the program goes on.
#pragma once

#include "sysutil/Handles.h"

#include <windows.h>

#include <string>

namespace HandleDetail {
inline void CloseWindow(HWND Window) {
    DestroyWindow(Window);
}
} // namespace HandleDetail
using TUniqueWindow = TUniqueHandle<HWND, HandleDetail::CloseWindow>;

// The DPI of a window (GetDpiForWindow, loaded at run time; the screen's DPI before Windows 10).
UINT WindowDpi(HWND Window);

struct TCreateParams {
    // Empty for the toolkit's own class.
    std::wstring ClassName;
    std::wstring Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    // The parent of a child window, the owner of a top-level one, or HWND_MESSAGE.
    HWND Parent = nullptr;
    // The toolkit's class with the system's drop shadow (CS_DROPSHADOW), for popups.
    bool DropShadow = false;
};

class TWindowBase {
public:
    TWindowBase() = default;
    TWindowBase(const TWindowBase&) = delete;
    TWindowBase& operator=(const TWindowBase&) = delete;
    // Destroys the window, if it still exists.
    virtual ~TWindowBase();

    // The toolkit's window class, plain or with a drop shadow, each registered once per process.
    static const wchar_t* WindowClass(bool DropShadow = false);

    HWND Handle() const noexcept { return FHandle; }
    bool HandleAllocated() const noexcept { return FHandle != nullptr; }

protected:
    // Raises EOSError when the window cannot be created.
    void CreateWindowHandle(const TCreateParams& Params);
    void DestroyWindowHandle() noexcept;

    // Every message of the window; the base gives each one the default handling.
    virtual LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam);
    // DefWindowProcW, or the system class's own procedure for a subclassed window.
    LRESULT DefaultHandler(UINT Message, WPARAM WParam, LPARAM LParam);
    // The window is gone (WM_NCDESTROY): Handle() is null from here on.
    virtual void WindowDestroyed() {}

private:
    static LRESULT CALLBACK Trampoline(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) noexcept;

    HWND FHandle = nullptr;
    WNDPROC FDefaultProc = DefWindowProcW;
};
