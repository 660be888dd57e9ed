// A registry key's values as they were before the installation wrote its record, so that a
// failed run leaves an earlier installation's record as it found it (and no record where there
// was none).
#pragma once

#include "sysutil/RegistryAccessor.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

class TRecordSnapshot {
public:
    // Reads Key below Hive in the 64-bit view; raises EOSError when it exists but cannot be read.
    TRecordSnapshot(HKEY Hive, std::wstring Key);

    // Puts the values back as they were, or removes the key when there was none.
    void Restore() const;

private:
    HKEY FHive;
    std::wstring FKey;
    bool FExisted = false;
    std::vector<std::pair<std::wstring, TRegistryValue>> FValues;
};
