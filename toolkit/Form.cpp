/*
 * Implements TForm. The form registers with the application when constructed and unregisters when
 * destroyed. Its border style and icons become window styles, and its layered, glass and DPI
 * settings are kept in step with its window. Settings made before the window exists are applied in
 * HandleCreated; after that, each setter pushes its change straight to the window. ShowModal
 * disables the thread's other windows and pumps messages until a modal result is set. Close
 * consults OnCloseQuery and OnClose, and a form that is freed is deleted later, through a posted
 * private message.
 */
#include "toolkit/Form.h"

#include "sysutil/Exceptions.h"
#include "toolkit/Application.h"
#include "toolkit/TitleBarPanel.h"

#include <dwmapi.h>
#include <windowsx.h>

#include <algorithm>
#include <vector>

namespace {

// Posted to free a form once the message that asked for it is done.
constexpr UINT WM_RELEASE = WM_APP + 20;

// Callback for EnumThreadWindows. It adds each visible, enabled window to the vector passed in
// List. Returning TRUE continues the enumeration.
BOOL CALLBACK CollectEnabled(HWND Window, LPARAM List) {
    if (IsWindowVisible(Window) && IsWindowEnabled(Window)) {
        reinterpret_cast<std::vector<HWND>*>(List)->push_back(Window);
    }
    return TRUE;
}

} // namespace

TForm::TForm(TOwnerArg AOwner) : TWinControl(AOwner) {
    // A glass change re-applies the DWM margins; a font change only repaints.
    FGlassFrame.OnChange = [this] { ApplyGlassFrame(); };
    FFont.OnChange = [this] { Invalidate(); };
    // The base class's SetVisible is called here, so no window is made, no placement happens and
    // OnShow does not fire. A form starts hidden.
    TWinControl::SetVisible(false);
    SetCaptureMouse(false);
    Application().AddForm(this);
}

TForm::~TForm() {
    // The owned components may still reach the form while they are freed.
    DestroyComponents();
    // Unregisters only when an application still exists.
    if (auto* application = CurrentApplication()) {
        application->RemoveForm(this);
    }
}

const TPropertyTable& TForm::StaticProperties() {
    // Built once. The Enum and SetOf name lists follow the enum order and the bit order. Font and
    // GlassFrame have no setter; they expose the form's own sub-objects.
    static const TPropertyTable Table =
        TPropertyTableBuilder<TForm>(L"TForm", &TWinControl::StaticProperties())
            .String(L"Caption", &TForm::Caption, &TForm::SetCaption)
            .Enum(L"BorderStyle", {L"None", L"Single", L"Sizeable", L"Dialog", L"ToolWindow", L"SizeToolWin"},
                  &TForm::BorderStyle, &TForm::SetBorderStyle)
            .SetOf(L"BorderIcons", {L"biSystemMenu", L"biMinimize", L"biMaximize", L"biHelp"}, &TForm::BorderIcons,
                   &TForm::SetBorderIcons)
            .Integer(L"ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth)
            .Integer(L"ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight)
            .Object(
                L"Font", [](const TForm& F) { return const_cast<TFont*>(&F.FFont); }, nullptr)
            .Enum(L"Position", {L"Designed", L"ScreenCenter", L"MainFormCenter", L"OwnerFormCenter"}, &TForm::Position,
                  &TForm::SetPosition)
            .Bool(L"AlphaBlend", &TForm::AlphaBlend, &TForm::SetAlphaBlend)
            .Integer(L"AlphaBlendValue", &TForm::AlphaBlendValue, &TForm::SetAlphaBlendValue)
            .Bool(L"TransparentColor", &TForm::TransparentColor, &TForm::SetTransparentColor)
            .Color(L"TransparentColorValue", &TForm::TransparentColorValue, &TForm::SetTransparentColorValue)
            .Object(
                L"GlassFrame", [](const TForm& F) { return const_cast<TGlassFrame*>(&F.FGlassFrame); }, nullptr)
            .Event(L"OnShow", &TForm::OnShow, &TForm::SetOnShow)
            .Event(L"OnClose", &TForm::OnClose, &TForm::SetOnClose)
            .Event(L"OnCloseQuery", &TForm::OnCloseQuery, &TForm::SetOnCloseQuery)
            .Build();
    return Table;
}

void TForm::SetCaption(const std::wstring& Value) {
    FCaption = Value;
    // Before the window exists, CreateParams passes FCaption instead.
    if (HandleAllocated()) {
        SetWindowTextW(Handle(), FCaption.c_str());
    }
}

DWORD TForm::WindowStyle() const {
    DWORD style = WS_CAPTION;
    switch (FBorderStyle) {
    case TFormBorderStyle::None:
        // A borderless form is a plain popup: no caption, system menu or boxes, whatever
        // BorderIcons holds.
        return WS_POPUP;
    case TFormBorderStyle::Dialog:
        style |= DS_MODALFRAME;
        break;
    case TFormBorderStyle::Sizeable:
    case TFormBorderStyle::SizeToolWin:
        style |= WS_THICKFRAME;
        break;
    case TFormBorderStyle::Single:
    case TFormBorderStyle::ToolWindow:
        break;
    }
    // Without the system menu, there are no minimize or maximize boxes either.
    if ((FBorderIcons & biSystemMenu) == 0) {
        return style;
    }
    style |= WS_SYSMENU;
    // Example: Dialog with all icons gives WS_CAPTION | DS_MODALFRAME | WS_SYSMENU and no boxes.
    if (FBorderStyle == TFormBorderStyle::Single || FBorderStyle == TFormBorderStyle::Sizeable) {
        style |= ((FBorderIcons & biMinimize) != 0 ? WS_MINIMIZEBOX : 0) |
                 ((FBorderIcons & biMaximize) != 0 ? WS_MAXIMIZEBOX : 0);
    }
    return style;
}

DWORD TForm::WindowExStyle() const {
    DWORD style = 0;
    if (FBorderStyle == TFormBorderStyle::ToolWindow || FBorderStyle == TFormBorderStyle::SizeToolWin) {
        style |= WS_EX_TOOLWINDOW;
    }
    if (FBorderStyle == TFormBorderStyle::Dialog) {
        style |= WS_EX_DLGMODALFRAME;
    }
    // The system shows the help button only beside the close button alone.
    const DWORD frame = WindowStyle();
    // Example: Dialog with biSystemMenu | biHelp gets the help button. Sizeable with the default
    // icons does not, because it has the boxes.
    if ((FBorderIcons & biHelp) != 0 && (frame & WS_SYSMENU) != 0 && (frame & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) == 0) {
        style |= WS_EX_CONTEXTHELP;
    }
    // The main form has the task-bar button; the others are owned by it and have none.
    if (Application().MainForm() == this || Application().MainForm() == nullptr) {
        style |= WS_EX_APPWINDOW;
    }
    if (FAlphaBlend || FTransparentColor) {
        // This only decides the style at creation; ApplyLayered sets the alpha and colour key once
        // the window exists.
        style |= WS_EX_LAYERED;
    }
    return style;
}

void TForm::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.Caption = FCaption;
    Params.Style = WindowStyle() | WS_CLIPCHILDREN;
    Params.ExStyle = WindowExStyle();
    TForm* mainForm = Application().MainForm();
    // Every form other than the main form gets the main form's window as its Parent, but only once
    // that window exists.
    Params.Parent =
        mainForm != nullptr && mainForm != this && mainForm->HandleAllocated() ? mainForm->Handle() : nullptr;
}

void TForm::HandleCreated() {
    TWinControl::HandleCreated();
    // Applies the layered and glass settings stored before the window existed.
    ApplyLayered();
    ApplyGlassFrame();
    // Designed at 96 DPI: the form takes on its monitor's DPI now.
    const int dpi = static_cast<int>(WindowDpi(Handle()));
    if (dpi != FPixelsPerInch) {
        ScaleBy(dpi, FPixelsPerInch);
    }
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
    // An unchanged value skips rewriting the styles and recomputing the frame.
    if (Value == FBorderStyle) {
        return;
    }
    FBorderStyle = Value;
    ApplyWindowStyle();
}

void TForm::SetBorderIcons(TBorderIcons Value) {
    if (Value != FBorderIcons) {
        FBorderIcons = Value;
        ApplyWindowStyle();
    }
}

void TForm::ApplyWindowStyle() {
    if (HandleAllocated()) {
        // GWL_STYLE is replaced whole, so WS_VISIBLE has to be carried over from Visible();
        // otherwise the window would lose it.
        SetWindowLongW(Handle(), GWL_STYLE,
                       static_cast<LONG>(WindowStyle() | WS_CLIPCHILDREN | (Visible() ? WS_VISIBLE : 0)));
        SetWindowLongW(Handle(), GWL_EXSTYLE, static_cast<LONG>(WindowExStyle()));
        // SWP_FRAMECHANGED makes the system recompute the non-client area for the new styles,
        // without moving, resizing or reordering.
        SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
}

SIZE TForm::FrameExtent() const {
    RECT frame{0, 0, 0, 0};
    // Inflating an empty rectangle gives the frame thickness: left and top go negative, so right -
    // left is the total width added.
    AdjustWindowRectEx(&frame, WindowStyle(), FALSE, WindowExStyle());
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void TForm::SetClientSize(int AWidth, int AHeight) {
    const SIZE frame = FrameExtent();
    // Example: a 400 x 300 client area with a 16 x 39 frame gives a 416 x 339 window.
    SetBounds(Left(), Top(), AWidth + frame.cx, AHeight + frame.cy);
}

// Without a window, the size the frame would leave.
int TForm::ClientWidth() const {
    // With a window, the real client rectangle is used. Without one, the frame is subtracted from
    // the stored size.
    return HandleAllocated() ? ClientRect().right : Width() - FrameExtent().cx;
}

int TForm::ClientHeight() const {
    return HandleAllocated() ? ClientRect().bottom : Height() - FrameExtent().cy;
}

void TForm::SetAlphaBlend(bool Value) {
    // Each of these setters stores its value. ApplyLayered then acts only if the window exists;
    // otherwise HandleCreated applies the setting later.
    FAlphaBlend = Value;
    ApplyLayered();
}

void TForm::SetAlphaBlendValue(uint8_t Value) {
    FAlphaBlendValue = Value;
    ApplyLayered();
}

void TForm::SetTransparentColor(bool Value) {
    FTransparentColor = Value;
    ApplyLayered();
}

void TForm::SetTransparentColorValue(TColor Value) {
    FTransparentColorValue = Value;
    ApplyLayered();
}

void TForm::ApplyLayered() {
    if (!HandleAllocated()) {
        return;
    }
    const LONG style = GetWindowLongW(Handle(), GWL_EXSTYLE);
    // With both features off, the layered bit is removed, and no attributes are set.
    if (!FAlphaBlend && !FTransparentColor) {
        SetWindowLongW(Handle(), GWL_EXSTYLE, style & ~WS_EX_LAYERED);
        return;
    }
    SetWindowLongW(Handle(), GWL_EXSTYLE, style | WS_EX_LAYERED);
    const DWORD flags = (FAlphaBlend ? LWA_ALPHA : 0) | (FTransparentColor ? LWA_COLORKEY : 0);
    // Alpha is 255 when only the colour key is on, so the window stays opaque. The colour is
    // always passed, but it counts only with LWA_COLORKEY.
    if (!SetLayeredWindowAttributes(Handle(), FTransparentColorValue, FAlphaBlend ? FAlphaBlendValue : 255, flags)) {
        throw EOSError(GetLastError(), L"(making the form " + Name() + L" see-through)");
    }
}

void TForm::ApplyGlassFrame() {
    if (!HandleAllocated()) {
        return;
    }
    // Without composition there is no glass to extend; the call then fails and nothing changes.
    const MARGINS margins = FGlassFrame.Margins();
    DwmExtendFrameIntoClientArea(Handle(), &margins);
    // Repaints so that Paint fills the new glass area black.
    Invalidate();
}

bool TForm::ControlOnGlass(const TControl& Control) const {
    if (!FGlassFrame.FrameExtended()) {
        return false;
    }
    // The control's rectangle, in the form's client coordinates, is tested against the glass
    // margins.
    const POINT origin = Control.OriginIn(*this);
    const RECT bounds{origin.x, origin.y, origin.x + Control.Width(), origin.y + Control.Height()};
    return FGlassFrame.IntersectsRect(bounds, ClientRect());
}

void TForm::Paint(TCanvas& Canvas) {
    // The form's font is copied into the canvas on every paint, so the text drawn after this uses
    // it.
    Canvas.Font().Assign(FFont);
    if (!FGlassFrame.FrameExtended()) {
        return;
    }
    // Black is what the desktop turns into glass.
    const RECT client = ClientRect();
    const RECT middle = FGlassFrame.ClearRect(client);
    Canvas.Brush().SetColor(0);
    // The saved DC state is restored afterwards, so the excluded clip does not limit painting that
    // comes later.
    const int saved = SaveDC(Canvas.Handle());
    // Excluding the clear middle leaves only the glass margins to be filled.
    ExcludeClipRect(Canvas.Handle(), middle.left, middle.top, middle.right, middle.bottom);
    Canvas.FillRect(client);
    RestoreDC(Canvas.Handle(), saved);
}

void TForm::ScaleBy(int M, int D) {
    // M == D changes nothing, and D == 0 would divide by zero.
    if (M == D || D == 0) {
        return;
    }
    ChangeScale(M, D);
    // Example: MulDiv(96, 144, 96) gives 144.
    FPixelsPerInch = MulDiv(FPixelsPerInch, M, D);
}

void TForm::ChangeScale(int M, int D) {
    // The position is on the screen; only the size and the contents scale.
    const int left = Left();
    const int top = Top();
    TWinControl::ChangeScale(M, D);
    SetBounds(left, top, Width(), Height());
    FFont.ScaleBy(M, D);
}

void TForm::PlaceWindow() {
    HWND around = nullptr;
    switch (FPosition) {
    case TPosition::Designed:
        return;
    case TPosition::ScreenCenter:
        break;
    case TPosition::MainFormCenter:
        // A main form asking to centre on itself falls back to the monitor's work area.
        if (TForm* mainForm = Application().MainForm(); mainForm != nullptr && mainForm != this) {
            around = mainForm->Handle();
        }
        break;
    case TPosition::OwnerFormCenter:
        // An owner that is not a form also falls back to the monitor.
        if (auto* owner = dynamic_cast<TForm*>(Owner())) {
            around = owner->Handle();
        }
        break;
    }
    RECT area{};
    if (around != nullptr) {
        GetWindowRect(around, &area);
    } else {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        // The work area leaves out the task bar. A window on no monitor uses the primary one.
        GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
        area = monitor.rcWork;
    }
    // Example: a work area 1920 x 1040 at the origin and an 800 x 600 form give left 560 and top
    // 220 (integer division).
    SetBounds(area.left + (area.right - area.left - Width()) / 2, area.top + (area.bottom - area.top - Height()) / 2,
              Width(), Height());
}

void TForm::Show() {
    SetVisible(true);
    if (HandleAllocated()) {
        SetForegroundWindow(Handle());
    }
}

void TForm::SetVisible(bool Value) {
    if (Value) {
        // The window is made before placing, so HandleCreated has already scaled for DPI and the
        // scaled size is the one centred.
        HandleNeeded();
        // Placement happens only on the first show; later shows keep the window where it was
        // moved.
        if (!FShownOnce) {
            FShownOnce = true;
            PlaceWindow();
        }
    }
    // Taken before the base call changes Visible, so OnShow fires only on a change from hidden to
    // visible.
    const bool changed = Value != Visible();
    TWinControl::SetVisible(Value);
    if (HandleAllocated() && Value) {
        ShowWindow(Handle(), SW_SHOW);
    }
    if (changed && Value) {
        DoShow();
    }
}

void TForm::DoShow() {
    if (FOnShow) {
        FOnShow(this);
    }
}

int TForm::ShowModal() {
    // Refuses a nested modal run and a form already on screen.
    if (FModal || Visible()) {
        throw EError(L"The form " + Name() + L" is already shown and cannot be shown modally.");
    }
    std::vector<HWND> disabled;
    // Taken before Show, while this form is hidden, so the form is not disabled itself. Only
    // windows that were enabled are collected, and only those are re-enabled later.
    EnumThreadWindows(GetCurrentThreadId(), CollectEnabled, reinterpret_cast<LPARAM>(&disabled));
    for (HWND window : disabled) {
        EnableWindow(window, FALSE);
    }
    FModal = true;
    FModalResult = mrNone;
    // Runs on both the normal path and the exception path. IsWindow skips any window destroyed
    // during the loop.
    const auto restore = [&] {
        for (HWND window : disabled) {
            if (IsWindow(window)) {
                EnableWindow(window, TRUE);
            }
        }
        FModal = false;
        // The others are re-enabled before this form hides, so one of them can be activated.
        Hide();
    };
    try {
        Show();
        TApplication& application = Application();
        // Stops when a result is set (SetModalResult, or Close) or when the application
        // terminates. In the second case the result can still be mrNone.
        while (FModalResult == mrNone && !application.Terminated()) {
            application.HandleMessage();
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return FModalResult;
}

void TForm::Close() {
    bool canClose = true;
    if (FOnCloseQuery) {
        FOnCloseQuery(this, canClose);
    }
    if (!canClose) {
        return;
    }
    // Closing without a result gives mrCancel, which ends the ShowModal loop.
    if (FModal && FModalResult == mrNone) {
        FModalResult = mrCancel;
    }
    TCloseAction action = TCloseAction::Hide;
    if (FOnClose) {
        FOnClose(this, action);
    }
    if (action == TCloseAction::None) {
        return;
    }
    // Closing the main form ends the application, even when the action is Hide.
    if (Application().MainForm() == this) {
        Application().Terminate();
    }
    if (action == TCloseAction::Free) {
        Release();
    } else if (!FModal) {
        Hide();
    }
}

void TForm::Release() {
    // Makes sure there is a window to post to.
    HandleNeeded();
    // Posted, so the form is deleted only after the current message handler has returned.
    PostMessageW(Handle(), WM_RELEASE, 0, 0);
}

TWinControl* TForm::ActiveControl() const {
    // Returns the focused control only when it sits on this form; otherwise null.
    TWinControl* focused = FromHandle(GetFocus());
    return focused != nullptr && const_cast<TWinControl*>(focused)->Form() == this ? focused : nullptr;
}

TWinControl* TForm::FindNextControl(TWinControl* Current, bool Forward) {
    const std::vector<TWinControl*> list = TabList();
    if (list.empty()) {
        return nullptr;
    }
    const auto found = std::find(list.begin(), list.end(), Current);
    if (found == list.end()) {
        // When Current is not in the list (for example null), the answer is the first or the last
        // entry.
        return Forward ? list.front() : list.back();
    }
    const auto index = static_cast<size_t>(found - list.begin());
    // Adding the size avoids unsigned underflow. Example: index 0 backward in 4 entries gives (0 +
    // 3) % 4 = 3.
    return Forward ? list[(index + 1) % list.size()] : list[(index + list.size() - 1) % list.size()];
}

bool TForm::PreProcessKey(TWinControl& Control, WORD Key, TShiftState Shift) {
    // The control keeps the key for itself.
    if (Control.WantKey(Key, Shift)) {
        return false;
    }
    switch (Key) {
    case VK_TAB: {
        // Ctrl+Tab and Alt+Tab are left alone.
        if ((Shift & (ssCtrl | ssAlt)) != 0) {
            return false;
        }
        TWinControl* next = FindNextControl(&Control, (Shift & ssShift) == 0);
        if (next != nullptr) {
            next->SetFocus();
        }
        // The key counts as used even when there is no next control.
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        // Arrows move among the siblings, the way a group of options is walked through.
        TWinControl* parent = Control.Parent();
        if (parent == nullptr) {
            return false;
        }
        std::vector<TWinControl*> siblings;
        for (TWinControl* candidate : parent->TabList()) {
            // Keeps only the parent's direct children from its tab list.
            if (candidate->Parent() == parent) {
                siblings.push_back(candidate);
            }
        }
        const auto found = std::find(siblings.begin(), siblings.end(), &Control);
        // A lone control, or one not in the tab order, leaves the key unused.
        if (siblings.size() < 2 || found == siblings.end()) {
            return false;
        }
        const size_t index = static_cast<size_t>(found - siblings.begin());
        const bool forward = Key == VK_RIGHT || Key == VK_DOWN;
        siblings[forward ? (index + 1) % siblings.size() : (index + siblings.size() - 1) % siblings.size()]->SetFocus();
        return true;
    }
    case VK_RETURN:
    case VK_ESCAPE:
        // Offered to every control of the form in creation order, the form first.
        if (DialogKey(Key, Shift)) {
            return true;
        }
        for (int i = 0; i < ComponentCount(); ++i) {
            auto* control = dynamic_cast<TControl*>(Components(i));
            // Controls are skipped unless they are enabled and showing.
            if (control != nullptr && control->Enabled() && control->Showing() && control->DialogKey(Key, Shift)) {
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

void TForm::GetMinMaxInfo(MINMAXINFO& Info) {
    const TSizeConstraints& limits = Constraints();
    // A limit of zero or less leaves the system's value in place.
    if (limits.MinWidth() > 0) {
        Info.ptMinTrackSize.x = limits.MinWidth();
    }
    if (limits.MinHeight() > 0) {
        Info.ptMinTrackSize.y = limits.MinHeight();
    }
    if (limits.MaxWidth() > 0) {
        Info.ptMaxTrackSize.x = limits.MaxWidth();
    }
    if (limits.MaxHeight() > 0) {
        Info.ptMaxTrackSize.y = limits.MaxHeight();
    }
}

LRESULT TForm::WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) {
    switch (Message) {
    case WM_CLOSE:
        return OnCloseMessage();
    case WM_DPICHANGED:
        return OnDpiChanged(WParam, LParam);
    case WM_GETMINMAXINFO:
        return OnGetMinMaxInfo(LParam);
    case WM_RELEASE:
        return OnRelease();
    case WM_NCHITTEST:
        return OnNcHitTest(WParam, LParam);
    case WM_DWMCOMPOSITIONCHANGED:
        ApplyGlassFrame();
        // Falls through to the base class after re-applying the glass.
        break;
    }
    return TWinControl::WindowProc(Message, WParam, LParam);
}

LRESULT TForm::OnCloseMessage() {
    Close();
    return 0;
}

LRESULT TForm::OnDpiChanged(WPARAM WParam, LPARAM LParam) {
    // LParam points to the rectangle the system suggests, in screen coordinates. HIWORD(WParam) is
    // the new DPI.
    const RECT suggested = *reinterpret_cast<const RECT*>(LParam);
    // Example: moving from a 96 to a 144 DPI monitor gives ScaleBy(144, 96).
    ScaleBy(HIWORD(WParam), FPixelsPerInch);
    // The suggested rectangle is applied last, so it overrides the position and size left by the
    // scaling.
    SetBounds(suggested.left, suggested.top, suggested.right - suggested.left, suggested.bottom - suggested.top);
    return 0;
}

LRESULT TForm::OnGetMinMaxInfo(LPARAM LParam) {
    // The system's defaults are filled in first; the constraints then override only the limits
    // they set.
    DefaultHandler(WM_GETMINMAXINFO, 0, LParam);
    GetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(LParam));
    return 0;
}

LRESULT TForm::OnNcHitTest(WPARAM WParam, LPARAM LParam) {
    // The base class answers first. Borders, the caption and the buttons are passed through
    // unchanged.
    const LRESULT hit = TWinControl::WindowProc(WM_NCHITTEST, WParam, LParam);
    if (hit != HTCLIENT) {
        return hit;
    }
    // The caption part of a title-bar panel (which lets the mouse through) moves the window.
    POINT point{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
    ::ScreenToClient(Handle(), &point);
    for (int i = 0; i < ControlCount(); ++i) {
        const auto* bar = dynamic_cast<const TTitleBarPanel*>(Controls(i));
        // Only the form's direct controls are checked. The point is moved into each bar's
        // coordinates by subtracting the bar's Left and Top.
        if (bar != nullptr && bar->Visible() && bar->IsCaptionPoint({point.x - bar->Left(), point.y - bar->Top()})) {
            // HTCAPTION lets the user drag the window by that area.
            return HTCAPTION;
        }
    }
    return HTCLIENT;
}

LRESULT TForm::OnRelease() {
    // Nothing touches the form after Free; the handler only returns.
    Free();
    return 0;
}
