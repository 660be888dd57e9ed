/*
 * Finds, loads and locks a module's RT_RCDATA resource by name; a failure at any step gives an
 * empty span rather than an error.
 */
#include "sysutil/Resources.h"

std::span<const uint8_t> RawDataResource(HMODULE Module, const std::wstring& Name) {
    const HRSRC info = FindResourceW(Module, Name.c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    const HGLOBAL loaded = info != nullptr ? LoadResource(Module, info) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) {
        return {};
    }
    return {static_cast<const uint8_t*>(bytes), SizeofResource(Module, info)};
}
