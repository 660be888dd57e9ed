// What a custom-drawn control tells screen readers: its window answers WM_GETOBJECT with an
// FXAccessibleObject, which asks the control (an FXAccessibleSource) for name, role, state,
// value and default action, and leaves location, parent and navigation to the system's own
// object for the window. The object may outlive the control (a client holds a reference): the
// control detaches it when it goes, and the object then answers "not connected".
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <string>

class FXAccessibleSource {
public:
    virtual ~FXAccessibleSource() = default;

    virtual std::wstring AccName() const = 0;
    // A ROLE_SYSTEM_* value.
    virtual long AccRole() const = 0;
    // STATE_SYSTEM_* flags.
    virtual long AccState() const = 0;
    virtual std::wstring AccValue() const = 0;
    // Empty when the control has no default action.
    virtual std::wstring AccDefaultAction() const = 0;
    // False when there is nothing to do.
    virtual bool AccDoDefaultAction() = 0;
};

class FXAccessibleObject final : public IAccessible {
public:
    // Starts with one reference, which the caller owns.
    FXAccessibleObject(FXAccessibleSource& Source, HWND Window);
    FXAccessibleObject(const FXAccessibleObject&) = delete;
    FXAccessibleObject& operator=(const FXAccessibleObject&) = delete;

    // The control is going: every later question is answered with CO_E_OBJNOTCONNECTED.
    void Detach() noexcept;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Id, void** Object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: no type information; clients use the IAccessible methods.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** Parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* Count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT Child, IDispatch** Dispatch) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT Child, BSTR* Name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT Child, BSTR* Value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT Child, BSTR* Description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT Child, VARIANT* Role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT Child, VARIANT* State) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT Child, BSTR* Help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* HelpFile, VARIANT Child, long* Topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT Child, BSTR* Shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* Focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* Selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT Child, BSTR* Action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long Flags, VARIANT Child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* Left, long* Top, long* Width, long* Height, VARIANT Child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long Direction, VARIANT Start, VARIANT* End) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long Left, long Top, VARIANT* Child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT Child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT Child, BSTR Name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT Child, BSTR Value) override;

private:
    ~FXAccessibleObject();
    // S_OK when the question is about the control itself and the control is still there.
    HRESULT Check(const VARIANT& Child) const;
    HRESULT Text(const VARIANT& Child, std::wstring (FXAccessibleSource::*Read)() const, BSTR* Result) const;

    LONG FReferences = 1;
    FXAccessibleSource* FSource;
    // The system's object for the window, for what the control does not answer itself.
    IAccessible* FStandard = nullptr;
};
