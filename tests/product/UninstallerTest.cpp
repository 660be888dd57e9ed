#include "FixtureInstallation.h"

#include "installer/shared/UninstallKey.h"
#include "product/uninstaller/Uninstaller.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"
#include "sysutil/Handles.h"
#include "sysutil/Seams.h"
#include "sysutil/ShellRun.h"
#include "sysutil/Shortcut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

using TOverrides = TFixtureInstallation::TOverrides;

// Answers the question, records every program start, and answers the administrator check.
struct TRecordingSeams {
    int Answer = IDNO;
    bool Admin = true;
    std::vector<std::wstring> Questions;
    std::vector<UINT> QuestionFlags;
    std::vector<TProgramStart> Starts;

    TMessageOverride Messages{[this](const std::wstring&, const std::wstring& Text, UINT Flags) {
        Questions.push_back(Text);
        QuestionFlags.push_back(Flags);
        return Answer;
    }};
    TStartOverride Programs{[this](const TProgramStart& Start) {
        Starts.push_back(Start);
        return TProgramRun{};
    }};
    TAdminOverride AdminCheck{[this] { return Admin; }};
    TComInitializer Com;
};

TUninstallOptions Options(bool Silent, bool RemoveData = false) {
    TUninstallOptions options;
    options.Silent = Silent;
    options.RemoveData = RemoveData;
    return options;
}

TUninstallResult UninstallFixture(const TFixtureInstallation& Fixture, const TUninstallOptions& Options) {
    return Uninstall(Fixture.SelfPath(), Options, {Fixture.Name()});
}

std::wstring Environment(const wchar_t* Name) {
    wchar_t value[32768];
    const DWORD length = GetEnvironmentVariableW(Name, value, 32768);
    return std::wstring(value, length);
}

bool Contains(const std::wstring& Text, const std::wstring& Part) {
    return Text.find(Part) != std::wstring::npos;
}

TEST(Uninstaller, SilentRunRemovesEverythingButItselfAndTheDataFolder) {
    const struct {
        bool Utf16Report;
        bool RemoveData;
        bool LongFolder;
    } cases[] = {{true, false, false}, {true, true, false}, {false, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "UTF-16 report " << c.Utf16Report << ", -removedata " << c.RemoveData
                                        << ", long folder " << c.LongFolder);
        TFixtureInstallation fixture(TOverrides{}, c.Utf16Report, L"", c.LongFolder);
        TRecordingSeams seams;
        const TUninstallResult result = UninstallFixture(fixture, Options(true, c.RemoveData));
        EXPECT_EQ(result.Exit, TUninstallExit::Success) << result.Message;
        EXPECT_TRUE(fixture.RemovedButSelf());
        EXPECT_EQ(PathExists(fixture.DataFolder() + L"\\settings.ini"), !c.RemoveData);
        EXPECT_EQ(PathExists(fixture.DataFolder()), !c.RemoveData);
        EXPECT_EQ(Contains(result.Message, L"was kept"), !c.RemoveData) << result.Message;
        EXPECT_TRUE(seams.Questions.empty());
    }
}

// Started through another path to its folder (under Wine: drive C seen through drive Z, the
// host's root), the uninstaller still knows itself among the installed files and leaves
// itself to its self-deletion.
TEST(Uninstaller, StartedThroughAnotherPathItKeepsItself) {
    std::wstring prefix = Environment(L"WINEPREFIX");
    if (prefix.empty()) {
        GTEST_SKIP() << "drive C is reached through another drive only under Wine";
    }
    std::replace(prefix.begin(), prefix.end(), L'/', L'\\');
    TFixtureInstallation fixture;
    TRecordingSeams seams;
    ASSERT_EQ(fixture.SelfPath().rfind(L"C:\\", 0), 0u) << fixture.SelfPath();
    const std::wstring otherPath = L"Z:" + prefix + L"\\drive_c" + fixture.SelfPath().substr(2);
    ASSERT_TRUE(PathExists(otherPath)) << otherPath;
    const TUninstallResult result = Uninstall(otherPath, Options(true), {fixture.Name()});
    EXPECT_EQ(result.Exit, TUninstallExit::Success) << result.Message;
    EXPECT_TRUE(fixture.RemovedButSelf());
}

TEST(Uninstaller, AsksFirstAndRemovesNothingWhenTheAnswerIsNo) {
    for (const int answer : {IDNO, IDYES}) {
        TFixtureInstallation fixture;
        TRecordingSeams seams;
        seams.Answer = answer;
        const TUninstallResult result = UninstallFixture(fixture, Options(false));
        ASSERT_EQ(seams.Questions.size(), 1u);
        EXPECT_EQ(seams.QuestionFlags[0] & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        EXPECT_TRUE(Contains(seams.Questions[0], fixture.Folder())) << seams.Questions[0];
        if (answer == IDNO) {
            EXPECT_EQ(result.Exit, TUninstallExit::Cancelled);
            EXPECT_TRUE(fixture.Intact());
        } else {
            EXPECT_EQ(result.Exit, TUninstallExit::Success) << result.Message;
            EXPECT_TRUE(fixture.RemovedButSelf());
            // The self-deletion must wait until the final message box is closed.
            EXPECT_TRUE(seams.Starts.empty());
        }
    }
}

// A report the uninstaller cannot act on changes nothing, and no question is asked first.
TEST(Uninstaller, RefusesReportsItCannotUse) {
    const struct {
        const wchar_t* Key;
        const wchar_t* Value;
        const wchar_t* Reason;
    } cases[] = {
        {L"Report/Report Version", L"1.0.1", L"newer than this uninstaller knows"},
        {L"Report/Report Version", L"2.0", L"newer than this uninstaller knows"},
        {L"Report/Report Version", L"one", L"no version"},
        {L"Report/Report Version", L"", L"is missing"},
        {L"Configuration/Shortcut-Menu", L"yes", L"instead of 1 or 0"},
        {L"Installation/User Install", L"", L"instead of 1 or 0"},
        {L"Application/Name", L"..\\..\\Fetchora", L"no plain name"},
        {L"Application/Executable", L"", L"is missing"},
        {L"Installation/Registry Record", L"SOFTWARE", L"names the uninstall record"},
        {L"Installation/Registry Record", L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\",
         L"names the uninstall record"},
        {L"Installation/Registry Record", L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\A\\B",
         L"names the uninstall record"},
        {L"Installation/Registry HIVE", L"HKEY_CLASSES_ROOT", L"registry hive"},
        {L"Installation/Registry HIVE", L"HKEY_LOCAL_MACHINE", L"registry hive"},
        {L"Installation/User Install", L"0", L"registry hive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Key << " = " << testing::PrintToString(std::wstring(c.Value)));
        TFixtureInstallation fixture(TOverrides{{c.Key, c.Value}});
        TRecordingSeams seams;
        seams.Answer = IDYES;
        const TUninstallResult result = UninstallFixture(fixture, Options(false));
        EXPECT_EQ(result.Exit, TUninstallExit::Refused) << result.Message;
        EXPECT_TRUE(Contains(result.Message, c.Reason)) << result.Message;
        EXPECT_TRUE(fixture.Intact());
        EXPECT_TRUE(seams.Questions.empty());
    }
}

TEST(Uninstaller, RefusesAMissingOrLockedReport) {
    for (const bool locked : {false, true}) {
        TFixtureInstallation fixture;
        TRecordingSeams seams;
        const std::wstring report = fixture.Folder() + L"\\InstallReport.ini";
        TUniqueFileHandle lock;
        if (locked) {
            lock.reset(CreateFileW(report.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(lock);
        } else {
            ASSERT_TRUE(DeleteFileW(report.c_str()));
        }
        const TUninstallResult result = UninstallFixture(fixture, Options(true));
        EXPECT_EQ(result.Exit, TUninstallExit::Refused) << result.Message;
        EXPECT_TRUE(Contains(result.Message, L"cannot be read")) << result.Message;
        lock.reset();
        if (locked) {
            EXPECT_TRUE(fixture.Intact());
        }
        EXPECT_TRUE(PathExists(fixture.Executable()) && PathExists(fixture.MenuLink()) && fixture.RecordExists());
    }
}

TEST(Uninstaller, RefusesDangerousFolders) {
    wchar_t windows[MAX_PATH];
    GetSystemWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring profile = Environment(L"USERPROFILE");
    const std::wstring profiles = profile.substr(0, profile.rfind(L'\\'));
    const std::wstring programFiles = Environment(L"ProgramFiles");
    const wchar_t* const install = L"Application/Install Path";
    const wchar_t* const data = L"Application/Data Path";
    const struct {
        const wchar_t* Key;
        std::wstring Path;
        const wchar_t* Reason;
    } cases[] = {
        {install, L"", L"the path is empty"},
        {install, L"   ", L"the path is empty"},
        {install, L"C:\\", L"a drive root"},
        {install, L"C:/", L"a drive root"},
        {install, programFiles + L"\\..\\", L"a drive root"},
        {install, L"\\\\server\\share\\", L"a drive root"},
        {install, L"C:", L"not a full path"},
        {install, L"Fetchora\\", L"not a full path"},
        {install, L"\\Fetchora", L"not a full path"},
        {install, L"\\\\.\\C:\\Fetchora", L"not a full path"},
        // An extended-length path is read as the folder it names, which is not this one.
        {install, L"\\\\?\\C:\\Fetchora", L"but the uninstaller runs from"},
        {install, windows, L"it is the Windows folder"},
        {install, std::wstring(windows) + L"\\System32\\", L"inside the Windows folder"},
        {install, programFiles + L"\\", L"it is the program-files folder"},
        {install, profiles, L"it is the folder of user profiles"},
        {install, profiles + L"\\Someone Else", L"a user's profile folder"},
        {install, profile, L"it is your profile folder"},
        {install, Environment(L"LOCALAPPDATA"), L"it is your local application-data folder"},
        {install, Environment(L"APPDATA") + L"\\..", L"it holds your local application-data folder"},
        {data, profile + L"\\", L"names the data folder"},
        {data, L"C:\\", L"names the data folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Key << " = " << testing::PrintToString(c.Path));
        TFixtureInstallation fixture(TOverrides{{c.Key, c.Path}});
        TRecordingSeams seams;
        const TUninstallResult result = UninstallFixture(fixture, Options(true, true));
        EXPECT_EQ(result.Exit, TUninstallExit::Refused) << result.Message;
        EXPECT_TRUE(Contains(result.Message, c.Reason)) << result.Message;
        EXPECT_TRUE(fixture.Intact());
    }
}

TEST(Uninstaller, RefusesAReportOfAnotherFolder) {
    TFixtureInstallation fixture;
    const TFixtureInstallation other;
    fixture.WriteReport({{L"Application/Install Path", other.Folder()}});
    TRecordingSeams seams;
    const TUninstallResult result = UninstallFixture(fixture, Options(true));
    EXPECT_EQ(result.Exit, TUninstallExit::Refused) << result.Message;
    EXPECT_TRUE(Contains(result.Message, L"but the uninstaller runs from")) << result.Message;
    EXPECT_TRUE(fixture.Intact());
    EXPECT_TRUE(other.Intact());
}

TEST(Uninstaller, AnAllUsersInstallationNeedsAnAdministrator) {
    for (const bool admin : {false, true}) {
        TFixtureInstallation fixture(
            TOverrides{{L"Installation/User Install", L"0"}, {L"Installation/Registry HIVE", L"HKEY_LOCAL_MACHINE"}});
        TRecordingSeams seams;
        seams.Admin = admin;
        const TUninstallResult result = UninstallFixture(fixture, Options(true));
        if (admin) {
            EXPECT_EQ(result.Exit, TUninstallExit::Success) << result.Message;
            EXPECT_FALSE(PathExists(fixture.Executable()) || PathExists(fixture.MenuLink()));
            // The self-deletion must wait until the final message box is closed.
            EXPECT_TRUE(seams.Starts.empty());
        } else {
            EXPECT_EQ(result.Exit, TUninstallExit::Refused) << result.Message;
            EXPECT_TRUE(Contains(result.Message, L"administrator")) << result.Message;
            EXPECT_TRUE(fixture.Intact());
        }
    }
}

TEST(Uninstaller, RemovesOnlyTheProductsOwnShortcutsAndRecord) {
    {
        TFixtureInstallation fixture(
            {{L"Configuration/Shortcut-Menu", L"0"}, {L"Configuration/Shortcut-Desktop", L"0"}});
        TRecordingSeams seams;
        EXPECT_EQ(UninstallFixture(fixture, Options(true)).Exit, TUninstallExit::Success);
        EXPECT_TRUE(PathExists(fixture.MenuLink()));
        EXPECT_TRUE(PathExists(fixture.DesktopLink()));
    }
    {
        TFixtureInstallation fixture;
        TRecordingSeams seams;
        // The user's own shortcut of the same name, to another program.
        CreateShortcut(fixture.Base() + L"\\Other.exe", fixture.DesktopLink(), L"Other", L"");
        const TUninstallResult result = UninstallFixture(fixture, Options(true));
        EXPECT_EQ(result.Exit, TUninstallExit::Success) << result.Message;
        EXPECT_FALSE(PathExists(fixture.MenuLink()));
        EXPECT_TRUE(PathExists(fixture.DesktopLink()));
        EXPECT_TRUE(Contains(result.Message, L"leads to another program")) << result.Message;
    }
    {
        // The product installed again elsewhere: the record of the same name is that one's.
        TFixtureInstallation fixture;
        const TFixtureInstallation other;
        TUniqueKey key;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, fixture.RecordKey().c_str(), 0, KEY_SET_VALUE | KEY_WOW64_64KEY,
                                key.put()),
                  ERROR_SUCCESS);
        const std::wstring location = other.Folder() + L"\\";
        RegSetValueExW(key.get(), L"InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(location.c_str()),
                       static_cast<DWORD>((location.size() + 1) * sizeof(wchar_t)));
        TRecordingSeams seams;
        const TUninstallResult result = UninstallFixture(fixture, Options(true));
        EXPECT_EQ(result.Exit, TUninstallExit::Success) << result.Message;
        EXPECT_TRUE(fixture.RecordExists());
        EXPECT_TRUE(Contains(result.Message, L"belongs to the installation in \"" + location)) << result.Message;
        EXPECT_FALSE(PathExists(fixture.Executable()));
        EXPECT_TRUE(other.Intact());
    }
}

// A report that names something other than this installation's own record, data folder,
// program or shortcuts removes nothing, and what it named stays.
TEST(Uninstaller, ATamperedReportRemovesNothingItNames) {
    const TFixtureInstallation other;
    const std::wstring victimFolder = other.Base() + L"\\Victim";
    ASSERT_TRUE(CreateDirectoryW(victimFolder.c_str(), nullptr));
    WriteFileBytes(victimFolder + L"\\keep.txt", "the user's data");
    const struct {
        const char* Label;
        TOverrides Tampered;
        const wchar_t* Reason;
    } cases[] = {
        {"the data folder", {{L"Application/Data Path", victimFolder + L"\\"}}, L"names the data folder"},
        {"another product's record",
         {{L"Installation/Registry Record", other.RecordKey()}},
         L"names the uninstall record"},
        {"another name and program: the user's own shortcuts",
         {{L"Application/Name", other.Name()}, {L"Application/Executable", other.Executable()}},
         L"names the product"},
        {"another program", {{L"Application/Executable", other.Executable()}}, L"names the program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TFixtureInstallation fixture(c.Tampered);
        TRecordingSeams seams;
        const TUninstallResult result = UninstallFixture(fixture, Options(true, true));
        EXPECT_EQ(result.Exit, TUninstallExit::Refused) << result.Message;
        EXPECT_TRUE(Contains(result.Message, c.Reason)) << result.Message;
        EXPECT_TRUE(fixture.Intact());
        EXPECT_TRUE(other.Intact());
        EXPECT_EQ(FileBytes(victimFolder + L"\\keep.txt"), "the user's data");
    }
}

// Files the installation did not write, in a folder it shares with them: before it was
// installed, or saved there afterwards. They stay byte for byte, and so does every folder that
// holds one.
TEST(Uninstaller, RemovesOnlyWhatTheListNames) {
    const struct {
        const char* Label;
        std::vector<std::wstring> Foreign;
        std::vector<std::wstring> KeptFolders; // each named in the result; "" the installation folder
        std::vector<std::wstring> GoneFolders;
    } cases[] = {
        {"a folder that held other files", {L"Notes.txt", L"media\\Holiday.mp4"}, {L"", L"media"}, {L"media\\codecs"}},
        {"a file saved after installing", {L"media\\codecs\\custom.bin"}, {L"media\\codecs"}, {}},
        {"nothing else", {}, {}, {L"media"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TFixtureInstallation fixture;
        for (const std::wstring& file : c.Foreign) {
            WriteFileBytes(fixture.Folder() + L"\\" + file, "not the installation's: " + std::to_string(file.size()));
        }
        TRecordingSeams seams;
        const TUninstallResult result = UninstallFixture(fixture, Options(true));
        EXPECT_EQ(result.Exit, TUninstallExit::Success) << result.Message;
        for (const std::wstring& file : c.Foreign) {
            EXPECT_EQ(FileBytes(fixture.Folder() + L"\\" + file),
                      "not the installation's: " + std::to_string(file.size()));
        }
        for (const std::wstring& file : fixture.InstalledFiles()) {
            EXPECT_EQ(PathExists(fixture.Folder() + L"\\" + file), file == L"Uninstall.exe")
                << testing::PrintToString(file);
        }
        for (const std::wstring& folder : c.KeptFolders) {
            const std::wstring path = folder.empty() ? fixture.Folder() : fixture.Folder() + L"\\" + folder;
            EXPECT_TRUE(PathExists(path));
            EXPECT_TRUE(Contains(result.Message, L"The folder " + path + L" was kept")) << result.Message;
        }
        for (const std::wstring& folder : c.GoneFolders) {
            EXPECT_FALSE(PathExists(fixture.Folder() + L"\\" + folder)) << testing::PrintToString(folder);
        }
        EXPECT_FALSE(PathExists(fixture.MenuLink()) || PathExists(fixture.DesktopLink()) || fixture.RecordExists());
    }
}

// An update that could not delete a replaced file, since a program held it open, left it beside
// the listed file as "<file>.old-<process>-<number>": exactly those names go, whatever only
// looks like them stays.
TEST(Uninstaller, RemovesWhatUpdatesSetAsideBesideListedFiles) {
    const std::vector<std::wstring> setAside = {L"Fetchora.exe.old-1234-1", L"Uninstall.exe.old-1-2",
                                                L"License.txt.old-77-3", L"media\\codecs\\CODEC.BIN.old-7-12"};
    const std::vector<std::wstring> lookAlike = {
        L"Fetchora.exe.old-1234", L"Fetchora.exe.old-12a-1",    L"Fetchora.exe.old-1-2.txt", L"Fetchora.exe.old--1",
        L"Notes.txt.old-1-2",     L"media\\Readme.txt.old-1-2", L"Fetchora.exe.tmp-1-2",
    };
    for (const bool withLookAlikes : {false, true}) {
        SCOPED_TRACE(withLookAlikes ? "beside files that look alike" : "alone");
        TFixtureInstallation fixture;
        for (const std::wstring& name : setAside) {
            WriteFileBytes(fixture.Folder() + L"\\" + name, "set aside");
        }
        SetFileAttributesW((fixture.Folder() + L"\\License.txt.old-77-3").c_str(), FILE_ATTRIBUTE_READONLY);
        for (const std::wstring& name : withLookAlikes ? lookAlike : std::vector<std::wstring>()) {
            WriteFileBytes(fixture.Folder() + L"\\" + name, "the user's own");
        }
        TRecordingSeams seams;
        const TUninstallResult result = UninstallFixture(fixture, Options(true));
        EXPECT_EQ(result.Exit, TUninstallExit::Success) << result.Message;
        for (const std::wstring& name : setAside) {
            EXPECT_FALSE(PathExists(fixture.Folder() + L"\\" + name)) << testing::PrintToString(name);
        }
        for (const std::wstring& name : withLookAlikes ? lookAlike : std::vector<std::wstring>()) {
            EXPECT_EQ(FileBytes(fixture.Folder() + L"\\" + name), "the user's own") << testing::PrintToString(name);
        }
        EXPECT_EQ(fixture.RemovedButSelf(), !withLookAlikes) << result.Message;
    }
}

// Without a list it can trust, the uninstaller cannot tell the installation's files from the
// user's: it removes nothing.
TEST(Uninstaller, RefusesAnInstallationWithoutAListItCanRead) {
    const std::string header = "Halvex Software Installer File List\r\nVersion=1\r\n";
    const struct {
        const char* Label;
        std::optional<std::string> List; // UTF-8 here, written as UTF-16; nothing: no list
        const wchar_t* Reason;
    } cases[] = {
        {"no list", std::nullopt, L"has no list of the files it installed"},
        {"another format", "[Files]\r\nFetchora.exe\r\n", L"cannot be read"},
        {"a later version", "Halvex Software Installer File List\r\nVersion=2\r\n", L"cannot be read"},
        {"a broken line", header + "file\tcreated\r\n", L"cannot be read"},
        {"a path out of the folder", header + "file\tcreated\t..\\Outside.txt\r\n", L"no path inside"},
        {"a full path", header + "file\tcreated\tC:\\Outside.txt\r\n", L"no path inside"},
        {"a folder listed as a file", header + "file\tcreated\tmedia\r\n", L"as a file, but it is a folder"},
        {"a file listed as a folder", header + "folder\tcreated\tReadme.txt\r\n", L"as a folder, but it is a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TFixtureInstallation fixture;
        WriteFileBytes(fixture.Base() + L"\\Outside.txt", "outside");
        if (c.List) {
            fixture.WriteList(*c.List);
        } else {
            ASSERT_TRUE(DeleteFileW(fixture.ListPath().c_str()));
        }
        TRecordingSeams seams;
        seams.Answer = IDYES;
        const TUninstallResult result = UninstallFixture(fixture, Options(false));
        EXPECT_EQ(result.Exit, TUninstallExit::Refused) << result.Message;
        EXPECT_TRUE(Contains(result.Message, c.Reason)) << result.Message;
        EXPECT_TRUE(seams.Questions.empty());
        EXPECT_EQ(FileBytes(fixture.Base() + L"\\Outside.txt"), "outside");
        EXPECT_TRUE(PathExists(fixture.Executable()) && PathExists(fixture.MenuLink()) && fixture.RecordExists());
    }
}

// A link planted where the installation had a file or a folder, in the data folder, or in the
// place of a shortcut leads out of them. What it leads to stays byte for byte, even a shortcut
// to this very installation; the link goes as a link where the system can remove one so, and is
// left and named where removing it would reach its target (Wine's links of the host).
TEST(Uninstaller, NeverFollowsALink) {
    enum class TLink { File, Folder, Junction };
    using TPlace = std::function<std::wstring(const TFixtureInstallation&)>;
    const struct {
        const char* Label;
        TPlace Where;
        TLink Link;
        const wchar_t* Target; // in the outside folder
    } cases[] = {
        {"a file link", [](const auto& F) { return F.Folder() + L"\\media\\codecs\\codec.bin"; }, TLink::File,
         L"codecs\\codec.bin"},
        {"a folder link", [](const auto& F) { return F.Folder() + L"\\media"; }, TLink::Folder, L"codecs"},
        {"a junction", [](const auto& F) { return F.Folder() + L"\\media"; }, TLink::Junction, L"codecs"},
        {"a file link in the data folder", [](const auto& F) { return F.DataFolder() + L"\\codec.bin"; }, TLink::File,
         L"codecs\\codec.bin"},
        {"a folder link in the data folder", [](const auto& F) { return F.DataFolder() + L"\\cache"; }, TLink::Folder,
         L"codecs"},
        {"a shortcut file that is a link", [](const auto& F) { return F.DesktopLink(); }, TLink::File, L"Fetchora.lnk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TFixtureInstallation fixture;
        TScratchFolder outside(L"uninstall-outside");
        outside.MakeFolder(L"codecs");
        WriteFileBytes(outside / L"codecs\\codec.bin", "the user's own file");
        TRecordingSeams seams;
        CreateShortcut(fixture.Executable(), outside / L"Fetchora.lnk", L"Quorvane Media Fetcher", L"");
        const std::string shortcut = FileBytes(outside / L"Fetchora.lnk");
        const std::wstring link = c.Where(fixture);
        DeleteFileW(link.c_str());
        RemoveTestTree(link);
        TScratchFolder links(L"uninstall-links");
        const std::wstring target = outside / c.Target;
        const bool planted = c.Link == TLink::File     ? links.MakeFileLink(link, target)
                             : c.Link == TLink::Folder ? links.MakeFolderLink(link, target)
                                                       : MakeJunction(link, target);
        if (!planted) {
            // Wine 8 cannot make a junction.
            EXPECT_EQ(c.Link, TLink::Junction);
            continue;
        }
        ASSERT_TRUE(PathExists(target));
        const TUninstallResult result = UninstallFixture(fixture, Options(true, true));
        EXPECT_EQ(result.Exit, TUninstallExit::Success) << result.Message;
        EXPECT_EQ(FileBytes(outside / L"codecs\\codec.bin"), "the user's own file");
        EXPECT_TRUE(FileBytes(outside / L"Fetchora.lnk") == shortcut) << "the shortcut it leads to stays whole";
        const bool left = Contains(result.Message, link + L" was left: it is a link");
        EXPECT_EQ(left, PathExists(link)) << result.Message;
        EXPECT_FALSE(PathExists(fixture.Executable()) || PathExists(fixture.Folder() + L"\\Readme.txt") ||
                     PathExists(fixture.DataFolder() + L"\\settings.ini") || PathExists(fixture.MenuLink()));
    }
}

// A file that cannot go stops the run with the shortcuts, the record and the report still
// in place, so that the uninstallation can simply be run again.
TEST(Uninstaller, StopsAtAFileInUseAndCanRunAgain) {
    TFixtureInstallation fixture;
    TRecordingSeams seams;
    TUniqueFileHandle inUse(CreateFileW((fixture.Folder() + L"\\media\\codecs\\codec.bin").c_str(), GENERIC_READ, 0,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(inUse);
    const TUninstallResult failed = UninstallFixture(fixture, Options(true));
    EXPECT_EQ(failed.Exit, TUninstallExit::Failed) << failed.Message;
    EXPECT_TRUE(Contains(failed.Message, L"codec.bin")) << failed.Message;
    EXPECT_TRUE(PathExists(fixture.Folder() + L"\\InstallReport.ini"));
    EXPECT_TRUE(PathExists(fixture.MenuLink()) && PathExists(fixture.DesktopLink()) && fixture.RecordExists());

    inUse.reset();
    const TUninstallResult again = UninstallFixture(fixture, Options(true));
    EXPECT_EQ(again.Exit, TUninstallExit::Success) << again.Message;
    EXPECT_TRUE(fixture.RemovedButSelf());
}

TEST(Uninstaller, RefusesWhileAProgramOfTheFolderRuns) {
    TFixtureInstallation fixture;
    ASSERT_TRUE(CopyFileW(FETCHORA_BINARY_DIR L"\\product\\Fetchora.exe", fixture.Executable().c_str(), FALSE));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    std::wstring command = L"\"" + fixture.Executable() + L"\"";
    ASSERT_TRUE(CreateProcessW(fixture.Executable().c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &started));
    const TUniqueKernelHandle process(started.hProcess);
    const TUniqueKernelHandle thread(started.hThread);
    WaitForInputIdle(process.get(), 10000);

    TRecordingSeams seams;
    const TUninstallResult result = UninstallFixture(fixture, Options(true));
    TerminateProcess(process.get(), 0);
    WaitForSingleObject(process.get(), 10000);
    EXPECT_EQ(result.Exit, TUninstallExit::Refused) << result.Message;
    EXPECT_TRUE(Contains(result.Message, L"Fetchora.exe is running")) << result.Message;
    EXPECT_TRUE(fixture.Intact());
}

TEST(Uninstaller, KnowsOnlyItsSwitches) {
    const struct {
        std::vector<std::wstring> Parameters;
        bool Silent;
        bool RemoveData;
        const wchar_t* Unknown;
    } cases[] = {
        {{}, false, false, L""},
        {{L"-silent"}, true, false, L""},
        {{L"/SILENT", L"-RemoveData"}, true, true, L""},
        {{L"-silent", L"--removedata", L"-x"}, true, false, L"--removedata"},
        {{L"silent"}, false, false, L"silent"},
    };
    for (const auto& c : cases) {
        const TUninstallOptions options = ReadUninstallOptions(c.Parameters);
        EXPECT_EQ(options.Silent, c.Silent);
        EXPECT_EQ(options.RemoveData, c.RemoveData);
        EXPECT_EQ(options.Unknown, c.Unknown);
    }
    TFixtureInstallation fixture;
    TRecordingSeams seams;
    const TUninstallResult result = UninstallFixture(fixture, ReadUninstallOptions({L"-silent", L"-all"}));
    EXPECT_EQ(result.Exit, TUninstallExit::BadCommandLine);
    EXPECT_TRUE(Contains(result.Message, L"\"-all\"")) << result.Message;
    EXPECT_TRUE(fixture.Intact());
}

} // namespace
