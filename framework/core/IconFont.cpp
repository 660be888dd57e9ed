#include "framework/core/IconFont.h"

#include "sysutil/Resources.h"

namespace {

int CALLBACK FoundFontFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM Found) {
    *reinterpret_cast<bool*>(Found) = true;
    return 0;
}

} // namespace

bool FontFamilyInstalled(const std::wstring& FamilyName) {
    if (FamilyName.empty() || FamilyName.size() >= LF_FACESIZE) {
        return false;
    }
    LOGFONTW font = {};
    font.lfCharSet = DEFAULT_CHARSET;
    FamilyName.copy(font.lfFaceName, FamilyName.size());
    // Any DC lists the fonts; a memory DC on the screen needs no window.
    const TUniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    if (!dc) {
        return false;
    }
    bool found = false;
    EnumFontFamiliesExW(dc.get(), &font, FoundFontFamily, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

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
