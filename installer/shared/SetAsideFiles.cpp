#include "installer/shared/SetAsideFiles.h"

#include "sysutil/Handles.h"
#include "sysutil/LinkSafeFolder.h"
#include "sysutil/PathNames.h"

#include <windows.h>

#include <string_view>

namespace {

const wchar_t* const AsideMark = L".old-";

// Where the decimal digits from From end; npos when there is none.
size_t PastDigits(std::wstring_view Text, size_t From) {
    size_t end = From;
    while (end < Text.size() && Text[end] >= L'0' && Text[end] <= L'9') {
        ++end;
    }
    return end > From ? end : std::wstring_view::npos;
}

// "<FileName>.old-<digits>-<digits>", the file name in any letter case, as the file system
// compares names.
bool IsSetAsideName(std::wstring_view Name, std::wstring_view FileName) {
    const std::wstring prefix = std::wstring(FileName) + AsideMark;
    if (Name.size() <= prefix.size() || !SamePath(std::wstring(Name.substr(0, prefix.size())), prefix)) {
        return false;
    }
    const size_t process = PastDigits(Name, prefix.size());
    if (process == std::wstring_view::npos || process >= Name.size() || Name[process] != L'-') {
        return false;
    }
    return PastDigits(Name, process + 1) == Name.size();
}

} // namespace

std::wstring SetAsideName(const std::wstring& Path, uint32_t Process, uint32_t Number) {
    return Path + AsideMark + std::to_wstring(Process) + L"-" + std::to_wstring(Number);
}

std::vector<std::wstring> SetAsideFilesOf(const TLinkSafeFolder& Folder, const std::wstring& Relative) {
    const size_t separator = Relative.find_last_of(L'\\');
    const std::wstring folder = separator == std::wstring::npos ? L"" : Relative.substr(0, separator + 1);
    const std::wstring fileName = Relative.substr(folder.size());
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW entry;
    const TUniqueFindHandle find(
        FindFirstFileW(ExtendedLengthPath(Folder.PathOf(Relative) + AsideMark + L"*").c_str(), &entry));
    if (!find) {
        return found;
    }
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && IsSetAsideName(entry.cFileName, fileName)) {
            found.push_back(folder + entry.cFileName);
        }
    } while (FindNextFileW(find.get(), &entry));
    return found;
}
