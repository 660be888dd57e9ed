#include "installer/shared/UninstallKey.h"

#include "sysutil/TextHelpers.h"

const wchar_t* const UninstallKeyRoot = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

std::wstring UninstallRecordKey(const std::wstring& AppName) {
    return UninstallKeyRoot + AppName;
}

bool IsUninstallRecordKey(const std::wstring& Key) {
    const std::wstring root = UninstallKeyRoot;
    if (Key.size() <= root.size() || LowerText(Key.substr(0, root.size())) != LowerText(root)) {
        return false;
    }
    return Key.find(L'\\', root.size()) == std::wstring::npos;
}
