/*
 * Implements the windowed control: a native window bound to its object by a window property,
 * holding child controls in a z-ordered list and the windowed ones also in a tab-order list.
 * Windows are made top-down, since a child gets one only once its parent has one, and CreateHandle
 * then cascades to the windowed children. Layout runs through Realign, fed by AlignControls and
 * ApplyAnchors, with FAlignLevel and FAlignPending turning nested or early requests into one later
 * pass. WindowProc dispatches to the On handlers, which paint the windowless children on this
 * window's surface and route mouse input to them through the hover, capture and pressed pointers
 * that RemoveControl clears.
 */
#include "toolkit/WinControl.h"

#include "sysutil/DeviceContexts.h"
#include "sysutil/Exceptions.h"
#include "toolkit/Accessible.h"
#include "toolkit/Canvas.h"
#include "toolkit/Form.h"

#include <windowsx.h>

#include <algorithm>

namespace {

// Marks the windows of toolkit controls, so that a foreign window is never taken for one.
const wchar_t* const ControlProperty = L"FetchoraControl";

// Any message that is not a right or middle one, left ones included, yields Left, so the result
// means something only for button messages.
TMouseButton ButtonOf(UINT Message) {
    switch (Message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return TMouseButton::Right;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return TMouseButton::Middle;
    default:
        return TMouseButton::Left;
    }
}

// The window's rectangle in its parent's client coordinates, or on the screen for a top-level one.
RECT WindowBounds(HWND Window) {
    RECT bounds{};
    GetWindowRect(Window, &bounds);
    // GetWindowRect gives screen coordinates; for a child window both corners, read as two POINTs,
    // are mapped into the parent's client area so they compare with Left and Top.
    if ((GetWindowLongW(Window, GWL_STYLE) & WS_CHILD) != 0) {
        MapWindowPoints(HWND_DESKTOP, GetParent(Window), reinterpret_cast<POINT*>(&bounds), 2);
    }
    return bounds;
}

// Double-click messages are not ups, so OnMouseButton handles them as presses.
bool IsButtonUp(UINT Message) {
    return Message == WM_LBUTTONUP || Message == WM_RBUTTONUP || Message == WM_MBUTTONUP;
}

} // namespace

// The colour starts as the system's button-face colour, until SetColor or ParentColor replaces it.
TWinControl::TWinControl(TOwnerArg AOwner)
    : TControl(AOwner), FColor(static_cast<TColor>(GetSysColor(COLOR_BTNFACE))) {}

TWinControl::~TWinControl() {
    // The children leave before the window goes; a control freed without Free still lets go.
    while (!FControls.empty()) {
        FControls.back()->SetParent(nullptr);
    }
    // By now every child has let go, and each windowed one lost its window in RemoveControl.
    DestroyWindowHandle();
}

// Run ahead of destruction, this takes the window down while the object is still whole, so the
// messages sent as the window goes can reach overrides of derived classes.
void TWinControl::BeforeDestruction() {
    TControl::BeforeDestruction();
    DestroyWindowHandle();
}

// The table is built once, on the first call, with TControl's table as its base.
const TPropertyTable& TWinControl::StaticProperties() {
    static const TPropertyTable Table =
        TPropertyTableBuilder<TWinControl>(L"TWinControl", &TControl::StaticProperties())
            .Color(L"Color", &TWinControl::Color, &TWinControl::SetColor)
            .Bool(L"ParentColor", &TWinControl::ParentColor, &TWinControl::SetParentColor)
            .Bool(L"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
            .Integer(L"TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
            .Build();
    return Table;
}

// GetPropW yields nullptr for a window lacking the property, which CreateHandle sets and the
// WM_NCDESTROY handling removes, so foreign and destroyed windows map to nullptr.
TWinControl* TWinControl::FromHandle(HWND Window) noexcept {
    return static_cast<TWinControl*>(GetPropW(Window, ControlProperty));
}

// Valid indexes run from 0, the bottom-most child, to ControlCount() - 1; any other index throws
// ERangeError.
TControl* TWinControl::Controls(int Index) const {
    if (Index < 0 || Index >= ControlCount()) {
        throw ERangeError(L"Control index " + std::to_wstring(Index) + L" is out of range.");
    }
    return FControls[static_cast<size_t>(Index)];
}

// Appending puts the new child on top of the z-order. A windowed child also goes last in tab order
// and gets its window at once if this control already has one; a windowless one, having no window
// to announce it, raises the accessibility create event itself. Realign then places it if it is
// aligned.
void TWinControl::InsertControl(TControl* Control) {
    FControls.push_back(Control);
    Control->FParent = this;
    if (Control->Windowed()) {
        auto* windowed = static_cast<TWinControl*>(Control);
        FTabOrder.push_back(windowed);
        if (HandleAllocated()) {
            windowed->HandleNeeded();
        }
    } else {
        Control->NotifyAccessibility(EVENT_OBJECT_CREATE);
    }
    Realign();
}

// A control that is not a child is ignored. ToFront makes it the last, top-most entry; otherwise
// it becomes the first. A windowless control is only repainted, since the parent paints those in
// list order; a windowed one's real window is restacked too. Realign follows because aligned
// controls of one kind are placed in list order.
void TWinControl::MoveInZOrder(TControl* Control, bool ToFront) {
    const auto found = std::find(FControls.begin(), FControls.end(), Control);
    if (found == FControls.end()) {
        return;
    }
    FControls.erase(found);
    FControls.insert(ToFront ? FControls.end() : FControls.begin(), Control);
    if (!Control->Windowed()) {
        Control->Invalidate();
    } else if (auto* windowed = static_cast<TWinControl*>(Control); windowed->HandleAllocated()) {
        SetWindowPos(windowed->Handle(), ToFront ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    Realign();
}

// A windowless child raises its destroy event and drops its accessible object while still listed.
// A windowed one leaves the tab order and loses its window. The hover, capture and pressed
// pointers are cleared so no later mouse message reaches a control that is no longer a child.
void TWinControl::RemoveControl(TControl* Control) {
    const auto found = std::find(FControls.begin(), FControls.end(), Control);
    if (found == FControls.end()) {
        return;
    }
    if (!Control->Windowed()) {
        Control->NotifyAccessibility(EVENT_OBJECT_DESTROY);
        Control->DetachAccessible();
    }
    FControls.erase(found);
    if (Control->Windowed()) {
        auto* windowed = static_cast<TWinControl*>(Control);
        std::erase(FTabOrder, windowed);
        windowed->DestroyWindowHandle();
    }
    Control->FParent = nullptr;
    for (TControl** held : {&FHoverControl, &FCaptureControl, &FPressedControl}) {
        if (*held == Control) {
            *held = nullptr;
        }
    }
    Realign();
}

// The parent changes through TControl first; with ParentColor on, the control then takes the new
// parent's colour, and a control left without a parent gives up its window.
void TWinControl::SetParent(TWinControl* Value) {
    TControl::SetParent(Value);
    if (FParentColor && Value != nullptr) {
        ChangeColor(Value->Color());
    }
    if (HandleAllocated() && Value == nullptr) {
        DestroyWindowHandle();
    }
}

// Walks to the root of the parent chain; a root that is not a TForm gives nullptr.
TForm* TWinControl::Form() {
    TWinControl* control = this;
    while (control->Parent() != nullptr) {
        control = control->Parent();
    }
    return dynamic_cast<TForm*>(control);
}

// Visible and Enabled map onto WS_VISIBLE and WS_DISABLED, and the bounds are the control's own,
// in the parent's client coordinates. A parentless control gets no parent window here.
void TWinControl::CreateParams(TCreateParams& Params) {
    Params.Style =
        WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (Visible() ? WS_VISIBLE : 0) | (Enabled() ? 0 : WS_DISABLED);
    Params.X = Left();
    Params.Y = Top();
    Params.Width = Width();
    Params.Height = Height();
    Params.Parent = Parent() != nullptr ? Parent()->Handle() : nullptr;
}

// The window property is set as soon as the window exists so FromHandle finds this control. The
// windowed children get their windows next, in tab order, which now works because HandleNeeded
// lets a child through once its parent has a window; HandleCreated runs last, with the whole
// subtree in place.
void TWinControl::CreateHandle() {
    TCreateParams params;
    CreateParams(params);
    CreateWindowHandle(params);
    SetPropW(Handle(), ControlProperty, this);
    for (TWinControl* child : FTabOrder) {
        child->HandleNeeded();
    }
    HandleCreated();
}

// Does nothing when a window exists, during destruction, or while the parent has none; a
// parentless control gets one only if TopLevel. For example, a panel added to a form not yet shown
// stays windowless until the form's CreateHandle reaches it.
void TWinControl::HandleNeeded() {
    if (HandleAllocated() || Destroying()) {
        return;
    }
    if (Parent() != nullptr) {
        if (!Parent()->HandleAllocated()) {
            return;
        }
    } else if (!TopLevel()) {
        return; // a child control without parent has nowhere to be
    }
    CreateHandle();
}

// Clearing FTracking makes the next mouse move on a new window ask for leave tracking again. The
// accessible objects of this control and its windowless children were served through this window,
// so they are detached with it.
void TWinControl::WindowDestroyed() {
    FTracking = false;
    DetachAccessible();
    for (TControl* control : FControls) {
        if (!control->Windowed()) {
            control->DetachAccessible();
        }
    }
}

// SetWindowPos is called only when the window's bounds differ from the stored ones, so matching
// bounds cost no message. Anchors and Realign run only on a size change, since a move shifts the
// children along with the client area. Example: width 200 to 250 gives ApplyAnchors a growth of
// 50.
void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const int oldWidth = Width();
    const int oldHeight = Height();
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (HandleAllocated()) {
        const RECT window = WindowBounds(Handle());
        if (window.left != Left() || window.top != Top() || window.right - window.left != Width() ||
            window.bottom - window.top != Height()) {
            SetWindowPos(Handle(), nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (Width() != oldWidth || Height() != oldHeight) {
        ApplyAnchors(oldWidth, oldHeight);
        Realign();
    }
}

// With a window, the real client area is measured, borders and scroll bars excluded; without one,
// TControl's stored size stands.
RECT TWinControl::ClientRect() const {
    if (HandleAllocated()) {
        RECT client{};
        GetClientRect(Handle(), &client);
        return client;
    }
    return TControl::ClientRect();
}

void TWinControl::SetVisible(bool Value) {
    TControl::SetVisible(Value);
    if (HandleAllocated()) {
        // SW_SHOWNA shows the window without activating it.
        ShowWindow(Handle(), Value ? SW_SHOWNA : SW_HIDE);
    }
}

void TWinControl::SetEnabled(bool Value) {
    TControl::SetEnabled(Value);
    if (HandleAllocated()) {
        EnableWindow(Handle(), Value);
    }
}

// Inheritance ends before the change so a later parent colour does not replace the explicit one.
void TWinControl::SetColor(TColor Value) {
    FParentColor = false;
    ChangeColor(Value);
}

void TWinControl::SetParentColor(bool Value) {
    FParentColor = Value;
    if (Value && Parent() != nullptr) {
        ChangeColor(Parent()->Color());
    }
}

// An unchanged colour returns at once, which also ends the recursion. Windowed children with
// ParentColor take the new colour and pass it down their own subtrees; windowless children are not
// visited.
void TWinControl::ChangeColor(TColor Value) {
    if (Value == FColor) {
        return;
    }
    FColor = Value;
    Invalidate();
    for (TControl* control : FControls) {
        if (control->Windowed() && static_cast<TWinControl*>(control)->FParentColor) {
            static_cast<TWinControl*>(control)->ChangeColor(Value);
        }
    }
}

void TWinControl::Invalidate() {
    if (HandleAllocated()) {
        // FALSE asks for no background erase, matching WM_ERASEBKGND being answered without
        // erasing.
        InvalidateRect(Handle(), nullptr, FALSE);
    }
}

// -1 without a parent; otherwise the position in the parent's FTabOrder.
int TWinControl::TabOrder() const {
    if (Parent() == nullptr) {
        return -1;
    }
    const auto& list = Parent()->FTabOrder;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

// Without a parent nothing happens. The control is taken out first, so Value is clamped against
// the remaining count. Example: with three other windowed siblings, 10 becomes 3 (last) and -2
// becomes 0.
void TWinControl::SetTabOrder(int Value) {
    if (Parent() == nullptr) {
        return;
    }
    auto& list = Parent()->FTabOrder;
    std::erase(list, this);
    const int position = std::clamp(Value, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + position, this);
}

// Any hidden or disabled control up to the root blocks the focus, as does the lack of a window.
bool TWinControl::CanFocus() const {
    for (const TControl* control = this; control != nullptr; control = control->Parent()) {
        if (!control->Visible() || !control->Enabled()) {
            return false;
        }
    }
    return HandleAllocated();
}

bool TWinControl::Focused() const {
    return HandleAllocated() && GetFocus() == Handle();
}

// A control that CanFocus refuses makes this throw EError.
void TWinControl::SetFocus() {
    if (!CanFocus()) {
        throw EError(L"The control " + Name() + L" cannot take the focus: it is hidden or disabled.");
    }
    ::SetFocus(Handle());
}

// Depth first in tab order: a child comes before its own descendants. A hidden or disabled child
// hides its whole subtree, while a visible, enabled child that is no tab stop still contributes
// its descendants.
std::vector<TWinControl*> TWinControl::TabList() {
    std::vector<TWinControl*> list;
    for (TWinControl* child : FTabOrder) {
        if (!child->Visible() || !child->Enabled()) {
            continue;
        }
        if (child->TabStop() && child->CanFocus()) {
            list.push_back(child);
        }
        const std::vector<TWinControl*> inner = child->TabList();
        list.insert(list.end(), inner.begin(), inner.end());
    }
    return list;
}

// Only the call that brings the level back to zero realigns, and only if a request came meanwhile;
// a call at level zero does nothing.
void TWinControl::EnableAlign() {
    if (FAlignLevel > 0 && --FAlignLevel == 0 && FAlignPending) {
        Realign();
    }
}

// While alignment is held back or the control is loading, the request is only recorded for
// EnableAlign or Loaded. Raising FAlignLevel during AlignControls turns Realign calls made
// meanwhile into the pending flag instead of a nested pass, and the catch restores the level so a
// throwing layout does not leave alignment blocked.
void TWinControl::Realign() {
    if (FAlignLevel > 0 || Loading()) {
        FAlignPending = true;
        return;
    }
    FAlignPending = false;
    ++FAlignLevel;
    try {
        AlignControls();
    } catch (...) {
        --FAlignLevel;
        throw;
    }
    --FAlignLevel;
    // The children's own requests while they were placed are answered by this round.
    FAlignPending = false;
}

// Each kind takes a strip off the remaining rectangle rest, so earlier kinds win space. Example:
// client 400x300, no margins, a top control 30 high and a bottom one 20 high: top gets
// (0,0,400,30), bottom (0,280,400,20), a client control (0,30,400,250). Sizes taken from rest
// clamp at 0 when the margins exceed it.
void TWinControl::AlignControls() {
    RECT rest = ClientRect();
    for (const TAlign kind : {TAlign::Top, TAlign::Bottom, TAlign::Left, TAlign::Right, TAlign::Client}) {
        for (TControl* control : FControls) {
            if (control->Align() != kind || !control->Visible()) {
                continue;
            }
            const TMargins& m = control->Margins();
            const int fullWidth = std::max<int>(rest.right - rest.left - m.Left() - m.Right(), 0);
            const int fullHeight = std::max<int>(rest.bottom - rest.top - m.Top() - m.Bottom(), 0);
            switch (kind) {
            case TAlign::Top:
                control->SetBounds(rest.left + m.Left(), rest.top + m.Top(), fullWidth, control->Height());
                rest.top += m.Top() + control->Height() + m.Bottom();
                break;
            case TAlign::Bottom:
                control->SetBounds(rest.left + m.Left(), rest.bottom - m.Bottom() - control->Height(), fullWidth,
                                   control->Height());
                // A constrained height keeps the control at the bottom edge.
                control->SetTop(rest.bottom - m.Bottom() - control->Height());
                // The strip is cut by the height the control actually took, which a constraint may
                // have changed.
                rest.bottom -= m.Top() + control->Height() + m.Bottom();
                break;
            case TAlign::Left:
                control->SetBounds(rest.left + m.Left(), rest.top + m.Top(), control->Width(), fullHeight);
                rest.left += m.Left() + control->Width() + m.Right();
                break;
            case TAlign::Right:
                control->SetBounds(rest.right - m.Right() - control->Width(), rest.top + m.Top(), control->Width(),
                                   fullHeight);
                // As at the bottom edge, a constrained width keeps the control at the right edge.
                control->SetLeft(rest.right - m.Right() - control->Width());
                rest.right -= m.Left() + control->Width() + m.Right();
                break;
            default:
                control->SetBounds(rest.left + m.Left(), rest.top + m.Top(), fullWidth, fullHeight);
                break;
            }
        }
    }
}

// Only non-aligned children move. Anchored at both opposite edges, a child stretches by the
// growth; anchored at the far edge only, it moves. Example: width grows by 50, so a child anchored
// right only at left 300 moves to 350. Raising FAlignLevel defers the Realign these moves ask for;
// the callers realign afterwards.
void TWinControl::ApplyAnchors(int OldWidth, int OldHeight) {
    const int dx = Width() - OldWidth;
    const int dy = Height() - OldHeight;
    ++FAlignLevel;
    for (TControl* control : FControls) {
        if (control->Align() != TAlign::None) {
            continue;
        }
        const TAnchors anchors = control->Anchors();
        int left = control->Left();
        int top = control->Top();
        int width = control->Width();
        int height = control->Height();
        if ((anchors & akRight) != 0) {
            if ((anchors & akLeft) != 0) {
                width += dx;
            } else {
                left += dx;
            }
        }
        if ((anchors & akBottom) != 0) {
            if ((anchors & akTop) != 0) {
                height += dy;
            } else {
                top += dy;
            }
        }
        control->SetBounds(left, top, width, height);
    }
    --FAlignLevel;
}

// Alignment is held while this control and its children scale, then marked pending so EnableAlign
// runs one layout pass with the scaled sizes; on failure the level is restored before the error
// moves on.
void TWinControl::ChangeScale(int M, int D) {
    DisableAlign();
    try {
        TControl::ChangeScale(M, D);
        for (TControl* control : FControls) {
            control->ChangeScale(M, D);
        }
    } catch (...) {
        EnableAlign();
        throw;
    }
    FAlignPending = true;
    EnableAlign();
}

// Realign only recorded its requests while loading; one pass now places everything read from the
// layout.
void TWinControl::Loaded() {
    TControl::Loaded();
    if (FAlignPending) {
        Realign();
    }
}

// Children are searched from the top of the z-order down. A point inside a child's bounds still
// falls through to the controls beneath when the child's HitTest, given child-relative
// coordinates, refuses it.
TControl* TWinControl::ControlAtPos(POINT Point) const {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* control = *it;
        if (!control->Visible()) {
            continue;
        }
        const RECT bounds = control->BoundsRect();
        if (PtInRect(&bounds, Point) && control->HitTest(Point.x - control->Left(), Point.y - control->Top())) {
            return control;
        }
    }
    return nullptr;
}

// While a child holds the capture it gets every mouse message, even outside its bounds. A disabled
// windowless child yields nullptr, so this control receives the input itself.
TControl* TWinControl::MouseTarget(POINT Point) {
    if (FCaptureControl != nullptr) {
        return FCaptureControl;
    }
    // Windowed children get their own messages; only windowless ones are served here.
    TControl* control = ControlAtPos(Point);
    return control != nullptr && !control->Windowed() && control->Enabled() ? control : nullptr;
}

// The old control hears MouseLeave before the new one hears MouseEnter.
void TWinControl::UpdateHover(TControl* Target) {
    if (Target == FHoverControl) {
        return;
    }
    TControl* previous = FHoverControl;
    FHoverControl = Target;
    if (previous != nullptr) {
        previous->MouseLeave();
    }
    if (Target != nullptr) {
        Target->MouseEnter();
    }
}

LRESULT TWinControl::WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) {
    switch (Message) {
    case WM_ERASEBKGND:
        return 1; // WM_PAINT paints every pixel
    case WM_PAINT:
        return OnPaint();
    case WM_SIZE:
        return OnSize();
    case WM_MOUSEMOVE:
        return OnMouseMove(WParam, LParam);
    case WM_MOUSELEAVE:
        return OnMouseLeave();
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return OnMouseButton(Message, WParam, LParam);
    case WM_SETCURSOR:
        return OnSetCursor(WParam, LParam);
    case WM_NCHITTEST:
        return OnHitTest(WParam, LParam);
    case WM_SETFOCUS:
        return OnFocus(true);
    case WM_KILLFOCUS:
        return OnFocus(false);
    case WM_KEYDOWN:
        return OnKeyDown(WParam, LParam);
    case WM_CHAR:
        return OnChar(WParam, LParam);
    case WM_GETOBJECT:
        return OnGetObject(WParam, LParam);
    case WM_NCDESTROY:
        // The property goes on the last message a window gets, so FromHandle returns nullptr for
        // the handle from then on.
        RemovePropW(Handle(), ControlProperty);
        return DefaultHandler(Message, WParam, LParam);
    }
    return DefaultHandler(Message, WParam, LParam);
}

bool TWinControl::DescribesClient() {
    if (AccessibleSource() != nullptr) {
        return true;
    }
    return std::any_of(FControls.begin(), FControls.end(), [](TControl* Control) {
        return !Control->Windowed() && Control->AccessibleSource() != nullptr;
    });
}

// LParam is narrowed to LONG before comparing with the negative OBJID_CLIENT, so only its low 32
// bits count.
LRESULT TWinControl::OnGetObject(WPARAM WParam, LPARAM LParam) {
    // A window with nothing of its own to say is left to the system.
    if (static_cast<LONG>(LParam) == OBJID_CLIENT && DescribesClient()) {
        if (TAccessibleObject* object = AccessibleObject()) {
            return LresultFromObject(__uuidof(IAccessible), WParam, object);
        }
    }
    return DefaultHandler(WM_GETOBJECT, WParam, LParam);
}

LRESULT TWinControl::OnPaint() {
    TPaintDC paint(Handle());
    PaintWindow(paint.get());
    return 0;
}

// The background fill and Paint use this control's canvas, detached before the children draw.
// Windowless children paint in list order, so top-most ones land last. Example: a child at (10,20)
// sized 50x30 is clipped to (10,20)-(60,50) and sees (10,20) as its origin; RestoreDC undoes clip
// and origin before the next child.
void TWinControl::PaintWindow(HDC DC) {
    TCanvas canvas;
    canvas.SetHandle(DC);
    if (!FOpaque) {
        canvas.Brush().SetColor(FColor);
        canvas.FillRect(ClientRect());
    }
    Paint(canvas);
    canvas.SetHandle(nullptr);
    for (TControl* control : FControls) {
        if (control->Windowed() || !control->Visible() || control->Width() == 0 || control->Height() == 0) {
            continue;
        }
        // Each windowless control draws with its top-left as the origin, clipped to its bounds.
        const int saved = SaveDC(DC);
        IntersectClipRect(DC, control->Left(), control->Top(), control->Left() + control->Width(),
                          control->Top() + control->Height());
        SetViewportOrgEx(DC, control->Left(), control->Top(), nullptr);
        TCanvas controlCanvas;
        controlCanvas.SetHandle(DC);
        control->Paint(controlCanvas);
        controlCanvas.SetHandle(nullptr);
        RestoreDC(DC, saved);
    }
}

// The bounds come from the window itself, as after a user resize, and are stored through
// StoreBounds rather than SetBounds. Anchors and Resized follow only a size change, while Realign
// runs on every WM_SIZE.
LRESULT TWinControl::OnSize() {
    const RECT window = WindowBounds(Handle());
    const int oldWidth = Width();
    const int oldHeight = Height();
    StoreBounds(window.left, window.top, window.right - window.left, window.bottom - window.top);
    if (Width() != oldWidth || Height() != oldHeight) {
        ApplyAnchors(oldWidth, oldHeight);
        Resized();
    }
    Realign();
    return 0;
}

// The first move after entering requests a WM_MOUSELEAVE and reports MouseEnter; FTracking keeps
// both from repeating until the leave. While a child holds the capture the hover stays put.
// Coordinates go to a target relative to its top-left, or unchanged to this control.
LRESULT TWinControl::OnMouseMove(WPARAM WParam, LPARAM LParam) {
    const POINT point{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
    if (!FTracking) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, Handle(), 0};
        FTracking = TrackMouseEvent(&track) != FALSE;
        MouseEnter();
    }
    TControl* target = MouseTarget(point);
    if (FCaptureControl == nullptr) {
        UpdateHover(target);
    }
    if (target != nullptr) {
        target->MouseMove(MouseShiftState(WParam), point.x - target->Left(), point.y - target->Top());
    } else {
        MouseMove(MouseShiftState(WParam), point.x, point.y);
    }
    return 0;
}

// Leaving the window also leaves the hovered windowless child, which hears MouseLeave before this
// control does.
LRESULT TWinControl::OnMouseLeave() {
    FTracking = false;
    UpdateHover(nullptr);
    MouseLeave();
    return 0;
}

// A left button-up counts as a click only if the same receiver took the left press and its HitTest
// accepts the release point. Example: press on child A with CaptureMouse on, drag off, release: A
// still receives the up through the capture, at A-relative coordinates, and its HitTest decides
// the click. Any button-up releases the capture. A press on this control itself captures the
// window with no child held.
LRESULT TWinControl::OnMouseButton(UINT Message, WPARAM WParam, LPARAM LParam) {
    const POINT point{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
    const TMouseButton button = ButtonOf(Message);
    TControl* target = MouseTarget(point);
    TControl* receiver = target != nullptr ? target : this;
    const int x = point.x - (target != nullptr ? target->Left() : 0);
    const int y = point.y - (target != nullptr ? target->Top() : 0);
    if (IsButtonUp(Message)) {
        const bool click = button == TMouseButton::Left && FPressedControl == receiver;
        FPressedControl = nullptr;
        FCaptureControl = nullptr;
        if (GetCapture() == Handle()) {
            ReleaseCapture();
        }
        receiver->MouseUp(button, MouseShiftState(WParam), x, y);
        if (click && receiver->HitTest(x, y)) {
            receiver->Click();
        }
        return 0;
    }
    if (button == TMouseButton::Left) {
        FPressedControl = receiver;
    }
    if (FCaptureMouse) {
        FCaptureControl = target;
        SetCapture(Handle());
    }
    receiver->MouseDown(button, MouseShiftState(WParam), x, y);
    return 0;
}

// Only the client area of this very window is handled; other hit codes, and messages passed up
// from child windows, get the default. The cursor is that of the windowless child under the mouse,
// or this control's own, and TRUE stops further processing.
LRESULT TWinControl::OnSetCursor(WPARAM WParam, LPARAM LParam) {
    if (LOWORD(LParam) != HTCLIENT || reinterpret_cast<HWND>(WParam) != Handle()) {
        return DefaultHandler(WM_SETCURSOR, WParam, LParam);
    }
    POINT point{};
    GetCursorPos(&point);
    ::ScreenToClient(Handle(), &point);
    const TControl* target = ControlAtPos(point);
    const TControl* shown = target != nullptr && !target->Windowed() ? target : this;
    ::SetCursor(LoadCursorOf(shown->Cursor()));
    return TRUE;
}

// Where HitTest refuses the point, HTTRANSPARENT lets the window beneath, in the same thread, take
// the mouse.
LRESULT TWinControl::OnHitTest(WPARAM WParam, LPARAM LParam) {
    POINT point{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
    ::ScreenToClient(Handle(), &point);
    if (!HitTest(point.x, point.y)) {
        return HTTRANSPARENT;
    }
    return DefaultHandler(WM_NCHITTEST, WParam, LParam);
}

LRESULT TWinControl::OnFocus(bool Gained) {
    FocusChanged(Gained);
    return 0;
}

void TWinControl::FocusChanged(bool) {}

// The virtual-key code in WParam goes to KeyDown with the modifiers from KeyboardShiftState.
LRESULT TWinControl::OnKeyDown(WPARAM WParam, LPARAM) {
    KeyDown(static_cast<WORD>(WParam), KeyboardShiftState());
    return 0;
}

// WParam holds one UTF-16 code unit; a character outside the basic plane arrives as two WM_CHAR
// messages.
LRESULT TWinControl::OnChar(WPARAM WParam, LPARAM) {
    KeyPress(static_cast<wchar_t>(WParam));
    return 0;
}

// Does nothing here; these hooks are virtual for derived classes.
void TWinControl::KeyDown(WORD, TShiftState) {}

void TWinControl::KeyPress(wchar_t) {}
