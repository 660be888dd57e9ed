// The installation folder as the uninstaller sees it: every path is given relative to the
// folder and is looked at, and removed, without ever reaching past a link. An entry is opened
// without following a link at its end, and its final path on the file system must be the
// folder's own followed by its name: otherwise it is a link, or a folder above it is one, and
// it leads out of the installation.
#pragma once

#include <string>

enum class TEntryKind { Missing, File, Folder, Link };

enum class TRemoval {
    Removed,
    Missing,
    KeptNotEmpty, // a folder that still holds what the installation did not write
    KeptLink,     // a link the system cannot remove without touching what it leads to
};

class TInstallationFolder {
public:
    // Raises EOSError when the folder cannot be opened.
    explicit TInstallationFolder(const std::wstring& Folder);

    const std::wstring& Path() const { return FFolder; }
    std::wstring PathOf(const std::wstring& Relative) const;

    // Link for every entry that does not lie where its name says, and for a link itself.
    TEntryKind Kind(const std::wstring& Relative) const;
    // A file goes whatever its attributes; a folder only when it is empty; a link that the
    // system marks as one (junction, symbolic link) goes as a link. Raises EOSError when the
    // entry is there and cannot be removed.
    TRemoval Remove(const std::wstring& Relative) const;

private:
    std::wstring FFolder;
    std::wstring FFinalFolder;
};
