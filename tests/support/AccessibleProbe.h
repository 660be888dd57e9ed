// Reading a control back as a screen reader does: through AccessibleObjectFromWindow, with
// Wine's oleacc doing the round trip in the test process; and hearing the win events it raises.
#pragma once

#include "sysutil/Handles.h"

#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <string>
#include <vector>

struct TAccessibleRead {
    bool Found = false;
    std::wstring Name;
    long Role = 0;
    long State = 0;
    std::wstring Value;
};

inline std::wstring TakeBstr(BSTR Text) {
    std::wstring result = Text != nullptr ? std::wstring(Text, SysStringLen(Text)) : std::wstring();
    SysFreeString(Text);
    return result;
}

inline VARIANT ChildVariant(long Child = CHILDID_SELF) {
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = Child;
    return child;
}

// The window's client object, or an empty pointer when the window gives none.
inline TComPtr<IAccessible> ClientObjectOf(HWND Window) {
    TComPtr<IAccessible> object;
    if (AccessibleObjectFromWindow(Window, OBJID_CLIENT, __uuidof(IAccessible), object.put_void()) != S_OK) {
        return {};
    }
    return object;
}

// One text the object gives about Child, or Otherwise when it gives none.
inline std::wstring AccessibleText(IAccessible& Object, HRESULT (STDMETHODCALLTYPE IAccessible::*Read)(VARIANT, BSTR*),
                                   long Child = CHILDID_SELF, const wchar_t* Otherwise = L"(none)") {
    BSTR text = nullptr;
    if ((Object.*Read)(ChildVariant(Child), &text) != S_OK) {
        SysFreeString(text);
        return Otherwise;
    }
    return TakeBstr(text);
}

// One number the object gives about Child, or -1 when it gives none.
inline long AccessibleNumber(IAccessible& Object, HRESULT (STDMETHODCALLTYPE IAccessible::*Read)(VARIANT, VARIANT*),
                             long Child = CHILDID_SELF) {
    VARIANT number{};
    return (Object.*Read)(ChildVariant(Child), &number) == S_OK ? number.lVal : -1;
}

inline std::wstring NameOf(IAccessible& Object, long Child = CHILDID_SELF) {
    return AccessibleText(Object, &IAccessible::get_accName, Child);
}

inline std::wstring DefaultActionOf(IAccessible& Object, long Child = CHILDID_SELF) {
    return AccessibleText(Object, &IAccessible::get_accDefaultAction, Child);
}

inline long RoleOf(IAccessible& Object, long Child = CHILDID_SELF) {
    return AccessibleNumber(Object, &IAccessible::get_accRole, Child);
}

inline long StateOf(IAccessible& Object, long Child = CHILDID_SELF) {
    return AccessibleNumber(Object, &IAccessible::get_accState, Child);
}

// What Object says about Child (itself by default); what it does not say stays empty or 0.
inline TAccessibleRead ReadAccessible(IAccessible& Object, long Child = CHILDID_SELF) {
    TAccessibleRead read;
    read.Found = true;
    read.Name = AccessibleText(Object, &IAccessible::get_accName, Child, L"");
    read.Role = std::max(RoleOf(Object, Child), 0L);
    read.State = std::max(StateOf(Object, Child), 0L);
    read.Value = AccessibleText(Object, &IAccessible::get_accValue, Child, L"");
    return read;
}

// What the window's client object says about itself.
inline TAccessibleRead ReadAccessible(HWND Window) {
    const TComPtr<IAccessible> object = ClientObjectOf(Window);
    return object ? ReadAccessible(*object.get()) : TAccessibleRead{};
}

struct TRaisedEvent {
    DWORD Event;
    HWND Window;
    LONG Object;
    LONG Child;
    bool operator==(const TRaisedEvent&) const = default;
};

// Records the process's win events from First to Last while it lives; one at a time. The events
// arrive through the message queue: pump messages before reading them.
class TWinEventRecorder {
public:
    TWinEventRecorder(DWORD First, DWORD Last) {
        Active() = this;
        FHook = SetWinEventHook(First, Last, nullptr, Record, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    }
    ~TWinEventRecorder() {
        if (FHook != nullptr) {
            UnhookWinEvent(FHook);
        }
        Active() = nullptr;
    }
    TWinEventRecorder(const TWinEventRecorder&) = delete;
    TWinEventRecorder& operator=(const TWinEventRecorder&) = delete;

    bool Hooked() const { return FHook != nullptr; }
    std::vector<TRaisedEvent> Events;

    // The events about Window's client object itself, in order.
    std::vector<DWORD> ClientEventsOf(HWND Window) const {
        std::vector<DWORD> events;
        for (const TRaisedEvent& raised : Events) {
            if (raised.Window == Window && raised.Object == OBJID_CLIENT && raised.Child == CHILDID_SELF) {
                events.push_back(raised.Event);
            }
        }
        return events;
    }

private:
    static TWinEventRecorder*& Active() {
        static TWinEventRecorder* active = nullptr;
        return active;
    }
    static void CALLBACK Record(HWINEVENTHOOK, DWORD Event, HWND Window, LONG Object, LONG Child, DWORD, DWORD) {
        if (Active() != nullptr) {
            Active()->Events.push_back({Event, Window, Object, Child});
        }
    }

    HWINEVENTHOOK FHook = nullptr;
};
