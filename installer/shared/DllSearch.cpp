/*
 * Limits DLL loading to the system folder where SetDefaultDllDirectories exists and succeeds, and
 * otherwise falls back to SetDllDirectoryW.
 */
#include "installer/shared/DllSearch.h"

#include <windows.h>

void RestrictDllSearch() {
    using TSetDefaultDllDirectories = BOOL(WINAPI*)(DWORD);
    const auto setDefault = reinterpret_cast<TSetDefaultDllDirectories>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDefault == nullptr || !setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        SetDllDirectoryW(L"");
    }
}
