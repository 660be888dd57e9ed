#include "sysutil/FileSystem.h"

#include "sysutil/Exceptions.h"
#include "sysutil/FileNameRules.h"
#include "sysutil/Handles.h"
#include "sysutil/LinkSafeFolder.h"
#include "sysutil/PathNames.h"
#include "sysutil/TextHelpers.h"

#include <winternl.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void RaiseLastError(const std::wstring& Path) {
    throw EOSError(GetLastError(), Path);
}

// The attributes of what the path leads to: GetFileAttributesW reports a link itself, so a link
// is opened, which follows it. INVALID_FILE_ATTRIBUTES when there is nothing.
DWORD FollowedAttributes(const std::wstring& Path) {
    const std::wstring path = ExtendedLengthPath(Path);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return attributes;
    }
    // No access rights are needed to read attributes; backup semantics lets a folder be opened.
    const TUniqueFileHandle target(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!target || !GetFileInformationByHandle(target.get(), &information)) {
        return INVALID_FILE_ATTRIBUTES;
    }
    return information.dwFileAttributes;
}

// "." and ".." step through the tree; every other name follows Windows' rules.
bool IsValidName(const std::wstring& Name) {
    return Name == L"." || Name == L".." || FileNameProblem(Name).empty();
}

// A path split into its root ("C:\", "\\server\share\", "\" or nothing for a relative path)
// and the names below it.
struct TSplitPath {
    std::wstring Root;
    std::vector<std::wstring> Names;
};

// Raises for a path that names no folder a user could mean.
TSplitPath SplitFolderPath(const std::wstring& Path) {
    std::wstring path = Path;
    std::replace(path.begin(), path.end(), L'/', L'\\');
    if (path.empty() || path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")) {
        throw EOSError(ERROR_INVALID_NAME, Path.empty() ? L"(no path given)" : Path);
    }
    TSplitPath split;
    std::wstring rest;
    if (path.starts_with(L"\\\\")) {
        const size_t serverEnd = path.find(L'\\', 2);
        const size_t shareEnd = serverEnd == std::wstring::npos ? serverEnd : path.find(L'\\', serverEnd + 1);
        const std::wstring server = path.substr(2, serverEnd - 2);
        const std::wstring share =
            serverEnd == std::wstring::npos ? std::wstring() : path.substr(serverEnd + 1, shareEnd - serverEnd - 1);
        if (!IsValidName(server) || !IsValidName(share)) {
            throw EOSError(ERROR_INVALID_NAME, Path);
        }
        split.Root = L"\\\\" + server + L"\\" + share + L"\\";
        rest = shareEnd == std::wstring::npos ? std::wstring() : path.substr(shareEnd + 1);
    } else if (path.size() >= 2 && path[1] == L':') {
        const wchar_t drive = path[0];
        // "C:name" means a folder relative to that drive's current folder: nobody types it on purpose.
        if (!((drive >= L'A' && drive <= L'Z') || (drive >= L'a' && drive <= L'z')) ||
            (path.size() > 2 && path[2] != L'\\')) {
            throw EOSError(ERROR_INVALID_NAME, Path);
        }
        split.Root = path.substr(0, 2) + L"\\";
        if (GetDriveTypeW(split.Root.c_str()) == DRIVE_NO_ROOT_DIR) {
            throw EOSError(ERROR_INVALID_DRIVE, Path);
        }
        rest = path.size() > 3 ? path.substr(3) : std::wstring();
    } else if (path.front() == L'\\') {
        split.Root = L"\\";
        rest = path.substr(1);
    } else {
        rest = path;
    }
    // Doubled and trailing backslashes separate nothing; Windows reads them as one.
    for (std::wstring& name : SplitText(rest, L"\\")) {
        if (name.empty()) {
            continue;
        }
        if (!IsValidName(name)) {
            throw EOSError(ERROR_INVALID_NAME, Path);
        }
        split.Names.push_back(std::move(name));
    }
    return split;
}

// The names in a folder but "." and "..", listed completely before anything goes, so that no
// deletion disturbs the listing.
std::vector<std::wstring> ListedNames(const std::wstring& Folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry{};
    const TUniqueFindHandle find(FindFirstFileW(ExtendedLengthPath(Folder + L"\\*").c_str(), &entry));
    if (!find) {
        RaiseLastError(Folder);
    }
    do {
        if (std::wstring_view(entry.cFileName) != L"." && std::wstring_view(entry.cFileName) != L"..") {
            names.emplace_back(entry.cFileName);
        }
    } while (FindNextFileW(find.get(), &entry));
    return names;
}

// Removes the entry at Relative below Tree, a folder with everything in it; the links that
// have to stay are added to Kept.
void RemoveBelow(const TLinkSafeFolder& Tree, const std::wstring& Relative, std::vector<std::wstring>& Kept) {
    const size_t keptBefore = Kept.size();
    if (Tree.Kind(Relative) == TEntryKind::Folder) {
        for (const std::wstring& name : ListedNames(Tree.PathOf(Relative))) {
            RemoveBelow(Tree, JoinPath(Relative, name), Kept);
        }
    }
    switch (Tree.Remove(Relative)) {
    case TRemoval::KeptLink:
        Kept.push_back(Tree.PathOf(Relative));
        break;
    case TRemoval::KeptNotEmpty:
        // A link left inside keeps it; anything else has been put there meanwhile.
        if (Kept.size() == keptBefore) {
            throw EOSError(ERROR_DIR_NOT_EMPTY, Tree.PathOf(Relative));
        }
        break;
    case TRemoval::Removed:
    case TRemoval::Missing:
        break;
    }
}

// Wine answers GetFinalPathNameByHandleW from a name of at most MAX_PATH characters, and fails
// beyond; the name of the handle's object has no such limit and gives the final path in the
// DOS form after "\??\". Windows names a device there and has no need of this.
std::wstring DosObjectName(HANDLE Handle) {
    // Looked up at run time: the programs import nothing from ntdll itself.
    using TNtQueryObject = NTSTATUS(NTAPI*)(HANDLE, OBJECT_INFORMATION_CLASS, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<TNtQueryObject>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
    std::vector<BYTE> buffer(sizeof(OBJECT_NAME_INFORMATION) + 32768 * sizeof(wchar_t));
    ULONG length = 0;
    if (query == nullptr ||
        !NT_SUCCESS(query(Handle, ObjectNameInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &length))) {
        return {};
    }
    const UNICODE_STRING& name = reinterpret_cast<const OBJECT_NAME_INFORMATION*>(buffer.data())->Name;
    const std::wstring path(name.Buffer, name.Length / sizeof(wchar_t));
    if (path.starts_with(L"\\??\\UNC\\")) {
        return L"\\" + path.substr(7);
    }
    return path.starts_with(L"\\??\\") ? path.substr(4) : std::wstring();
}

} // namespace

bool FolderExists(const std::wstring& Path) {
    const DWORD attributes = FollowedAttributes(Path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(const std::wstring& Path) {
    const DWORD attributes = FollowedAttributes(Path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void CreateFolderTree(const std::wstring& Path) {
    const TSplitPath split = SplitFolderPath(Path);
    std::wstring level = split.Root;
    for (const std::wstring& name : split.Names) {
        level += name;
        if (!FolderExists(level) && !CreateDirectoryW(ExtendedLengthPath(level).c_str(), nullptr)) {
            const DWORD error = GetLastError();
            // Someone else may have made it meanwhile; a file of that name is in the way.
            if (error != ERROR_ALREADY_EXISTS || !FolderExists(level)) {
                throw EOSError(error, level);
            }
        }
        level += L'\\';
    }
}

void RemoveFile(const std::wstring& Path) {
    if (!DeleteFileW(ExtendedLengthPath(Path).c_str())) {
        RaiseLastError(Path);
    }
}

std::vector<std::wstring> RemoveFolderTree(const std::wstring& Path) {
    // The check also keeps wildcards out, which a listing would match against other names.
    SplitFolderPath(Path);
    // ".." is resolved first: a mistyped installation folder must never take a whole drive with it.
    const std::wstring folder = NormalizePath(Path);
    if (folder.empty()) {
        throw EOSError(ERROR_INVALID_NAME, Path);
    }
    if (PathRootLength(folder) >= ExcludeTrailingBackslash(folder).size()) {
        throw EError(L"The root folder " + Path + L" is not deleted.");
    }
    // The folder is looked at from its parent, so that a link in its place goes as a link.
    const std::wstring parentPath = ParentFolder(folder);
    const TLinkSafeFolder parent(parentPath);
    const std::wstring name = folder.substr(IncludeTrailingBackslash(parentPath).size());
    switch (parent.Kind(name)) {
    case TEntryKind::Missing:
        throw EOSError(ERROR_FILE_NOT_FOUND, Path);
    case TEntryKind::File:
        throw EOSError(ERROR_DIRECTORY, Path);
    case TEntryKind::Folder:
    case TEntryKind::Link:
        break;
    }
    std::vector<std::wstring> kept;
    RemoveBelow(parent, name, kept);
    return kept;
}

std::wstring FinalPathOf(HANDLE Handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(Handle, path.data(), static_cast<DWORD>(path.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) {
            return GetLastError() == ERROR_MORE_DATA ? DosObjectName(Handle) : std::wstring();
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(length + 1);
    }
    if (path.starts_with(L"\\\\?\\UNC\\")) {
        return L"\\" + path.substr(7);
    }
    return path.starts_with(L"\\\\?\\") ? path.substr(4) : path;
}

bool IsFolderLink(const WIN32_FIND_DATAW& Entry) noexcept {
    const DWORD attributes = Entry.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return false;
    }
    // Other reparse points (cloud-synced files, deduplicated folders) hold real content.
    return Entry.dwReserved0 == 0 || IsReparseTagNameSurrogate(Entry.dwReserved0);
}

bool IsSubFolder(const WIN32_FIND_DATAW& Entry) noexcept {
    const std::wstring_view name(Entry.cFileName);
    return (Entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name != L"." && name != L".." &&
           !IsFolderLink(Entry);
}
