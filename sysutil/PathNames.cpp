/*
 * Treats paths as text, except that NormalizePath and ExtendedLengthPath ask the system for the
 * full and long forms. PathRootLength recognises extended-length, share, drive and rooted forms,
 * and trimming, finding the parent and joining all stop at that root. The containment checks
 * normalise both paths, compare the folder as a case-insensitive prefix, then require a separator
 * boundary.
 */
#include "sysutil/PathNames.h"

#include <windows.h>

namespace {

bool IsDriveLetter(wchar_t C) noexcept {
    return (C >= L'A' && C <= L'Z') || (C >= L'a' && C <= L'z');
}

bool HasDrive(const std::wstring& Path, size_t At) noexcept {
    return Path.size() >= At + 2 && IsDriveLetter(Path[At]) && Path[At + 1] == L':';
}

// The end of the component starting at From, including the separator after it when there is one.
size_t PastComponent(const std::wstring& Path, size_t From) noexcept {
    while (From < Path.size() && !IsPathSeparator(Path[From])) {
        ++From;
    }
    // Example: "a\b" from 0 gives 2, past the '\'; "ab" from 0 gives 2, the end.
    return From < Path.size() ? From + 1 : From;
}

// "\\?\" and "\\.\" start extended-length and device paths.
bool HasLongPrefix(const std::wstring& Path) noexcept {
    // Either separator counts in every position, so "//?/" is taken as well.
    return Path.size() >= 4 && IsPathSeparator(Path[0]) && IsPathSeparator(Path[1]) &&
           (Path[2] == L'?' || Path[2] == L'.') && IsPathSeparator(Path[3]);
}

bool StartsWithUncMarker(const std::wstring& Path, size_t At) noexcept {
    return Path.size() >= At + 4 && CompareStringOrdinal(Path.data() + At, 3, L"UNC", 3, TRUE) == CSTR_EQUAL &&
           IsPathSeparator(Path[At + 3]);
}

// The end of "\\server\share" from the server name on. The separator after the share is no
// part of the root: "\\server\share" and "\\server\share\" name the same folder.
size_t PastShare(const std::wstring& Path, size_t Server) noexcept {
    // Skips the server name and its separator, then the share name. Example: "\\srv\sh\x" from 2
    // gives 6 after "srv\", then 8, so the root is "\\srv\sh".
    size_t end = PastComponent(Path, Server);
    while (end < Path.size() && !IsPathSeparator(Path[end])) {
        ++end;
    }
    return end;
}

bool IsFullyQualified(const std::wstring& Path) noexcept {
    if (HasDrive(Path, 0)) {
        // "C:x" is relative to drive C's current folder. Only '\' counts here because
        // NormalizePath has already turned '/' into '\'.
        return Path.size() >= 3 && Path[2] == L'\\';
    }
    // A share, but no device path ("\\.\") and no extended-length one left over.
    return Path.size() > 2 && Path[0] == L'\\' && Path[1] == L'\\' && Path[2] != L'\\' && !HasLongPrefix(Path);
}

// "\\?\C:\x" is "C:\x" and "\\?\UNC\server\share" is "\\server\share" without the length limit.
std::wstring WithoutLongPrefix(const std::wstring& Path) {
    // Device paths ("\\.\") come back unchanged, and IsFullyQualified then rejects them.
    if (!HasLongPrefix(Path) || Path[2] != L'?') {
        return Path;
    }
    if (StartsWithUncMarker(Path, 4)) {
        // Example: "\\?\UNC\srv\sh" gives "\\" followed by "srv\sh".
        return L"\\\\" + Path.substr(8);
    }
    return Path.substr(4);
}

// GetFullPathNameW or GetLongPathNameW into a string; empty when the call fails.
template <typename Call> std::wstring GrowingCall(Call&& Function) {
    std::wstring result(MAX_PATH, L'\0');
    while (true) {
        // When the buffer is too small, these calls answer the size needed including the
        // terminator. When it is large enough, they answer the length copied without it. Example:
        // buffer 260, path of 299 characters: the first call answers 300, the buffer grows, and
        // the second call answers 299 < 300.
        const DWORD length = Function(result.data(), static_cast<DWORD>(result.size()));
        if (length == 0) {
            return {};
        }
        if (length < result.size()) {
            result.resize(length);
            return result;
        }
        result.resize(length);
    }
}

} // namespace

bool IsPathSeparator(wchar_t C) noexcept {
    return C == L'\\' || C == L'/';
}

size_t PathRootLength(const std::wstring& Path) noexcept {
    if (HasLongPrefix(Path)) {
        // Example: "\\?\C:\x" has the root "\\?\C:\" (7); with UNC, the root ends after the share.
        if (StartsWithUncMarker(Path, 4)) {
            return PastShare(Path, 8);
        }
        return PastComponent(Path, 4);
    }
    // A bare "\\" gives PastShare from 2, which is 2.
    if (Path.size() >= 2 && IsPathSeparator(Path[0]) && IsPathSeparator(Path[1])) {
        return PastShare(Path, 2);
    }
    if (HasDrive(Path, 0)) {
        // "C:x" gives 2, "C:\x" gives 3.
        return Path.size() > 2 && IsPathSeparator(Path[2]) ? 3 : 2;
    }
    return !Path.empty() && IsPathSeparator(Path[0]) ? 1 : 0;
}

std::wstring IncludeTrailingBackslash(const std::wstring& Path) {
    if (!Path.empty() && IsPathSeparator(Path.back())) {
        return Path;
    }
    return Path + L'\\';
}

std::wstring ExcludeTrailingBackslash(const std::wstring& Path) {
    const size_t root = PathRootLength(Path);
    size_t end = Path.size();
    // Trimming stops at the root, so "C:\" keeps its separator, and "\\srv\sh\\" becomes
    // "\\srv\sh".
    while (end > root && IsPathSeparator(Path[end - 1])) {
        --end;
    }
    return Path.substr(0, end);
}

std::wstring JoinPath(const std::wstring& Folder, const std::wstring& Name) {
    size_t start = 0;
    // Leading separators of Name are dropped, so "C:\a" and "\b" still join to "C:\a\b".
    while (start < Name.size() && IsPathSeparator(Name[start])) {
        ++start;
    }
    if (Folder.empty()) {
        return Name.substr(start);
    }
    return IncludeTrailingBackslash(Folder) + Name.substr(start);
}

std::wstring ParentFolder(const std::wstring& Path) {
    const std::wstring path = ExcludeTrailingBackslash(Path);
    const size_t root = PathRootLength(path);
    // An empty path or a bare root has no parent.
    if (path.size() <= root) {
        return {};
    }
    size_t separator = path.size();
    while (separator > root && !IsPathSeparator(path[separator - 1])) {
        --separator;
    }
    // Example: "C:\a" has root 3 and its last separator also at 3, so it gives "C:\". For the
    // relative "a", both are 0, which gives an empty string.
    if (separator <= root) {
        return path.substr(0, root);
    }
    // Example: "C:\a\b" has separator 5 and gives "C:\a". The second trim also handles doubled
    // separators such as "C:\a\\b".
    return ExcludeTrailingBackslash(path.substr(0, separator - 1));
}

std::wstring NormalizePath(const std::wstring& Path) {
    std::wstring path = Path;
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    path = WithoutLongPrefix(path);
    // Checked before GetFullPathNameW, so a relative path is never resolved against the current
    // folder.
    if (!IsFullyQualified(path)) {
        return {};
    }
    std::wstring full =
        GrowingCall([&](wchar_t* Buffer, DWORD Size) { return GetFullPathNameW(path.c_str(), Size, Buffer, nullptr); });
    if (full.empty()) {
        return {};
    }
    // Short names ("PROGRA~1") become long ones where the path exists.
    const std::wstring longPath =
        GrowingCall([&](wchar_t* Buffer, DWORD Size) { return GetLongPathNameW(full.c_str(), Buffer, Size); });
    // GetLongPathNameW fails for a path that does not exist, and then the full path is kept.
    if (!longPath.empty()) {
        full = longPath;
    }
    return ExcludeTrailingBackslash(full);
}

std::wstring ExtendedLengthPath(const std::wstring& Path) {
    // CreateDirectoryW keeps room for an 8.3 name below the folder.
    constexpr size_t PlainLimit = MAX_PATH - 12;
    // PlainLimit is 248: a 247-character path comes back as it is, and a 248-character one is
    // converted. A path already in "\\?\" form fails IsFullyQualified and is returned unchanged.
    if (Path.size() < PlainLimit || !IsFullyQualified(Path)) {
        return Path;
    }
    const std::wstring full =
        GrowingCall([&](wchar_t* Buffer, DWORD Size) { return GetFullPathNameW(Path.c_str(), Size, Buffer, nullptr); });
    if (full.empty()) {
        return Path;
    }
    // "C:\x" becomes "\\?\C:\x". "\\srv\sh\x" loses its two leading backslashes and becomes
    // "\\?\UNC\srv\sh\x".
    return HasDrive(full, 0) ? L"\\\\?\\" + full : L"\\\\?\\UNC\\" + full.substr(2);
}

bool SamePath(const std::wstring& A, const std::wstring& B) {
    // Ordinal comparison with case ignored; no normalisation, so "C:\a\" and "C:\a" differ.
    return CompareStringOrdinal(A.data(), static_cast<int>(A.size()), B.data(), static_cast<int>(B.size()), TRUE) ==
           CSTR_EQUAL;
}

namespace {

enum class TContainment { Outside, Same, Inside };

TContainment Containment(const std::wstring& Path, const std::wstring& Folder) {
    const std::wstring path = NormalizePath(Path);
    const std::wstring folder = NormalizePath(Folder);
    // A path that cannot be normalised counts as outside, as does any path shorter than the folder
    // or not starting with it.
    if (path.empty() || folder.empty() || path.size() < folder.size() ||
        !SamePath(path.substr(0, folder.size()), folder)) {
        return TContainment::Outside;
    }
    if (path.size() == folder.size()) {
        return TContainment::Same;
    }
    // "C:\ab" starts with "C:\a" without lying inside it.
    return folder.back() == L'\\' || path[folder.size()] == L'\\' ? TContainment::Inside : TContainment::Outside;
}

} // namespace

bool IsSameOrInsideFolder(const std::wstring& Path, const std::wstring& Folder) {
    return Containment(Path, Folder) != TContainment::Outside;
}

bool IsInsideFolder(const std::wstring& Path, const std::wstring& Folder) {
    return Containment(Path, Folder) == TContainment::Inside;
}
