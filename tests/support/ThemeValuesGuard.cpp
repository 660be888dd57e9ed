/*
 * Serialises theme tests across processes with a named mutex and restores the two theme values
 * through registry guards. Members are built in order: the lock first, then the two guards that
 * save the values, so each save happens under the lock. Destruction runs in reverse, so the values
 * are put back before the mutex is released.
 */
#include "ThemeValuesGuard.h"

#include <gtest/gtest.h>

namespace {

void Write(const wchar_t* Key, const wchar_t* Name, DWORD Value) {
    TUniqueKey key;
    // RegCreateKeyExW creates any missing keys on the path. ASSERT_EQ returns only from this void
    // helper, not from the calling test.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key.get(), Name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&Value), sizeof(Value)),
              ERROR_SUCCESS);
}

void Remove(const wchar_t* Key, const wchar_t* Name) {
    TUniqueKey key;
    // A key that cannot be opened means the value is already absent, so nothing is done.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Key, 0, KEY_SET_VALUE, key.put()) == ERROR_SUCCESS) {
        RegDeleteValueW(key.get(), Name);
    }
}

} // namespace

// Every process opens the same named mutex, and the first to call creates it. It is not owned at
// creation, so the wait below is what takes ownership.
TThemeValuesGuard::TMutexLock::TMutexLock(const wchar_t* Name) : FMutex(CreateMutexW(nullptr, FALSE, Name)) {
    // WAIT_ABANDONED also hands over the mutex: a crashed test must not block the others.
    WaitForSingleObject(FMutex.get(), INFINITE);
}

TThemeValuesGuard::TMutexLock::~TMutexLock() {
    ReleaseMutex(FMutex.get());
}

TThemeValuesGuard::TThemeValuesGuard()
    : FLock(L"FetchoraTests.ThemeValues"), FAccent(HKEY_CURRENT_USER, AccentKey, L"AccentColor"),
      FLight(HKEY_CURRENT_USER, ThemeKey, L"AppsUseLightTheme") {}

void TThemeValuesGuard::SetAccent(DWORD Value) {
    Write(AccentKey, L"AccentColor", Value);
}

void TThemeValuesGuard::RemoveAccent() {
    Remove(AccentKey, L"AccentColor");
}

void TThemeValuesGuard::SetAppsUseLightTheme(DWORD Value) {
    Write(ThemeKey, L"AppsUseLightTheme", Value);
}

void TThemeValuesGuard::RemoveAppsUseLightTheme() {
    Remove(ThemeKey, L"AppsUseLightTheme");
}
