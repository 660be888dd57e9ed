/*
 * Implements IAccessible for toolkit controls. A windowed control wraps the system's standard
 * client object and adds, after its child windows, the windowless controls that carry a
 * TAccessibleSource; a windowless control answers from its source alone. Each question names a
 * child. Route either resolves it to that child's own object, which is then asked about itself
 * with CHILDID_SELF, or lets this object answer from its source or else from the standard object.
 * Guarded turns C++ exceptions into HRESULTs so none leaves a COM method, and Detach cuts the link
 * to the control while clients may still hold references.
 */
#include "toolkit/Accessible.h"

#include "sysutil/Handles.h"
#include "toolkit/WinControl.h"

#include <new>
#include <vector>

namespace {

// Only a VT_I4 holding CHILDID_SELF names the object itself; a variant of any other type never
// does.
bool IsSelf(const VARIANT& Child) {
    return Child.vt == VT_I4 && Child.lVal == CHILDID_SELF;
}

VARIANT SelfChild() {
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// Empty text answers S_FALSE and allocates nothing; otherwise the caller owns the new BSTR and
// must free it.
HRESULT StringResult(const std::wstring& Text, BSTR* Result) {
    if (Text.empty()) {
        return S_FALSE;
    }
    *Result = SysAllocStringLen(Text.data(), static_cast<UINT>(Text.size()));
    return *Result != nullptr ? S_OK : E_OUTOFMEMORY;
}

// What a COM method answers for the error being handled.
HRESULT CurrentErrorResult() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

// Answer's result, or the error's, without letting it through.
template <typename TAnswer> HRESULT Guarded(TAnswer&& Answer) noexcept {
    try {
        return Answer();
    } catch (...) {
        return CurrentErrorResult();
    }
}

HRESULT NumberResult(long Number, VARIANT* Result) {
    Result->vt = VT_I4;
    Result->lVal = Number;
    return S_OK;
}

// The Reset overloads clear an out-parameter of either type before Ask takes any path, so every
// early return leaves an empty result.
void Reset(BSTR* Result) {
    *Result = nullptr;
}

void Reset(VARIANT* Result) {
    VariantInit(Result);
}

// Windowed controls are not counted here, since they already appear among the child windows.
bool DescribesItself(TControl& Control) {
    return !Control.Windowed() && Control.AccessibleSource() != nullptr;
}

// The children of a window's object, counted from 1: the child windows (top of the z-order
// first), then the windowless controls that describe themselves (bottom-most first). A windowless
// child is also known by its own child id, which stays its own while it lives.
class TClientChildren {
public:
    // The children are a snapshot taken at construction; each method builds a fresh one, so
    // positions follow the current window tree. Example: two child windows and three describing
    // controls give a Count of 5, with positions 1 and 2 for the windows and 3 to 5 for the
    // controls.
    explicit TClientChildren(TWinControl& Window) {
        for (HWND child = GetWindow(Window.Handle(), GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            FWindows.push_back(child);
        }
        for (int i = 0; i < Window.ControlCount(); ++i) {
            TControl* control = Window.Controls(i);
            if (DescribesItself(*control)) {
                FElements.push_back(control);
            }
        }
    }

    long Count() const { return static_cast<long>(FWindows.size() + FElements.size()); }

    // The position of a child id, or 0 when no child has it.
    long PositionOf(long ChildId) const {
        // A positive id is itself a position, valid up to Count; any other id is matched against
        // the windowless controls' own ids. Example: with two windows, an id found at FElements[1]
        // gives 2 + 1 + 1 = 4.
        if (ChildId > 0) {
            return ChildId <= Count() ? ChildId : 0;
        }
        for (size_t i = 0; i < FElements.size(); ++i) {
            if (FElements[i]->AccessibleChildId() == ChildId) {
                return static_cast<long>(FWindows.size() + i + 1);
            }
        }
        return 0;
    }

    // The windowless control at Position, or nullptr for a child window.
    TControl* ElementAt(long Position) const {
        // Precondition: 1 <= Position <= Count; positions past the windows index into FElements.
        const auto index = static_cast<size_t>(Position - 1);
        return index >= FWindows.size() ? FElements[index - FWindows.size()] : nullptr;
    }

    // The object of the child at a valid Position, with a reference for the caller.
    HRESULT ObjectAt(long Position, IDispatch** Object) const {
        *Object = nullptr;
        // A windowless control without an object gives E_FAIL; a child window's object comes from
        // the system for OBJID_WINDOW.
        if (TControl* element = ElementAt(Position)) {
            TAccessibleObject* object = element->AccessibleObject();
            return object != nullptr ? object->QueryInterface(__uuidof(IDispatch), reinterpret_cast<void**>(Object))
                                     : E_FAIL;
        }
        return AccessibleObjectFromWindow(FWindows[static_cast<size_t>(Position - 1)], OBJID_WINDOW,
                                          __uuidof(IDispatch), reinterpret_cast<void**>(Object));
    }

    // The top-most visible windowless child at a client point, or nullptr.
    TControl* ElementAt(POINT Point) const {
        // Point must be in the window's client coordinates, the space its bounds are compared in;
        // walking FElements from the end lets the control listed last win where bounds overlap.
        for (auto it = FElements.rbegin(); it != FElements.rend(); ++it) {
            const RECT bounds = (*it)->BoundsRect();
            if ((*it)->Visible() && PtInRect(&bounds, Point)) {
                return *it;
            }
        }
        return nullptr;
    }

private:
    std::vector<HWND> FWindows;
    std::vector<TControl*> FElements;
};

// Puts the element's IDispatch into a VARIANT with a reference for the caller, or gives E_FAIL
// when the element has no object.
HRESULT DispatchResult(TControl& Element, VARIANT* Result) {
    TAccessibleObject* object = Element.AccessibleObject();
    if (object == nullptr) {
        return E_FAIL;
    }
    Result->vt = VT_DISPATCH;
    return object->QueryInterface(__uuidof(IDispatch), reinterpret_cast<void**>(&Result->pdispVal));
}

} // namespace

// Only windowed controls get a standard object; a windowless one answers from its source alone.
TAccessibleObject::TAccessibleObject(TControl& Control) : FControl(&Control) {
    if (!Control.Windowed()) {
        return;
    }
    // Without the system's object the control still answers its own questions.
    const HWND window = static_cast<TWinControl&>(Control).Handle();
    if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&FStandard)))) {
        // A failed creation leaves no standard object, and the fallbacks then answer S_FALSE or
        // DISP_E_MEMBERNOTFOUND instead.
        FStandard = nullptr;
    }
}

TAccessibleObject::~TAccessibleObject() {
    if (FStandard != nullptr) {
        FStandard->Release();
    }
}

// The COM object stays alive for clients that still hold references; methods that check FControl
// then answer CO_E_OBJNOTCONNECTED.
void TAccessibleObject::Detach() noexcept {
    FControl = nullptr;
}

// Requires FControl; callers either check it or reach here only after Route has.
TAccessibleSource* TAccessibleObject::Source() const {
    return FControl->AccessibleSource();
}

// Three outcomes: an error; S_OK with Other empty, meaning this object answers; or S_OK with Other
// holding the child's IAccessible, to be asked with CHILDID_SELF. Example: id 3 with two child
// windows reaches the first windowless control's object.
HRESULT TAccessibleObject::Route(const VARIANT& Child, TComPtr<IAccessible>& Other) const {
    Other.reset();
    if (FControl == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    if (!FControl->Windowed()) {
        // A windowless control that stopped describing itself is as good as gone.
        if (Source() == nullptr) {
            return CO_E_OBJNOTCONNECTED;
        }
        return IsSelf(Child) ? S_OK : E_INVALIDARG;
    }
    if (IsSelf(Child)) {
        return S_OK;
    }
    if (Child.vt != VT_I4) {
        return E_INVALIDARG;
    }
    const TClientChildren children(static_cast<TWinControl&>(*FControl));
    const long position = children.PositionOf(Child.lVal);
    if (position == 0) {
        return E_INVALIDARG;
    }
    TComPtr<IDispatch> dispatch;
    HRESULT found = children.ObjectAt(position, dispatch.put());
    if (found != S_OK) {
        // A success other than S_OK becomes E_FAIL, so S_OK from Route always comes with a usable
        // object.
        return FAILED(found) ? found : E_FAIL;
    }
    return dispatch->QueryInterface(__uuidof(IAccessible), Other.put_void());
}

// The shared path of the read-only questions: check and clear Result, then route. After that,
// forward to the child, or answer from the source, or, for a windowed control without a source,
// ask the standard object. Windowless controls without a source never get past Route.
template <typename Out, typename Answer>
HRESULT TAccessibleObject::Ask(const VARIANT& Child, Out* Result,
                               HRESULT (STDMETHODCALLTYPE IAccessible::*Question)(VARIANT, Out*), Answer&& FromSource) {
    if (Result == nullptr) {
        return E_POINTER;
    }
    Reset(Result);
    return Guarded([&] {
        TComPtr<IAccessible> other;
        if (const HRESULT routed = Route(Child, other); routed != S_OK) {
            return routed;
        }
        if (other) {
            return (other.get()->*Question)(SelfChild(), Result);
        }
        TAccessibleSource* source = Source();
        if (source == nullptr) {
            return FStandard != nullptr ? (FStandard->*Question)(Child, Result) : S_FALSE;
        }
        return FromSource(*source);
    });
}

// Read is null for questions a source has no text for; the source path then answers S_FALSE, while
// a windowed control without a source still asks the standard object.
HRESULT TAccessibleObject::Text(const VARIANT& Child, BSTR* Result,
                                HRESULT (STDMETHODCALLTYPE IAccessible::*Question)(VARIANT, BSTR*),
                                std::wstring (TAccessibleSource::*Read)() const) {
    return Ask(Child, Result, Question, [&](TAccessibleSource& Source) {
        return Read != nullptr ? StringResult((Source.*Read)(), Result) : S_FALSE;
    });
}

// Adds flags to the source's own state. Example: a parent client area of 0,0,400,300 and bounds of
// 410,0,500,20 do not intersect, so the control is marked offscreen; a parent without a handle
// skips that check.
long TAccessibleObject::StateOf(TAccessibleSource& Source) const {
    long state = Source.AccState();
    if (!FControl->Showing()) {
        state |= STATE_SYSTEM_INVISIBLE;
    }
    // A windowless control scrolled or placed out of its parent window's view.
    if (!FControl->Windowed() && FControl->Parent() != nullptr && FControl->Parent()->HandleAllocated()) {
        RECT view{};
        GetClientRect(FControl->Parent()->Handle(), &view);
        const RECT bounds = FControl->BoundsRect();
        RECT seen{};
        if (IntersectRect(&seen, &view, &bounds) == FALSE) {
            state |= STATE_SYSTEM_OFFSCREEN;
        }
    }
    if (!FControl->Enabled()) {
        state |= STATE_SYSTEM_UNAVAILABLE;
    }
    return state;
}

HRESULT TAccessibleObject::QueryInterface(REFIID Id, void** Object) noexcept {
    if (Object == nullptr) {
        return E_POINTER;
    }
    // IAccessible derives from IDispatch and IUnknown, so one pointer serves all three interfaces
    // and one reference count covers them.
    if (IsEqualIID(Id, __uuidof(IUnknown)) || IsEqualIID(Id, __uuidof(IDispatch)) ||
        IsEqualIID(Id, __uuidof(IAccessible))) {
        *Object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *Object = nullptr;
    return E_NOINTERFACE;
}

ULONG TAccessibleObject::AddRef() noexcept {
    return static_cast<ULONG>(InterlockedIncrement(&FReferences));
}

ULONG TAccessibleObject::Release() noexcept {
    // The return value comes from the decrement's result rather than the member, because the
    // object may already be deleted.
    const LONG left = InterlockedDecrement(&FReferences);
    if (left == 0) {
        delete this;
    }
    return static_cast<ULONG>(left);
}

// No type information is offered and the IDispatch members answer E_NOTIMPL; the object is used
// through its IAccessible methods.
HRESULT TAccessibleObject::GetTypeInfoCount(UINT* Count) noexcept {
    if (Count == nullptr) {
        return E_POINTER;
    }
    *Count = 0;
    return S_OK;
}

HRESULT TAccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept {
    return E_NOTIMPL;
}

HRESULT TAccessibleObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) noexcept {
    return E_NOTIMPL;
}

HRESULT TAccessibleObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) noexcept {
    return E_NOTIMPL;
}

HRESULT TAccessibleObject::get_accParent(IDispatch** Parent) noexcept {
    if (Parent == nullptr) {
        return E_POINTER;
    }
    *Parent = nullptr;
    if (FControl == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    // A windowed control's parent comes from the standard object; a windowless control's parent is
    // its parent control's object, or S_FALSE when there is none.
    if (FControl->Windowed()) {
        return FStandard != nullptr ? FStandard->get_accParent(Parent) : S_FALSE;
    }
    return Guarded([&] {
        TAccessibleObject* parent = FControl->Parent() != nullptr ? FControl->Parent()->AccessibleObject() : nullptr;
        return parent != nullptr ? parent->QueryInterface(__uuidof(IDispatch), reinterpret_cast<void**>(Parent))
                                 : S_FALSE;
    });
}

HRESULT TAccessibleObject::get_accChildCount(long* Count) noexcept {
    if (Count == nullptr) {
        return E_POINTER;
    }
    *Count = 0;
    if (FControl == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    // A windowless control has no children.
    if (!FControl->Windowed()) {
        return S_OK;
    }
    return Guarded([&] {
        *Count = TClientChildren(static_cast<TWinControl&>(*FControl)).Count();
        return S_OK;
    });
}

HRESULT TAccessibleObject::get_accChild(VARIANT Child, IDispatch** Dispatch) noexcept {
    if (Dispatch == nullptr) {
        return E_POINTER;
    }
    *Dispatch = nullptr;
    if (FControl == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    // Only a windowed control has children, and only numeric ids can name them.
    if (!FControl->Windowed() || Child.vt != VT_I4) {
        return E_INVALIDARG;
    }
    return Guarded([&] {
        const TClientChildren children(static_cast<TWinControl&>(*FControl));
        const long position = children.PositionOf(Child.lVal);
        return position != 0 ? children.ObjectAt(position, Dispatch) : E_INVALIDARG;
    });
}

HRESULT TAccessibleObject::get_accName(VARIANT Child, BSTR* Name) noexcept {
    return Text(Child, Name, &IAccessible::get_accName, &TAccessibleSource::AccName);
}

HRESULT TAccessibleObject::get_accValue(VARIANT Child, BSTR* Value) noexcept {
    return Text(Child, Value, &IAccessible::get_accValue, &TAccessibleSource::AccValue);
}

HRESULT TAccessibleObject::get_accDefaultAction(VARIANT Child, BSTR* Action) noexcept {
    return Text(Child, Action, &IAccessible::get_accDefaultAction, &TAccessibleSource::AccDefaultAction);
}

HRESULT TAccessibleObject::get_accDescription(VARIANT Child, BSTR* Description) noexcept {
    return Text(Child, Description, &IAccessible::get_accDescription, nullptr);
}

HRESULT TAccessibleObject::get_accHelp(VARIANT Child, BSTR* Help) noexcept {
    return Text(Child, Help, &IAccessible::get_accHelp, nullptr);
}

HRESULT TAccessibleObject::get_accKeyboardShortcut(VARIANT Child, BSTR* Shortcut) noexcept {
    return Text(Child, Shortcut, &IAccessible::get_accKeyboardShortcut, nullptr);
}

// Only a routed child's object can name a help topic; the object itself answers S_FALSE.
HRESULT TAccessibleObject::get_accHelpTopic(BSTR* HelpFile, VARIANT Child, long* Topic) noexcept {
    if (HelpFile == nullptr || Topic == nullptr) {
        return E_POINTER;
    }
    *HelpFile = nullptr;
    *Topic = 0;
    return Guarded([&] {
        TComPtr<IAccessible> other;
        if (const HRESULT routed = Route(Child, other); routed != S_OK) {
            return routed;
        }
        // No help files here.
        return other ? other->get_accHelpTopic(HelpFile, SelfChild(), Topic) : S_FALSE;
    });
}

// Roles and states come back as VT_I4 numbers; the state adds StateOf's flags to the source's own.
HRESULT TAccessibleObject::get_accRole(VARIANT Child, VARIANT* Role) noexcept {
    return Ask(Child, Role, &IAccessible::get_accRole,
               [&](TAccessibleSource& Source) { return NumberResult(Source.AccRole(), Role); });
}

HRESULT TAccessibleObject::get_accState(VARIANT Child, VARIANT* State) noexcept {
    return Ask(Child, State, &IAccessible::get_accState,
               [&](TAccessibleSource& Source) { return NumberResult(StateOf(Source), State); });
}

HRESULT TAccessibleObject::get_accFocus(VARIANT* Focus) noexcept {
    if (Focus == nullptr) {
        return E_POINTER;
    }
    VariantInit(Focus);
    if (FControl == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    // A windowless control never has the focus.
    return FStandard != nullptr ? FStandard->get_accFocus(Focus) : S_FALSE;
}

HRESULT TAccessibleObject::get_accSelection(VARIANT* Selection) noexcept {
    if (Selection == nullptr) {
        return E_POINTER;
    }
    VariantInit(Selection);
    if (FControl == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    return FStandard != nullptr ? FStandard->get_accSelection(Selection) : S_FALSE;
}

// There is no out-parameter, so no null check is needed; a windowless control's own selection
// answers DISP_E_MEMBERNOTFOUND.
HRESULT TAccessibleObject::accSelect(long Flags, VARIANT Child) noexcept {
    return Guarded([&] {
        TComPtr<IAccessible> other;
        if (const HRESULT routed = Route(Child, other); routed != S_OK) {
            return routed;
        }
        if (other) {
            return other->accSelect(Flags, SelfChild());
        }
        return FStandard != nullptr ? FStandard->accSelect(Flags, Child) : DISP_E_MEMBERNOTFOUND;
    });
}

HRESULT TAccessibleObject::accLocation(long* Left, long* Top, long* Width, long* Height, VARIANT Child) noexcept {
    if (Left == nullptr || Top == nullptr || Width == nullptr || Height == nullptr) {
        return E_POINTER;
    }
    *Left = *Top = *Width = *Height = 0;
    return Guarded([&] {
        TComPtr<IAccessible> other;
        if (const HRESULT routed = Route(Child, other); routed != S_OK) {
            return routed;
        }
        if (other) {
            return other->accLocation(Left, Top, Width, Height, SelfChild());
        }
        // A windowless control has no standard object, so its rectangle is computed from the
        // control itself.
        if (!FControl->Windowed()) {
            return ElementLocation(Left, Top, Width, Height);
        }
        return FStandard != nullptr ? FStandard->accLocation(Left, Top, Width, Height, Child) : S_FALSE;
    });
}

// Gives the screen position of the control's client origin, together with the control's own width
// and height.
HRESULT TAccessibleObject::ElementLocation(long* Left, long* Top, long* Width, long* Height) const {
    const POINT origin = FControl->ClientToScreen({0, 0});
    *Left = origin.x;
    *Top = origin.y;
    *Width = FControl->Width();
    *Height = FControl->Height();
    return S_OK;
}

HRESULT TAccessibleObject::accNavigate(long Direction, VARIANT Start, VARIANT* End) noexcept {
    if (End == nullptr) {
        return E_POINTER;
    }
    VariantInit(End);
    if (FControl == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    if (Start.vt != VT_I4) {
        return E_INVALIDARG;
    }
    return Guarded([&] { return Navigate(Direction, Start.lVal, End); });
}

HRESULT TAccessibleObject::Navigate(long Direction, long Start, VARIANT* End) {
    if (FControl->Windowed()) {
        return NavigateChildren(Direction, Start, End);
    }
    if (Source() == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    if (Start != CHILDID_SELF) {
        return E_INVALIDARG;
    }
    // A windowless control has no children; its siblings are found by asking the parent's object
    // to navigate from this control's child id.
    switch (Direction) {
    case NAVDIR_FIRSTCHILD:
    case NAVDIR_LASTCHILD:
        return S_FALSE;
    case NAVDIR_NEXT:
    case NAVDIR_PREVIOUS: {
        // Siblings are the parent's business.
        TAccessibleObject* parent = FControl->Parent()->AccessibleObject();
        if (parent == nullptr) {
            return S_FALSE;
        }
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = FControl->AccessibleChildId();
        return parent->accNavigate(Direction, self, End);
    }
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

// Example: with a Count of 5, NEXT from position 5 gives 6 and answers S_FALSE; FIRSTCHILD with no
// children gives 1 > 0 and also answers S_FALSE. Directions other than first and last, taken from
// the object itself, go to the standard object.
HRESULT TAccessibleObject::NavigateChildren(long Direction, long Start, VARIANT* End) {
    const TClientChildren children(static_cast<TWinControl&>(*FControl));
    long target = 0;
    if (Start == CHILDID_SELF) {
        if (Direction == NAVDIR_FIRSTCHILD) {
            target = 1;
        } else if (Direction == NAVDIR_LASTCHILD) {
            target = children.Count();
        } else {
            VARIANT self = SelfChild();
            return FStandard != nullptr ? FStandard->accNavigate(Direction, self, End) : S_FALSE;
        }
    } else {
        const long from = children.PositionOf(Start);
        if (from == 0) {
            return E_INVALIDARG;
        }
        if (Direction == NAVDIR_NEXT) {
            target = from + 1;
        } else if (Direction == NAVDIR_PREVIOUS) {
            target = from - 1;
        } else {
            // Into a child or beside it: the child's own object knows.
            TComPtr<IDispatch> dispatch;
            TComPtr<IAccessible> child;
            HRESULT found = children.ObjectAt(from, dispatch.put());
            if (found == S_OK) {
                found = dispatch->QueryInterface(__uuidof(IAccessible), child.put_void());
            }
            return found == S_OK ? child->accNavigate(Direction, SelfChild(), End) : found;
        }
    }
    if (target < 1 || target > children.Count()) {
        return S_FALSE;
    }
    // vt is set first; ObjectAt clears pdispVal before it tries, so a failure leaves a null
    // pointer.
    End->vt = VT_DISPATCH;
    return children.ObjectAt(target, &End->pdispVal);
}

HRESULT TAccessibleObject::accHitTest(long Left, long Top, VARIANT* Child) noexcept {
    if (Child == nullptr) {
        return E_POINTER;
    }
    VariantInit(Child);
    if (FControl == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    return Guarded([&] { return HitTest(Left, Top, Child); });
}

HRESULT TAccessibleObject::HitTest(long Left, long Top, VARIANT* Child) {
    if (FControl->Windowed()) {
        return HitTestChildren(Left, Top, Child);
    }
    if (Source() == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    long left = 0;
    long top = 0;
    long width = 0;
    long height = 0;
    const HRESULT located = ElementLocation(&left, &top, &width, &height);
    if (located != S_OK) {
        return located;
    }
    // The rectangle is half-open: with left 100 and width 50, x 149 hits and x 150 misses.
    if (FControl->Showing() && Left >= left && Top >= top && Left < left + width && Top < top + height) {
        *Child = SelfChild();
        return S_OK;
    }
    return S_FALSE;
}

HRESULT TAccessibleObject::HitTestChildren(long Left, long Top, VARIANT* Child) {
    if (FStandard == nullptr) {
        return S_FALSE;
    }
    const HRESULT standard = FStandard->accHitTest(Left, Top, Child);
    // A child window, no hit, or a failure from the standard object stands as the answer; only a
    // hit on the window itself is refined.
    if (standard != S_OK || !IsSelf(*Child)) {
        return standard;
    }
    // Child windows lie above the windowless controls, which lie above the window's own face.
    auto& window = static_cast<TWinControl&>(*FControl);
    POINT point{Left, Top};
    ::ScreenToClient(window.Handle(), &point);
    TControl* element = TClientChildren(window).ElementAt(point);
    return element != nullptr ? DispatchResult(*element, Child) : S_OK;
}

HRESULT TAccessibleObject::accDoDefaultAction(VARIANT Child) noexcept {
    return Guarded([&] {
        TComPtr<IAccessible> other;
        if (const HRESULT routed = Route(Child, other); routed != S_OK) {
            return routed;
        }
        if (other) {
            return other->accDoDefaultAction(SelfChild());
        }
        TAccessibleSource* source = Source();
        if (source == nullptr) {
            return FStandard != nullptr ? FStandard->accDoDefaultAction(Child) : DISP_E_MEMBERNOTFOUND;
        }
        // The source reports whether it has an action; false becomes DISP_E_MEMBERNOTFOUND.
        return source->AccDoDefaultAction() ? S_OK : DISP_E_MEMBERNOTFOUND;
    });
}

// Name and value cannot be set through this object.
HRESULT TAccessibleObject::put_accName(VARIANT, BSTR) noexcept {
    return E_NOTIMPL;
}

HRESULT TAccessibleObject::put_accValue(VARIANT, BSTR) noexcept {
    return E_NOTIMPL;
}
