/*
 * Removes an installed product in two phases: checks that change nothing, then removals. Uninstall
 * rejects an unknown switch and hands a TUninstallation to Run. Run reads the install report
 * beside the uninstaller and lets Check compare it with the product, the uninstaller's folder, the
 * uninstall record, the list of installed files and the running processes. Check fills the state
 * the removals rely on (FFolder, FDataFolder, FHive, FTree, FItems), so it must pass first. The
 * removals record what they had to keep in FKeptLinks, FKeptFolders and FNotes, which end up in
 * the success message.
 */
#include "product/uninstaller/Uninstaller.h"

#include "installer/shared/InstalledFiles.h"
#include "installer/shared/ProtectedFolders.h"
#include "installer/shared/ReportFormat.h"
#include "installer/shared/SetAsideFiles.h"
#include "installer/shared/UninstallKey.h"
#include "product/uninstaller/ShortcutTarget.h"
#include "sysutil/Exceptions.h"
#include "sysutil/FileNameRules.h"
#include "sysutil/FileSystem.h"
#include "sysutil/Handles.h"
#include "sysutil/LinkSafeFolder.h"
#include "sysutil/PathNames.h"
#include "sysutil/Paths.h"
#include "sysutil/Processes.h"
#include "sysutil/Seams.h"
#include "sysutil/ShellRun.h"
#include "sysutil/TextHelpers.h"
#include "sysutil/WinRegistry.h"

#include <algorithm>
#include <memory>

namespace {

// The shell folders of the shortcuts, as GetUserShellFolder numbers them.
constexpr uint8_t StartMenuPrograms = 13;
constexpr uint8_t Desktop = 5;

// The same folder by the file system's identity, whatever its spelling (short names,
// links, letter case).
bool SameFolder(const std::wstring& A, const std::wstring& B) {
    const auto identify = [](const std::wstring& Path, BY_HANDLE_FILE_INFORMATION& Info) {
        // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a folder. Asking only for attributes,
        // with full sharing, keeps the handle from clashing with other openers.
        TUniqueFileHandle folder(CreateFileW(ExtendedLengthPath(Path).c_str(), FILE_READ_ATTRIBUTES,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        return folder && GetFileInformationByHandle(folder.get(), &Info) != FALSE;
    };
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    // When either folder cannot be opened, the comparison falls back to the spelling through
    // SamePath.
    if (!identify(A, a) || !identify(B, b)) {
        return SamePath(A, B);
    }
    // Volume serial number and file index together identify one object, so a folder reached
    // through a link matches its target.
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

// A name the list may hold: a path below the installation folder, one valid name per level.
bool IsListedName(const std::wstring& Path) {
    for (const std::wstring& name : SplitText(Path, L"\\")) {
        // Each backslash-separated part must pass FileNameProblem, and one failing part rejects
        // the whole path.
        if (!FileNameProblem(name).empty()) {
            return false;
        }
    }
    return true;
}

size_t Depth(const std::wstring& Path) {
    // Counts separators: "a\b\c" has depth 2, and a top-level name has depth 0.
    return static_cast<size_t>(std::count(Path.begin(), Path.end(), L'\\'));
}

bool IsBelow(const std::wstring& Path, const std::wstring& Folder) {
    // Path must be longer than Folder and have a backslash right after Folder's text. So "a\b" is
    // below "a", "ab" is not, and a path is never below itself.
    return Path.size() > Folder.size() && Path[Folder.size()] == L'\\' &&
           SamePath(Path.substr(0, Folder.size()), Folder);
}

// Whether Folder holds anything but the file Self.
bool HoldsMoreThanSelf(const std::wstring& Folder, const std::wstring& Self) {
    WIN32_FIND_DATAW entry;
    const TUniqueFindHandle find(FindFirstFileW(ExtendedLengthPath(Folder + L"\\*").c_str(), &entry));
    if (!find) {
        // A folder that cannot be listed counts as holding nothing, so no note is written for it.
        return false;
    }
    do {
        const std::wstring name = entry.cFileName;
        // The uninstaller still runs from this folder, so its own file does not count.
        if (name != L"." && name != L".." && !SamePath(JoinPath(Folder, name), Self)) {
            return true;
        }
    } while (FindNextFileW(find.get(), &entry));
    return false;
}

class TUninstallation {
public:
    TUninstallation(const std::wstring& SelfPath, const TUninstallOptions& Options, const TUninstallProduct& Product)
        : FSelf(NormalizePath(SelfPath)), FOptions(Options), FProduct(Product) {}

    TUninstallResult Run();

private:
    void Check();
    void CheckReport();
    void CheckRegistryRecord();
    void ReadList();
    void CheckNothingRuns() const;
    bool Confirmed() const;
    void RemoveListed();
    void RemoveShortcut(bool Recorded, uint8_t ShellFolder);
    void RemoveRegistryRecord();
    void RemoveDataFolder();
    void RemoveReportAndList();
    void NoteWhatWasKept();
    void NoteKeptFolder(const std::wstring& Folder);
    void NoteKeptLink(const std::wstring& Link);
    std::wstring Removed() const;
    bool IsOwnFile(const std::wstring& Relative) const;
    std::wstring Executable() const { return JoinPath(FFolder, FProduct.Executable); }
    std::wstring RecordKey() const { return UninstallRecordKey(FProduct.Name); }
    // Beside the uninstaller, which is the recorded folder once Check has passed.
    std::wstring ReportPath() const { return JoinPath(ParentFolder(FSelf), ReportFileName); }

    // Starts as the normalized start path and is rebuilt on FFolder in Check, so later comparisons
    // with paths joined onto FFolder match.
    std::wstring FSelf;
    TUninstallOptions FOptions;
    TUninstallProduct FProduct;
    TInstallReport FReport;
    std::wstring FFolder;
    std::wstring FDataFolder;
    std::wstring FHive;
    // Created by ReadList; every removal inside the installation goes through it.
    std::unique_ptr<TLinkSafeFolder> FTree;
    std::vector<TInstalledItem> FItems;
    // Kept links and folders are paths relative to FFolder, made full only when NoteWhatWasKept
    // writes them.
    std::vector<std::wstring> FKeptLinks;
    std::vector<std::wstring> FKeptFolders;
    // Each note starts with a line break and is appended to the success message.
    std::wstring FNotes;
};

TUninstallResult TUninstallation::Run() {
    // Every check comes before the first change: a refusal leaves everything as it was.
    try {
        if (FSelf.empty()) {
            throw EError(L"The uninstaller cannot tell where it runs from.");
        }
        // Any EError from here through Check is a refusal, raised before anything was touched.
        FReport = TInstallReport::Read(ReportPath());
        Check();
    } catch (const EError& error) {
        return {TUninstallExit::Refused, error.Message()};
    }
    // -silent skips the question, and declining it changes nothing.
    if (!FOptions.Silent && !Confirmed()) {
        return {TUninstallExit::Cancelled, L"The uninstallation was cancelled; nothing was removed."};
    }
    // The files go first and the report and the list last: should anything resist, the
    // shortcuts, the record, the report and the list stay, and the uninstallation can be run again.
    try {
        RemoveListed();
        RemoveShortcut(FReport.ShortcutMenu, StartMenuPrograms);
        RemoveShortcut(FReport.ShortcutDesktop, Desktop);
        RemoveRegistryRecord();
        RemoveDataFolder();
        RemoveReportAndList();
    } catch (const EError& error) {
        // An error stops the remaining steps. What was already removed stays removed, while the
        // uninstaller, report and list remain for another run.
        return {TUninstallExit::Failed, FProduct.Name + L" could not be removed completely. " + error.Message()};
    }
    NoteWhatWasKept();
    return {TUninstallExit::Success, Removed()};
}

void TUninstallation::Check() {
    // The protected-folder test runs on the report's path as written, before it is normalized and
    // compared.
    const std::wstring reason = ProtectedFolderReason(FReport.InstallPath);
    if (!reason.empty()) {
        throw EError(L"The installation folder \"" + FReport.InstallPath + L"\" is not removed: " + reason + L".");
    }
    FFolder = NormalizePath(FReport.InstallPath);
    const std::wstring ownFolder = ParentFolder(FSelf);
    // The report's folder must be the one holding the uninstaller, compared by identity, not
    // spelling.
    if (!SameFolder(FFolder, ownFolder)) {
        throw EError(L"The install report names the folder \"" + FReport.InstallPath +
                     L"\", but the uninstaller runs from \"" + ownFolder + L"\"; nothing was removed.");
    }
    // Started through another path to the same folder (a short name, another drive letter),
    // the uninstaller is still the file of the installation that must stay until it has ended.
    FSelf = JoinPath(FFolder, FSelf.substr(FSelf.find_last_of(L'\\') + 1));
    CheckReport();
    if (FOptions.RemoveData) {
        // FDataFolder is set only by CheckReport, so this test must come after it.
        const std::wstring dataReason = ProtectedFolderReason(FDataFolder);
        if (!dataReason.empty()) {
            throw EError(L"The data folder \"" + FDataFolder + L"\" is not removed: " + dataReason + L".");
        }
    }
    CheckRegistryRecord();
    // ReadList needs FFolder and creates FTree. CheckNothingRuns comes last, closest to the
    // removals.
    ReadList();
    CheckNothingRuns();
}

// The report only confirms what the product and the folder already determine; a value that
// differs means the report is not this installation's.
void TUninstallation::CheckReport() {
    // refuse always throws, so each failed comparison ends CheckReport.
    const auto refuse = [](const std::wstring& What, const std::wstring& Value, const std::wstring& Own) {
        throw EError(L"The install report names " + What + L" \"" + Value + L"\", but this installation's is \"" + Own +
                     L"\"; nothing was removed.");
    };
    if (!SamePath(FReport.Name, FProduct.Name)) {
        refuse(L"the product", FReport.Name, FProduct.Name);
    }
    if (!SamePath(NormalizePath(FReport.Executable), Executable())) {
        refuse(L"the program", FReport.Executable, Executable());
    }
    // The data folder follows from the product name alone. The report's DataPath may be empty;
    // otherwise it must name this same folder.
    FDataFolder = NormalizePath(GetAppDataPath(FProduct.Name, true, false, TAppDataKind::adLocal));
    if (!FReport.DataPath.empty() && !SamePath(NormalizePath(FReport.DataPath), FDataFolder)) {
        refuse(L"the data folder", FReport.DataPath, FDataFolder);
    }
    if (!SamePath(FReport.RegistryRecord, RecordKey())) {
        refuse(L"the uninstall record", FReport.RegistryRecord, RecordKey());
    }
}

void TUninstallation::CheckRegistryRecord() {
    HKEY hive = nullptr;
    // The hive follows from UserInstall. The report's hive text must convert to exactly that hive,
    // or the check refuses.
    const HKEY own = FReport.UserInstall ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    if (!TWinRegistry::StringToHiveEx(FReport.RegistryHive, hive) || hive != own) {
        throw EError(L"The install report names the registry hive \"" + FReport.RegistryHive + L"\", but " +
                     (FReport.UserInstall ? L"an installation for one user" : L"an installation for all users") +
                     L" is recorded in " + TWinRegistry::HiveToString(own) + L"; nothing was removed.");
    }
    // Kept as text, since RemoveRegistryRecord builds the key path from it.
    FHive = TWinRegistry::HiveToString(own);
    // An all-users record lies in the machine hive, which needs an administrator.
    if (!FReport.UserInstall && !IsUserAdmin()) {
        throw EError(FProduct.Name +
                     L" is installed for all users: start the uninstaller as an administrator to remove it.");
    }
}

void TUninstallation::ReadList() {
    FTree = std::make_unique<TLinkSafeFolder>(FFolder);
    const std::wstring list = FTree->PathOf(InstalledFilesName);
    std::optional<std::vector<TInstalledItem>> items = ReadWholeInstalledFiles(list);
    if (!items) {
        // The message tells an unreadable list apart from one that is not there.
        throw EError(FileExists(list)
                         ? L"The list of installed files \"" + list + L"\" cannot be read; nothing was removed."
                         : L"The installation in \"" + FFolder + L"\" has no list of the files it installed (" +
                               InstalledFilesName + L"); nothing was removed.");
    }
    for (const TInstalledItem& item : *items) {
        // Every entry is checked before any is removed, so one bad name refuses the whole run.
        if (!IsListedName(item.Path)) {
            throw EError(L"The list of installed files names \"" + item.Path +
                         L"\", which is no path inside the installation folder; nothing was removed.");
        }
        const TEntryKind kind = FTree->Kind(item.Path);
        // Only a clash of kinds refuses. A missing entry or a link passes here and is left to
        // Remove.
        if ((kind == TEntryKind::File && item.Folder) || (kind == TEntryKind::Folder && !item.Folder)) {
            throw EError(L"The list of installed files names \"" + item.Path + L"\" as a " +
                         (item.Folder ? L"folder, but it is a file" : L"file, but it is a folder") +
                         L"; nothing was removed.");
        }
    }
    FItems = std::move(*items);
}

void TUninstallation::CheckNothingRuns() const {
    const std::wstring executable = Executable();
    for (const TProcess& process : GetRunningProcesses()) {
        // The uninstaller's own process, and processes whose file cannot be named, are skipped.
        if (process.PID == GetCurrentProcessId() || process.FileName.empty()) {
            continue;
        }
        const std::wstring file = NormalizePath(process.FileName);
        // Any program started from inside the folder blocks the removal, not only the product's
        // executable.
        if (SamePath(file, executable) || IsInsideFolder(file, FFolder)) {
            throw EError(file + L" is running. Close it, then start the uninstaller again.");
        }
    }
}

bool TUninstallation::Confirmed() const {
    std::wstring text = L"Remove " + FProduct.Name + L" from this computer?\n\nThe files installed in " + FFolder +
                        L" are deleted, and so are the program's shortcuts.";
    if (FOptions.RemoveData) {
        text += L" Your data in " + FDataFolder + L" is deleted as well.";
    }
    return ShowMessage(L"Uninstall " + FProduct.Name, text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The uninstaller itself goes after it has ended, the report and the list last of all.
bool TUninstallation::IsOwnFile(const std::wstring& Relative) const {
    // RemoveListed skips these three. The report and list go in RemoveReportAndList, and the entry
    // point schedules the uninstaller's deletion after success.
    return SamePath(JoinPath(FFolder, Relative), FSelf) || SamePath(Relative, ReportFileName) ||
           SamePath(Relative, InstalledFilesName);
}

void TUninstallation::RemoveListed() {
    // What an update had to leave beside a listed file, since a program held it open.
    for (const std::wstring& aside : SetAsideFilesOf(*FTree, FItems)) {
        // Only KeptLink needs recording; a removed or missing entry needs no note.
        if (FTree->Remove(aside) == TRemoval::KeptLink) {
            FKeptLinks.push_back(aside);
        }
    }
    std::vector<std::wstring> folders;
    // Files go in list order, while folders wait until every file is gone.
    for (const TInstalledItem& item : FItems) {
        if (item.Folder) {
            folders.push_back(item.Path);
            continue;
        }
        if (!IsOwnFile(item.Path) && FTree->Remove(item.Path) == TRemoval::KeptLink) {
            FKeptLinks.push_back(item.Path);
        }
    }
    // The deepest first, so that a folder is empty by the time its turn comes.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const std::wstring& A, const std::wstring& B) { return Depth(A) > Depth(B); });
    // Example: "a", "a\b\c", "a\b" are taken as "a\b\c", "a\b", "a". stable_sort keeps list order
    // among folders of equal depth.
    for (const std::wstring& folder : folders) {
        const TRemoval removal = FTree->Remove(folder);
        if (removal == TRemoval::KeptLink) {
            FKeptLinks.push_back(folder);
        } else if (removal == TRemoval::KeptNotEmpty) {
            // A folder still holding foreign files stays, and so does each folder above it.
            FKeptFolders.push_back(folder);
        }
    }
}

void TUninstallation::RemoveShortcut(bool Recorded, uint8_t ShellFolder) {
    // Only a shortcut the report says was made is looked for. A missing shell folder or file is
    // not an error.
    if (!Recorded) {
        return;
    }
    const std::wstring folder = GetUserShellFolder(ShellFolder);
    if (folder.empty()) {
        return;
    }
    const std::wstring name = FProduct.Name + L".lnk";
    const std::wstring link = JoinPath(folder, name);
    if (!FileExists(link)) {
        return;
    }
    // A shortcut of the same name that leads elsewhere is the user's own.
    if (!SamePath(NormalizePath(ShortcutTarget(link)), Executable())) {
        FNotes += L"\r\nThe shortcut " + link + L" leads to another program and was kept.";
        return;
    }
    // A shortcut file that is a link goes as a link, or stays where that would reach its target.
    if (TLinkSafeFolder(folder).Remove(name) == TRemoval::KeptLink) {
        NoteKeptLink(link);
    }
}

void TUninstallation::RemoveRegistryRecord() {
    TWinRegistry registry;
    registry.SetErrorKind(TRegistryErrorKind::OperatingSystem);
    // The installer writes the record in the 64-bit view, whatever its own bitness.
    registry.SetRegistryMode(TRegistryMode::Windows64);
    const std::wstring key = FHive + L"\\" + RecordKey();
    // A record that is already gone needs nothing.
    if (!registry.KeyExists(key)) {
        return;
    }
    // The product installed again elsewhere has its record under the same name.
    const std::wstring location =
        registry.GetValueExists(key, L"InstallLocation") ? registry.GetStringValue(key, L"InstallLocation") : L"";
    // An empty or missing InstallLocation, or one naming another folder, keeps the record with a
    // note.
    if (NormalizePath(location).empty() || !SameFolder(NormalizePath(location), FFolder)) {
        FNotes +=
            L"\r\nThe uninstall record " + key + L" belongs to the installation in \"" + location + L"\" and was kept.";
        return;
    }
    registry.DeleteKey(key);
}

void TUninstallation::RemoveDataFolder() {
    if (FOptions.RemoveData && FolderExists(FDataFolder)) {
        // RemoveFolderTree returns each link it left in place, and each one is noted with the path
        // it gives.
        for (const std::wstring& link : RemoveFolderTree(FDataFolder)) {
            NoteKeptLink(link);
        }
    }
}

void TUninstallation::RemoveReportAndList() {
    for (const std::wstring& name : {std::wstring(ReportFileName), std::wstring(InstalledFilesName)}) {
        // Removed through FTree like any listed file, with a kept link noted the same way.
        if (FTree->Remove(name) == TRemoval::KeptLink) {
            FKeptLinks.push_back(name);
        }
    }
}

// One line for each place that stays, not for every folder above it.
void TUninstallation::NoteWhatWasKept() {
    for (const std::wstring& link : FKeptLinks) {
        // A link is noted only if no other kept link lies above it. With "a" and "a\b" both kept,
        // only "a" appears.
        if (std::none_of(FKeptLinks.begin(), FKeptLinks.end(),
                         [&](const std::wstring& Other) { return IsBelow(link, Other); })) {
            NoteKeptLink(FTree->PathOf(link));
        }
    }
    for (const std::wstring& folder : FKeptFolders) {
        // A folder is noted only if no kept folder or link lies inside it, since that one explains
        // why it stays. With "a" and "a\b" kept, only "a\b" appears.
        const auto inside = [&](const std::wstring& Other) { return IsBelow(Other, folder); };
        if (std::none_of(FKeptFolders.begin(), FKeptFolders.end(), inside) &&
            std::none_of(FKeptLinks.begin(), FKeptLinks.end(), inside)) {
            NoteKeptFolder(FTree->PathOf(folder));
        }
    }
    // The installation folder is noted when anything besides the uninstaller is left in it.
    if (HoldsMoreThanSelf(FFolder, FSelf)) {
        NoteKeptFolder(FFolder);
    }
}

void TUninstallation::NoteKeptLink(const std::wstring& Link) {
    FNotes +=
        L"\r\n" + Link + L" was left: it is a link, or lies behind one, and removing it would remove what it leads to.";
}

void TUninstallation::NoteKeptFolder(const std::wstring& Folder) {
    FNotes += L"\r\nThe folder " + Folder + L" was kept: it holds files that the installation did not write.";
}

std::wstring TUninstallation::Removed() const {
    std::wstring text = FProduct.Name + L" was removed from this computer.";
    // The kept data folder is mentioned only when -removedata was not given and the folder exists.
    if (!FOptions.RemoveData && FolderExists(FDataFolder)) {
        text += L" Its data folder " + FDataFolder + L" was kept.";
    }
    return text + FNotes;
}

} // namespace

TUninstallOptions ReadUninstallOptions(const std::vector<std::wstring>& Parameters) {
    TUninstallOptions options;
    for (const std::wstring& parameter : Parameters) {
        // Switches match case-insensitively, and a leading "/" counts as "-", so "/Silent" and
        // "-SILENT" both set Silent.
        std::wstring name = LowerText(parameter);
        if (!name.empty() && name[0] == L'/') {
            name[0] = L'-';
        }
        if (name == L"-silent") {
            options.Silent = true;
        } else if (name == L"-removedata") {
            options.RemoveData = true;
        } else if (options.Unknown.empty()) {
            options.Unknown = parameter;
        }
    }
    return options;
}

TUninstallResult Uninstall(const std::wstring& SelfPath, const TUninstallOptions& Options,
                           const TUninstallProduct& Product) {
    // An unknown parameter ends the run before the report is read or anything is checked.
    if (!Options.Unknown.empty()) {
        return {TUninstallExit::BadCommandLine,
                L"Unknown parameter \"" + Options.Unknown + L"\". The uninstaller knows -silent and -removedata."};
    }
    return TUninstallation(SelfPath, Options, Product).Run();
}
