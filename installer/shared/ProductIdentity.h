// The product's identity in one place, for the installer, the uninstaller, the demo product
// and their resource scripts. The macros are for the resource scripts (windres runs the C
// preprocessor, not the C++ compiler); C++ code takes the typed constants below.
#pragma once

#define FETCHORA_NAME "Fetchora"
#define FETCHORA_FULL_NAME "Quorvane Media Fetcher"
#define FETCHORA_PUBLISHER "Halvex Software"

// Keep the numbers and the text in step.
#define FETCHORA_VERSION_NUMBERS 1, 1, 0, 0
#define FETCHORA_VERSION_TEXT "1.1.0"

// Resource number of the application icon, the same in the product and its uninstaller.
#define FETCHORA_APP_ICON 1

#ifndef RC_INVOKED

#include "installer/shared/VersionRec.h"

inline constexpr wchar_t ProductName[] = L"" FETCHORA_NAME;
inline constexpr wchar_t ProductFullName[] = L"" FETCHORA_FULL_NAME;
inline constexpr wchar_t ProductExecutable[] = L"" FETCHORA_NAME ".exe";
inline constexpr wchar_t ProductPublisher[] = L"" FETCHORA_PUBLISHER;
inline const TVersionRec ProductVersion(FETCHORA_VERSION_NUMBERS);

#endif
