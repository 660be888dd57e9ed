/*
 * Names the files an update sets aside and finds those left behind. SetAsideName builds
 * "<path>.old-<process>-<number>". SetAsideFilesOf groups the listed files by folder through
 * ByFolder and lists each folder once with a wildcard on the mark. It keeps only entries whose
 * name SetAsideFrom traces back to a listed file in that same folder. Listed folders themselves
 * add nothing; only their files count.
 */
#include "installer/shared/SetAsideFiles.h"

#include "sysutil/Handles.h"
#include "sysutil/LinkSafeFolder.h"
#include "sysutil/PathNames.h"
#include "sysutil/TextHelpers.h"

#include <windows.h>

#include <map>
#include <set>
#include <string_view>

namespace {

const wchar_t* const AsideMark = L".old-";

// Where the run of decimal digits that ends at End begins; npos when there is none.
size_t DigitsBefore(std::wstring_view Text, size_t End) {
    size_t begin = End;
    // Walks backward over digits: in "a-12", End 4 stops with begin at 2.
    while (begin > 0 && Text[begin - 1] >= L'0' && Text[begin - 1] <= L'9') {
        --begin;
    }
    return begin < End ? begin : std::wstring_view::npos;
}

// The file name Name was set aside from, for "<FileName>.old-<digits>-<digits>"; empty for any
// other name.
std::wstring_view SetAsideFrom(std::wstring_view Name) {
    const size_t number = DigitsBefore(Name, Name.size());
    // Trace for "License.txt.old-4120-7": the digits "7" begin at 21 and are preceded by "-". The
    // digits "4120" then end at 20 and are preceded by ".old-", so the result is "License.txt". A
    // name made only of digits gives number 0 and is rejected.
    if (number == std::wstring_view::npos || number == 0 || Name[number - 1] != L'-') {
        return {};
    }
    const size_t process = DigitsBefore(Name, number - 1);
    const std::wstring_view mark = AsideMark;
    // Rejects a name with nothing before the mark, such as ".old-1-2", which would have an empty
    // base name.
    if (process == std::wstring_view::npos || process <= mark.size() ||
        Name.substr(process - mark.size(), mark.size()) != mark) {
        return {};
    }
    return Name.substr(0, process - mark.size());
}

// The listed files by their folder (relative, with its trailing backslash, or empty), each
// folder and name lower-cased, as the file system compares names.
std::map<std::wstring, std::pair<std::wstring, std::set<std::wstring>>>
ByFolder(const std::vector<TInstalledItem>& Listed) {
    std::map<std::wstring, std::pair<std::wstring, std::set<std::wstring>>> folders;
    for (const TInstalledItem& item : Listed) {
        if (item.Folder) {
            continue;
        }
        const size_t separator = item.Path.find_last_of(L'\\');
        // The backslash is kept in the folder, so folder and name join directly; a file at the top
        // of the installation gets the empty folder.
        const std::wstring folder = separator == std::wstring::npos ? L"" : item.Path.substr(0, separator + 1);
        // Keyed by the lower-cased folder, so "Docs\" and "docs\" share one entry. The spelling
        // kept is that of the last file seen.
        auto& [spelled, names] = folders[LowerText(folder)];
        spelled = folder;
        names.insert(LowerText(item.Path.substr(folder.size())));
    }
    return folders;
}

} // namespace

std::wstring SetAsideName(const std::wstring& Path, uint32_t Process, uint32_t Number) {
    return Path + AsideMark + std::to_wstring(Process) + L"-" + std::to_wstring(Number);
}

std::vector<std::wstring> SetAsideFilesOf(const TLinkSafeFolder& Folder, const std::vector<TInstalledItem>& Listed) {
    std::vector<std::wstring> found;
    for (const auto& folder : ByFolder(Listed)) {
        const auto& [spelled, names] = folder.second;
        WIN32_FIND_DATAW entry;
        const TUniqueFindHandle find(
            FindFirstFileW(ExtendedLengthPath(Folder.PathOf(spelled + L"*" + AsideMark + L"*")).c_str(), &entry));
        // A missing or unreadable folder gives no handle and is skipped, not raised.
        if (!find) {
            continue;
        }
        do {
            const std::wstring_view from = SetAsideFrom(entry.cFileName);
            // A directory is skipped even when its name has the set-aside form.
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && !from.empty() &&
                names.count(LowerText(std::wstring(from))) != 0) {
                found.push_back(spelled + entry.cFileName);
            }
        } while (FindNextFileW(find.get(), &entry));
    }
    return found;
}
