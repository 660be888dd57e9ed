/*
 * Tests of the installer's five steps (Prepare, Export, Extract, Write, Verify), driven three
 * ways: tick by tick through InstallTickTimer with a recording window standing in for the wizard,
 * one step at a time through RunInstallStep, and as a whole through TInstallRun, either with
 * RunAll on the caller's thread or with Start and Wait on a worker. Each test gets its own product
 * name and installs for the current user into a Product folder below its work folder. The
 * fixture's destructor removes the uninstall record from both hives and both shortcuts. The code
 * under test and the tests share global state: ::Setup, App, InstallFailed, CurrentStep, Installer
 * and the recorded Starts and Dialogs, so each test sets what it relies on before it acts. The
 * checks cover what a run writes, that every failure names its step and reason, that refused or
 * failed runs leave earlier contents whole, and that nothing is written through a link.
 */
#include "InstallerFixture.h"

#include "installer/InstallJournal.h"
#include "installer/InstallRun.h"
#include "installer/InstallSteps.h"
#include "installer/InstallerCommandLine.h"
#include "installer/InstallerState.h"
#include "installer/InstanceGuard.h"
#include "installer/PayloadResource.h"
#include "installer/RunConsole.h"
#include "installer/shared/InstalledFiles.h"
#include "support/RegistryValueGuard.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"
#include "sysutil/Exceptions.h"
#include "sysutil/FileSystem.h"
#include "sysutil/Handles.h"
#include "sysutil/PathNames.h"
#include "sysutil/Paths.h"
#include "sysutil/Seams.h"
#include "sysutil/Shortcut.h"
#include "sysutil/Utf8.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// What the steps ask of the wizard window, recorded.
class TRecordingWindow : public TInstallerWindow {
public:
    // Visible starts true, so the steps see a shown wizard unless a test clears it.
    bool Showing() const override { return Visible; }
    // Each call appends, so Progress keeps every percentage in call order; the tick test compares
    // the whole sequence, from 0 through 100.
    void SetProgress(int Percent) override { Progress.push_back(Percent); }
    void StopInstallTick() override { ++TickStops; }
    // Pages are stored widened to int, so the expectations compare them with plain literals such
    // as 8 and 9.
    void ChangePage(uint8_t Page) override { Pages.push_back(Page); }
    // Closing only counts. The tests check the count, for example one close after CloseInstaller
    // with this window installed.
    void Close() override { ++Closes; }

    bool Visible = true;
    std::vector<int> Progress;
    int TickStops = 0;
    std::vector<int> Pages;
    int Closes = 0;
};

// Installations of a product with a name of the test's own: its shortcuts and uninstall
// record never meet another test's.
class InstallSteps : public InstallerFixture {
protected:
    // SetDefaults comes first, so the settings written below are the last ones before a test body
    // runs.
    InstallSteps() {
        SetDefaults();
        // Record and Shortcut are both derived from this unique name, so the destructor's cleanup
        // and every assertion touch only this test's key and links.
        App.AppName = UniqueName();
        ::Setup.InstallPick = TInstallPick::User;
        // TempFolder keeps its trailing backslash, because the tests append file names such as
        // "program.zip" to it directly.
        TempFolder = WorkFolder() + L"Temp\\";
        CreateFolderTree(TempFolder);
        ::Setup.InstallPath = WorkFolder() + L"Product";
    }
    // Cleanup runs whether or not the test created these items, and it covers both hives, so a run
    // that picked the machine hive leaves nothing behind either.
    ~InstallSteps() override {
        DeleteRegistryKey(HKEY_CURRENT_USER, Record());
        DeleteRegistryKey(HKEY_LOCAL_MACHINE, Record());
        DeleteFileW(Shortcut(5).c_str());
        DeleteFileW(Shortcut(13).c_str());
    }

    // This is the uninstall key path for this test's product name, the same path in both hives.
    std::wstring Record() const { return UninstallKey(App.AppName); }
    // Folder is passed unchanged to GetUserShellFolder. The tests use 5, which one of them treats
    // as the Desktop, and 13.
    std::wstring Shortcut(uint8_t Folder) const { return GetUserShellFolder(Folder) + L"\\" + App.AppName + L".lnk"; }
    // ::Setup.InstallPath is read at call time, so after Install changes the folder these paths
    // point into the new one.
    std::wstring Installed(const wchar_t* Name) const { return JoinPath(::Setup.InstallPath, Name); }

    // Calls steps 1 to 5 in order on the test's thread, with no run object and no window.
    void RunAllSteps() {
        for (int32_t step = 1; step <= 5; ++step) {
            RunInstallStep(step);
        }
    }
    // A run of its own; true when it succeeded.
    bool Install(const std::wstring& Folder) {
        ::Setup.InstallPath = Folder;
        // InstallFailed is cleared so that a flag left by an earlier step-by-step run in the same
        // test cannot carry over; a later test shows the run object never sets it itself.
        InstallFailed = false;
        // RunAll returns only when the run has ended, so the result and failure text are final on
        // the next lines.
        TInstallRun run(RunLog());
        const bool succeeded = run.RunAll();
        // The text is copied out because `run` is destroyed on return, while the tests assert on
        // Failure afterwards.
        Failure = run.FailureText();
        return succeeded;
    }
    // Checks the state after a refused or failed run: no record in either hive and neither
    // shortcut.
    void ExpectNothingRegistered() {
        EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, Record()));
        EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, Record()));
        EXPECT_FALSE(FileExists(Shortcut(5)));
        EXPECT_FALSE(FileExists(Shortcut(13)));
    }
    // The name and content of every file below Folder, and every folder.
    static std::map<std::wstring, std::string> Contents(const std::wstring& Folder) {
        std::map<std::wstring, std::string> contents;
        WIN32_FIND_DATAW entry{};
        const TUniqueFindHandle find(FindFirstFileW((IncludeTrailingBackslash(Folder) + L"*").c_str(), &entry));
        // An absent or unreadable folder yields an empty map, so the tests can compare a folder
        // that must be empty or absent against {}.
        if (!find) {
            return contents;
        }
        do {
            const std::wstring name = entry.cFileName;
            // Skipping the dot entries keeps the recursion from re-entering the folder itself or
            // its parent.
            if (name == L"." || name == L"..") {
                continue;
            }
            const std::wstring path = IncludeTrailingBackslash(Folder) + name;
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                // The folder's own entry is added before its children, so empty subfolders still
                // count in the comparisons.
                contents[name + L"\\"] = "";
                for (const auto& [inner, content] : Contents(path)) {
                    contents[name + L"\\" + inner] = content;
                }
            } else {
                // Files map to their full bytes, so a comparison of two Contents results checks
                // the bytes as well as the names.
                contents[name] = FileBytes(path);
            }
        } while (FindNextFileW(find.get(), &entry));
        return contents;
    }

    std::wstring Failure;

    // Keeps COM initialised on the test's thread for the fixture's lifetime, for steps run here,
    // the shortcut writing among them.
    const TComInitializer FCom;
    TRecordingWindow Window;
};

// Six ticks for five steps: each of the first five reports a progress value, and the sixth reports
// 100, shows page 8 and stops the timer once.
TEST_F(InstallSteps, ACleanRunTakesSixTicks) {
    Installer = &Window;
    for (int tick = 1; tick <= 6; ++tick) {
        InstallTickTimer();
        // Pages must be empty for ticks 1 to 5 and non-empty only after the sixth.
        EXPECT_EQ(Window.Pages.empty(), tick < 6) << "tick " << tick;
    }
    EXPECT_THAT(Window.Progress, ElementsAre(0, 20, 40, 60, 80, 100));
    EXPECT_THAT(Window.Pages, ElementsAre(8));
    EXPECT_EQ(Window.TickStops, 1);
    EXPECT_FALSE(InstallFailed);

    EXPECT_EQ(::Setup.InstallPath, WorkFolder() + L"Product");
    std::set<std::wstring> files;
    for (const auto& [name, content] : Contents(::Setup.InstallPath)) {
        files.insert(name);
    }
    // These are the four product files plus the report and the list, which the run writes itself.
    EXPECT_EQ(files, (std::set<std::wstring>{L"Fetchora.exe", L"License.txt", L"Readme.txt", L"Uninstall.exe",
                                             L"InstallReport.ini", L"InstalledFiles.lst"}));
    EXPECT_TRUE(FileExists(Shortcut(5)));
    EXPECT_TRUE(FileExists(Shortcut(13)));
    // The user pick set in the constructor leads to the current-user hive, and the machine hive
    // stays untouched.
    EXPECT_EQ(::Setup.RegistryHIVE, L"HKEY_CURRENT_USER");
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, Record(), L"InstallLocation")->Text, ::Setup.InstallPath);
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, Record()));

    // The installed uninstaller must be byte for byte the "uninstall" payload resource.
    const TPayloadResource uninstaller(L"uninstall");
    EXPECT_EQ(FileBytes(Installed(L"Uninstall.exe")),
              std::string(reinterpret_cast<const char*>(uninstaller.Data()), uninstaller.Size()));
    // Everything the run created, the list itself included; the folder existed before.
    const std::vector<TInstalledItem> listed = ReadInstalledFiles(Installed(L"InstalledFiles.lst"));
    std::set<std::wstring> created;
    for (const TInstalledItem& item : listed) {
        // Product did not exist before this run, so no item may be marked as a folder or as a
        // replaced earlier file.
        EXPECT_FALSE(item.Folder || item.Replaced) << item.Path;
        created.insert(item.Path);
    }
    // The listed paths must equal exactly the files found, so the list names itself and nothing
    // that the run did not create.
    EXPECT_EQ(created, files);
}

// Extraction fails, so the run stops after the fourth tick with progress 0, 20, 40, 60 and the
// failure page 9; CurrentStep reads 4.
TEST_F(InstallSteps, AFailedStepEndsTheRunAndWritesNothingMore) {
    // A folder where the archive has a file: the extraction fails.
    CreateFolderTree(Installed(L"License.txt"));
    // Installing the recording window makes the timer report progress and page changes to it
    // instead of to a real wizard.
    Installer = &Window;
    for (int tick = 1; tick <= 4; ++tick) {
        InstallTickTimer();
    }
    EXPECT_TRUE(InstallFailed);
    EXPECT_THAT(Window.Progress, ElementsAre(0, 20, 40, 60));
    EXPECT_THAT(Window.Pages, ElementsAre(9));
    // CurrentStep reads 4 here, one past the Extract step named in the failure.
    EXPECT_EQ(CurrentStep, 4);
    ExpectNothingRegistered();
    // Only the pre-made folder remains, which shows the rollback removes what the run made and
    // nothing that was there before.
    EXPECT_EQ(Contents(::Setup.InstallPath), (std::map<std::wstring, std::string>{{L"License.txt\\", ""}}))
        << "the extracted files are removed, the folder that was there stays";
}

// Every case must fail in step 1, before any file, folder or record exists, and its failure text
// must contain the case's reason.
TEST_F(InstallSteps, RefusesFoldersItMustNotWriteIntoBeforeWritingAnything) {
    WriteFileBytes(WorkFolder() + L"file", "in the way");
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    // The list of installed files would get a path of 260 characters.
    const std::wstring tooLong = WorkFolder() + std::wstring(241 - WorkFolder().size(), L'x');
    struct TCase {
        std::wstring Path;
        const wchar_t* Reason;
    };
    // Each case pairs a refused path with a substring its failure text must contain. Some reasons
    // are only the offending path part, such as "file" or "NUL".
    const TCase cases[] = {
        {L"", L"No installation folder was given."},
        {L"Product", L"is not a full path"},
        {L"C:Product", L"is not a full path"},
        {L"\\Product", L"is not a full path"},
        {windows, L"it is the Windows folder"},
        {system, L"it lies inside the Windows folder"},
        {std::wstring(windows).substr(0, 3), L"it is a drive root"},
        {ExpandPath(L"%PROGRAMFILES%"), L"it is the program-files folder"},
        {ExpandPath(L"%USERPROFILE%"), L"it is your profile folder"},
        {tooLong, L"is too long"},
        {WorkFolder() + L"file\\Product", L"file"},
        {WorkFolder() + L"bad|name", L"bad|name"},
        {WorkFolder() + L"NUL\\Product", L"NUL"},
    };
    // The current directory is read because the empty-path case is checked there, where relative
    // writes would land.
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Path));
        EXPECT_FALSE(Install(c.Path));
        EXPECT_THAT(Failure, HasSubstr(L"Step 1 of 5 (Prepare) failed: "));
        EXPECT_THAT(Failure, HasSubstr(c.Reason));
        // For the empty path, the check looks in the current directory; for every other case it
        // looks in the given folder.
        const std::wstring folder = c.Path.empty() ? std::wstring(current) : c.Path;
        for (const wchar_t* file : {L"Fetchora.exe", L"Uninstall.exe", L"InstallReport.ini", L"InstalledFiles.lst"}) {
            EXPECT_FALSE(FileExists(IncludeTrailingBackslash(folder) + file)) << file;
        }
        ExpectNothingRegistered();
    }
    // Neither the long folder nor the NUL folder may exist afterwards, so refusal happens before
    // any folder is created.
    EXPECT_FALSE(FolderExists(tooLong));
    EXPECT_FALSE(FolderExists(WorkFolder() + L"NUL"));
}

// A file an update replaces waits beside its new one under a longer name: only an update
// needs that room, and the refusal gives the length the path itself has.
TEST_F(InstallSteps, OnlyAnUpdateNeedsRoomForSetAsideNames) {
    // The longest name written into the folder is that of the list (18 characters): 259 in all;
    // the report's has 258.
    const std::wstring folder = WorkFolder() + std::wstring(240 - WorkFolder().size(), L'x');
    // A fresh install fits at this length, because no earlier file has to be set aside.
    ASSERT_TRUE(Install(folder)) << Failure;
    EXPECT_TRUE(FileExists(folder + L"\\InstalledFiles.lst"));
    // The second run over the same folder is an update, and the refusal comes in step 1, before
    // anything is touched.
    EXPECT_FALSE(Install(folder));
    EXPECT_THAT(Failure, HasSubstr(L"Step 1 of 5 (Prepare) failed: "));
    // The length quoted is the report path's own 258 characters, not the longer set-aside name it
    // would need.
    EXPECT_THAT(Failure, HasSubstr(L"InstallReport.ini' has 258 characters, too many to set the earlier file aside"));
    EXPECT_TRUE(FileExists(folder + L"\\Fetchora.exe")) << "the earlier installation stays";
}

TEST_F(InstallSteps, NothingIsWrittenOrDeletedThroughALink) {
    // The victim file holds 12 'x' bytes and the victim folder starts empty, so any write through
    // a link shows up in the final checks.
    TScratchFolder outside(L"link-target");
    const std::wstring victim = outside.MakeFile(L"victim.txt", 12);
    const std::wstring victimFolder = outside.MakeFolder(L"elsewhere");
    TScratchFolder links(L"links");
    const std::wstring product = WorkFolder() + L"Product";
    const std::wstring other = WorkFolder() + L"Other";
    const std::wstring third = WorkFolder() + L"Third";
    struct TCase {
        const wchar_t* What;
        std::function<bool()> Plant;
        std::wstring Folder;
        const wchar_t* Failure; // nothing: the run succeeds around the link
    };
    const TCase cases[] = {
        {L"the folder itself", [&] { return links.MakeFolderLink(links / L"linked", victimFolder); }, links / L"linked",
         L"Step 1 of 5 (Prepare) failed: "},
        {L"a folder in the place of a file",
         [&] {
             CreateFolderTree(other);
             return links.MakeFolderLink(other + L"\\License.txt", victimFolder);
         },
         other, L"Step 2 of 5 (Export) failed: "},
        {L"a file in the working folder", [&] { return links.MakeFileLink(TempFolder + L"program.zip", victim); },
         product, nullptr},
        // Wine shows a host link to a file as the file; its path resolves elsewhere all the same.
        {L"a file in the place of a file",
         [&] {
             CreateFolderTree(third);
             return links.MakeFileLink(third + L"\\Readme.txt", victim);
         },
         third, L"Step 2 of 5 (Export) failed: "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Plant returns false when the link cannot be made; the assertion then ends the test,
        // rather than testing a folder without the link.
        ASSERT_TRUE(c.Plant()) << "the link could not be made";
        const bool succeeded = Install(c.Folder);
        if (c.Failure != nullptr) {
            EXPECT_FALSE(succeeded);
            EXPECT_THAT(Failure, HasSubstr(c.Failure));
            // Every refused case must also say "is a link" and leave nothing registered.
            EXPECT_THAT(Failure, HasSubstr(L"is a link"));
            ExpectNothingRegistered();
        } else {
            EXPECT_TRUE(succeeded) << Failure;
        }
        // These checks run for every case, the successful one included: neither target was written
        // through.
        EXPECT_EQ(FileBytes(victim), std::string(12, 'x'));
        EXPECT_TRUE(Contents(victimFolder).empty());
        // The successful case registers and creates shortcuts, so without this cleanup the next
        // case's ExpectNothingRegistered would fail.
        DeleteRegistryKey(HKEY_CURRENT_USER, Record());
        DeleteFileW(Shortcut(5).c_str());
        DeleteFileW(Shortcut(13).c_str());
    }
    // The folder link planted in Other is still there, so the rollback removes only what the run
    // made.
    EXPECT_TRUE(FolderExists(other + L"\\License.txt")) << "a refused run removes nothing it did not make";
    EXPECT_EQ(FileBytes(third + L"\\Readme.txt"), std::string(12, 'x')) << "the link is left as it was";
}

// A link above the installation folder is where the user keeps that folder, as Wine links
// Documents and Desktop to the home folder: the run installs into the real place, the record
// names the path the user chose, and an update there, with the shortcuts in the linked Desktop
// of the test prefix, succeeds too.
TEST_F(InstallSteps, InstallsAndUpdatesBelowALinkedFolder) {
    // The test depends on the prefix's Desktop being a link, so the shortcut written on update
    // goes into a linked folder.
    ASSERT_TRUE(TInstallJournal::IsLink(GetUserShellFolder(5))) << "the test prefix keeps Wine's linked Desktop";
    TScratchFolder real(L"real-documents");
    TScratchFolder links(L"documents-link");
    // links\Documents points at the real folder, and the product path is given through the link.
    ASSERT_TRUE(links.MakeFolderLink(links / L"Documents", real.Path()));
    const std::wstring product = links / L"Documents\\Product";
    // The first install creates the product and the second is an update over it; both must
    // succeed.
    ASSERT_TRUE(Install(product)) << Failure;
    EXPECT_TRUE(Install(product)) << Failure;

    const auto contents = Contents(real / L"Product");
    // Readme.txt read through the real path and through the linked path must be the same bytes.
    EXPECT_EQ(contents.at(L"Readme.txt"), FileBytes(product + L"\\Readme.txt"));
    EXPECT_TRUE(FileExists(Shortcut(5)));
    // The record and the report keep the path as given through the link, not the resolved real
    // one.
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, Record(), L"InstallLocation")->Text, product);
    EXPECT_EQ(ReadProfileKey(product + L"\\InstallReport.ini", L"Application", L"Install Path"), product);
    std::set<std::wstring> listed;
    for (const TInstalledItem& item : ReadInstalledFiles(product + L"\\InstalledFiles.lst")) {
        listed.insert(item.Path);
    }
    std::set<std::wstring> files;
    for (const auto& [name, content] : contents) {
        files.insert(name);
    }
    // The list names each entry by its name inside the folder, so the real and linked paths give
    // the same set.
    EXPECT_EQ(listed, files) << "every file is listed by its name in the folder";
}

// The shortcut's folder may be a link, the shortcut file itself not: a link planted there is
// not written through.
TEST_F(InstallSteps, AShortcutThatIsALinkIsNotWrittenThrough) {
    TScratchFolder outside(L"shortcut-target");
    const std::wstring victim = outside.MakeFile(L"victim.lnk", 12);
    {
        TScratchFolder links(L"shortcut-link");
        // A file link is planted at the shortcut's own path. The braces end `links` before the
        // checks below.
        ASSERT_TRUE(links.MakeFileLink(Shortcut(5), victim));
        EXPECT_FALSE(Install(WorkFolder() + L"Product"));
    }
    // The failure comes in step 4, and the quote after the step name is where the refused path
    // begins.
    EXPECT_THAT(Failure, HasSubstr(L"Step 4 of 5 (Write) failed: '"));
    EXPECT_THAT(Failure, HasSubstr(L"is a link"));
    EXPECT_EQ(FileBytes(victim), std::string(12, 'x'));
    // Product must be gone, so the files extracted in step 3 were removed after the step 4
    // failure.
    EXPECT_FALSE(FolderExists(WorkFolder() + L"Product"));
    ExpectNothingRegistered();
}

// The working folder may be a link to where its files are; a link planted at a name the log
// may take is not written through, whether it leads to a file or to where none is yet.
TEST_F(InstallSteps, TheLogIsNotWrittenThroughALinkAtItsName) {
    TScratchFolder outside(L"log-target");
    TScratchFolder links(L"log-links");
    // The real Temp folder lives in `outside`, and TempFolder is reached through the folder link
    // in `links`.
    const std::wstring real = outside.MakeFolder(L"Temp");
    ASSERT_TRUE(links.MakeFolderLink(links / L"Temp", real));
    TempFolder = links / L"Temp\\";
    // The names of the next seconds, more than planting them takes under load: the log's name
    // holds the time and the process number. Every other link is left dangling.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    FILETIME start{};
    // Local time is turned into a FILETIME and back without any zone conversion, so the names stay
    // in local time.
    SystemTimeToFileTime(&now, &start);
    std::vector<std::wstring> targets;
    for (int second = 0; second < 8; ++second) {
        ULARGE_INTEGER time{{start.dwLowDateTime, start.dwHighDateTime}};
        // FILETIME counts 100-nanosecond units, so one second is 10,000,000; the loop covers
        // offsets 0 to 7 seconds.
        time.QuadPart += second * 10'000'000ULL;
        const FILETIME at{time.LowPart, time.HighPart};
        SYSTEMTIME local{};
        FileTimeToSystemTime(&at, &local);
        wchar_t name[80] = {};
        // This is the same pattern the log uses for its name: "Setup YYYY-MM-DD hh-mm-ss
        // <pid>.log".
        swprintf(name, std::size(name), L"Setup %04u-%02u-%02u %02u-%02u-%02u %lu.log", local.wYear, local.wMonth,
                 local.wDay, local.wHour, local.wMinute, local.wSecond, GetCurrentProcessId());
        targets.push_back(outside.MakeFile(L"target " + std::to_wstring(second), 12));
        ASSERT_TRUE(links.MakeFileLink(real + L"\\" + name, targets.back()));
        // Odd seconds lose their target, so their links dangle; even ones point at a 12-byte file.
        if (second % 2 == 1) {
            ASSERT_TRUE(DeleteFileW(targets.back().c_str()));
        }
    }
    // Writing the first line makes the log take its name.
    RunLog().Line(L"a line");
    const std::wstring log = RunLog().Path();
    // The path is read before the reset, because the assertions need the name the log actually
    // took.
    ResetInstallRun();
    // The name the log took ends in "-1", the one after the link's name.
    EXPECT_THAT(log, ::testing::EndsWith(L"-1.log")) << "the name after the link's";
    for (size_t second = 0; second < targets.size(); ++second) {
        if (second % 2 == 0) {
            // Even targets keep their bytes and odd targets were not created through the dangling
            // links.
            EXPECT_EQ(FileBytes(targets[second]), std::string(12, 'x')) << second;
        } else {
            EXPECT_FALSE(FileExists(targets[second])) << second;
        }
    }
    EXPECT_THAT(FileBytes(log), HasSubstr("a line"));
}

TEST_F(InstallSteps, AFailedUpdateLeavesTheEarlierInstallationWhole) {
    const std::wstring product = WorkFolder() + L"Product";
    // The first install must succeed, because the failed update below has to run over a real
    // earlier installation.
    ASSERT_TRUE(Install(product)) << Failure;
    // The earlier installation differs from this one in its files and its record.
    WriteFileBytes(Installed(L"License.txt"), "the earlier licence");
    // A file the installer never listed must survive the rollback as well.
    WriteFileBytes(Installed(L"Own notes.txt"), "the user's own file");
    WriteRegistryString(HKEY_CURRENT_USER, Record(), L"DisplayVersion", L"1.0.0");
    WriteRegistryString(HKEY_CURRENT_USER, Record(), L"Comments", L"written by the earlier version");
    const auto before = Contents(product);

    {
        // A running copy holds one file open without sharing it.
        const TUniqueFileHandle locked(CreateFileW(Installed(L"Readme.txt").c_str(), GENERIC_READ, 0, nullptr,
                                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(locked);
        // The update must fail while the lock is held; the braces release the handle before the
        // checks.
        EXPECT_FALSE(Install(product));
    }
    EXPECT_THAT(Failure, HasSubstr(L"Step 3 of 5 (Extract) failed: The archive entry 'Readme.txt' could not be "
                                   L"written"));
    // Equality with the earlier snapshot means every earlier file is restored byte for byte and no
    // set-aside or new file remains.
    EXPECT_EQ(Contents(product), before) << "every earlier file byte for byte, and nothing else";
    // The record's values written by the earlier version come back too, so the update's registry
    // writes are undone as well.
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, Record(), L"DisplayVersion")->Text, L"1.0.0");
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, Record(), L"Comments")->Text, L"written by the earlier version");
}

// The machine's list of deletions due at the next restart, put back as it was at the end.
class TPendingDeletions {
public:
    // The guard keeps the value as it was on construction and puts it back at the end, since admin
    // runs may add entries to it.
    TPendingDeletions() : FEarlier(HKEY_LOCAL_MACHINE, SessionManager, Value) {}

    // Whether Path is to be deleted: its name in the system's form, then an empty target.
    static bool Holds(const std::wstring& Path) {
        // An absent value counts as an empty list, and then no path is held.
        const std::wstring list = Read().value_or(L"");
        std::vector<std::wstring> entries;
        // Splits the multi-string at each NUL. Example: "P\0\0\0" gives "P", "", "", so P is
        // followed by an empty target.
        for (size_t at = 0; at < list.size();) {
            const size_t end = std::min(list.find(L'\0', at), list.size());
            entries.push_back(list.substr(at, end - at));
            at = end + 1;
        }
        for (size_t i = 0; i + 1 < entries.size(); ++i) {
            if (SamePath(entries[i], L"\\??\\" + Path) && entries[i + 1].empty()) {
                return true;
            }
        }
        return false;
    }

private:
    static constexpr const wchar_t* SessionManager = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
    static constexpr const wchar_t* Value = L"PendingFileRenameOperations";

    // Queries the size first, then the data into a buffer of that many bytes; a failed first query
    // means the value is absent.
    static std::optional<std::wstring> Read() {
        DWORD size = 0;
        if (RegGetValueW(HKEY_LOCAL_MACHINE, SessionManager, Value, RRF_RT_REG_MULTI_SZ, nullptr, nullptr, &size) !=
            ERROR_SUCCESS) {
            return std::nullopt;
        }
        // The size is in bytes, so halving it gives the count of wchar_t.
        std::wstring list(size / sizeof(wchar_t), L'\0');
        RegGetValueW(HKEY_LOCAL_MACHINE, SessionManager, Value, RRF_RT_REG_MULTI_SZ, nullptr, list.data(), &size);
        // The buffer is trimmed to the size the second call actually returned.
        list.resize(size / sizeof(wchar_t));
        return list;
    }

    const TRegistryValueGuard FEarlier;
};

// What updates set aside beside File ("<file>.old-<process>-<number>").
std::set<std::wstring> SetAsideFiles(const std::wstring& File) {
    std::set<std::wstring> found;
    WIN32_FIND_DATAW entry{};
    const TUniqueFindHandle find(FindFirstFileW((File + L".old-*").c_str(), &entry));
    if (find) {
        do {
            found.insert(ParentFolder(File) + L"\\" + entry.cFileName);
        } while (FindNextFileW(find.get(), &entry));
    }
    return found;
}

// A replaced file that a program still holds open when an update ends cannot be deleted: the
// run says so on the console, asks the system to delete it at the next restart when it may
// (an administrator's right), and the next installation over the folder deletes what is left.
TEST_F(InstallSteps, AReplacedFileHeldOpenGoesAtRestartOrWithTheNextRun) {
    const std::wstring product = WorkFolder() + L"Product";
    // An earlier install is needed so that the runs below are updates that set Readme.txt aside.
    ASSERT_TRUE(Install(product)) << Failure;
    const TPendingDeletions pending;
    // Each case pairs an admin right with the notice the log must contain.
    const struct {
        bool Admin;
        const wchar_t* Notice;
    } cases[] = {
        {true, L" Windows deletes it at the next restart."},
        {false, L" The next installation or the uninstaller removes it."},
    };
    // Held handles outlive their loop iterations, so every set-aside file stays open until
    // held.clear().
    std::vector<TUniqueFileHandle> held;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Admin ? "administrator" : "no rights");
        // Makes the run's check for administrator rights answer c.Admin for this case.
        const TAdminOverride admin([&] { return c.Admin; });
        ResetInstallRun();
        // Unattended is set so console lines are also written into the run's log, which the checks
        // read.
        Unattended = true; // console lines go to the run's log as well
        ::Setup.InstallPath = product;
        // Set-aside files left from the previous case are excluded, so only this run's new one is
        // found.
        const std::set<std::wstring> earlier = SetAsideFiles(Installed(L"Readme.txt"));
        // Steps 1 to 4 leave the earlier Readme set aside; step 5 is run only after the handle is
        // opened.
        for (int32_t step = 1; step <= 4; ++step) {
            RunInstallStep(step);
        }
        std::set<std::wstring> asides = SetAsideFiles(Installed(L"Readme.txt"));
        for (const std::wstring& path : earlier) {
            asides.erase(path);
        }
        ASSERT_EQ(asides.size(), 1u);
        const std::wstring aside = *asides.begin();
        held.emplace_back(
            CreateFileW(aside.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held.back());
        RunInstallStep(5);

        EXPECT_FALSE(InstallFailed);
        EXPECT_TRUE(FileExists(aside));
        // The restart deletion is requested only in the administrator case.
        EXPECT_EQ(TPendingDeletions::Holds(aside), c.Admin);
        // The log must name the file it could not delete, in the UTF-8 bytes the log holds.
        EXPECT_THAT(FileBytes(RunLog().Path()), HasSubstr(WideToUtf8(L"(!) '" + aside + L"' could not be deleted: ")));
        EXPECT_THAT(FileBytes(RunLog().Path()), HasSubstr(WideToUtf8(c.Notice)));
    }
    held.clear();
    // With the handles closed, the next install removes what was left, so only the six files
    // remain.
    ASSERT_TRUE(Install(product)) << Failure;
    std::set<std::wstring> files;
    for (const auto& [name, content] : Contents(product)) {
        files.insert(name);
    }
    EXPECT_EQ(files, (std::set<std::wstring>{L"Fetchora.exe", L"License.txt", L"Readme.txt", L"Uninstall.exe",
                                             L"InstallReport.ini", L"InstalledFiles.lst"}));
}

TEST_F(InstallSteps, ARunningCopyIsNotReplaced) {
    const std::wstring product = WorkFolder() + L"Product";
    CreateFolderTree(product);
    // The real product executable is copied in, so that the process running below is genuinely
    // this file.
    ASSERT_TRUE(CopyFileW(FETCHORA_BINARY_DIR L"\\product\\Fetchora.exe", Installed(L"Fetchora.exe").c_str(), FALSE));
    std::wstring command = L"\"" + Installed(L"Fetchora.exe") + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    const TUniqueKernelHandle running(process.hProcess);
    const TUniqueKernelHandle thread(process.hThread);
    // Waits up to 10 seconds for the copy to be running and idle before the install tries it.
    WaitForInputIdle(running.get(), 10000);

    EXPECT_FALSE(Install(product));
    // The process is ended and awaited for up to 5 seconds before the checks.
    TerminateProcess(running.get(), 0);
    WaitForSingleObject(running.get(), 5000);
    // The refusal names the running file, and it comes in step 1.
    EXPECT_THAT(Failure, HasSubstr(L"Step 1 of 5 (Prepare) failed: '" + Installed(L"Fetchora.exe") + L"' is running"));
    // Only the copied executable is in the folder: nothing was extracted beside it.
    EXPECT_EQ(Contents(product).size(), 1u) << "nothing was written beside it";
    ExpectNothingRegistered();
}

TEST_F(InstallSteps, AnUpdateRewritesTheReportInUnicodeAndMergesTheList) {
    // Holds characters outside any single ANSI code page, so both the report and the list must
    // keep them in Unicode.
    const std::wstring product = WorkFolder() + L"\u0141ukasz \u5F20\u4E09";
    CreateFolderTree(product);
    // A report of an older installer in the ANSI code page, and a list naming a file of its own.
    WriteFileBytes(product + L"\\InstallReport.ini", "[Report]\r\nVersion=0.9.0\r\nNote=old\r\n");
    WriteFileBytes(product + L"\\License.txt", "there before any installation");
    // The list is written as UTF-16 with a byte order mark; size()*2 bytes because wchar_t is two
    // bytes here. Its items are path, folder flag, replaced flag.
    const std::wstring earlierList = L"\uFEFF" + InstalledFilesText({{L"plugins", true, false},
                                                                     {L"plugins\\old.dll", false, false},
                                                                     {L"Fetchora.exe", false, false}});
    WriteFileBytes(product + L"\\InstalledFiles.lst",
                   std::string(reinterpret_cast<const char*>(earlierList.data()), earlierList.size() * 2));

    ASSERT_TRUE(Install(product)) << Failure;
    const std::wstring report = product + L"\\InstallReport.ini";
    // FF FE is the UTF-16 little-endian byte order mark.
    EXPECT_EQ(FileBytes(report).substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(ReadProfileKey(report, L"Application", L"Install Path"), product);
    // The report is rewritten whole: Version takes the new value and the old Note key is gone.
    EXPECT_EQ(ReadProfileKey(report, L"Report", L"Version"), L"1.8.0");
    EXPECT_EQ(ReadProfileKey(report, L"Report", L"Note"), L"<missing>") << "the report is written whole";

    const std::vector<TInstalledItem> listed = ReadInstalledFiles(product + L"\\InstalledFiles.lst");
    const auto item = [&](const std::wstring& Path) {
        const auto found =
            std::find_if(listed.begin(), listed.end(), [&](const TInstalledItem& Item) { return Item.Path == Path; });
        return found == listed.end() ? std::optional<TInstalledItem>() : *found;
    };
    // Entries from the earlier list are kept as they were listed.
    EXPECT_EQ(item(L"plugins"), (TInstalledItem{L"plugins", true, false}));
    EXPECT_EQ(item(L"plugins\\old.dll"), (TInstalledItem{L"plugins\\old.dll", false, false}));
    EXPECT_EQ(item(L"Fetchora.exe"), (TInstalledItem{L"Fetchora.exe", false, false})) << "created earlier";
    // Files that existed but were not in the earlier list are marked replaced, and the report and
    // the list themselves count among them.
    EXPECT_EQ(item(L"License.txt"), (TInstalledItem{L"License.txt", false, true}));
    EXPECT_EQ(item(L"InstallReport.ini"), (TInstalledItem{L"InstallReport.ini", false, true}));
    EXPECT_EQ(item(L"InstalledFiles.lst"), (TInstalledItem{L"InstalledFiles.lst", false, true}));
}

TEST_F(InstallSteps, AFullDiskFailsBeforeAnythingIsWritten) {
    // scripts/ctest-under-wine.sh maps a small tmpfs as drive T: of the test prefix.
    if (GetDriveTypeW(L"T:\\") == DRIVE_NO_ROOT_DIR) {
        GTEST_SKIP() << "no small drive T: in this prefix (mounting a tmpfs needs root)";
    }
    ULARGE_INTEGER free{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"T:\\", &free, nullptr, nullptr));
    // The unique name keeps this filler file from clashing with any other test's files on drive
    // T:.
    const std::wstring filler = L"T:\\filler-" + UniqueName();
    {
        // Leaves room for the folder, not for the product.
        const TUniqueFileHandle file(
            CreateFileW(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        const std::string block(64 * 1024, 'f');
        // Writes in 64 KiB blocks until less than one block plus 128 KiB is left. Example: 10 MiB
        // free writes 159 blocks; at 128 KiB free or less, nothing is written.
        for (uint64_t left = free.QuadPart > 128 * 1024 ? free.QuadPart - 128 * 1024 : 0; left >= block.size();
             left -= block.size()) {
            DWORD written = 0;
            ASSERT_TRUE(WriteFile(file.get(), block.data(), static_cast<DWORD>(block.size()), &written, nullptr));
        }
    }
    const std::wstring product = L"T:\\" + UniqueName();
    EXPECT_FALSE(Install(product));
    // The filler is deleted before the checks, so the small drive is freed even when an
    // expectation below fails.
    DeleteFileW(filler.c_str());
    // The space check happens in step 2, and Product is never created.
    EXPECT_THAT(Failure, HasSubstr(L"Step 2 of 5 (Export) failed: There is not enough free space"));
    EXPECT_FALSE(FolderExists(product));
    ExpectNothingRegistered();
}

TEST_F(InstallSteps, TheRunnerWorksOnAThreadOfItsOwnAndReportsItsProgress) {
    std::mutex lock;
    std::vector<std::wstring> events;
    std::vector<TInstallProgress> progress;
    // elsewhere and multithreaded start true and can only be cleared by the callbacks, so they end
    // true only if every StepStarted call passed.
    bool elsewhere = true;
    bool multithreaded = true;
    const std::thread::id caller = std::this_thread::get_id();
    TInstallEvents report;
    // All three callbacks run on the runner's thread, so each one takes the lock before touching
    // the shared vectors.
    report.StepStarted = [&](int32_t Step) {
        const std::lock_guard guard(lock);
        // Stays true only if every StepStarted ran off the caller's thread.
        elsewhere = elsewhere && std::this_thread::get_id() != caller;
        APTTYPE apartment;
        APTTYPEQUALIFIER qualifier;
        multithreaded =
            multithreaded && SUCCEEDED(CoGetApartmentType(&apartment, &qualifier)) && apartment == APTTYPE_MTA;
        events.push_back(L"start " + std::to_wstring(Step));
    };
    report.StepEnded = [&](int32_t Step, const TStepResult& Result) {
        const std::lock_guard guard(lock);
        events.push_back(L"end " + std::to_wstring(Step) + (Result.Succeeded ? L" ok" : L" failed"));
    };
    report.Progress = [&](const TInstallProgress& Done) {
        const std::lock_guard guard(lock);
        progress.push_back(Done);
    };
    TInstallRun run(RunLog(), report);
    run.Start();
    // Wait blocks until the worker ends and returns whether the run succeeded.
    EXPECT_TRUE(run.Wait()) << run.FailureText();
    EXPECT_TRUE(elsewhere);
    // A single-threaded apartment would need a window, and with it a desktop process under Wine.
    EXPECT_TRUE(multithreaded);
    // Each step reports its start and its end in order, 1 to 5.
    EXPECT_THAT(events, ElementsAre(L"start 1", L"end 1 ok", L"start 2", L"end 2 ok", L"start 3", L"end 3 ok",
                                    L"start 4", L"end 4 ok", L"start 5", L"end 5 ok"));
    ASSERT_FALSE(progress.empty());
    // The last progress report comes from step 3 (Extract) and shows everything done, with a
    // non-zero byte total.
    EXPECT_EQ(progress.back().Step, 3);
    EXPECT_EQ(progress.back().FilesDone, progress.back().FilesTotal);
    EXPECT_EQ(progress.back().BytesDone, progress.back().BytesTotal);
    EXPECT_GT(progress.back().BytesTotal, 0u);
    EXPECT_TRUE(FileExists(Shortcut(13))) << "the worker thread has COM for the shortcuts";

    // Every step with its result went to the log.
    const std::string log = FileBytes(run.Log().Path());
    // These are the lines that must appear in the log, the closing one included.
    for (const char* line : {"Step 1 (Prepare) succeeded", "Step 3 (Extract) succeeded", "Step 5 (Verify) succeeded",
                             "The installation is complete."}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
}

TEST_F(InstallSteps, AnErrorOnTheRunnersThreadFailsTheRunWithItsReason) {
    struct TCase {
        const char* Name;
        int32_t Step;
        std::wstring Reason;
        std::function<void(TInstallEvents&)> Throw;
    };
    // Each case throws from a different callback at a different step; the run must report that
    // step and the thrown text as its reason.
    const TCase cases[] = {
        {"an event before the step", 2, L"the window is gone",
         [](TInstallEvents& Events) {
             Events.StepStarted = [](int32_t Step) {
                 if (Step == 2) {
                     throw EError(L"the window is gone");
                 }
             };
         }},
        // The extraction's own threads hand it over to the step's thread.
        {"something not an exception class, from the progress", 3, L"An unknown error has occurred.",
         [](TInstallEvents& Events) { Events.Progress = [](const TInstallProgress&) { throw 42; }; }},
        {"an event after the step", 4, L"out of range",
         [](TInstallEvents& Events) {
             // The step itself succeeded, yet a throw from StepEnded still fails step 4.
             Events.StepEnded = [](int32_t Step, const TStepResult&) {
                 if (Step == 4) {
                     throw std::out_of_range("out of range");
                 }
             };
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TInstallEvents events;
        c.Throw(events);
        TInstallRun run(RunLog(), events);
        run.Start();
        // Wait returns false, and FailedStep and FailureReason then describe the failure.
        EXPECT_FALSE(run.Wait());
        EXPECT_EQ(run.FailedStep(), c.Step);
        EXPECT_EQ(run.FailureReason(), c.Reason);
        EXPECT_FALSE(InstallFailed) << "the flag is its caller's to set";
        // The install folder must not exist afterwards, so everything the earlier steps created is
        // rolled back.
        EXPECT_FALSE(FolderExists(::Setup.InstallPath)) << "the run is undone";
        ExpectNothingRegistered();
    }
}

TEST_F(InstallSteps, AnExpandedRelativePathBecomesAbsolute) {
    SetEnvironmentVariableW(L"FETCHORA_TEST_FOLDER", WorkFolder().c_str());
    ::Setup.InstallPath = L"%FETCHORA_TEST_FOLDER%Sub\\..\\Product\\";
    // Step 1 rewrites ::Setup.InstallPath with the expanded absolute path and creates the folder.
    RunInstallStep(1);
    EXPECT_FALSE(InstallFailed);
    EXPECT_EQ(::Setup.InstallPath, WorkFolder() + L"Product\\");
    EXPECT_TRUE(FolderExists(::Setup.InstallPath));
}

TEST_F(InstallSteps, StepsRunOnlyInOrder) {
    // Step 0, step 6 and steps out of order are ignored: nothing fails and no folder appears.
    for (const int32_t step : {0, 2, 5, 6}) {
        RunInstallStep(step);
    }
    EXPECT_FALSE(InstallFailed);
    EXPECT_FALSE(FolderExists(::Setup.InstallPath)) << "no step ran";
    // The full sequence then works, so the ignored calls left no state that blocks it.
    RunAllSteps();
    EXPECT_FALSE(InstallFailed);
    EXPECT_TRUE(FileExists(Installed(L"Fetchora.exe")));
}

TEST_F(InstallSteps, VerifyChecksTheProduct) {
    ::Setup.CanBeRun = false;
    // With CanBeRun false, Verify checks only the folder, so the missing executable passes.
    App.ExeOfPath = L"Missing.exe";
    EXPECT_TRUE(Install(WorkFolder() + L"Product")) << "only the folder counts";
    ::Setup.CanBeRun = true;
    // With CanBeRun true, the missing executable fails step 5 and the Other folder is rolled back.
    EXPECT_FALSE(Install(WorkFolder() + L"Other"));
    EXPECT_THAT(Failure, HasSubstr(L"Step 5 of 5 (Verify) failed: "));
    EXPECT_FALSE(FolderExists(WorkFolder() + L"Other"));
}

// Closing never ends the program itself: a shown wizard window is closed, which ends the
// message loop; without one the run returns to the entry point.
TEST_F(InstallSteps, ClosingDeletesTheInstallerOnRequestAndClosesTheWindow) {
    // With no window installed, closing records one start of cmd.exe with no rmdir, so the folder
    // the installer was started from stays.
    AutoDelete = true;
    CloseInstaller();
    // The installer's file goes; the folder it was started from stays.
    ASSERT_EQ(Starts.size(), 1u);
    EXPECT_EQ(Starts[0].FileName.substr(Starts[0].FileName.rfind(L'\\') + 1), L"cmd.exe");
    EXPECT_EQ(Starts[0].Parameters.find(L"rmdir"), std::wstring::npos);
    wchar_t self[MAX_PATH] = {};
    // The installer's own path reaches that command through the FETCHORA_SELF environment
    // variable.
    GetEnvironmentVariableW(L"FETCHORA_SELF", self, MAX_PATH);
    EXPECT_EQ(self, InstallerExecutablePath());

    // Without AutoDelete, nothing is started and the shown window is closed exactly once.
    AutoDelete = false;
    Installer = &Window;
    CloseInstaller();
    EXPECT_EQ(Starts.size(), 1u);
    EXPECT_EQ(Window.Closes, 1);
}

TEST_F(InstallSteps, TheAfterFinishActions) {
    ::Setup.InstallPath = WorkFolder() + L"Product\\";
    Installer = &Window;
    struct TCase {
        uint8_t AfterFinish;
        bool CanBeRun;
        size_t Starts;
        int Closes;
    };
    // Cases: 0 does nothing; 1 closes; 2 starts the product and closes; 2 with CanBeRun false only
    // closes.
    const TCase cases[] = {
        {0, true, 0, 0},
        {1, true, 0, 1},
        {2, true, 1, 1},
        {2, false, 0, 1},
    };
    // Starts and Closes are cleared before each case, so each case's counts are checked on their
    // own.
    for (const TCase& c : cases) {
        Starts.clear();
        Window.Closes = 0;
        AfterFinish = c.AfterFinish;
        ::Setup.CanBeRun = c.CanBeRun;
        DoAfterFinish();
        ASSERT_EQ(Starts.size(), c.Starts) << int(c.AfterFinish);
        EXPECT_EQ(Window.Closes, c.Closes) << int(c.AfterFinish);
    }
    AfterFinish = 2;
    ::Setup.CanBeRun = true;
    Starts.clear();
    DoAfterFinish();
    ASSERT_EQ(Starts.size(), 1u);
    // The product is opened normally, with no parameters, from its install folder without a
    // trailing backslash.
    EXPECT_EQ(Starts[0].FileName, WorkFolder() + L"Product\\Fetchora.exe");
    EXPECT_EQ(Starts[0].Verb, L"open");
    EXPECT_EQ(Starts[0].ShowCommand, SW_SHOWNORMAL);
    EXPECT_EQ(Starts[0].WorkingFolder, WorkFolder() + L"Product");
    EXPECT_EQ(Starts[0].Parameters, L"");
}

TEST_F(InstallSteps, DeletingTemporaryFilesAsksAndSparesWhatWasThereBefore) {
    // A folder with a file of the user's own, and a folder where the archive has a file.
    CreateFolderTree(Installed(L"License.txt"));
    WriteFileBytes(Installed(L"notes.txt"), "the user's own");
    // The folder in the way fails the run, which leaves the user's notes.txt behind.
    RunAllSteps();
    ASSERT_TRUE(InstallFailed);
    // A record written by hand stands in for one an interrupted run would leave.
    WriteRegistryString(HKEY_CURRENT_USER, Record(), L"DisplayName", L"left by an interrupted run");

    // Answering no shows the confirmation once and removes nothing.
    Answer = IDNO;
    DeleteTemporaryFiles();
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Title, L"Are you sure?");
    EXPECT_EQ(Dialogs[0].Text, L"Are you sure you want to delete all the temporary files");
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, Record()));

    Answer = IDYES;
    // With an earlier installation present, its record is kept.
    Previous.Exists = true;
    DeleteTemporaryFiles();
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, Record())) << "the earlier installation's record stays";

    Previous.Exists = false;
    // Without an earlier installation, the record goes but the user's file stays.
    DeleteTemporaryFiles();
    EXPECT_EQ(FileBytes(Installed(L"notes.txt")), "the user's own");
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, Record()));

    // Once the user's items are gone, the now-empty install folder is removed as well.
    RemoveFolderTree(Installed(L"License.txt"));
    DeleteFileW(Installed(L"notes.txt").c_str());
    DeleteTemporaryFiles();
    EXPECT_FALSE(FolderExists(::Setup.InstallPath)) << "an empty folder goes";
}

} // namespace
