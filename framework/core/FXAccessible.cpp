/*
 * Implements the IAccessible object that a control gives to screen readers. Name, value, default
 * action, role and state come from the control through FXAccessibleSource. Parent, focus,
 * selection, location, navigation and hit testing are forwarded to the system's standard object
 * for the window, when one could be created. Detach cuts the link to the control, after which most
 * queries answer CO_E_OBJNOTCONNECTED, while the COM reference count keeps the object alive until
 * its clients release it. Only the control itself is served, and it reports no children.
 */
#include "framework/core/FXAccessible.h"

namespace {

bool IsSelf(const VARIANT& Child) {
    // Only the VT_I4 form of CHILDID_SELF counts; any other variant type is rejected, even one
    // holding 0.
    return Child.vt == VT_I4 && Child.lVal == CHILDID_SELF;
}

HRESULT StringResult(const std::wstring& Text, BSTR* Result) {
    // An empty string answers S_FALSE and allocates nothing. Text has already set the out value to
    // null.
    if (Text.empty()) {
        return S_FALSE;
    }
    *Result = SysAllocStringLen(Text.data(), static_cast<UINT>(Text.size()));
    // If the allocation fails, *Result stays null and the call reports E_OUTOFMEMORY.
    return *Result != nullptr ? S_OK : E_OUTOFMEMORY;
}

} // namespace

// FSource only points at the control and does not own it.
FXAccessibleObject::FXAccessibleObject(FXAccessibleSource& Source, HWND Window) : FSource(&Source) {
    // Without the system's object the control still answers its own questions.
    if (FAILED(CreateStdAccessibleObject(Window, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&FStandard)))) {
        // After a failed creation the out pointer is set to null, because every forwarding method
        // tests FStandard against null.
        FStandard = nullptr;
    }
}

FXAccessibleObject::~FXAccessibleObject() {
    // Releases the reference to the standard object taken at creation.
    if (FStandard != nullptr) {
        FStandard->Release();
    }
}

void FXAccessibleObject::Detach() noexcept {
    // From now on Check fails and the direct tests of FSource fail, so no call reaches the control
    // through FSource.
    FSource = nullptr;
}

HRESULT FXAccessibleObject::Check(const VARIANT& Child) const {
    // Disconnection is tested before the child id, so a detached object answers
    // CO_E_OBJNOTCONNECTED whatever child is asked for.
    if (FSource == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    return IsSelf(Child) ? S_OK : E_INVALIDARG;
}

// Shared by the three string getters. Read names the member to call; for example, get_accName
// passes &FXAccessibleSource::AccName.
HRESULT FXAccessibleObject::Text(const VARIANT& Child, std::wstring (FXAccessibleSource::*Read)() const,
                                 BSTR* Result) const {
    // *Result is cleared before any check, so every return after this point leaves null unless a
    // string was allocated.
    if (Result == nullptr) {
        return E_POINTER;
    }
    *Result = nullptr;
    const HRESULT checked = Check(Child);
    if (checked != S_OK) {
        return checked;
    }
    // Exceptions must not cross the COM boundary, so anything thrown by the control becomes
    // E_FAIL.
    try {
        return StringResult((FSource->*Read)(), Result);
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT FXAccessibleObject::QueryInterface(REFIID Id, void** Object) {
    if (Object == nullptr) {
        return E_POINTER;
    }
    // One IAccessible pointer answers all three interfaces, because IAccessible derives from
    // IDispatch, which derives from IUnknown.
    if (IsEqualIID(Id, __uuidof(IUnknown)) || IsEqualIID(Id, __uuidof(IDispatch)) ||
        IsEqualIID(Id, __uuidof(IAccessible))) {
        *Object = static_cast<IAccessible*>(this);
        // The pointer handed out carries its own reference.
        AddRef();
        return S_OK;
    }
    *Object = nullptr;
    return E_NOINTERFACE;
}

ULONG FXAccessibleObject::AddRef() {
    // The interlocked increment keeps the count correct when several threads take references.
    return static_cast<ULONG>(InterlockedIncrement(&FReferences));
}

ULONG FXAccessibleObject::Release() {
    const LONG left = InterlockedDecrement(&FReferences);
    // The result is taken from the decrement itself, because the member is gone once delete has
    // run.
    if (left == 0) {
        delete this;
    }
    return static_cast<ULONG>(left);
}

HRESULT FXAccessibleObject::GetTypeInfoCount(UINT* Count) {
    if (Count == nullptr) {
        return E_POINTER;
    }
    *Count = 0;
    return S_OK;
}

HRESULT FXAccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo**) {
    // No type information is offered, which matches the count of 0 reported above.
    return E_NOTIMPL;
}

HRESULT FXAccessibleObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT FXAccessibleObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}

HRESULT FXAccessibleObject::get_accParent(IDispatch** Parent) {
    if (FSource == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    // Without the standard object there is no parent to report, so the answer is S_FALSE.
    return FStandard != nullptr ? FStandard->get_accParent(Parent) : S_FALSE;
}

HRESULT FXAccessibleObject::get_accChildCount(long* Count) {
    if (Count == nullptr) {
        return E_POINTER;
    }
    *Count = 0;
    // The count is 0 either way; only the result tells a detached object apart.
    return FSource != nullptr ? S_OK : CO_E_OBJNOTCONNECTED;
}

HRESULT FXAccessibleObject::get_accChild(VARIANT, IDispatch** Dispatch) {
    if (Dispatch != nullptr) {
        *Dispatch = nullptr;
    }
    // With no children, every child id is invalid while the object is connected.
    return FSource != nullptr ? E_INVALIDARG : CO_E_OBJNOTCONNECTED;
}

HRESULT FXAccessibleObject::get_accName(VARIANT Child, BSTR* Name) {
    return Text(Child, &FXAccessibleSource::AccName, Name);
}

HRESULT FXAccessibleObject::get_accValue(VARIANT Child, BSTR* Value) {
    return Text(Child, &FXAccessibleSource::AccValue, Value);
}

HRESULT FXAccessibleObject::get_accDefaultAction(VARIANT Child, BSTR* Action) {
    return Text(Child, &FXAccessibleSource::AccDefaultAction, Action);
}

HRESULT FXAccessibleObject::get_accDescription(VARIANT Child, BSTR* Description) {
    if (Description != nullptr) {
        *Description = nullptr;
    }
    const HRESULT checked = Check(Child);
    // The control offers no description, so a valid request answers S_FALSE with a null string.
    // Help and keyboard shortcut reuse this path.
    return checked == S_OK ? S_FALSE : checked;
}

HRESULT FXAccessibleObject::get_accHelp(VARIANT Child, BSTR* Help) {
    return get_accDescription(Child, Help);
}

HRESULT FXAccessibleObject::get_accKeyboardShortcut(VARIANT Child, BSTR* Shortcut) {
    return get_accDescription(Child, Shortcut);
}

HRESULT FXAccessibleObject::get_accHelpTopic(BSTR* HelpFile, VARIANT Child, long* Topic) {
    if (Topic != nullptr) {
        *Topic = 0;
    }
    // The help file comes back null and the topic 0.
    return get_accDescription(Child, HelpFile);
}

HRESULT FXAccessibleObject::get_accRole(VARIANT Child, VARIANT* Role) {
    if (Role == nullptr) {
        return E_POINTER;
    }
    // VariantInit leaves a defined, empty variant even when the check fails.
    VariantInit(Role);
    const HRESULT checked = Check(Child);
    if (checked != S_OK) {
        return checked;
    }
    Role->vt = VT_I4;
    // The role comes from the control; for example, FXTextBox gives ROLE_SYSTEM_STATICTEXT.
    Role->lVal = FSource->AccRole();
    return S_OK;
}

HRESULT FXAccessibleObject::get_accState(VARIANT Child, VARIANT* State) {
    if (State == nullptr) {
        return E_POINTER;
    }
    VariantInit(State);
    const HRESULT checked = Check(Child);
    if (checked != S_OK) {
        return checked;
    }
    State->vt = VT_I4;
    // The state flags come from the control; for example, FXTextBox adds STATE_SYSTEM_READONLY to
    // its base state.
    State->lVal = FSource->AccState();
    return S_OK;
}

HRESULT FXAccessibleObject::get_accFocus(VARIANT* Focus) {
    if (FSource == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    // Focus, selection and hit testing take no child id, so only the connection is tested before
    // they are forwarded.
    return FStandard != nullptr ? FStandard->get_accFocus(Focus) : S_FALSE;
}

HRESULT FXAccessibleObject::get_accSelection(VARIANT* Selection) {
    if (FSource == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    return FStandard != nullptr ? FStandard->get_accSelection(Selection) : S_FALSE;
}

HRESULT FXAccessibleObject::accSelect(long Flags, VARIANT Child) {
    const HRESULT checked = Check(Child);
    if (checked != S_OK) {
        return checked;
    }
    // The child is checked first, so the standard object is only ever asked about CHILDID_SELF.
    return FStandard != nullptr ? FStandard->accSelect(Flags, Child) : S_FALSE;
}

HRESULT FXAccessibleObject::accLocation(long* Left, long* Top, long* Width, long* Height, VARIANT Child) {
    const HRESULT checked = Check(Child);
    if (checked != S_OK) {
        return checked;
    }
    return FStandard != nullptr ? FStandard->accLocation(Left, Top, Width, Height, Child) : S_FALSE;
}

HRESULT FXAccessibleObject::accNavigate(long Direction, VARIANT Start, VARIANT* End) {
    const HRESULT checked = Check(Start);
    if (checked != S_OK) {
        return checked;
    }
    // Start must be the control itself. Moving from it is left to the standard object.
    return FStandard != nullptr ? FStandard->accNavigate(Direction, Start, End) : S_FALSE;
}

HRESULT FXAccessibleObject::accHitTest(long Left, long Top, VARIANT* Child) {
    if (FSource == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    return FStandard != nullptr ? FStandard->accHitTest(Left, Top, Child) : S_FALSE;
}

HRESULT FXAccessibleObject::accDoDefaultAction(VARIANT Child) {
    const HRESULT checked = Check(Child);
    if (checked != S_OK) {
        return checked;
    }
    try {
        // A false answer from the control means it has no default action, which is reported as
        // DISP_E_MEMBERNOTFOUND.
        return FSource->AccDoDefaultAction() ? S_OK : DISP_E_MEMBERNOTFOUND;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT FXAccessibleObject::put_accName(VARIANT, BSTR) {
    // Name and value cannot be set through this object.
    return E_NOTIMPL;
}

HRESULT FXAccessibleObject::put_accValue(VARIANT, BSTR) {
    return E_NOTIMPL;
}
