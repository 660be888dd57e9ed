#include "installer/InstallRun.h"

#include "installer/InstallJournal.h"
#include "installer/InstallReport.h"
#include "installer/InstallerState.h"
#include "installer/PayloadResource.h"
#include "installer/RecordSnapshot.h"
#include "installer/UninstallRecord.h"
#include "installer/ZipArchive.h"
#include "installer/shared/InstalledFiles.h"
#include "installer/shared/ProtectedFolders.h"
#include "installer/shared/SetAsideFiles.h"
#include "installer/shared/UninstallKey.h"
#include "sysutil/Exceptions.h"
#include "sysutil/FileSystem.h"
#include "sysutil/LinkSafeFolder.h"
#include "sysutil/PathNames.h"
#include "sysutil/Paths.h"
#include "sysutil/Processes.h"
#include "sysutil/Shortcut.h"
#include "sysutil/TextHelpers.h"
#include "sysutil/WinRegistry.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

struct TInstallContext {
    TInstallContext(const TInstallEvents& Events, TInstallLog& Log) : Events(Events), Log(Log) {}

    const TInstallEvents& Events;
    TInstallLog& Log;
    TInstallJournal Journal;
    // The installation folder's real place, absolute, without a trailing backslash; the record,
    // the report and the shortcuts name the path the user chose.
    std::wstring Root;
    std::unique_ptr<TPayloadResource> Program;
    std::unique_ptr<TZipArchive> Archive;
    // The earlier installation's list: only beside its files can earlier runs have left
    // set-aside files.
    std::vector<TInstalledItem> Earlier;
};

namespace {

const wchar_t* const UninstallerName = L"Uninstall.exe";
// Longest path the file functions take without the "\\?\" prefix.
constexpr size_t MaxFilePath = MAX_PATH - 1;
// Room the write step needs beyond the files and the uninstaller: the report, the list and
// the shortcuts; and the cluster every file begins.
constexpr uint64_t SpareBytes = 256 * 1024;
constexpr uint64_t ClusterBytes = 4096;

[[noreturn]] void RefuseLink(const std::wstring& Path) {
    throw EError(L"'" + Path + L"' is a link (a junction or symbolic link); nothing is installed through it.");
}

// The shortcut's folder (Desktop, Start menu) may be a link to where the user keeps it: the
// shortcut goes to its real place, and only a link at the shortcut's own name is refused.
void WriteShortcut(TInstallContext& Run, uint8_t ShellFolder) {
    const std::wstring file =
        TInstallJournal::RealPlace(JoinPath(GetUserShellFolder(ShellFolder), App.AppName + L".lnk"));
    Run.Journal.ClaimFile(file);
    CreateShortcut(App.ExeLocation(), file, App.AppFullName, L"");
}

// The files the write step adds to the folder, besides the archive's.
std::vector<std::wstring> WrittenBesideTheArchive() {
    std::vector<std::wstring> names{ReportFileName, InstalledFilesName};
    if (Setup.EnableUninstaller) {
        names.push_back(UninstallerName);
    }
    return names;
}

// The installer's own files in the folder: an archive that brought one would have it replaced,
// or merged into the list of what the uninstaller removes.
std::vector<std::wstring> OwnFileNames() {
    return {ReportFileName, InstalledFilesName, UninstallerName};
}

// The folder is taken as an absolute path with its environment references resolved, so
// that nothing lands relative to the current folder and the record names a real place. A
// path relative to the current drive or to its current folder is refused.
std::wstring ResolveInstallPath(const std::wstring& Path) {
    if (Path.empty()) {
        throw EError(L"No installation folder was given.");
    }
    const std::wstring expanded = ExpandPath(Path);
    if (NormalizePath(expanded).empty()) {
        throw EError(L"The installation folder '" + expanded +
                     L"' is not a full path from the root of a drive or a network share.");
    }
    const DWORD length = GetFullPathNameW(expanded.c_str(), 0, nullptr, nullptr);
    if (length == 0) {
        throw EOSError(GetLastError(), expanded);
    }
    std::vector<wchar_t> buffer(length + 1);
    const DWORD written = GetFullPathNameW(expanded.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (written == 0 || written >= buffer.size()) {
        throw EOSError(GetLastError(), expanded);
    }
    return std::wstring(buffer.data(), written);
}

void RefuseProtectedFolder(const std::wstring& Folder) {
    const std::wstring refusal = ProtectedFolderReason(Folder);
    if (!refusal.empty()) {
        throw EError(L"The installation folder '" + Folder + L"' is refused: " + refusal + L".");
    }
}

// A link above the folder is where the user or the system put it (Wine's Documents, the
// junction of a folder moved to another drive): the run works in the folder's real place,
// which must be no protected folder either. The folder itself may not be a link.
std::wstring RealInstallFolder(const std::wstring& Root) {
    const std::wstring real = TInstallJournal::RealPlace(Root);
    RefuseProtectedFolder(real);
    if (TInstallJournal::IsLink(real)) {
        RefuseLink(real);
    }
    return real;
}

// Every path below the folder that the run writes: no level of it that exists may be a link.
void RefuseLinksBelow(const std::wstring& Root, const std::vector<std::wstring>& Paths) {
    std::unordered_map<std::wstring, bool> exists; // lower-cased relative path -> it is there
    for (const std::wstring& relative : Paths) {
        for (size_t end = relative.find(L'\\');; end = relative.find(L'\\', end + 1)) {
            const std::wstring level = relative.substr(0, end);
            const auto [known, added] = exists.try_emplace(LowerText(level), false);
            if (added) {
                const std::wstring path = Root + L"\\" + level;
                if (TInstallJournal::IsLink(path)) {
                    RefuseLink(path);
                }
                known->second = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
            }
            if (!known->second || end == std::wstring::npos) {
                break;
            }
        }
    }
}

void RefuseRunningCopy() {
    if (!Setup.CanBeRun) {
        return;
    }
    const std::wstring product = App.ExeLocation();
    for (const TProcess& process : GetRunningProcesses()) {
        if (!process.FileName.empty() && SamePath(process.FileName, product)) {
            throw EError(L"'" + product + L"' is running (process " + std::to_wstring(process.PID) +
                         L"); close it and run the installation again.");
        }
    }
}

// A file an update replaces waits beside its new one under a longer name, which must fit too.
void RefuseLongPaths(const std::wstring& Root) {
    for (const std::wstring& name : WrittenBesideTheArchive()) {
        const std::wstring path = JoinPath(Root, name);
        const bool asideTooLong =
            path.size() + TInstallJournal::NameReserve > MaxFilePath && TInstallJournal::SetsAside(path);
        if (path.size() > MaxFilePath || asideTooLong) {
            throw EError(
                L"The installation folder '" + Root + L"' is too long: '" + path + L"' has " +
                std::to_wstring(path.size()) + L" characters" +
                (asideTooLong ? L", too many to set the earlier file aside beside it under a longer name" : L"") +
                L"; Windows allows " + std::to_wstring(MaxFilePath) + L".");
        }
    }
}

// A full disk fails here, before anything is written, and not half-way through the files.
void RefuseFullDisk(const std::wstring& Root, const TArchiveNeeds& Needs, uint64_t Uninstaller, TInstallLog& Log) {
    const uint64_t needed = Needs.Bytes + Needs.Files * ClusterBytes + Uninstaller + SpareBytes;
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW(IncludeTrailingBackslash(Root).c_str(), &available, nullptr, nullptr)) {
        throw EOSError(GetLastError(), Root);
    }
    Log.Line(L"The files need " + std::to_wstring(needed) + L" bytes; " + std::to_wstring(available.QuadPart) +
             L" bytes are free.");
    if (available.QuadPart < needed) {
        throw EError(L"There is not enough free space for the installation in '" + Root + L"': " +
                     std::to_wstring(needed) + L" bytes are needed, " + std::to_wstring(available.QuadPart) +
                     L" bytes are free.");
    }
}

// The list of this run's files and folders inside the installation folder, merged with the
// earlier installation's list.
std::vector<TInstalledItem> InstalledItems(TInstallContext& Run, const std::wstring& ListFile) {
    std::vector<TInstalledItem> items;
    // The journal's paths are spelled from the root, so comparing the text suffices; a
    // normalising comparison would ask the file system about every path.
    const std::wstring prefix = IncludeTrailingBackslash(Run.Root);
    for (const TJournalEntry& entry : Run.Journal.Entries()) {
        if (entry.Path.size() > prefix.size() && SamePath(entry.Path.substr(0, prefix.size()), prefix)) {
            items.push_back({entry.Path.substr(prefix.size()), entry.Folder, entry.Replaced});
        }
    }
    items.push_back({InstalledFilesName, false, FileExists(ListFile)});
    Run.Earlier = ReadInstalledFiles(ListFile);
    return MergeInstalledFiles(Run.Earlier, items);
}

TStepResult Prepare(TInstallContext& Run) {
    Setup.RegistryRecord = UninstallRecordKey(App.AppName);
    Setup.RegistryHIVE = Setup.InstallPick == TInstallPick::User ? L"HKEY_CURRENT_USER" : L"HKEY_LOCAL_MACHINE";
    Setup.InstallPath = ResolveInstallPath(Setup.InstallPath);
    RefuseProtectedFolder(Setup.InstallPath);
    Run.Root = RealInstallFolder(NormalizePath(Setup.InstallPath));
    if (!SamePath(Run.Root, NormalizePath(Setup.InstallPath))) {
        Run.Log.Line(L"The installation folder lies in '" + Run.Root + L"'.");
    }
    RefuseLongPaths(Run.Root);
    RefuseRunningCopy();
    Run.Journal.CreateFolderTree(Run.Root);
    return {};
}

// The embedded archive is read in place; this step checks it and what it needs.
TStepResult Export(TInstallContext& Run) {
    Run.Program = std::make_unique<TPayloadResource>(L"program");
    Run.Archive = std::make_unique<TZipArchive>(Run.Program->Data(), Run.Program->Size(), OwnFileNames());
    TArchiveNeeds needs = Run.Archive->Check(Run.Root);
    Run.Log.Line(L"The archive holds " + std::to_wstring(needs.Files) + L" files of " + std::to_wstring(needs.Bytes) +
                 L" bytes.");
    for (const std::wstring& name : WrittenBesideTheArchive()) {
        needs.Paths.push_back(name);
    }
    RefuseLinksBelow(Run.Root, needs.Paths);
    const uint64_t uninstaller = Setup.EnableUninstaller ? TPayloadResource(L"uninstall").Size() : 0;
    RefuseFullDisk(Run.Root, needs, uninstaller, Run.Log);
    return {};
}

TStepResult Extract(TInstallContext& Run) {
    Run.Archive->ExtractAll(Run.Root, Run.Journal, [&](const TExtractProgress& Done) {
        if (Run.Events.Progress) {
            Run.Events.Progress({3, Done.BytesDone, Done.BytesTotal, Done.EntriesDone, Done.EntryCount});
        }
    });
    return {};
}

TStepResult Write(TInstallContext& Run) {
    if (Setup.CreateStartMenu) {
        WriteShortcut(Run, 13);
    }
    if (Setup.CreateDesktop) {
        WriteShortcut(Run, 5);
    }
    Run.Log.Line(L"The shortcuts are written.");
    if (Setup.EnableUninstaller) {
        const TPayloadResource uninstaller(L"uninstall");
        Run.Journal.WriteWholeFile(JoinPath(Run.Root, UninstallerName), uninstaller.Data(), uninstaller.Size());
        Run.Log.Line(L"The uninstaller is written.");
    }
    if (Setup.AddRecordToRegistry) {
        const auto earlier = std::make_shared<TRecordSnapshot>(
            TWinRegistry::StringToHive(Setup.RegistryHIVE, HKEY_CURRENT_USER), Setup.RegistryRecord);
        Run.Journal.OnRollBack([earlier] { earlier->Restore(); });
        WriteUninstallRecord(Run.Journal.AsideBytes());
        Run.Log.Line(L"The uninstall record is written under " + Setup.RegistryHIVE + L"\\" + Setup.RegistryRecord +
                     L".");
    }
    const std::wstring report = CurrentInstallReport().Text();
    Run.Journal.WriteWholeFile(JoinPath(Run.Root, ReportFileName), report.data(), report.size() * sizeof(wchar_t));
    const std::wstring list = JoinPath(Run.Root, InstalledFilesName);
    const std::wstring items = L"\uFEFF" + InstalledFilesText(InstalledItems(Run, list));
    Run.Journal.WriteWholeFile(list, items.data(), items.size() * sizeof(wchar_t));
    return {};
}

TStepResult Verify(TInstallContext& Run) {
    if (!FolderExists(Run.Root)) {
        return {false, L"The installation folder '" + Run.Root + L"' does not exist."};
    }
    if (Setup.CanBeRun && !FileExists(App.ExeLocation())) {
        return {false, L"The product '" + App.ExeLocation() + L"' was not installed."};
    }
    return {};
}

struct TStep {
    const wchar_t* Label;
    TStepResult (*Run)(TInstallContext& Run);
};

const TStep Steps[TInstallRun::StepCount] = {
    {L"Prepare", Prepare}, {L"Export", Export}, {L"Extract", Extract}, {L"Write", Write}, {L"Verify", Verify},
};

void RemoveEarlierSetAsideFile(const TLinkSafeFolder& Folder, const std::wstring& Aside, TInstallLog& Log) {
    const std::wstring path = Folder.PathOf(Aside);
    try {
        if (Folder.Remove(Aside) == TRemoval::Removed) {
            Log.Line(L"'" + path + L"', left by an earlier run, is deleted.");
        }
    } catch (const EError& error) {
        Log.Line(L"'" + path + L"', left by an earlier run, stays: " + error.Message());
    }
}

std::wstring LeftAsideNotice(const TLeftAside& Aside) {
    return L"'" + Aside.Path + L"' could not be deleted: " + SystemErrorMessage(Aside.Error) +
           (Aside.AtRestart ? L" Windows deletes it at the next restart."
                            : L" The next installation or the uninstaller removes it.");
}

// What earlier runs had to leave beside the earlier installation's files goes once nothing
// holds it open; what this run had to leave is already accounted for.
void RemoveEarlierSetAsideFiles(const TInstallContext& Run, const std::vector<TLeftAside>& ThisRun) {
    if (Run.Earlier.empty()) {
        return;
    }
    try {
        const TLinkSafeFolder folder(Run.Root);
        for (const std::wstring& aside : SetAsideFilesOf(folder, Run.Earlier)) {
            const std::wstring path = folder.PathOf(aside);
            const auto held = [&](const TLeftAside& Left) { return SamePath(Left.Path, path); };
            if (std::none_of(ThisRun.begin(), ThisRun.end(), held)) {
                RemoveEarlierSetAsideFile(folder, aside, Run.Log);
            }
        }
    } catch (const EError& error) {
        Run.Log.Line(L"Files left by an earlier run stay: " + error.Message());
    }
}

std::wstring Milliseconds(ULONGLONG Since) {
    return std::to_wstring(GetTickCount64() - Since) + L" ms";
}

} // namespace

std::wstring TInstallRun::StepLabel(int32_t Step) {
    return Step >= 1 && Step <= StepCount ? Steps[Step - 1].Label : L"";
}

TInstallRun::TInstallRun(TInstallLog& Log, TInstallEvents Events)
    : FLog(Log), FEvents(std::move(Events)), FContext(new TInstallContext{FEvents, FLog}) {
    FLog.Line(L"Installation of " + App.AppFullName + L" " + App.ProgramVersion.ToString(true) + L" into '" +
              Setup.InstallPath + L"'.");
}

TInstallRun::~TInstallRun() {
    if (FWorker.joinable()) {
        FWorker.join();
    }
    if (!FEnded && FNext > 1) {
        FLog.Line(L"The run was not finished.");
        End(false);
    }
}

void TInstallRun::RunStep(int32_t Step) noexcept {
    if (Step != FNext || Failed() || Step > StepCount) {
        return;
    }
    ++FNext;
    try {
        Perform(Step);
    } catch (...) {
        Abandon(Step);
    }
}

void TInstallRun::Perform(int32_t Step) {
    const std::wstring name = L"Step " + std::to_wstring(Step) + L" (" + StepLabel(Step) + L")";
    FLog.Line(name + L" started.");
    const ULONGLONG started = GetTickCount64();
    TStepResult result;
    // The event runs on the step's thread, so its error is the step's failure.
    try {
        if (FEvents.StepStarted) {
            FEvents.StepStarted(Step);
        }
        result = Steps[Step - 1].Run(*FContext);
    } catch (...) {
        result = {false, CurrentErrorMessage()};
    }
    if (result.Succeeded) {
        FLog.Line(name + L" succeeded after " + Milliseconds(started) + L".");
    } else {
        FFailedStep = Step;
        FFailure = result.Reason;
        FLog.Line(name + L" failed after " + Milliseconds(started) + L": " + result.Reason);
    }
    if (!result.Succeeded || Step == StepCount) {
        End(result.Succeeded);
    }
    if (FEvents.StepEnded) {
        FEvents.StepEnded(Step, result);
    }
}

void TInstallRun::Abandon(int32_t Step) noexcept {
    try {
        const std::wstring reason = CurrentErrorMessage();
        FLog.Line(L"An error ended the run in step " + std::to_wstring(Step) + L": " + reason);
        if (!Failed()) {
            FFailedStep = Step;
            FFailure = reason;
        }
        if (!FEnded) {
            End(false);
        }
    } catch (...) {
        // Not even the reason fits in memory: the run fails and is undone all the same.
        if (!Failed()) {
            FFailedStep = Step;
        }
        if (!FEnded) {
            FEnded = true;
            FContext->Journal.RollBack();
        }
    }
}

void TInstallRun::End(bool Succeeded) {
    // Set first: a commit that has begun is never rolled back.
    FEnded = true;
    if (!Succeeded) {
        const std::vector<std::wstring> problems = FContext->Journal.RollBack();
        FLog.Line(L"Everything this run wrote was undone.");
        for (const std::wstring& problem : problems) {
            FLog.Line(L"Not cleaned up: " + problem);
        }
        return;
    }
    const std::vector<TLeftAside> left = FContext->Journal.Commit();
    FLog.Line(L"The installation is complete.");
    for (const TLeftAside& aside : left) {
        FNotices.push_back(LeftAsideNotice(aside));
        FLog.Line(FNotices.back());
    }
    RemoveEarlierSetAsideFiles(*FContext, left);
}

bool TInstallRun::RunAll() {
    while (!Finished() && !Failed()) {
        RunStep(FNext);
    }
    return !Failed();
}

void TInstallRun::Start() {
    FWorker = std::thread([this] {
        try {
            // A worker without a message loop belongs in the multithreaded apartment.
            const TComInitializer com(COINIT_MULTITHREADED);
            RunAll();
        } catch (...) {
            Abandon(FNext);
        }
    });
}

bool TInstallRun::Wait() {
    if (FWorker.joinable()) {
        FWorker.join();
    }
    return Finished() && !Failed();
}

std::wstring TInstallRun::FailureText() const {
    if (!Failed()) {
        return {};
    }
    return L"Step " + std::to_wstring(FFailedStep) + L" of " + std::to_wstring(StepCount) + L" (" +
           StepLabel(FFailedStep) + L") failed: " + FFailure;
}
