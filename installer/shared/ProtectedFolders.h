// Folders the installer never installs into and the uninstaller never removes, whatever a
// report says. Writing into one of them or removing it, or a folder that holds one, would mix
// with or take the system's or a user's own files.
#pragma once

#include <string>

// Why Folder may not be installed into or removed ("it is a drive root", ...), or empty text when it may.
// Refused: an empty or relative path, a drive or share root, the Windows folder and anything
// inside it, the program-files folders themselves, the folder of user profiles and each
// profile in it, the current user's main folders, every folder that holds one of those, and
// a folder that is itself a link (junction or symbolic link) to somewhere else.
std::wstring ProtectedFolderReason(const std::wstring& Folder);
