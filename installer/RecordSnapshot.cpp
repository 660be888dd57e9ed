/*
 * Copies the values of one registry key in the 64-bit view before an installation changes them,
 * and writes them back on Restore. A key that did not exist is remembered as absent, so Restore
 * deletes it instead.
 */
#include "installer/RecordSnapshot.h"

namespace {

constexpr REGSAM RecordAccess = KEY_ALL_ACCESS | KEY_WOW64_64KEY;

} // namespace

TRecordSnapshot::TRecordSnapshot(HKEY Hive, std::wstring Key) : FHive(Hive), FKey(std::move(Key)) {
    TRegistryAccessor key(RecordAccess, FHive);
    if (!key.OpenKey(FKey, false)) {
        // Only a missing key counts as absent; any other failure to open goes to RequireKey.
        if (key.KeyMissing()) {
            return;
        }
        key.RequireKey();
    }
    FExisted = true;
    for (const std::wstring& name : key.GetValueNames()) {
        if (std::optional<TRegistryValue> value = key.ReadValue(name)) {
            FValues.emplace_back(name, std::move(*value));
        }
    }
}

void TRecordSnapshot::Restore() const {
    if (!FExisted) {
        TRegistryAccessor::DeleteTree(FHive, FKey, KEY_WOW64_64KEY);
        return;
    }
    TRegistryAccessor key(RecordAccess, FHive);
    key.OpenKey(FKey, true);
    key.RequireKey();
    // Values added since the snapshot are removed before the saved ones are written back.
    for (const std::wstring& name : key.GetValueNames()) {
        key.DeleteValue(name);
    }
    for (const auto& [name, value] : FValues) {
        key.WriteValue(name, value.Type, value.Data.data(), static_cast<DWORD>(value.Data.size()));
    }
}
