// What screen readers learn about the toolkit's controls. A control that describes itself (a
// TAccessibleSource) gets an TAccessibleObject: a windowed control's object stands for its
// window's client area, and its window answers WM_GETOBJECT with it; a windowless control's object
// is a child of its parent window's object. The source gives name, role, state, value and default
// action; the system's own object for the window gives its location, parent and navigation among
// windows. A window's object has the child windows as its first children and then the windowless
// controls that describe themselves. An object may outlive its control (a client holds a
// reference): the control detaches it when it goes, and the object then answers "not connected".
#pragma once

#include "sysutil/Handles.h"

#include <windows.h>

#include <oleacc.h>

#include <string>

class TControl;

class TAccessibleSource {
public:
    virtual ~TAccessibleSource() = default;

    virtual std::wstring AccName() const { return {}; }
    // A ROLE_SYSTEM_* value.
    virtual long AccRole() const = 0;
    // STATE_SYSTEM_* flags; the object adds the invisible and unavailable ones from the control.
    virtual long AccState() const { return 0; }
    virtual std::wstring AccValue() const { return {}; }
    // Empty when the control has no default action.
    virtual std::wstring AccDefaultAction() const { return {}; }
    // False when there is nothing to do.
    virtual bool AccDoDefaultAction() { return false; }
};

class TAccessibleObject final : public IAccessible {
public:
    // Starts with one reference, which the control owns. A windowed control must have its window.
    explicit TAccessibleObject(TControl& Control);
    TAccessibleObject(const TAccessibleObject&) = delete;
    TAccessibleObject& operator=(const TAccessibleObject&) = delete;

    // The control is going: every later question is answered with CO_E_OBJNOTCONNECTED.
    void Detach() noexcept;

    // The COM methods are called from other modules: nothing may unwind into them, so an error
    // becomes E_OUTOFMEMORY or E_FAIL.
    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Id, void** Object) noexcept override;
    ULONG STDMETHODCALLTYPE AddRef() noexcept override;
    ULONG STDMETHODCALLTYPE Release() noexcept override;
    // IDispatch: no type information; clients use the IAccessible methods.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) noexcept override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) noexcept override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) noexcept override;
    // IAccessible. A window's object answers questions about a child by asking the child's object.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** Parent) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* Count) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT Child, IDispatch** Dispatch) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT Child, BSTR* Name) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT Child, BSTR* Value) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT Child, BSTR* Description) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT Child, VARIANT* Role) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT Child, VARIANT* State) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT Child, BSTR* Help) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* HelpFile, VARIANT Child, long* Topic) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT Child, BSTR* Shortcut) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* Focus) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* Selection) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT Child, BSTR* Action) noexcept override;
    HRESULT STDMETHODCALLTYPE accSelect(long Flags, VARIANT Child) noexcept override;
    HRESULT STDMETHODCALLTYPE accLocation(long* Left, long* Top, long* Width, long* Height,
                                          VARIANT Child) noexcept override;
    HRESULT STDMETHODCALLTYPE accNavigate(long Direction, VARIANT Start, VARIANT* End) noexcept override;
    HRESULT STDMETHODCALLTYPE accHitTest(long Left, long Top, VARIANT* Child) noexcept override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT Child) noexcept override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT Child, BSTR Name) noexcept override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT Child, BSTR Value) noexcept override;

private:
    ~TAccessibleObject();
    // S_OK when the control is still there and Child is either the object itself (Other stays
    // empty) or a child of a window's object (Other is the child's object).
    HRESULT Route(const VARIANT& Child, TComPtr<IAccessible>& Other) const;
    // The control's own source; nullptr for a window that leaves itself to the system's object.
    TAccessibleSource* Source() const;
    // Asks Question of a child's object for the child, of the system's object for a window
    // without a source, else takes FromSource's answer.
    template <typename Out, typename Answer>
    HRESULT Ask(const VARIANT& Child, Out* Result, HRESULT (STDMETHODCALLTYPE IAccessible::*Question)(VARIANT, Out*),
                Answer&& FromSource);
    // A text the source reads with Read; nothing without Read.
    HRESULT Text(const VARIANT& Child, BSTR* Result, HRESULT (STDMETHODCALLTYPE IAccessible::*Question)(VARIANT, BSTR*),
                 std::wstring (TAccessibleSource::*Read)() const);
    // The source's state with the control's visibility and availability.
    long StateOf(TAccessibleSource& Source) const;
    HRESULT Navigate(long Direction, long Start, VARIANT* End);
    HRESULT NavigateChildren(long Direction, long Start, VARIANT* End);
    HRESULT HitTest(long Left, long Top, VARIANT* Child);
    HRESULT HitTestChildren(long Left, long Top, VARIANT* Child);
    HRESULT ElementLocation(long* Left, long* Top, long* Width, long* Height) const;

    LONG FReferences = 1;
    TControl* FControl;
    // The system's object for a windowed control's window, for what the control does not answer itself.
    IAccessible* FStandard = nullptr;
};
