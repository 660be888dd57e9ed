// The file-system operations the installer relies on. Failures raise EOSError with the
// system's message and the path involved.
//
// Links are never followed out of a tree: the tree delete removes a link as a link or leaves
// it, and the folder size does not count what a folder link leads to.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Whether the path names an existing folder or file; a link counts as what it leads to, so a
// dangling link names nothing.
bool FolderExists(const std::wstring& Path);
bool FileExists(const std::wstring& Path);

// Creates the folder and every missing parent, level by level. Raises for an empty or
// malformed path, a name Windows refuses (reserved device names, a trailing dot or blank, a
// character not allowed in names), a drive that does not exist, or a file in the way.
// Folders created before a failure stay.
void CreateFolderTree(const std::wstring& Path);

// Deletes one file.
void RemoveFile(const std::wstring& Path);

// Deletes the folder with everything in it, whatever the entries' attributes (read-only and the
// like). No link is followed: a link inside, or the folder itself, goes as a link where the
// system can remove it so; where it cannot (Wine's links of the host file system, which every
// call would follow) the link stays, with the folders that hold it, and its path is returned.
// Stops at the first other entry that cannot be removed.
std::vector<std::wstring> RemoveFolderTree(const std::wstring& Path);

// Where the file system has really opened Handle: the final path after every link, without
// the "\\?\" prefix. Empty when the system cannot tell.
std::wstring FinalPathOf(HANDLE Handle);

// Whether a listed entry is a folder link (junction, symbolic link, or a reparse point the
// file system cannot name): something that must not be entered when walking a tree.
bool IsFolderLink(const WIN32_FIND_DATAW& Entry) noexcept;

// Whether a listed entry is a folder to walk into: a folder that is neither "." nor ".." nor a
// folder link.
bool IsSubFolder(const WIN32_FIND_DATAW& Entry) noexcept;
