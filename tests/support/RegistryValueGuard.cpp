/*
 * Saves one registry value at construction and restores it at destruction. The constructor first
 * finds the outermost key of the path that is missing. If there is one, nothing is read, and the
 * destructor deletes that whole subtree, which takes away any keys a test created beneath it.
 * Otherwise the value's type and bytes are copied into FSaved, and the destructor writes them
 * back, or deletes the value when there was none.
 */
#include "RegistryValueGuard.h"

#include "sysutil/Handles.h"

#include <utility>

namespace {

bool KeyExists(HKEY Hive, const std::wstring& Key) {
    TUniqueKey key;
    return RegOpenKeyExW(Hive, Key.c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

// The outermost key of Key's path that does not exist; empty when all of them do.
std::wstring FirstMissingKey(HKEY Hive, const std::wstring& Key) {
    // Walks the prefixes from the first component outward. For Key "A\B\C" it checks "A", then
    // "A\B", then "A\B\C"; at that point end is npos, so substr takes the whole string. The first
    // prefix that fails to open is returned.
    for (size_t end = Key.find(L'\\');; end = Key.find(L'\\', end + 1)) {
        const std::wstring prefix = Key.substr(0, end);
        if (!KeyExists(Hive, prefix)) {
            return prefix;
        }
        if (end == std::wstring::npos) {
            return {};
        }
    }
}

} // namespace

TRegistryValueGuard::TRegistryValueGuard(HKEY Hive, std::wstring Key, std::wstring Name)
    : FHive(Hive), FKey(std::move(Key)), FName(std::move(Name)), FFirstMissing(FirstMissingKey(FHive, FKey)) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    // This first call passes no buffer, so it only asks for the size. RRF_NOEXPAND keeps
    // expandable text as stored. When a key is missing or the value is absent, FSaved stays empty.
    if (!FFirstMissing.empty() || RegGetValueW(FHive, FKey.c_str(), FName.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type,
                                               nullptr, &size) != ERROR_SUCCESS) {
        return;
    }
    TSavedValue saved{type, std::vector<BYTE>(size)};
    if (RegGetValueW(FHive, FKey.c_str(), FName.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &saved.Type, saved.Bytes.data(),
                     &size) == ERROR_SUCCESS) {
        // The second call reports the byte count actually written, which is kept as the saved
        // length.
        saved.Bytes.resize(size);
        FSaved = std::move(saved);
    }
}

TRegistryValueGuard::~TRegistryValueGuard() {
    if (!FFirstMissing.empty()) {
        // Removing the outermost created key also removes every key and value made beneath it, so
        // no separate value restore follows.
        RegDeleteTreeW(FHive, FFirstMissing.c_str());
        return;
    }
    TUniqueKey key;
    if (RegOpenKeyExW(FHive, FKey.c_str(), 0, KEY_SET_VALUE, key.put()) != ERROR_SUCCESS) {
        // When the key cannot be opened for writing, nothing is restored.
        return;
    }
    if (FSaved) {
        RegSetValueExW(key.get(), FName.c_str(), 0, FSaved->Type, FSaved->Bytes.data(),
                       static_cast<DWORD>(FSaved->Bytes.size()));
    } else {
        RegDeleteValueW(key.get(), FName.c_str());
    }
}
