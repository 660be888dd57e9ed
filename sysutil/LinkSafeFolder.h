// A folder whose entries are looked at, and removed, without ever reaching past a link. Every
// path is given relative to the folder. An entry is opened without following a link at its
// end, and its final path on the file system must be the folder's own followed by its name:
// otherwise it is a link, or a folder above it is one, and it leads out of the folder. Wine
// shows a link of the host file system as the file or folder it leads to, and deletes that
// through any path-based call; only this comparison tells it apart.
#pragma once

#include <string>

enum class TEntryKind { Missing, File, Folder, Link };

enum class TRemoval {
    Removed,
    Missing,
    KeptNotEmpty, // a folder that still holds something
    KeptLink,     // a link the system cannot remove without touching what it leads to
};

class TLinkSafeFolder {
public:
    // Raises EOSError when the folder cannot be opened. The folder itself may be reached
    // through links; only what lies below it is checked.
    explicit TLinkSafeFolder(const std::wstring& Folder);

    const std::wstring& Path() const { return FFolder; }
    std::wstring PathOf(const std::wstring& Relative) const;

    // Link for every entry that does not lie where its name says, and for a link itself.
    TEntryKind Kind(const std::wstring& Relative) const;
    // A file goes whatever its attributes; a folder only when it is empty; a link that the
    // system marks as one (junction, symbolic link) goes as a link. The entry is checked and
    // removed through one handle, so nothing can be swapped in between. Raises EOSError when
    // the entry is there and cannot be removed.
    TRemoval Remove(const std::wstring& Relative) const;

private:
    std::wstring FFolder;
    std::wstring FFinalFolder;
};
