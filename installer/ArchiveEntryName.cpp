#include "installer/ArchiveEntryName.h"

#include "sysutil/Exceptions.h"
#include "sysutil/FileNameRules.h"
#include "sysutil/PathNames.h"

#include <string_view>

namespace {

// The quoted name in a message shows control characters as '?', so that the message stays readable.
std::wstring Printable(const std::wstring& Name) {
    std::wstring text = Name;
    for (wchar_t& c : text) {
        if (IsControlCharacter(c)) {
            c = L'?';
        }
    }
    return text;
}

[[noreturn]] void Refuse(const std::wstring& Name, const std::wstring& Reason) {
    throw EError(L"The archive entry '" + Printable(Name) + L"' " + Reason);
}

void CheckComponent(const std::wstring& Name, std::wstring_view Component) {
    if (Component.empty()) {
        Refuse(Name, L"has an empty folder name.");
    }
    const std::wstring problem = FileNameProblem(Component);
    if (!problem.empty()) {
        Refuse(Name, L"has the name '" + Printable(std::wstring(Component)) + L"', which " + problem + L".");
    }
}

// Drops the leading "./" components, which name the extraction folder itself: bsdtar writes them
// when it packs a folder's contents given as ".".
std::wstring_view WithoutCurrentFolder(std::wstring_view Name) {
    while (Name.size() >= 2 && Name[0] == L'.' && IsPathSeparator(Name[1])) {
        Name.remove_prefix(2);
    }
    return Name;
}

} // namespace

TArchiveEntryName CheckArchiveEntryName(const std::wstring& Name) {
    if (Name.empty()) {
        Refuse(Name, L"has an empty name.");
    }
    // A leading separator makes the name absolute; it also starts every UNC and device path.
    if (IsPathSeparator(Name.front())) {
        Refuse(Name, L"is an absolute path.");
    }
    if (Name.find(L':') != std::wstring::npos) {
        Refuse(Name, L"names a drive or an alternate data stream (':').");
    }

    TArchiveEntryName result;
    std::wstring_view rest = WithoutCurrentFolder(Name);
    if (rest.empty()) {
        result.IsFolder = true;
        return result;
    }
    if (IsPathSeparator(rest.back())) {
        result.IsFolder = true;
        rest.remove_suffix(1);
    }
    result.RelativePath.reserve(rest.size());
    while (true) {
        const size_t end = rest.find_first_of(L"/\\");
        const std::wstring_view component = rest.substr(0, end);
        CheckComponent(Name, component);
        result.RelativePath.append(component);
        if (end == std::wstring_view::npos) {
            break;
        }
        result.RelativePath += L'\\';
        rest.remove_prefix(end + 1);
    }
    return result;
}

TArchiveEntryName CheckArchiveEntryName(const std::wstring& Name, std::string_view StoredName) {
    for (const char c : StoredName) {
        if (IsControlCharacter(static_cast<unsigned char>(c))) {
            Refuse(Name, L"contains a control character.");
        }
    }
    return CheckArchiveEntryName(Name);
}
