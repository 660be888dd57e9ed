// Where an installation is registered with Windows: one key per product below the system's
// list of installed programs, in the machine or the user hive.
#pragma once

#include <string>

// The list of installed programs, with its trailing backslash.
extern const wchar_t* const UninstallKeyRoot;

// The uninstall record of the product with the short name AppName.
std::wstring UninstallRecordKey(const std::wstring& AppName);
