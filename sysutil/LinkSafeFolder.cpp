/*
 * Opens each entry below the folder through a handle that does not follow a link at its end, reads
 * its attributes and reparse tag, and compares the handle's final path with the folder's final
 * path joined with the relative name. A mismatch means the entry or a folder above it is a link.
 * The constructor resolves the folder's final path once. Kind and Remove both go through Open, and
 * Remove clears read-only and marks the entry for deletion on that same handle, so the checked
 * entry is the one removed.
 */
#include "sysutil/LinkSafeFolder.h"

#include "sysutil/Exceptions.h"
#include "sysutil/FileSystem.h"
#include "sysutil/Handles.h"
#include "sysutil/PathNames.h"

#include <windows.h>

namespace {

TUniqueFileHandle OpenEntry(const std::wstring& Path, DWORD Access) {
    // All three share modes let an entry that is open elsewhere still open.
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than its target, and
    // FILE_FLAG_BACKUP_SEMANTICS is needed to open a folder at all.
    return TUniqueFileHandle(CreateFileW(ExtendedLengthPath(Path).c_str(), Access,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool IsMissing(DWORD Error) {
    // Only these two errors count as an absent entry; Open raises any other failure, such as
    // access denied.
    return Error == ERROR_FILE_NOT_FOUND || Error == ERROR_PATH_NOT_FOUND;
}

// What Open found: when the entry is absent, Handle is empty and Kind stays Missing.
struct TOpenedEntry {
    TUniqueFileHandle Handle;
    TEntryKind Kind = TEntryKind::Missing;
    DWORD Attributes = 0;
    bool SystemLink = false; // a junction or symbolic link the system itself removes as a link
};

} // namespace

TLinkSafeFolder::TLinkSafeFolder(const std::wstring& Folder) : FFolder(ExcludeTrailingBackslash(Folder)) {
    const TUniqueFileHandle folder(OpenEntry(FFolder, FILE_READ_ATTRIBUTES));
    if (!folder) {
        throw EOSError(GetLastError(), FFolder);
    }
    // Every entry's expected final path is built from this one, so links above the folder itself
    // do not count against its entries.
    FFinalFolder = FinalPathOf(folder.get());
    if (FFinalFolder.empty()) {
        throw EOSError(GetLastError(), FFolder);
    }
}

std::wstring TLinkSafeFolder::PathOf(const std::wstring& Relative) const {
    return JoinPath(FFolder, Relative);
}

namespace {

// Expected is the final path the entry has when nothing on the way is a link. An absent entry
// comes back as Missing instead of raising.
TOpenedEntry Open(const std::wstring& Path, const std::wstring& Expected, DWORD Access) {
    TOpenedEntry entry;
    entry.Handle = OpenEntry(Path, Access);
    if (!entry.Handle) {
        const DWORD error = GetLastError();
        if (!IsMissing(error)) {
            throw EOSError(error, Path);
        }
        return entry;
    }
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(entry.Handle.get(), FileAttributeTagInfo, &tag, sizeof(tag))) {
        throw EOSError(GetLastError(), Path);
    }
    entry.Attributes = tag.FileAttributes;
    const bool reparse = (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // Wine shows a link of the host file system as a reparse point without a tag, or not at all;
    // either way it opens what the link leads to, so the final path tells.
    const bool elsewhere = !SamePath(FinalPathOf(entry.Handle.get()), Expected);
    // SystemLink needs a real name-surrogate tag (junction or symbolic link) and a matching final
    // path, which shows the handle holds the link itself. Remove deletes a link only in this case.
    entry.SystemLink = reparse && tag.ReparseTag != 0 && IsReparseTagNameSurrogate(tag.ReparseTag) && !elsewhere;
    // A path that leads elsewhere, a system link, or a reparse point without a tag is Link.
    // Otherwise the directory attribute chooses between Folder and File.
    if (elsewhere || entry.SystemLink || (reparse && tag.ReparseTag == 0)) {
        entry.Kind = TEntryKind::Link;
    } else {
        entry.Kind = (tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? TEntryKind::Folder : TEntryKind::File;
    }
    return entry;
}

} // namespace

TEntryKind TLinkSafeFolder::Kind(const std::wstring& Relative) const {
    return Open(PathOf(Relative), JoinPath(FFinalFolder, Relative), FILE_READ_ATTRIBUTES).Kind;
}

TRemoval TLinkSafeFolder::Remove(const std::wstring& Relative) const {
    const std::wstring path = PathOf(Relative);
    TOpenedEntry entry =
        Open(path, JoinPath(FFinalFolder, Relative), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES);
    if (entry.Kind == TEntryKind::Missing) {
        return TRemoval::Missing;
    }
    // A link that leads elsewhere or has no tag is left alone, since deleting through this handle
    // could reach what it leads to.
    if (entry.Kind == TEntryKind::Link && !entry.SystemLink) {
        return TRemoval::KeptLink;
    }
    // A read-only file cannot be deleted as it is; through this handle the attribute is the
    // entry's own, also for a link.
    if ((entry.Attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        // Keeps the other attributes but drops the directory and reparse bits. For example,
        // READONLY|ARCHIVE becomes ARCHIVE.
        const DWORD rest =
            entry.Attributes & ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
        FILE_BASIC_INFO basic{};
        // A zero FileAttributes would leave the attributes unchanged, so FILE_ATTRIBUTE_NORMAL
        // stands in when nothing else remains; READONLY|DIRECTORY becomes NORMAL.
        basic.FileAttributes = rest != 0 ? rest : FILE_ATTRIBUTE_NORMAL;
        if (!SetFileInformationByHandle(entry.Handle.get(), FileBasicInfo, &basic, sizeof(basic))) {
            throw EOSError(GetLastError(), path);
        }
    }
    // The entry is deleted when its last handle closes, which for this handle is on return.
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (!SetFileInformationByHandle(entry.Handle.get(), FileDispositionInfo, &disposition, sizeof(disposition))) {
        const DWORD error = GetLastError();
        if (entry.Kind == TEntryKind::Folder && error == ERROR_DIR_NOT_EMPTY) {
            // A folder that is not empty is reported rather than raised.
            return TRemoval::KeptNotEmpty;
        }
        throw EOSError(error, path);
    }
    return TRemoval::Removed;
}
