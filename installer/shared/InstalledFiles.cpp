/*
 * Writes and reads a text list of installed files and folders, each marked as created or replaced,
 * and merges an earlier run's list with the current one. The text is a title line, a version line
 * and one tab-separated line per item, with CRLF endings. ReadWholeInstalledFiles expects it as
 * wide text with a leading byte order mark and passes the rest to ParseInstalledFiles. Anything
 * malformed yields no list rather than a partial one.
 */
#include "installer/shared/InstalledFiles.h"

#include "installer/shared/WholeFile.h"
#include "sysutil/Exceptions.h"
#include "sysutil/TextHelpers.h"

#include <windows.h>

#include <cstring>
#include <unordered_map>

namespace {

const wchar_t* const Title = L"Halvex Software Installer File List";
constexpr int FormatVersion = 1;

std::wstring Key(const std::wstring& Path) {
    // Paths compare by their lowered text, so one path in two letter cases counts as one item when
    // merging.
    return LowerText(Path);
}

} // namespace

std::wstring InstalledFilesText(const std::vector<TInstalledItem>& Items) {
    std::wstring text = std::wstring(Title) + L"\r\nVersion=" + std::to_wstring(FormatVersion) + L"\r\n";
    for (const TInstalledItem& item : Items) {
        text += (item.Folder ? L"folder\t" : L"file\t") + std::wstring(item.Replaced ? L"replaced\t" : L"created\t") +
                item.Path + L"\r\n";
    }
    return text;
}

std::optional<std::vector<TInstalledItem>> ParseInstalledFiles(const std::wstring& Text) {
    std::vector<std::wstring> lines = SplitText(Text, L"\n");
    // Splitting on LF and then dropping a trailing CR accepts both CRLF and bare LF endings.
    for (std::wstring& line : lines) {
        if (!line.empty() && line.back() == L'\r') {
            line.pop_back();
        }
    }
    if (lines.size() < 2 || lines[0] != Title || !lines[1].starts_with(L"Version=")) {
        return std::nullopt;
    }
    const std::wstring version = lines[1].substr(8);
    // At most nine digits keep stoi from overflowing; a version above FormatVersion, such as
    // "Version=2", is refused, while "Version=0" passes.
    if (version.empty() || version.find_first_not_of(L"0123456789") != std::wstring::npos || version.size() > 9 ||
        std::stoi(version) > FormatVersion) {
        return std::nullopt;
    }
    std::vector<TInstalledItem> items;
    for (size_t index = 2; index < lines.size(); ++index) {
        const std::vector<std::wstring> fields = SplitText(lines[index], L"\t");
        if (fields.size() != 3 || fields[2].empty() || (fields[0] != L"file" && fields[0] != L"folder") ||
            (fields[1] != L"created" && fields[1] != L"replaced")) {
            // Empty lines, such as the one after the final CRLF, are skipped; any other bad line
            // rejects the whole list.
            if (lines[index].empty()) {
                continue;
            }
            return std::nullopt;
        }
        items.push_back({fields[2], fields[0] == L"folder", fields[1] == L"replaced"});
    }
    return items;
}

std::optional<std::vector<TInstalledItem>> ReadWholeInstalledFiles(const std::wstring& FileName) {
    std::string bytes;
    try {
        bytes = ReadWholeFile(FileName, 64 * 1024 * 1024);
    } catch (const EOSError&) {
        return std::nullopt;
    }
    // An odd trailing byte is dropped: 7 bytes give 3 characters.
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    if (text.empty() || text[0] != L'\uFEFF') {
        return std::nullopt;
    }
    return ParseInstalledFiles(text.substr(1));
}

std::vector<TInstalledItem> ReadInstalledFiles(const std::wstring& FileName) {
    // A missing, unreadable or malformed list counts as empty.
    return ReadWholeInstalledFiles(FileName).value_or(std::vector<TInstalledItem>{});
}

std::vector<TInstalledItem> MergeInstalledFiles(const std::vector<TInstalledItem>& Earlier,
                                                const std::vector<TInstalledItem>& ThisRun) {
    std::vector<TInstalledItem> merged = Earlier;
    std::unordered_map<std::wstring, size_t> places;
    for (size_t index = 0; index < merged.size(); ++index) {
        places.emplace(Key(merged[index].Path), index);
    }
    for (const TInstalledItem& item : ThisRun) {
        const auto [place, added] = places.emplace(Key(item.Path), merged.size());
        if (added) {
            merged.push_back(item);
            continue;
        }
        TInstalledItem& kept = merged[place->second];
        // An item stays marked replaced only when both runs say so; its Folder flag follows this
        // run, while the earlier order and path spelling are kept.
        kept.Replaced = kept.Replaced && item.Replaced;
        kept.Folder = item.Folder;
    }
    return merged;
}
