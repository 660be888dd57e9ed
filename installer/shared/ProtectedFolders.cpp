/*
 * Decides whether a folder may be installed into or removed. It normalizes the path and tests it
 * in turn against the drive root, the Windows folder and a fixed set of shell folders, then the
 * folder of user profiles, and last whether the folder is a reparse point. ProtectedFolderReason
 * asks ProtectedFolders for that list afresh on each call, and the list is built from KnownFolder
 * and WindowsFolder. A folder the system cannot name comes back as empty text and is skipped. The
 * first rule that matches gives the reason, and empty text means none matched.
 */
#include "installer/shared/ProtectedFolders.h"

#include "sysutil/PathNames.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <vector>

namespace {

std::wstring KnownFolder(REFKNOWNFOLDERID Id) {
    PWSTR path = nullptr;
    std::wstring result;
    // KF_FLAG_DONT_VERIFY returns the path even when the folder does not exist yet, so a missing
    // Downloads folder still guards its place. The buffer is freed on every path; CoTaskMemFree
    // accepts null.
    if (SUCCEEDED(SHGetKnownFolderPath(Id, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path != nullptr) {
        result = NormalizePath(path);
    }
    CoTaskMemFree(path);
    return result;
}

std::wstring WindowsFolder() {
    wchar_t buffer[MAX_PATH];
    const UINT length = GetSystemWindowsDirectoryW(buffer, MAX_PATH);
    // A length of zero is a failure, and one of MAX_PATH or more means the buffer was too small.
    // Both give empty text, which ProtectedFolderReason skips.
    return length == 0 || length >= MAX_PATH ? std::wstring() : NormalizePath(std::wstring(buffer, length));
}

struct TProtected {
    std::wstring Path;
    const wchar_t* What;
};

std::vector<TProtected> ProtectedFolders() {
    const struct {
        const KNOWNFOLDERID* Id;
        const wchar_t* What;
    } known[] = {
        {&FOLDERID_ProgramFiles, L"the program-files folder"},
        {&FOLDERID_ProgramFilesX86, L"the program-files folder"},
        {&FOLDERID_ProgramFilesCommon, L"the folder of common program files"},
        {&FOLDERID_ProgramFilesCommonX86, L"the folder of common program files"},
        {&FOLDERID_ProgramData, L"the program-data folder"},
        {&FOLDERID_UserProfiles, L"the folder of user profiles"},
        {&FOLDERID_Public, L"the public profile folder"},
        {&FOLDERID_Profile, L"your profile folder"},
        {&FOLDERID_Desktop, L"your Desktop folder"},
        {&FOLDERID_Documents, L"your Documents folder"},
        {&FOLDERID_Downloads, L"your Downloads folder"},
        {&FOLDERID_LocalAppData, L"your local application-data folder"},
        {&FOLDERID_RoamingAppData, L"your roaming application-data folder"},
        {&FOLDERID_StartMenu, L"your Start Menu folder"},
        {&FOLDERID_Programs, L"your Start Menu programs folder"},
    };
    std::vector<TProtected> folders{{WindowsFolder(), L"the Windows folder"}};
    for (const auto& entry : known) {
        folders.push_back({KnownFolder(*entry.Id), entry.What});
    }
    return folders;
}

} // namespace

std::wstring ProtectedFolderReason(const std::wstring& Folder) {
    // Holds for the empty string too, as well as text made only of spaces.
    if (Folder.find_first_not_of(L' ') == std::wstring::npos) {
        return L"the path is empty";
    }
    const std::wstring path = NormalizePath(Folder);
    if (path.empty()) {
        return L"it is not a full path of a folder";
    }
    // When the root is the whole path, nothing follows it, as with "C:\".
    if (PathRootLength(path) == path.size()) {
        return L"it is a drive root";
    }
    for (const TProtected& folder : ProtectedFolders()) {
        if (folder.Path.empty()) {
            continue;
        }
        if (SamePath(path, folder.Path)) {
            return std::wstring(L"it is ") + folder.What;
        }
        // With the arguments in this order the test is whether the candidate folder holds the
        // protected one, as in the line below; the Windows folder is tested the other way round.
        if (IsInsideFolder(folder.Path, path)) {
            return std::wstring(L"it holds ") + folder.What;
        }
    }
    const std::wstring windows = WindowsFolder();
    if (IsInsideFolder(path, windows)) {
        return L"it lies inside the Windows folder";
    }
    const std::wstring profiles = KnownFolder(FOLDERID_UserProfiles);
    // Any folder directly below the profiles folder is refused, so another user's profile is
    // covered as well as the current user's.
    if (!profiles.empty() && SamePath(ParentFolder(path), profiles)) {
        return L"it is a user's profile folder";
    }
    // A folder that does not exist gives INVALID_FILE_ATTRIBUTES and passes this test.
    const DWORD attributes = GetFileAttributesW(ExtendedLengthPath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return L"it is a link to another folder";
    }
    return {};
}
