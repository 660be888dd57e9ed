// The names Windows takes for one file or folder, checked by our own rules: some file systems
// (and Wine) accept names that Windows refuses or rewrites, so what the file system happens to
// allow is never the test. The payload build script mirrors these rules.
#pragma once

#include <string>
#include <string_view>

// NTFS and FAT refuse longer names.
constexpr size_t MaxFileNameLength = 255;

// Windows opens a device for these names in any folder, in any letter case, also with an
// extension and with blanks before it: CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1 to COM9 and
// LPT1 to LPT9, the superscript digits one to three included ("NUL.txt", "con .log", "COM\u00B9").
bool IsReservedDeviceName(std::wstring_view Name) noexcept;

// 0x00-0x1F and 0x7F.
bool IsControlCharacter(wchar_t C) noexcept;
// The characters no name may hold: control characters (0x00-0x1F and 0x7F) and <>:"/\|?*.
bool IsForbiddenNameCharacter(wchar_t C) noexcept;

// What is wrong with Name as one component of a path, as a clause that follows the name in a
// message ("is a reserved device name"), or empty text when Windows takes it. Refused: the
// empty name, "." and "..", a forbidden character, a name ending in a dot or blank (Windows
// drops them), more than MaxFileNameLength characters, a reserved device name.
std::wstring FileNameProblem(std::wstring_view Name);
