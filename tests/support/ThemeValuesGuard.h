// Tests that change the user's theme values ("AccentColor", "AppsUseLightTheme") share them
// with every other test process in the Wine prefix. The guard holds a machine-wide mutex for its
// lifetime, so such tests run one at a time, and puts the values back as it found them.
#pragma once

#include "support/RegistryValueGuard.h"
#include "sysutil/Handles.h"

#include <windows.h>

class TThemeValuesGuard {
public:
    static constexpr const wchar_t* AccentKey = L"Software\\Microsoft\\Windows\\DWM";
    static constexpr const wchar_t* ThemeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

    TThemeValuesGuard();
    TThemeValuesGuard(const TThemeValuesGuard&) = delete;
    TThemeValuesGuard& operator=(const TThemeValuesGuard&) = delete;

    static void SetAccent(DWORD Value);
    static void RemoveAccent();
    static void SetAppsUseLightTheme(DWORD Value);
    static void RemoveAppsUseLightTheme();

private:
    // The mutex owned while the object lives; it goes after the values are back.
    class TMutexLock {
    public:
        explicit TMutexLock(const wchar_t* Name);
        ~TMutexLock();
        TMutexLock(const TMutexLock&) = delete;
        TMutexLock& operator=(const TMutexLock&) = delete;

    private:
        TUniqueKernelHandle FMutex;
    };

    TMutexLock FLock;
    TRegistryValueGuard FAccent;
    TRegistryValueGuard FLight;
};
