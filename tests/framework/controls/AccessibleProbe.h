// Reading a control back as a screen reader does: through AccessibleObjectFromWindow, with
// Wine's oleacc doing the round trip in the test process.
#pragma once

#include "sysutil/Handles.h"

#include <windows.h>

#include <oleacc.h>

#include <string>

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

// What Object says about Child (itself by default).
inline TAccessibleRead ReadAccessible(IAccessible& Object, long Child = CHILDID_SELF) {
    TAccessibleRead read;
    read.Found = true;
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = Child;
    BSTR text = nullptr;
    if (Object.get_accName(child, &text) == S_OK) {
        read.Name = TakeBstr(text);
    }
    VARIANT value{};
    if (Object.get_accRole(child, &value) == S_OK) {
        read.Role = value.lVal;
    }
    if (Object.get_accState(child, &value) == S_OK) {
        read.State = value.lVal;
    }
    text = nullptr;
    if (Object.get_accValue(child, &text) == S_OK) {
        read.Value = TakeBstr(text);
    }
    return read;
}

// What the window's client object says about itself.
inline TAccessibleRead ReadAccessible(HWND Window) {
    TComPtr<IAccessible> object;
    if (AccessibleObjectFromWindow(Window, OBJID_CLIENT, __uuidof(IAccessible), object.put_void()) != S_OK) {
        return {};
    }
    return ReadAccessible(*object.get());
}
