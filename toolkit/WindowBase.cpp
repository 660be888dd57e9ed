/*
 * Registers the toolkit's window classes, creates windows (or subclasses a system-class window) so
 * each one carries a pointer to its TWindowBase, and routes their messages through one static
 * procedure to the virtual WindowProc. The pointer lives in GWLP_USERDATA, and FDefaultProc holds
 * the procedure that DefaultHandler forwards to. On WM_NCDESTROY that state is undone and FHandle
 * becomes null before WindowDestroyed runs, so a later DestroyWindowHandle does nothing.
 */
#include "toolkit/WindowBase.h"

#include "sysutil/Exceptions.h"
#include "toolkit/Application.h"

namespace {

const wchar_t* const ClassName = L"FetchoraWindow";
const wchar_t* const ShadowClassName = L"FetchoraShadowWindow";

TWindowBase* FromHandle(HWND Window) {
    return reinterpret_cast<TWindowBase*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
}

} // namespace

UINT WindowDpi(HWND Window) {
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    // Looked up once per process, so on systems without GetDpiForWindow the pointer stays null and
    // every call takes the screen path.
    static const auto getDpi = reinterpret_cast<TGetDpiForWindow>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpi != nullptr) {
        const UINT dpi = getDpi(Window);
        // A zero result means the call gave no DPI for this handle, so the code falls back to the
        // screen's DPI.
        if (dpi != 0) {
            return dpi;
        }
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // If the device query fails or gives zero, the standard 96 DPI is used.
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

const wchar_t* TWindowBase::WindowClass(bool DropShadow) {
    const auto registerClass = [](const wchar_t* Name, UINT Style) {
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = Style;
        windowClass.lpfnWndProc = &TWindowBase::Trampoline;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = Name;
        return RegisterClassExW(&windowClass) != 0 ? DWORD{ERROR_SUCCESS} : GetLastError();
    };
    // Once per process each; the error code is kept, since later calls would find a stale one.
    static const DWORD plainError = registerClass(ClassName, CS_DBLCLKS);
    static const DWORD shadowError = registerClass(ShadowClassName, CS_DBLCLKS | CS_DROPSHADOW);
    const DWORD error = DropShadow ? shadowError : plainError;
    if (error != ERROR_SUCCESS) {
        throw EOSError(error, L"(registering the window class)");
    }
    return DropShadow ? ShadowClassName : ClassName;
}

TWindowBase::~TWindowBase() {
    DestroyWindowHandle();
}

void TWindowBase::CreateWindowHandle(const TCreateParams& Params) {
    const bool own = Params.ClassName.empty();
    // An empty ClassName selects the toolkit's own class; any other name is a system class that
    // must be subclassed below.
    const wchar_t* className = own ? WindowClass(Params.DropShadow) : Params.ClassName.c_str();
    // Our class attaches the object on WM_NCCREATE (the messages before it need no handler); a
    // system window is attached right after its creation.
    HWND window = CreateWindowExW(Params.ExStyle, className, Params.Caption.c_str(), Params.Style, Params.X, Params.Y,
                                  Params.Width, Params.Height, Params.Parent, nullptr, GetModuleHandleW(nullptr),
                                  own ? this : nullptr);
    // Also reached when WindowProc throws on WM_NCCREATE, because the procedure then answers FALSE
    // and creation is aborted.
    if (window == nullptr) {
        throw EOSError(GetLastError(), L"(creating a window of the class " + std::wstring(className) + L")");
    }
    // The object was attached and FHandle set by Trampoline during WM_NCCREATE, so nothing is left
    // to do.
    if (own) {
        return;
    }
    FHandle = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The class's own procedure is kept so that DefaultHandler still gives the system class its
    // normal behaviour.
    FDefaultProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWindowBase::Trampoline)));
}

void TWindowBase::DestroyWindowHandle() noexcept {
    if (FHandle != nullptr) {
        // The WM_NCDESTROY sent here clears FHandle. From the destructor, only the base WindowProc
        // runs, because the derived part is already gone.
        DestroyWindow(FHandle);
    }
}

LRESULT TWindowBase::WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) {
    return DefaultHandler(Message, WParam, LParam);
}

LRESULT TWindowBase::DefaultHandler(UINT Message, WPARAM WParam, LPARAM LParam) {
    return CallWindowProcW(FDefaultProc, FHandle, Message, WParam, LParam);
}

LRESULT CALLBACK TWindowBase::Trampoline(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) noexcept {
    if (Message == WM_NCCREATE) {
        auto* created = static_cast<TWindowBase*>(reinterpret_cast<CREATESTRUCTW*>(LParam)->lpCreateParams);
        if (created != nullptr) {
            created->FHandle = Window;
            SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        }
    }
    TWindowBase* self = FromHandle(Window);
    if (self == nullptr) {
        // Messages before WM_NCCREATE, and any window without an object, get plain default
        // handling.
        return DefWindowProcW(Window, Message, WParam, LParam);
    }
    LRESULT result = 0;
    try {
        result = self->WindowProc(Message, WParam, LParam);
    } catch (...) {
        ReportCurrentException();
        result = Message == WM_NCCREATE ? FALSE : 0;
    }
    if (Message == WM_NCDESTROY) {
        // The default handling above has run; the object no longer has a window.
        SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
        // Puts back the saved procedure. FDefaultProc is then reset, so a later CreateWindowHandle
        // starts from DefWindowProcW.
        SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(self->FDefaultProc));
        self->FHandle = nullptr;
        self->FDefaultProc = DefWindowProcW;
        self->WindowDestroyed();
    }
    return result;
}
