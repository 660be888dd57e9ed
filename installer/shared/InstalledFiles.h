// The list of what an installation put into its folder, kept beside the report so that the
// uninstaller removes exactly what it names and nothing else. One line per file or folder,
// relative to the installation folder, with its kind and whether the installation created it or
// replaced a file that was there before. An update merges its list with the earlier one.
//
//   Halvex Software Installer File List
//   Version=1
//   folder<TAB>created<TAB>docs
//   file<TAB>replaced<TAB>License.txt
//
// The file is UTF-16 with a byte-order mark and CR LF line ends; names cannot hold a tab.
#pragma once

#include <optional>
#include <string>
#include <vector>

constexpr wchar_t InstalledFilesName[] = L"InstalledFiles.lst";

struct TInstalledItem {
    std::wstring Path; // relative to the installation folder
    bool Folder = false;
    bool Replaced = false;

    bool operator==(const TInstalledItem&) const = default;
};

std::wstring InstalledFilesText(const std::vector<TInstalledItem>& Items);
// Nothing when the text is no list, or one of a later version than this program reads.
std::optional<std::vector<TInstalledItem>> ParseInstalledFiles(const std::wstring& Text);
// The list in the file; nothing when there is none, it cannot be read or is no list of ours.
std::optional<std::vector<TInstalledItem>> ReadWholeInstalledFiles(const std::wstring& FileName);
// The same, but empty instead of nothing.
std::vector<TInstalledItem> ReadInstalledFiles(const std::wstring& FileName);

// The earlier list with this run's items added. A path in both keeps one line: the earlier
// one's "created" wins (the file is the installation's own however often it was replaced), and
// otherwise the line of this run.
std::vector<TInstalledItem> MergeInstalledFiles(const std::vector<TInstalledItem>& Earlier,
                                                const std::vector<TInstalledItem>& ThisRun);
