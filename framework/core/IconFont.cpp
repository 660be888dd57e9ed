#include "framework/core/IconFont.h"

#include "framework/core/ThemeManager.h"
#include "sysutil/Resources.h"

TUniqueFontResource RegisterPrivateFont(HMODULE Module, const wchar_t* Name) {
    const std::span<const uint8_t> bytes = RawDataResource(Module, Name);
    if (bytes.empty()) {
        return TUniqueFontResource();
    }
    DWORD fonts = 0;
    // The system copies the font; the cast is for the signature only.
    return TUniqueFontResource(
        AddFontMemResourceEx(const_cast<uint8_t*>(bytes.data()), static_cast<DWORD>(bytes.size()), nullptr, &fonts));
}

TIconFontChoice ChooseIconFont(HMODULE Module) {
    // Asked before registering: Wine lists memory fonts among the installed families.
    for (const wchar_t* family : {FluentIconFont, Mdl2IconFont}) {
        if (FontFamilyInstalled(family)) {
            return {family, TUniqueFontResource()};
        }
    }
    TUniqueFontResource registration = RegisterPrivateFont(Module, FallbackIconFontResource);
    if (!registration) {
        return {Mdl2IconFont, TUniqueFontResource()};
    }
    return {FallbackIconFont, std::move(registration)};
}
