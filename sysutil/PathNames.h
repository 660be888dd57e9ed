// The one vocabulary for paths as text: joining, the parent folder, one spelling of a path,
// and whether one path is or lies inside another. Both '\' and '/' separate, as Windows reads
// them; results use '\'.
#pragma once

#include <string>

bool IsPathSeparator(wchar_t C) noexcept;

// How many leading characters form the path's root: "C:\" 3, "C:" 2, "\" 1, "\\server\share"
// and "\\?\C:\" all of themselves (a share's root ends before the separator that may follow
// it); 0 for a relative path.
size_t PathRootLength(const std::wstring& Path) noexcept;

std::wstring IncludeTrailingBackslash(const std::wstring& Path);
// Without separators at the end; a root keeps its own ("C:\" stays, "C:" alone would mean
// the current folder of drive C).
std::wstring ExcludeTrailingBackslash(const std::wstring& Path);

// Folder and Name with exactly one backslash between them; an empty Folder gives Name.
std::wstring JoinPath(const std::wstring& Folder, const std::wstring& Name);

// The folder that holds Path, separators at the end ignored: "C:\a\b\" gives "C:\a", "C:\a"
// gives "C:\". Empty for a root and for a single relative name.
std::wstring ParentFolder(const std::wstring& Path);

// A fully qualified path in one spelling: '/' made '\', a "\\?\" prefix dropped, "." and ".."
// resolved, short names made long where they exist, no trailing backslash except after a
// drive. Empty when Path is not fully qualified ("C:\..." or "\\server\share\..."), since a
// relative path would be taken from wherever the program happens to run, and for device
// paths ("\\.\").
std::wstring NormalizePath(const std::wstring& Path);

// The form in which the file functions take a path too long for them otherwise ("\\?\C:\..."
// or "\\?\UNC\server\share\..."), resolved first, since the system takes that form as it
// stands, ".." and "/" included. Paths short enough even for a new folder, paths that are not
// fully qualified and paths in that form already come back as they are.
std::wstring ExtendedLengthPath(const std::wstring& Path);

// Case-insensitive, as the file system compares names; the texts are compared as given.
bool SamePath(const std::wstring& A, const std::wstring& B);

// Whether Path names Folder itself or something below it, both normalized first, so that
// letter case, trailing separators, "\\?\" and ".." make no difference. "C:\ab" is not inside
// "C:\a". False when either path is not fully qualified.
bool IsSameOrInsideFolder(const std::wstring& Path, const std::wstring& Folder);
// The same, but a folder is not inside itself.
bool IsInsideFolder(const std::wstring& Path, const std::wstring& Folder);
