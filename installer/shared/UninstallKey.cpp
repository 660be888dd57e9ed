/*
 * Builds the registry path of a product's uninstall record by appending its short name to the
 * fixed root.
 */
#include "installer/shared/UninstallKey.h"

const wchar_t* const UninstallKeyRoot = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

std::wstring UninstallRecordKey(const std::wstring& AppName) {
    return UninstallKeyRoot + AppName;
}
