/*
 * Implements the windowless base control: its bounds, alignment requests, visibility, hint,
 * accessibility events, coordinate conversion and default input handlers. Changes that affect how
 * it looks invalidate its area on the parent's window and ask the parent to realign; nothing is
 * drawn or announced while there is no window handle to go through. Its life ends in two steps:
 * BeforeDestruction tells the application and leaves the parent while the tree is whole, and the
 * destructor covers a control that skipped that step, then detaches its accessible object.
 * Windowed controls send win events through their own window, windowless ones through the parent's
 * window with their negative child id.
 */
#include "toolkit/Control.h"

#include "toolkit/Accessible.h"
#include "toolkit/Application.h"
#include "toolkit/Canvas.h"
#include "toolkit/WinControl.h"

#include <algorithm>
#include <atomic>

namespace {

// One process-wide atomic counter, pre-incremented and negated: the first control gets -1, the
// next -2, and so on, so an id is never 0 (CHILDID_SELF) and never repeats, even for controls
// built on different threads.
long NextAccessibleChildId() {
    static std::atomic<long> last{0};
    return -++last;
}

} // namespace

// The margins' handler re-aligns the parent; the constraints' handler re-applies the current
// bounds through SetBounds, so a new limit takes effect at once. Both capture this, which is safe
// because the sub-objects are members and die with the control.
TControl::TControl(TOwnerArg AOwner) : TComponent(AOwner), FAccessibleChildId(NextAccessibleChildId()) {
    FMargins.OnChange = [this] { RequestAlign(); };
    FConstraints.OnChange = [this] { SetBounds(FLeft, FTop, FWidth, FHeight); };
}

TControl::~TControl() {
    // Normally done in BeforeDestruction; this covers a control freed by its destructor alone.
    if (FParent != nullptr) {
        FParent->RemoveControl(this);
    }
    // Runs after leaving the parent, so clients holding the object stop reaching this control
    // before its members go.
    DetachAccessible();
}

// The base step first, then the application forgets the control, then SetParent(nullptr) marks the
// old area and leaves the parent while both are still whole; the destructor then finds FParent
// null and skips its own removal.
void TControl::BeforeDestruction() {
    TComponent::BeforeDestruction();
    if (auto* application = CurrentApplication()) {
        application->ControlGone(this);
    }
    SetParent(nullptr);
}

// Built once on first call and chained to TComponent's table. Margins and Constraints have no
// setter, so a stored layout fills in the existing sub-objects; the Align and Cursor names follow
// the order of TAlign and TCursor.
const TPropertyTable& TControl::StaticProperties() {
    static const TPropertyTable Table =
        TPropertyTableBuilder<TControl>(L"TControl", &TComponent::StaticProperties())
            .Integer(L"Left", &TControl::Left, &TControl::SetLeft)
            .Integer(L"Top", &TControl::Top, &TControl::SetTop)
            .Integer(L"Width", &TControl::Width, &TControl::SetWidth)
            .Integer(L"Height", &TControl::Height, &TControl::SetHeight)
            .Enum(L"Align", {L"None", L"Top", L"Bottom", L"Left", L"Right", L"Client"}, &TControl::Align,
                  &TControl::SetAlign)
            .Object(
                L"Margins", [](const TControl& C) { return const_cast<TMargins*>(&C.FMargins); }, nullptr)
            .SetOf(L"Anchors", {L"akLeft", L"akTop", L"akRight", L"akBottom"}, &TControl::Anchors,
                   &TControl::SetAnchors)
            .Object(
                L"Constraints", [](const TControl& C) { return const_cast<TSizeConstraints*>(&C.FConstraints); },
                nullptr)
            .Bool(L"Visible", &TControl::Visible, &TControl::SetVisible)
            .Bool(L"Enabled", &TControl::Enabled, &TControl::SetEnabled)
            .String(L"Hint", &TControl::Hint, &TControl::SetHint)
            .Enum(L"Cursor",
                  {L"Default", L"Arrow", L"Hand", L"IBeam", L"Wait", L"SizeWE", L"SizeNS", L"SizeAll", L"No"},
                  &TControl::Cursor, &TControl::SetCursor)
            .Event(L"OnClick", &TControl::OnClick, &TControl::SetOnClick)
            .Event(L"OnMouseEnter", &TControl::OnMouseEnter, &TControl::SetOnMouseEnter)
            .Event(L"OnMouseLeave", &TControl::OnMouseLeave, &TControl::SetOnMouseLeave)
            .Event(L"OnMouseDown", &TControl::OnMouseDown, &TControl::SetOnMouseDown)
            .Event(L"OnMouseUp", &TControl::OnMouseUp, &TControl::SetOnMouseUp)
            .Build();
    return Table;
}

void TControl::SetParent(TWinControl* Value) {
    if (Value == FParent) {
        return;
    }
    // Walks up from the new parent; reaching this control means it would become its own ancestor.
    // Example: W1 holds W2, and W1.SetParent(W2) meets W1 one step up and throws before anything
    // changes.
    for (TWinControl* up = Value; up != nullptr; up = up->Parent()) {
        if (up == this) {
            throw EComponentError(L"A control cannot be its own parent.");
        }
    }
    // Invalidate works through FParent, so the old area is marked before the control leaves; after
    // insertion the anchor distances are measured against the new parent's client area before the
    // new area is marked.
    if (FParent != nullptr) {
        Invalidate();
        FParent->RemoveControl(this);
    }
    if (Value != nullptr) {
        Value->InsertControl(this);
        UpdateAnchorRules();
        Invalidate();
    }
}

void TControl::StoreBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Sizes are clamped to 0 first, then Constraints may raise or lower them, and only then is the
    // request compared with the current bounds. Example: MaxWidth 100 and width 100, SetWidth(150)
    // becomes 100 and returns without any repaint or realign.
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    FConstraints.Apply(AWidth, AHeight);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) {
        return;
    }
    const bool resized = AWidth != FWidth || AHeight != FHeight;
    // Marking both before and after storing repaints the area the control leaves and the area it
    // takes.
    Invalidate();
    StoreBounds(ALeft, ATop, AWidth, AHeight);
    Invalidate();
    UpdateAnchorRules();
    if (resized) {
        Resized();
    }
    // The system tells about windows itself.
    if (!Windowed()) {
        NotifyAccessibility(EVENT_OBJECT_LOCATIONCHANGE);
    }
    // The parent hears of every move, not only of aligned controls: a parent that sizes
    // something by its children (a scroll range) follows them.
    RequestAlign();
}

// Origin 0,0 and the control's own size; overrides can narrow it.
RECT TControl::ClientRect() const {
    return {0, 0, FWidth, FHeight};
}

void TControl::SetAlign(TAlign Value) {
    if (Value != FAlign) {
        FAlign = Value;
        RequestAlign();
    }
}

void TControl::SetAnchors(TAnchors Value) {
    // Bits outside the four anchors are masked away, so 0x1F is stored as 0x0F; the distances are
    // measured again even when the value did not change.
    FAnchors = Value & (akLeft | akTop | akRight | akBottom);
    UpdateAnchorRules();
}

void TControl::UpdateAnchorRules() {
    if (FParent == nullptr) {
        return;
    }
    const RECT client = FParent->ClientRect();
    // Example: parent client width 300, Left 200 and Width 50 give FAnchorRight 50. Without a
    // parent nothing is measured; SetParent and Loaded measure later.
    FAnchorRight = client.right - (FLeft + FWidth);
    FAnchorBottom = client.bottom - (FTop + FHeight);
}

void TControl::RequestAlign() {
    if (FParent != nullptr) {
        FParent->Realign();
    }
}

void TControl::SetVisible(bool Value) {
    if (Value != FVisible) {
        FVisible = Value;
        // The whole parent is marked, not just the control's bounds, and alignment hears of the
        // change.
        if (FParent != nullptr) {
            FParent->Invalidate();
        }
        RequestAlign();
        // The system tells about windows itself.
        if (!Windowed()) {
            NotifyAccessibility(Value ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE);
        }
    }
}

bool TControl::Showing() const {
    // Walks up the parent chain; one hidden ancestor makes the control not showing, and a control
    // without parent depends only on its own flag.
    for (const TControl* control = this; control != nullptr; control = control->FParent) {
        if (!control->FVisible) {
            return false;
        }
    }
    return true;
}

void TControl::SetEnabled(bool Value) {
    if (Value != FEnabled) {
        FEnabled = Value;
        Invalidate();
        NotifyAccessibility(EVENT_OBJECT_STATECHANGE);
    }
}

void TControl::SetHint(const std::wstring& Value) {
    if (Value == FHint) {
        return;
    }
    // Only a name read from the hint changes with it.
    const TAccessibleSource* source = AccessibleSource();
    const std::wstring before = source != nullptr ? source->AccName() : std::wstring();
    FHint = Value;
    if (source != nullptr && source->AccName() != before) {
        NotifyAccessibility(EVENT_OBJECT_NAMECHANGE);
    }
}

TAccessibleObject* TControl::AccessibleObject() {
    // Made lazily, only once there is a window handle (the own one for a windowed control, the
    // parent's otherwise), and never while destroying, so nothing new appears after teardown has
    // begun.
    if (FAccessible == nullptr && !Destroying()) {
        const TWinControl* window = Windowed() ? static_cast<const TWinControl*>(this) : FParent;
        if (window != nullptr && window->HandleAllocated()) {
            FAccessible = new TAccessibleObject(*this);
        }
    }
    return FAccessible;
}

void TControl::DetachAccessible() noexcept {
    // Detach first so clients hear "not connected", then Release drops the control's reference;
    // the pointer is cleared so a second call does nothing.
    if (FAccessible != nullptr) {
        FAccessible->Detach();
        FAccessible->Release();
        FAccessible = nullptr;
    }
}

void TControl::NotifyAccessibility(DWORD Event) {
    if (AccessibleSource() == nullptr) {
        return;
    }
    // A windowed control reports on its own handle with CHILDID_SELF, a windowless one on the
    // parent's handle with its negative child id; without a handle no event is sent.
    if (Windowed()) {
        const auto* window = static_cast<const TWinControl*>(this);
        if (window->HandleAllocated()) {
            NotifyWinEvent(Event, window->Handle(), OBJID_CLIENT, CHILDID_SELF);
        }
    } else if (FParent != nullptr && FParent->HandleAllocated()) {
        NotifyWinEvent(Event, FParent->Handle(), OBJID_CLIENT, FAccessibleChildId);
    }
}

void TControl::Invalidate() {
    if (FParent != nullptr && FParent->HandleAllocated()) {
        // BoundsRect is already in the parent's client coordinates, so it goes straight to
        // InvalidateRect; FALSE leaves the background unerased.
        const RECT bounds = BoundsRect();
        InvalidateRect(FParent->Handle(), &bounds, FALSE);
    }
}

void TControl::Update() {
    if (FParent != nullptr && FParent->HandleAllocated()) {
        UpdateWindow(FParent->Handle());
    }
}

bool TControl::HitTest(int X, int Y) const {
    // Half-open: with width 10, X 9 hits and X 10 does not.
    return X >= 0 && Y >= 0 && X < FWidth && Y < FHeight;
}

POINT TControl::OriginIn(const TWinControl& Ancestor) const {
    POINT origin{0, 0};
    const TControl* control = this;
    // Adds Left and Top while walking up. Example: a control at (5,5) in a panel at (10,20) inside
    // Ancestor gives (15,25). If Ancestor is not above the control, the sum runs to the top of the
    // chain.
    while (control != nullptr && control != &Ancestor) {
        origin.x += control->FLeft;
        origin.y += control->FTop;
        control = control->FParent;
    }
    return origin;
}

POINT TControl::ClientToScreen(POINT Point) const {
    const TWinControl* window = Windowed() ? static_cast<const TWinControl*>(this) : FParent;
    if (window == nullptr || !window->HandleAllocated()) {
        throw EError(L"The control " + Name() + L" has no window to measure from.");
    }
    // A windowless control's point is moved into the parent window's client coordinates by its own
    // position before the system converts it.
    if (window != this) {
        Point.x += FLeft;
        Point.y += FTop;
    }
    ::ClientToScreen(window->Handle(), &Point);
    return Point;
}

POINT TControl::ScreenToClient(POINT Point) const {
    // The inverse: subtracts the screen position of the client origin, so it throws in the same
    // cases.
    const POINT origin = ClientToScreen({0, 0});
    return {Point.x - origin.x, Point.y - origin.y};
}

void TControl::BringToFront() {
    if (FParent != nullptr) {
        FParent->MoveInZOrder(this, true);
    }
}

void TControl::SendToBack() {
    if (FParent != nullptr) {
        FParent->MoveInZOrder(this, false);
    }
}

void TControl::ChangeScale(int M, int D) {
    // Constraints are scaled before the bounds, so the final SetBounds clamps against the new
    // limits.
    FMargins.ChangeScale(M, D);
    FConstraints.ChangeScale(M, D);
    // Right and bottom edges are scaled, so that neighbours stay flush.
    const int left = MulDiv(FLeft, M, D);
    const int top = MulDiv(FTop, M, D);
    // Example with M 4 and D 3: Left 1, Width 1 gives left 1 and right MulDiv(2,4,3) = 3, width 2;
    // scaling the width alone would give 1 and a gap before a neighbour at Left 2, which moves to
    // 3.
    SetBounds(left, top, MulDiv(FLeft + FWidth, M, D) - left, MulDiv(FTop + FHeight, M, D) - top);
}

// The defaults take no key, so Tab, arrows, Enter and Escape stay with dialog navigation.
bool TControl::WantKey(WORD, TShiftState) const {
    return false;
}

bool TControl::DialogKey(WORD, TShiftState) {
    return false;
}

// Only the events are raised; no click is derived from a press and release here.
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FOnMouseDown) {
        FOnMouseDown(this, Button, Shift, X, Y);
    }
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FOnMouseUp) {
        FOnMouseUp(this, Button, Shift, X, Y);
    }
}

void TControl::MouseMove(TShiftState, int, int) {}

void TControl::MouseEnter() {
    // The flag is set before the application and the handler hear, so both already see
    // MouseInControl true; MouseLeave clears it the same way.
    FMouseInControl = true;
    if (auto* application = CurrentApplication()) {
        application->ControlEntered(this);
    }
    if (FOnMouseEnter) {
        FOnMouseEnter(this);
    }
}

void TControl::MouseLeave() {
    FMouseInControl = false;
    if (auto* application = CurrentApplication()) {
        application->ControlLeft(this);
    }
    if (FOnMouseLeave) {
        FOnMouseLeave(this);
    }
}

void TControl::Click() {
    if (FOnClick) {
        FOnClick(this);
    }
}

void TControl::Paint(TCanvas&) {}

void TControl::Loaded() {
    // The bounds read from the layout are measured against the parent once, and the parent places
    // its controls again.
    TComponent::Loaded();
    UpdateAnchorRules();
    RequestAlign();
}
