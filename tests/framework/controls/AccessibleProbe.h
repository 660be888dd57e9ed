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

// What the window's client object says about itself.
inline TAccessibleRead ReadAccessible(HWND Window) {
    TAccessibleRead read;
    TComPtr<IAccessible> object;
    if (AccessibleObjectFromWindow(Window, OBJID_CLIENT, __uuidof(IAccessible), object.put_void()) != S_OK) {
        return read;
    }
    read.Found = true;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (object->get_accName(self, &text) == S_OK) {
        read.Name = TakeBstr(text);
    }
    VARIANT value{};
    if (object->get_accRole(self, &value) == S_OK) {
        read.Role = value.lVal;
    }
    if (object->get_accState(self, &value) == S_OK) {
        read.State = value.lVal;
    }
    text = nullptr;
    if (object->get_accValue(self, &text) == S_OK) {
        read.Value = TakeBstr(text);
    }
    return read;
}
