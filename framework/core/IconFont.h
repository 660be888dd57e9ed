// Which font the icons are drawn with. Windows has "Segoe Fluent Icons" or "Segoe MDL2 Assets";
// where neither is installed (older systems, Wine) the program registers its own small icon
// font, carried as the raw-data resource "iconfont", for itself only.
#pragma once

#include "sysutil/Handles.h"

#include <string>

inline constexpr wchar_t FluentIconFont[] = L"Segoe Fluent Icons";
inline constexpr wchar_t Mdl2IconFont[] = L"Segoe MDL2 Assets";
inline constexpr wchar_t FallbackIconFont[] = L"Fetchora Icons";
inline constexpr wchar_t FallbackIconFontResource[] = L"iconfont";

// Whether a font family of that name is installed.
bool FontFamilyInstalled(const std::wstring& FamilyName);

// Registers the font in the raw-data resource Name of Module for this process; empty when the
// module has no such resource or the system refuses the font.
TUniqueFontResource RegisterPrivateFont(HMODULE Module, const wchar_t* Name);

struct TIconFontChoice {
    std::wstring Family;
    // Holds the fallback font's registration; empty for a system font.
    TUniqueFontResource Registration;
};

// A system icon font when one is installed; else the fallback font of Module; failing that
// the MDL2 name, for whatever the font mapper substitutes.
TIconFontChoice ChooseIconFont(HMODULE Module);
