// The real Setup.exe run from a command prompt: silent installations, the help, refused
// switches, failing runs, an update, the instance guard, self-deletion, and the uninstaller
// the installation leaves behind.
#include "SetupProcess.h"

#include "installer/InstallJournal.h"
#include "installer/InstallerFixture.h"
#include "installer/InstanceGuard.h"
#include "support/TestFiles.h"
#include "sysutil/Exceptions.h"
#include "sysutil/FileSystem.h"
#include "sysutil/Handles.h"
#include "sysutil/Paths.h"
#include "sysutil/Shortcut.h"
#include "sysutil/Utf8.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <shlobj.h>
#include <shobjidl.h>

#include <atomic>
#include <thread>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

// Setup.exe is run from its own build folder. FailsWithoutAUsableFolder later checks that no
// installed file was written there.
const std::wstring SetupFolder = FETCHORA_BINARY_DIR L"\\installer";
const std::wstring SetupPath = SetupFolder + L"\\Setup.exe";
// The same subkey path is checked in both hives. The tests expect it under HKEY_LOCAL_MACHINE for
// an all-user installation and under HKEY_CURRENT_USER for a per-user one.
const std::wstring RecordKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Fetchora";

// The tests pass the same two shell folder ids to this function everywhere: ExpectInstalled reads
// the shortcuts there, and RemoveProduct and ExpectNothingInstalled delete or check them.
std::wstring Shortcut(uint8_t ShellFolder) {
    return GetUserShellFolder(ShellFolder) + L"\\Fetchora.lnk";
}

// Keeps a path with blanks as one parameter on Setup's command line. The expected UninstallString
// value is also written in this form.
std::wstring Quoted(const std::wstring& Text) {
    return L"\"" + Text + L"\"";
}

struct TLinkRead {
    std::wstring Target;
    std::wstring WorkingFolder;
    std::wstring Description;
};

// COM must already be initialised on the calling thread. On any failure it returns empty fields,
// so the caller's EXPECT_EQs fail too and show what was read.
TLinkRead ReadShortcut(const std::wstring& LinkFile) {
    TComPtr<IShellLinkW> link;
    TComPtr<IPersistFile> file;
    TLinkRead read;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, file.put_void())) ||
        FAILED(file->Load(LinkFile.c_str(), STGM_READ))) {
        ADD_FAILURE() << "cannot load the shortcut";
        return read;
    }
    // One buffer is reused: each getter overwrites it before its text is copied into the result.
    // SLGP_RAWPATH returns the stored path with environment strings left unexpanded.
    wchar_t text[MAX_PATH * 2] = {};
    link->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH);
    read.Target = text;
    link->GetWorkingDirectory(text, MAX_PATH * 2);
    read.WorkingFolder = text;
    link->GetDescription(text, MAX_PATH * 2);
    read.Description = text;
    return read;
}

// Clicks OK on the message box with Title as soon as it shows, until stopped.
class TDialogCloser {
public:
    // The thread starts inside the constructor and looks for the exact title every 100 ms.
    // PostMessageW queues the click without waiting, so a slow dialog never blocks the closer.
    explicit TDialogCloser(std::wstring Title)
        : FThread([this, title = std::move(Title)] {
              // Keeps clicking after the first hit, so any later box with the same title is also
              // closed. The loop ends only when FStop is set.
              while (!FStop) {
                  if (const HWND box = FindWindowW(nullptr, title.c_str())) {
                      Seen = true;
                      PostMessageW(box, WM_COMMAND, IDOK, 0);
                  }
                  Sleep(100);
              }
          }) {}
    // Setting FStop ends the loop within one sleep, so destruction waits about 100 ms at most
    // before the join returns.
    ~TDialogCloser() {
        FStop = true;
        FThread.join();
    }
    // Written by the closing thread and read by the test thread, which is why it is atomic.
    std::atomic<bool> Seen = false;

private:
    std::atomic<bool> FStop = false;
    // Members start in the order they are declared. FThread is last, so Seen and FStop are set up
    // before the thread's loop first reads them; moving FThread above them would let the loop read
    // uninitialised members.
    std::thread FThread;
};

class SetupRun : public InstallerFixture {
protected:
    // Cleaning up both at construction and at destruction means each test starts and ends with no
    // record and no shortcuts, even after a run that stopped halfway.
    SetupRun() { RemoveProduct(); }
    ~SetupRun() override { RemoveProduct(); }

    // Removes only the record in both hives and the two shortcuts; installed files are left where
    // they are.
    static void RemoveProduct() {
        DeleteRegistryKey(HKEY_LOCAL_MACHINE, RecordKey);
        DeleteRegistryKey(HKEY_CURRENT_USER, RecordKey);
        for (const uint8_t folder : {uint8_t{5}, uint8_t{13}}) {
            DeleteFileW(Shortcut(folder).c_str());
        }
    }

    // Every run through RunSetup goes through cmd with Setup's build folder as the current folder.
    TCommandRun RunSetup(const std::wstring& Parameters) {
        return RunFromCommandPrompt(SetupFolder, L"Setup.exe", Parameters);
    }

    // These are the three lines a silent run prints, with the result as the last one. Tests that
    // expect a notice insert it in front of the three.
    static std::vector<std::wstring> SilentLines(const wchar_t* Result) {
        return {L"(!) Beginning instalation", L"(!) Installation type: silent", Result};
    }

    // The newest log in the installer's working folder: that of the last run.
    static std::string LatestLog() {
        // Matches every "Setup *.log" in the Temp folder under this local application-data path.
        const std::wstring folder = GetAppDataPath(L"Halvex Installer", true, true, TAppDataKind::adLocal) + L"Temp\\";
        WIN32_FIND_DATAW entry{};
        const TUniqueFindHandle find(FindFirstFileW((folder + L"Setup *.log").c_str(), &entry));
        if (!find) {
            ADD_FAILURE() << "no log in the working folder";
            return {};
        }
        // Keeps the entry with the latest write time. On equal times the one found first is kept.
        WIN32_FIND_DATAW latest = entry;
        while (FindNextFileW(find.get(), &entry)) {
            if (CompareFileTime(&entry.ftLastWriteTime, &latest.ftLastWriteTime) > 0) {
                latest = entry;
            }
        }
        return FileBytes(folder + latest.cFileName);
    }

    // Every file, value, key and shortcut of a complete installation into Location (as the
    // record and the report name it).
    void ExpectInstalled(const std::wstring& Location, HKEY Hive, bool UserInstall) {
        // Location may end in a backslash, as the default folders do. The record's InstallLocation
        // and the report keep Location as given, while file paths, DisplayIcon, UninstallString
        // and the shortcuts use the folder without the backslash. For example, "C:\P\X\" gives
        // folder "C:\P\X".
        const std::wstring folder = Location.back() == L'\\' ? Location.substr(0, Location.size() - 1) : Location;
        const std::wstring exe = folder + L"\\Fetchora.exe";
        for (const wchar_t* file : {L"Fetchora.exe", L"Uninstall.exe", L"InstallReport.ini", L"License.txt"}) {
            EXPECT_TRUE(FileExists(folder + L"\\" + file)) << file;
        }
        ExpectRegistryValues(Hive, RecordKey,
                             {
                                 {L"DisplayIcon", REG_SZ, exe},
                                 {L"DisplayName", REG_SZ, L"Quorvane Media Fetcher"},
                                 {L"DisplayVersion", REG_SZ, L"1.1.0"},
                                 {L"InstallLocation", REG_SZ, Location},
                                 {L"NoModify", REG_DWORD, L"1"},
                                 {L"NoRepair", REG_DWORD, L"1"},
                                 {L"Publisher", REG_SZ, L"Halvex Software"},
                                 {L"UninstallString", REG_SZ, Quoted(folder + L"\\Uninstall.exe")},
                                 {L"URLInfoAbout", REG_SZ, L"https://www.halvex-software.com/fetchora/"},
                                 {L"HelpLink", REG_SZ, L"https://www.halvex-software.com/contact/"},
                                 {L"URLUpdateInfo", REG_SZ, L"https://www.halvex-software.com/fetchora/"},
                             });
        // The size can only be bounded: it must be above zero and at most the folder's size in
        // KiB. For example, a folder of 3,500,000 bytes allows at most 3417.
        const auto size = ReadRegistryValue(Hive, RecordKey, L"EstimatedSize");
        ASSERT_TRUE(size);
        EXPECT_EQ(size->Type, static_cast<DWORD>(REG_DWORD));
        EXPECT_GT(size->Number, 0u);
        EXPECT_LE(size->Number, static_cast<DWORD>(GetFolderSize(folder) / 1024));

        const std::wstring report = folder + L"\\InstallReport.ini";
        // The bytes FF FE at the start are the byte order mark of UTF-16 little-endian text.
        EXPECT_EQ(FileBytes(report).substr(0, 2), "\xFF\xFE") << "a UTF-16 report";
        ExpectProfileKeys(
            report, {
                        {L"Report", L"File Type", L"Halvex Software Installer Report"},
                        {L"Report", L"Installer", L"Halvex Software Installer"},
                        {L"Report", L"Version", L"1.8.0"},
                        {L"Report", L"Report Version", L"1.0.0"},
                        {L"Application", L"Name", L"Fetchora"},
                        {L"Application", L"Install Path", Location},
                        {L"Application", L"Data Path", GetAppDataPath(L"Fetchora", true, false, TAppDataKind::adLocal)},
                        {L"Application", L"Executable", exe},
                        {L"Configuration", L"Shortcut-Menu", L"1"},
                        {L"Configuration", L"Shortcut-Desktop", L"1"},
                        {L"Configuration", L"Options", L"false,false,false"},
                        {L"Configuration", L"Extensions", L"false,false,false"},
                        {L"Installation", L"Has EULA", L"1"},
                        {L"Installation", L"User Install", UserInstall ? L"1" : L"0"},
                        {L"Installation", L"Registry Record", RecordKey},
                        {L"Installation", L"Registry HIVE", UserInstall ? L"HKEY_CURRENT_USER" : L"HKEY_LOCAL_MACHINE"},
                    });

        // ReadShortcut needs COM on this thread. The initializer lives until the end of the
        // method, which covers both reads.
        const TComInitializer com;
        for (const uint8_t shellFolder : {uint8_t{5}, uint8_t{13}}) {
            const TLinkRead link = ReadShortcut(Shortcut(shellFolder));
            EXPECT_EQ(link.Target, exe);
            EXPECT_EQ(link.WorkingFolder, folder);
            EXPECT_EQ(link.Description, L"Quorvane Media Fetcher");
        }
    }

    // Checks only the record and the shortcuts; files on disk are not looked at here.
    static void ExpectNothingInstalled() {
        EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, RecordKey));
        EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, RecordKey));
        EXPECT_FALSE(FileExists(Shortcut(5)));
        EXPECT_FALSE(FileExists(Shortcut(13)));
    }
};

TEST_F(SetupRun, InstallsForAllUsersAndTheUninstallerRemovesIt) {
    // A blank in the path, and only the parent folder exists beforehand.
    CreateFolderTree(WorkFolder() + L"Program Files");
    const std::wstring folder = WorkFolder() + L"Program Files\\Fetchora";
    // Installs for all users into a folder that Setup must create itself.
    const TCommandRun run = RunSetup(L"-silent -alluser -installpath " + Quoted(folder));
    EXPECT_THAT(run.Lines, ElementsAreArray(SilentLines(L"(!) Installation successfull")));
    EXPECT_EQ(run.ExitCode, 0u);
    ExpectInstalled(folder, HKEY_LOCAL_MACHINE, false);
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, RecordKey));

    // The product's data folder is the user's and stays.
    const std::wstring data = GetAppDataPath(L"Fetchora", true, false, TAppDataKind::adLocal);
    // Remembers whether the data folder already existed, so the test deletes it at the end only if
    // this test created it.
    const bool dataExisted = FolderExists(data);
    CreateFolderTree(data);
    WriteFileBytes(data + L"settings.ini", "[Window]\r\n");

    // The uninstaller runs from inside the folder it deletes, so the folder can only go after the
    // uninstaller exits. That is why the test polls for it below.
    const TCommandRun uninstall = RunFromCommandPrompt(folder, L"Uninstall.exe", L"-silent");
    EXPECT_EQ(uninstall.ExitCode, 0u);
    // Polls for at most 100 × 100 ms, which is 10 s.
    for (int wait = 0; wait < 100 && FolderExists(folder); ++wait) {
        Sleep(100);
    }
    EXPECT_FALSE(FolderExists(folder));
    ExpectNothingInstalled();
    EXPECT_TRUE(FileExists(data + L"settings.ini"));
    if (!dataExisted) {
        RemoveFolderTree(data);
    }
}

// Into a folder with characters outside the ANSI code page that already held a file of the
// user's: the uninstaller removes what Setup wrote, and the user's files, one saved after
// installing among them, stay byte for byte in their folder.
TEST_F(SetupRun, TheUninstallerRemovesWhatSetupWroteAndNothingElse) {
    // Creates the folder beforehand and puts a user file in it, so the installation goes into a
    // folder that is not empty.
    const std::wstring folder = WorkFolder() + L"\u0141ukasz \u5F20\u4E09\\Fetchora";
    CreateFolderTree(folder);
    WriteFileBytes(folder + L"\\Notes.txt", "the user's notes");
    const TCommandRun run = RunSetup(L"-silent -user -installpath " + Quoted(folder));
    EXPECT_THAT(run.Lines, ElementsAreArray(SilentLines(L"(!) Installation successfull")));
    // Wine answers a shortcut's path from its ANSI copy, so the shortcuts are checked by the
    // uninstaller removing them, which reads their Unicode item list.
    for (const wchar_t* file : {L"Fetchora.exe", L"Uninstall.exe", L"InstallReport.ini", L"InstalledFiles.lst"}) {
        EXPECT_TRUE(FileExists(folder + L"\\" + file)) << file;
    }
    EXPECT_TRUE(FileExists(Shortcut(5)) && FileExists(Shortcut(13)));
    // value_or gives empty text when the value is missing, so the comparison fails instead of
    // reading an empty optional.
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, RecordKey, L"InstallLocation").value_or(TRegistryValueRead{}).Text,
              folder);
    // Writes a file that did not exist while Setup ran, so the uninstaller must leave it alone
    // even though it sits among the installed files.
    WriteFileBytes(folder + L"\\Saved.txt", "saved after installing");

    const TCommandRun uninstall = RunFromCommandPrompt(folder, L"Uninstall.exe", L"-silent");
    EXPECT_EQ(uninstall.ExitCode, 0u);
    // Waits for Uninstall.exe to disappear rather than the folder, because the folder stays and
    // keeps the user's two files.
    for (int wait = 0; wait < 100 && FileExists(folder + L"\\Uninstall.exe"); ++wait) {
        Sleep(100);
    }
    ExpectNothingInstalled();
    std::vector<std::wstring> left;
    WIN32_FIND_DATAW entry;
    const TUniqueFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &entry));
    ASSERT_TRUE(find);
    // Lists what is left in the folder, leaving out "." and "..". Exactly the two user files must
    // remain, with their bytes unchanged.
    do {
        if (std::wstring_view(entry.cFileName) != L"." && std::wstring_view(entry.cFileName) != L"..") {
            left.push_back(entry.cFileName);
        }
    } while (FindNextFileW(find.get(), &entry));
    EXPECT_THAT(left, ::testing::UnorderedElementsAre(L"Notes.txt", L"Saved.txt"));
    EXPECT_EQ(FileBytes(folder + L"\\Notes.txt"), "the user's notes");
    EXPECT_EQ(FileBytes(folder + L"\\Saved.txt"), "saved after installing");
}

// Same as the all-user test, with the record expected only under HKEY_CURRENT_USER and the report
// marked as a user installation.
TEST_F(SetupRun, InstallsForThisUser) {
    const std::wstring folder = WorkFolder() + L"Mine";
    const TCommandRun run = RunSetup(L"-silent -user -installpath " + Quoted(folder));
    EXPECT_THAT(run.Lines, ElementsAreArray(SilentLines(L"(!) Installation successfull")));
    EXPECT_EQ(run.ExitCode, 0u);
    ExpectInstalled(folder, HKEY_CURRENT_USER, true);
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, RecordKey));
}

TEST_F(SetupRun, PrintsTheHelpText) {
    // Uses "/help" with a slash, together with -silent, to check that the help alone is printed,
    // the exit code is 0, and nothing is installed.
    const TCommandRun run = RunSetup(L"/help -silent");
    EXPECT_THAT(run.Lines,
                ElementsAre(L"Avalabile Parameters:", L"", L"------------------------",
                            L"-help -> Shows this information",
                            L"-silent -> Installs the program in the background with no GUI",
                            L"-start -> Starts the instalation process after opening the program",
                            L"-startafterfinish -> Starts the program after the installation is finished",
                            L"-closeafterfinish -> Close the installer after the installation is finnished",
                            L"-installpath <PATH> -> Set the install path",
                            L"-option <ID> TRUE/FALSE -> Set a option to a boolean value",
                            L"-user -> Install application for this user",
                            L"-force -> Force multiple instances of the installer, also bypasses dialog confirmations",
                            L"-alluser -> Install application for all users",
                            L"-ad -> Auto-delete installer when closed", L""));
    EXPECT_EQ(run.ExitCode, 0u);
    ExpectNothingInstalled();
}

TEST_F(SetupRun, RefusesBadSwitches) {
    const std::wstring invalidPath = L"(!) Attention: The installation path provided is invalid!";
    const std::wstring noWizard = L"<!> Error: The installation wizard is not available, use -silent to install";
    struct TCase {
        std::wstring Parameters;
        std::vector<std::wstring> Lines;
    };
    // Each case must print exactly its lines and end with exit code 2. An -installpath with no
    // value and a path whose parent folder is missing both give the invalid-path line. Both the
    // -start run and the run with no parameters end on the no-wizard error.
    const TCase cases[] = {
        {L"-silent -installpath", {invalidPath}},
        {L"-silent -installpath " + Quoted(WorkFolder() + L"missing\\Fetchora"), {invalidPath}},
        {L"-silent -option one true", {L"<!> Error: The provided parameter is incorrect"}},
        {L"-silent -option", {L"<!> Error: The provided parameter is incorrect"}},
        // An option's number is read as typed: "/2" is no number.
        {L"-silent -option /2 true", {L"<!> Error: The provided parameter is incorrect"}},
        {L"-start -installpath " + Quoted(WorkFolder() + L"Fetchora"),
         {L"(!) Beginning instalation", L"(!) Installation type: normal", noWizard}},
        {L"", {noWizard}},
    };
    for (const TCase& c : cases) {
        const TCommandRun run = RunSetup(c.Parameters);
        EXPECT_THAT(run.Lines, ElementsAreArray(c.Lines)) << c.Parameters;
        EXPECT_EQ(run.ExitCode, 2u) << c.Parameters;
    }
    ExpectNothingInstalled();
    // The -start case named this folder; refusing the run must not have created it.
    EXPECT_FALSE(FolderExists(WorkFolder() + L"Fetchora"));
}

TEST_F(SetupRun, FailsWithoutAUsableFolder) {
    // Expands to the Windows folder, which Setup must refuse in its Prepare step.
    const std::wstring windows = ExpandPath(L"%SYSTEMROOT%");
    const struct {
        std::wstring Parameters;
        std::wstring Cause;
    } cases[] = {
        {L"-silent -installpath " + Quoted(WorkFolder() + L"bad|name"), L"(!) Step 1 of 5 (Prepare) failed: "},
        {L"-silent -installpath " + Quoted(windows), L"(!) Step 1 of 5 (Prepare) failed: The installation folder '" +
                                                         windows + L"' is refused: it is the Windows folder."},
    };
    for (const auto& c : cases) {
        const TCommandRun run = RunSetup(c.Parameters);
        // The fixed lines, then the cause and where the log of the run is.
        ASSERT_EQ(run.Lines.size(), 5u) << c.Parameters;
        EXPECT_THAT(std::vector<std::wstring>(run.Lines.begin(), run.Lines.begin() + 3),
                    ElementsAreArray(SilentLines(L"(!) Installation has failed")));
        // rfind with position 0 returns 0 only when the line starts with Cause. In the first case
        // Cause is only the step prefix, so the text after it is not compared.
        EXPECT_EQ(run.Lines[3].rfind(c.Cause, 0), 0u) << run.Lines[3];
        const std::wstring logLine = L"(!) The log of this run: ";
        ASSERT_EQ(run.Lines[4].rfind(logLine, 0), 0u) << run.Lines[4];
        // Reads the log at the path given after the prefix. The log must record the Prepare
        // failure, and the exit code must be 1.
        const std::string log = FileBytes(run.Lines[4].substr(logLine.size()));
        EXPECT_NE(log.find("Step 1 (Prepare) failed"), std::string::npos) << log;
        EXPECT_EQ(run.ExitCode, 1u) << c.Parameters;
        ExpectNothingInstalled();
    }
    // Neither the refused Windows folder nor Setup's own folder may hold a report or the installed
    // executable afterwards.
    EXPECT_FALSE(FileExists(windows + L"\\InstallReport.ini"));
    EXPECT_FALSE(FileExists(SetupFolder + L"\\InstallReport.ini"));
    EXPECT_FALSE(FileExists(SetupFolder + L"\\Fetchora.exe"));
}

// Without "-installpath" a silent run installs into the default folder of its type; without a
// type, for all users when it may (a test under Wine runs as an administrator).
TEST_F(SetupRun, InstallsIntoTheDefaultFolderOfItsType) {
    wchar_t programFiles[MAX_PATH] = {};
    // The all-user default is built from the ProgramFiles environment variable, with a trailing
    // backslash, as the record stores it.
    GetEnvironmentVariableW(L"ProgramFiles", programFiles, MAX_PATH);
    struct TCase {
        const wchar_t* Parameters;
        std::wstring Folder;
        HKEY Hive;
    };
    const TCase cases[] = {
        {L"-silent -user", GetAppDataPath(L"Quorvane Media Fetcher", true, false, TAppDataKind::adLocal),
         HKEY_CURRENT_USER},
        {L"-silent -alluser", std::wstring(programFiles) + L"\\Fetchora\\", HKEY_LOCAL_MACHINE},
        {L"-silent", std::wstring(programFiles) + L"\\Fetchora\\", HKEY_LOCAL_MACHINE},
    };
    for (const TCase& c : cases) {
        // Labels any failure with the case's parameters.
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.Parameters)));
        // Remembers whether the default folder existed, so only a folder this case created is
        // removed. RemoveProduct then clears the record before the next case, and the third case
        // uses the same folder as the second.
        const bool existed = FolderExists(c.Folder);
        const TCommandRun run = RunSetup(c.Parameters);
        EXPECT_THAT(run.Lines, ElementsAreArray(SilentLines(L"(!) Installation successfull")));
        EXPECT_EQ(run.ExitCode, 0u);
        ExpectInstalled(c.Folder, c.Hive, c.Hive == HKEY_CURRENT_USER);
        if (!existed && FolderExists(c.Folder)) {
            RemoveFolderTree(c.Folder);
        }
        RemoveProduct();
    }
}

TEST_F(SetupRun, UpdatesAnEarlierInstallation) {
    const std::wstring folder = WorkFolder() + L"Fetchora";
    // This is an ASSERT because the rest of the test updates this installation. Deleting
    // License.txt lets the later ExpectInstalled show that the update wrote the files again.
    ASSERT_EQ(RunSetup(L"-silent -alluser -installpath " + Quoted(folder)).ExitCode, 0u);
    DeleteFileW((folder + L"\\License.txt").c_str());

    // The earlier folder is reused and its install type is the only one allowed.
    TCommandRun run = RunSetup(L"-silent -user");
    std::vector<std::wstring> lines = SilentLines(L"(!) Installation successfull");
    lines.insert(lines.begin(), L"(!) Installation does not allow changing install type.");
    EXPECT_THAT(run.Lines, ElementsAreArray(lines));
    EXPECT_EQ(run.ExitCode, 0u);
    ExpectInstalled(folder, HKEY_LOCAL_MACHINE, false);
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, RecordKey));

    // A newer installed version would ask; "-force" takes effect beside a running copy and
    // passes the question over.
    WriteRegistryString(HKEY_LOCAL_MACHINE, RecordKey, L"DisplayVersion", L"1.2.0");
    // The semaphore, named by InstanceNameOf for Setup's path, makes the run see another running
    // copy. The handle keeps it alive until the test ends.
    const TUniqueKernelHandle running(CreateSemaphoreW(nullptr, 0, 1, InstanceNameOf(SetupPath).c_str()));
    run = RunSetup(L"-silent -force");
    EXPECT_THAT(run.Lines, ElementsAreArray(SilentLines(L"(!) Installation successfull")));
    EXPECT_EQ(run.ExitCode, 0u);
    // Version 1.2.0 was replaced by 1.1.0, so "-force" carried the update past both the running
    // copy and the newer version.
    EXPECT_EQ(ReadRegistryValue(HKEY_LOCAL_MACHINE, RecordKey, L"DisplayVersion")->Text, L"1.1.0");
}

// Wine links Documents and Desktop to the home folder, as a folder moved to another drive has a
// junction on Windows: an installation below the linked Documents, an update over it with its
// shortcut in the linked Desktop, a reinstallation after the folder was deleted by hand, and
// the uninstaller removing it all.
TEST_F(SetupRun, InstallsUpdatesAndReinstallsBelowTheLinkedDocuments) {
    for (const uint8_t shellFolder : {uint8_t{3}, uint8_t{5}}) {
        // This is a precondition: both shell folders must be links, or the test would check
        // nothing about links.
        ASSERT_TRUE(TInstallJournal::IsLink(GetUserShellFolder(shellFolder))) << "the test prefix keeps Wine's links";
    }
    // The destructor removes the base folder even when an ASSERT leaves the test early. It catches
    // EError so that a failed removal cannot throw out of a destructor. UniqueName keeps each run
    // in its own folder.
    struct TRemovedAtEnd {
        std::wstring Path;
        ~TRemovedAtEnd() {
            try {
                if (FolderExists(Path)) {
                    RemoveFolderTree(Path);
                }
            } catch (const EError&) {
            }
        }
    } const base{GetUserShellFolder(3) + L"\\" + UniqueName()};
    CreateFolderTree(base.Path);
    const std::wstring folder = base.Path + L"\\Fetchora";
    const auto install = [&](const std::wstring& Parameters) {
        const TCommandRun run = RunSetup(Parameters);
        EXPECT_THAT(run.Lines, ElementsAreArray(SilentLines(L"(!) Installation successfull"))) << Parameters;
        EXPECT_EQ(run.ExitCode, 0u) << Parameters;
        ExpectInstalled(folder, HKEY_CURRENT_USER, true);
    };
    install(L"-silent -user -installpath " + Quoted(folder));
    // Without a path or a type, the second run takes both from the existing record. The third run
    // keeps the record after the folder was deleted by hand and must create the folder again.
    install(L"-silent");
    RemoveFolderTree(folder);
    install(L"-silent");

    const TCommandRun uninstall = RunFromCommandPrompt(folder, L"Uninstall.exe", L"-silent");
    EXPECT_EQ(uninstall.ExitCode, 0u);
    // As in the other uninstall tests, the folder disappears only after the uninstaller has
    // exited, polled for up to 10 s.
    for (int wait = 0; wait < 100 && FolderExists(folder); ++wait) {
        Sleep(100);
    }
    EXPECT_FALSE(FolderExists(folder));
    ExpectNothingInstalled();
}

TEST_F(SetupRun, ASecondCopyIsRefused) {
    // Makes Setup see a running copy of itself.
    const TUniqueKernelHandle running(CreateSemaphoreW(nullptr, 0, 1, InstanceNameOf(SetupPath).c_str()));
    {
        // A non-silent run shows a message box. The closer clicks it, so the run ends with no
        // output lines and exit code 3.
        const TDialogCloser closer(L"Program is already running");
        const TCommandRun run = RunSetup(L"-start -installpath " + Quoted(WorkFolder() + L"Fetchora"));
        EXPECT_TRUE(closer.Seen);
        EXPECT_TRUE(run.Lines.empty());
        EXPECT_EQ(run.ExitCode, 3u);
    }
    // A silent run shows no window, whoever started it: the message is a line.
    const TCommandRun run = RunDirectly(
        SetupFolder, L"Setup.exe", L"-silent -installpath " + Quoted(WorkFolder() + L"Fetchora"), TOutputEnd::Read);
    EXPECT_THAT(run.Lines,
                ElementsAre(L"(!) Program is already running: A instance of the installer is already running."));
    EXPECT_EQ(run.ExitCode, 3u);
    // The log of this run is the newest one, so LatestLog must be read after the run has ended.
    const std::string log = LatestLog();
    EXPECT_THAT(log, HasSubstr("(!) Program is already running: A instance of the installer is already running."));
    EXPECT_THAT(log, HasSubstr("The installer ends with exit code 3."));
    ExpectNothingInstalled();
}

// A silent run asks no one: over a newer installed version it ends at once with a line,
// unless "-force" answers the question. Started by a program other than a console, with a
// display there to show a window on.
TEST_F(SetupRun, ASilentRunOverANewerVersionEndsUnlessForced) {
    const std::wstring folder = WorkFolder() + L"Fetchora";
    ASSERT_EQ(RunSetup(L"-silent -user -installpath " + Quoted(folder)).ExitCode, 0u);
    WriteRegistryString(HKEY_CURRENT_USER, RecordKey, L"DisplayVersion", L"1.2.0");
    // Deleting License.txt lets the check below show that the refused run installed nothing.
    DeleteFileW((folder + L"\\License.txt").c_str());

    // Without "-force", the newer recorded version makes the silent run end with exit code 3.
    // DisplayVersion stays at 1.2.0.
    TCommandRun run = RunDirectly(SetupFolder, L"Setup.exe", L"-silent", TOutputEnd::Read);
    EXPECT_THAT(run.Lines, ElementsAre(L"(!) Installed version is newer: The version of this application you are "
                                       L"installing is older than the present version on this computer. Continue "
                                       L"anyways?",
                                       L"(!) Answered No: a silent run asks no one (-force answers Yes)"));
    EXPECT_EQ(run.ExitCode, 3u);
    const std::string log = LatestLog();
    EXPECT_THAT(log, HasSubstr("(!) Answered No: a silent run asks no one (-force answers Yes)"));
    EXPECT_THAT(log, HasSubstr("The installer ends with exit code 3."));
    EXPECT_FALSE(FileExists(folder + L"\\License.txt")) << "nothing was installed";
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, RecordKey, L"DisplayVersion")->Text, L"1.2.0");

    // The same run with "-force" installs over the newer record and sets its version back.
    run = RunDirectly(SetupFolder, L"Setup.exe", L"-silent -force", TOutputEnd::Read);
    EXPECT_THAT(run.Lines, ElementsAreArray(SilentLines(L"(!) Installation successfull")));
    EXPECT_EQ(run.ExitCode, 0u);
    ExpectInstalled(folder, HKEY_CURRENT_USER, true);
}

// A record whose version cannot be read is an earlier installation of unknown version.
TEST_F(SetupRun, UpdatesAnInstallationOfUnreadableVersion) {
    const std::wstring folder = WorkFolder() + L"Fetchora";
    ASSERT_EQ(RunSetup(L"-silent -user -installpath " + Quoted(folder)).ExitCode, 0u);
    // "1.x" is text that cannot be read as a version, so the run prints one notice and then
    // updates as usual.
    WriteRegistryString(HKEY_CURRENT_USER, RecordKey, L"DisplayVersion", L"1.x");
    const TCommandRun run = RunSetup(L"-silent");
    std::vector<std::wstring> lines = SilentLines(L"(!) Installation successfull");
    lines.insert(lines.begin(),
                 L"(!) The installed version \"1.x\" cannot be read: updating an installation of unknown version");
    EXPECT_THAT(run.Lines, ElementsAreArray(lines));
    EXPECT_EQ(run.ExitCode, 0u);
    ExpectInstalled(folder, HKEY_CURRENT_USER, true);
}

// A record value of another type than text cannot be read: a silent run tells the registry
// error in a line of its output and of its log, shows no window, and updates (an empty
// version is that of no version).
TEST_F(SetupRun, ASilentRunTellsARegistryErrorInALine) {
    const std::wstring folder = WorkFolder() + L"Fetchora";
    ASSERT_EQ(RunSetup(L"-silent -user -installpath " + Quoted(folder)).ExitCode, 0u);
    // Stores the version as a DWORD, so reading it as text fails. The run must still update and
    // print the registry error both to its output and to its log.
    const DWORD number = 7;
    ASSERT_EQ(
        RegSetKeyValueW(HKEY_CURRENT_USER, RecordKey.c_str(), L"DisplayVersion", REG_DWORD, &number, sizeof(number)),
        ERROR_SUCCESS);
    const TCommandRun run = RunDirectly(SetupFolder, L"Setup.exe", L"-silent", TOutputEnd::Read);
    const std::wstring registryError =
        L"(!) Information: Windows Registry Error: Cannot read from the Windows Registry";
    std::vector<std::wstring> lines = SilentLines(L"(!) Installation successfull");
    lines.insert(lines.begin(), registryError);
    EXPECT_THAT(run.Lines, ElementsAreArray(lines));
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_THAT(LatestLog(), HasSubstr(WideToUtf8(registryError)));
    ExpectInstalled(folder, HKEY_CURRENT_USER, true);
}

// Whoever reads the lines may have gone: a console that cannot be written stops nothing.
TEST_F(SetupRun, InstallsWithAClosedOutput) {
    const std::wstring folder = WorkFolder() + L"Fetchora";
    // With the reader closed, every write Setup makes fails. Only the exit code and what was
    // installed are checked.
    const TCommandRun run =
        RunDirectly(SetupFolder, L"Setup.exe", L"-silent -user -installpath " + Quoted(folder), TOutputEnd::Closed);
    EXPECT_EQ(run.ExitCode, 0u);
    ExpectInstalled(folder, HKEY_CURRENT_USER, true);
}

TEST_F(SetupRun, DeletesItselfWithAd) {
    // Copies Setup into a separate folder, so that -ad deletes the copy and the build's own
    // Setup.exe stays in place.
    const std::wstring copyFolder = WorkFolder() + L"download";
    CreateFolderTree(copyFolder);
    const std::wstring copy = copyFolder + L"\\Setup.exe";
    ASSERT_TRUE(CopyFileW(SetupPath.c_str(), copy.c_str(), FALSE));
    const TCommandRun run = RunFromCommandPrompt(copyFolder, L"Setup.exe",
                                                 L"-silent -ad -installpath " + Quoted(WorkFolder() + L"Fetchora"));
    EXPECT_EQ(run.ExitCode, 0u);
    // The copy is deleted only after Setup has ended, so the test polls for up to 150 × 100 ms,
    // which is 15 s.
    for (int wait = 0; wait < 150 && FileExists(copy); ++wait) {
        Sleep(100);
    }
    EXPECT_FALSE(FileExists(copy));
}

} // namespace
