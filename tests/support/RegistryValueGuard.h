// One registry value that a test changes, put back as the guard found it when the guard goes:
// its type and bytes, or its absence together with the keys above it that did not exist yet.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

class TRegistryValueGuard {
public:
    TRegistryValueGuard(HKEY Hive, std::wstring Key, std::wstring Name);
    ~TRegistryValueGuard();
    TRegistryValueGuard(const TRegistryValueGuard&) = delete;
    TRegistryValueGuard& operator=(const TRegistryValueGuard&) = delete;

private:
    struct TSavedValue {
        DWORD Type = REG_NONE;
        std::vector<BYTE> Bytes;
    };

    HKEY FHive;
    std::wstring FKey;
    std::wstring FName;
    // The outermost key of the path that did not exist, which the restore removes again.
    std::wstring FFirstMissing;
    std::optional<TSavedValue> FSaved;
};
