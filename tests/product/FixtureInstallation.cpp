/*
 * Builds a fake installed product for uninstaller tests. The install folder under a temporary base
 * holds program files, subfolders and a read-only file, and a local application-data folder holds
 * settings. The fixture also writes an install report, a UTF-16 file list, two shortcuts and an
 * uninstall record under HKEY_CURRENT_USER, and its destructor removes them again. Intact and
 * RemovedButSelf let a test check the state before and after an uninstall. Free helpers create
 * unique temporary folders, remove trees while ignoring failures, and make NTFS junctions.
 */
#include "FixtureInstallation.h"

#include "installer/shared/InstalledFiles.h"
#include "support/TestFiles.h"
#include "sysutil/FileSystem.h"
#include "sysutil/Handles.h"
#include "sysutil/PathNames.h"
#include "sysutil/Paths.h"
#include "sysutil/Shortcut.h"
#include "sysutil/Utf8.h"

#include <winioctl.h>

#include <stdexcept>
#include <vector>

namespace {

// Ends in a backslash, so the product name is appended directly to form a record key.
const wchar_t* const UninstallKeys = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The process id keeps parallel test processes apart, and the counter keeps names within one
// process apart, e.g. the prefix followed by 1234-1, then 1234-2.
std::wstring UniqueName() {
    static int counter = 0;
    return L"FetchoraTest" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
}

// An existing folder is accepted, and only the last level is created.
void MakeFolder(const std::wstring& Path) {
    if (!CreateDirectoryW(Path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        throw std::runtime_error("cannot create a test folder");
    }
}

// The sections and keys of a report in the order the installer writes them.
const wchar_t* const ReportLayout[][2] = {
    {L"Report", L"File Type"},
    {L"Report", L"Installer"},
    {L"Report", L"Version"},
    {L"Report", L"Report Version"},
    {L"Application", L"Name"},
    {L"Application", L"Install Path"},
    {L"Application", L"Data Path"},
    {L"Application", L"Executable"},
    {L"Configuration", L"Shortcut-Menu"},
    {L"Configuration", L"Shortcut-Desktop"},
    {L"Configuration", L"Options"},
    {L"Configuration", L"Extensions"},
    {L"Installation", L"Has EULA"},
    {L"Installation", L"User Install"},
    {L"Installation", L"Registry Record"},
    {L"Installation", L"Registry HIVE"},
};

} // namespace

// Files and folders both count, since any result other than INVALID_FILE_ATTRIBUTES means the path
// exists.
bool PathExists(const std::wstring& Path) {
    return GetFileAttributesW(ExtendedLengthPath(Path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The folder name is the tag, a hyphen and a unique name, created directly under the temporary
// path.
std::wstring UniqueTempFolder(const std::wstring& Tag) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + Tag + L"-" + UniqueName();
    MakeFolder(folder);
    return folder;
}

// A missing path is a no-op, and any std::exception from the removal is swallowed.
void RemoveTestTree(const std::wstring& Path) {
    try {
        if (PathExists(Path)) {
            RemoveFolderTree(Path);
        }
    } catch (const std::exception&) {
        // A test that failed may leave a file in use; the prefix's temporary folder takes it.
    }
}

bool MakeJunction(const std::wstring& Link, const std::wstring& Target) {
    // The mount-point layout of REPARSE_DATA_BUFFER, which MinGW's headers leave to the DDK.
    const std::wstring substitute = L"\\??\\" + Target;
    const std::wstring print = Target;
    // Each name is stored with its terminator, which the lengths below leave out.
    const size_t names = (substitute.size() + 1 + print.size() + 1) * sizeof(wchar_t);
    std::vector<BYTE> buffer(8 + 8 + names);
    const auto put16 = [&](size_t Offset, size_t Value) {
        const WORD word = static_cast<WORD>(Value);
        memcpy(buffer.data() + Offset, &word, sizeof(word));
    };
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    memcpy(buffer.data(), &tag, sizeof(tag));
    // The data length counts everything after the 8-byte header: the 8 bytes of offsets and
    // lengths plus the names.
    put16(4, 8 + names);
    put16(8, 0);
    put16(10, substitute.size() * sizeof(wchar_t));
    // Offsets are relative to the start of the names, so the print name starts right after the
    // substitute name's terminator.
    put16(12, (substitute.size() + 1) * sizeof(wchar_t));
    put16(14, print.size() * sizeof(wchar_t));
    memcpy(buffer.data() + 16, substitute.c_str(), (substitute.size() + 1) * sizeof(wchar_t));
    memcpy(buffer.data() + 16 + (substitute.size() + 1) * sizeof(wchar_t), print.c_str(),
           (print.size() + 1) * sizeof(wchar_t));

    // The link must be a new empty folder; an existing one makes this fail.
    if (!CreateDirectoryW(Link.c_str(), nullptr)) {
        return false;
    }
    bool made = false;
    {
        // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened, and the inner scope closes the
        // handle before the folder may be removed below.
        TUniqueFileHandle link(CreateFileW(Link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                           FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        DWORD returned = 0;
        made = link && DeviceIoControl(link.get(), FSCTL_SET_REPARSE_POINT, buffer.data(),
                                       static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
    }
    // On failure the empty folder is removed, so no plain folder is left where the link should be.
    if (!made) {
        RemoveDirectoryW(Link.c_str());
    }
    return made;
}

TFixtureInstallation::TFixtureInstallation(const TOverrides& Overrides, bool Utf16Report,
                                           const std::wstring& ProductName, bool LongFolder) {
    // An empty ProductName gives a unique name, which names the record, shortcuts and data folder.
    FName = ProductName.empty() ? UniqueName() : ProductName;
    // The base name holds a space and a percent sign.
    FBase = UniqueTempFolder(L"Uninstall 100%");
    // The UTF-16 report gets a folder with non-ASCII characters from several scripts, and the ANSI
    // one a plain ASCII folder.
    FFolder = FBase + (Utf16Report ? L"\\\u0141ukasz \u5F20\u4E09 Quorvane" : L"\\Quorvane Media Fetcher");
    // Appends 30-character segments until the path is longer than MAX_PATH.
    while (LongFolder && FFolder.size() <= MAX_PATH) {
        FFolder += L"\\Quorvane Media Fetcher Library";
    }
    // The data folder comes from GetAppDataPath, with its trailing backslash removed.
    FData = ExcludeTrailingBackslash(GetAppDataPath(FName, true, true, TAppDataKind::adLocal));
    CreateFolderTree(FFolder + L"\\media\\codecs");
    WriteFileBytes(Executable(), "MZ demo product");
    WriteFileBytes(SelfPath(), "MZ uninstaller");
    WriteFileBytes(FFolder + L"\\Readme.txt", "Quorvane Media Fetcher\r\n");
    WriteFileBytes(FFolder + L"\\License.txt", "Licence\r\n");
    // Gives the tree a read-only file.
    SetFileAttributesW((FFolder + L"\\License.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    WriteFileBytes(FFolder + L"\\media\\codecs\\codec.bin", std::string(4096, '\x5A'));
    WriteFileBytes(FData + L"\\settings.ini", "[Fetcher]\r\nFolder=C:\\Media\r\n");
    // A shortcut holds no target beyond MAX_PATH: an installation that deep has none.
    TOverrides overrides = Overrides;
    // emplace leaves a key the caller already set, so the caller's value wins over these.
    if (LongFolder) {
        overrides.emplace(L"Configuration/Shortcut-Menu", L"0");
        overrides.emplace(L"Configuration/Shortcut-Desktop", L"0");
    }
    WriteReport(overrides, Utf16Report);
    // The two folders come first, marked by the first flag, then every file of InstalledFiles().
    std::vector<TInstalledItem> items{{L"media", true, false}, {L"media\\codecs", true, false}};
    for (const std::wstring& file : InstalledFiles()) {
        items.push_back({file, false, false});
    }
    // The list is built as UTF-8 here, and WriteList turns it back into UTF-16.
    WriteList(WideToUtf8(InstalledFilesText(items)));

    // COM stays initialized for the shortcut calls in this scope.
    const TComInitializer com;
    if (!LongFolder) {
        CreateShortcut(Executable(), MenuLink(), L"Quorvane Media Fetcher", L"");
        CreateShortcut(Executable(), DesktopLink(), L"Quorvane Media Fetcher", L"");
    }

    TUniqueKey key;
    // The 64-bit registry view is used here and in RecordKey's other users, so all of them reach
    // the same key.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, RecordKey().c_str(), 0, nullptr, 0, KEY_WRITE | KEY_WOW64_64KEY, nullptr,
                        key.put(), nullptr) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot create the test's uninstall record");
    }
    const std::wstring location = FFolder + L"\\";
    for (const auto& [value, text] : {std::pair{L"DisplayName", std::wstring(L"Quorvane Media Fetcher")},
                                      std::pair{L"InstallLocation", location}}) {
        // The size is in bytes and includes the terminator. The two values are written without
        // checking the result.
        RegSetValueExW(key.get(), value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
}

// Each step ignores failure, so a test that already removed a part does not stop the rest of the
// teardown.
TFixtureInstallation::~TFixtureInstallation() {
    DeleteFileW(MenuLink().c_str());
    DeleteFileW(DesktopLink().c_str());
    RegDeleteKeyExW(HKEY_CURRENT_USER, RecordKey().c_str(), KEY_WOW64_64KEY, 0);
    RemoveTestTree(FBase);
    RemoveTestTree(FData);
}

// Defaults first, then each override replaces its entry. Output follows ReportLayout, so an
// override key that is not in the layout is never written. A section header is written each time
// the section name changes.
void TFixtureInstallation::WriteReport(const TOverrides& Overrides, bool Utf16Report) const {
    TOverrides values = {
        {L"Report/File Type", L"Halvex Software Installer Report"},
        {L"Report/Installer", L"Halvex Software Installer"},
        {L"Report/Version", L"1.8.0"},
        {L"Report/Report Version", L"1.0.0"},
        {L"Application/Name", FName},
        {L"Application/Install Path", FFolder + L"\\"},
        {L"Application/Data Path", FData + L"\\"},
        {L"Application/Executable", Executable()},
        {L"Configuration/Shortcut-Menu", L"1"},
        {L"Configuration/Shortcut-Desktop", L"1"},
        {L"Configuration/Options", L"false,false,false"},
        {L"Configuration/Extensions", L"false,false,false"},
        {L"Installation/Has EULA", L"1"},
        {L"Installation/User Install", L"1"},
        {L"Installation/Registry Record", std::wstring(UninstallKeys) + FName},
        {L"Installation/Registry HIVE", L"HKEY_CURRENT_USER"},
    };
    for (const auto& [key, value] : Overrides) {
        values[key] = value;
    }
    std::wstring text;
    std::wstring section;
    for (const auto& [sectionName, key] : ReportLayout) {
        if (section != sectionName) {
            section = sectionName;
            text += L"[" + section + L"]\r\n";
        }
        text += std::wstring(key) + L"=" + values[section + L"/" + key] + L"\r\n";
    }
    std::string bytes;
    // UTF-16 with the FF FE mark, or the ANSI code page by the same two-call conversion as the
    // tests.
    if (Utf16Report) {
        bytes = "\xFF\xFE";
        bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    } else {
        const int size =
            WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
        bytes.resize(static_cast<size_t>(size));
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                            nullptr);
    }
    WriteFileBytes(FFolder + L"\\InstallReport.ini", bytes);
}

// The list is written as UTF-16LE, starting with the U+FEFF mark.
void TFixtureInstallation::WriteList(const std::string& Text) const {
    const std::wstring text = L"\uFEFF" + Utf8ToWide(Text);
    WriteFileBytes(ListPath(), std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)));
}

// Names relative to the install folder: the files the constructor creates plus the report and the
// list.
std::vector<std::wstring> TFixtureInstallation::InstalledFiles() {
    return {L"Fetchora.exe",      L"Uninstall.exe",     L"Readme.txt", L"License.txt", L"media\\codecs\\codec.bin",
            L"InstallReport.ini", L"InstalledFiles.lst"};
}

std::wstring TFixtureInstallation::MenuLink() const {
    return GetUserShellFolder(13) + L"\\" + FName + L".lnk";
}

std::wstring TFixtureInstallation::DesktopLink() const {
    return GetUserShellFolder(5) + L"\\" + FName + L".lnk";
}

std::wstring TFixtureInstallation::RecordKey() const {
    return UninstallKeys + FName;
}

// Opens for reading only, in the same 64-bit view as the record's creation.
bool TFixtureInstallation::RecordExists() const {
    TUniqueKey key;
    return RegOpenKeyExW(HKEY_CURRENT_USER, RecordKey().c_str(), 0, KEY_READ | KEY_WOW64_64KEY, key.put()) ==
           ERROR_SUCCESS;
}

// Every file, the settings, both shortcuts and the record must still exist.
bool TFixtureInstallation::Intact() const {
    for (const std::wstring& file : {Executable(), SelfPath(), FFolder + L"\\Readme.txt", FFolder + L"\\License.txt",
                                     FFolder + L"\\media\\codecs\\codec.bin", FFolder + L"\\InstallReport.ini",
                                     ListPath(), FData + L"\\settings.ini", MenuLink(), DesktopLink()}) {
        if (!PathExists(file)) {
            return false;
        }
    }
    return RecordExists();
}

// True only if the install folder's one remaining entry is Uninstall.exe and both shortcuts and
// the record are gone. A folder that cannot be listed leaves the list empty, so the result is
// false; the data folder is not checked.
bool TFixtureInstallation::RemovedButSelf() const {
    std::vector<std::wstring> left;
    WIN32_FIND_DATAW entry;
    // The search pattern goes through ExtendedLengthPath like PathExists.
    TUniqueFindHandle find(FindFirstFileW(ExtendedLengthPath(FFolder + L"\\*").c_str(), &entry));
    if (find) {
        do {
            const std::wstring name = entry.cFileName;
            if (name != L"." && name != L"..") {
                left.push_back(name);
            }
        } while (FindNextFileW(find.get(), &entry));
    }
    return left == std::vector<std::wstring>{L"Uninstall.exe"} && !PathExists(MenuLink()) &&
           !PathExists(DesktopLink()) && !RecordExists();
}
