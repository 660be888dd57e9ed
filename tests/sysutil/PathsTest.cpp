/*
 * Tests the path expansion and system location helpers against the live environment and registry:
 * percent variables, shell folder names, the system drive and user name, application data folders,
 * folder sizes and user shell folders by number. TScopedVariable and TScopedRegValue change one
 * environment variable or registry value and put it back when they leave scope, so each test
 * leaves the machine as it found it. Version-dependent behaviour runs in a copy of this executable
 * that Wine reports as another Windows version; RunAsOtherWindows starts it with a gtest filter
 * naming one disabled test and reads its XML result.
 */
#include "sysutil/Paths.h"

#include "support/ScratchFolder.h"
#include "sysutil/Exceptions.h"
#include "sysutil/FileSystem.h"
#include "sysutil/Handles.h"
#include "sysutil/Seams.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t* ShellFolders = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// Per the test below, values under this key may be stored with unexpanded variables and come back
// expanded from GetUserShellFolder.
constexpr const wchar_t* UserShellFolders =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// 32768 characters fits the largest environment value; the returned count sets the length, so an
// unset variable gives empty text.
std::wstring Environment(const wchar_t* Name) {
    wchar_t value[32768];
    return std::wstring(value, GetEnvironmentVariableW(Name, value, 32768));
}

// Sets a process environment variable for the lifetime of the object.
class TScopedVariable {
public:
    TScopedVariable(const wchar_t* Name, const wchar_t* Value) : FName(Name) {
        // With a null buffer the call returns nonzero only when the variable exists, so an
        // existing empty variable is restored as empty rather than deleted.
        if (GetEnvironmentVariableW(Name, nullptr, 0) != 0) {
            FPrevious = Environment(Name);
        }
        SetEnvironmentVariableW(Name, Value);
    }
    // A null value deletes the variable when it had none before.
    ~TScopedVariable() { SetEnvironmentVariableW(FName, FPrevious ? FPrevious->c_str() : nullptr); }
    TScopedVariable(const TScopedVariable&) = delete;
    TScopedVariable& operator=(const TScopedVariable&) = delete;

private:
    const wchar_t* FName;
    std::optional<std::wstring> FPrevious;
};

// One registry value of the real (Wine) registry, changed by a test and put back exactly as it
// was (type and data, or absent) when the test ends.
class TScopedRegValue {
public:
    TScopedRegValue(HKEY Root, const wchar_t* Key, const wchar_t* Name) : FName(Name) {
        EXPECT_EQ(
            RegCreateKeyExW(Root, Key, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, FKey.put(), nullptr),
            ERROR_SUCCESS);
        DWORD size = 0;
        // The first query with no buffer learns only type and size; the second reads the bytes
        // into a buffer of that size.
        if (RegQueryValueExW(FKey.get(), Name, nullptr, &FType, nullptr, &size) == ERROR_SUCCESS) {
            FData.emplace(size);
            RegQueryValueExW(FKey.get(), Name, nullptr, &FType, FData->data(), &size);
        }
    }
    ~TScopedRegValue() {
        if (FData) {
            // The saved type and bytes go back unchanged; an empty FData means the value was
            // absent and is deleted instead.
            RegSetValueExW(FKey.get(), FName, 0, FType, FData->data(), static_cast<DWORD>(FData->size()));
        } else {
            RegDeleteValueW(FKey.get(), FName);
        }
    }
    TScopedRegValue(const TScopedRegValue&) = delete;
    TScopedRegValue& operator=(const TScopedRegValue&) = delete;

    void SetText(const std::wstring& Value, DWORD Type = REG_SZ) {
        // The size counts the terminating null, as registry strings are stored with it.
        ASSERT_EQ(RegSetValueExW(FKey.get(), FName, 0, Type, reinterpret_cast<const BYTE*>(Value.c_str()),
                                 static_cast<DWORD>((Value.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    void SetNumber(DWORD Value) {
        ASSERT_EQ(RegSetValueExW(FKey.get(), FName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&Value), sizeof(Value)),
                  ERROR_SUCCESS);
    }
    void Remove() { RegDeleteValueW(FKey.get(), FName); }

private:
    TUniqueKey FKey;
    const wchar_t* FName;
    DWORD FType = 0;
    // Empty means the value did not exist before the test.
    std::optional<std::vector<BYTE>> FData;
};

std::wstring ReadRegText(HKEY Root, const wchar_t* Key, const wchar_t* Name) {
    wchar_t value[2048];
    DWORD size = sizeof(value);
    // RRF_NOEXPAND returns expandable strings raw; any failure, also a value over 2048 characters,
    // gives empty text.
    if (RegGetValueW(Root, Key, Name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, value, &size) !=
        ERROR_SUCCESS) {
        return std::wstring();
    }
    return value;
}

struct ExpandCase {
    const wchar_t* Text;
    std::wstring Expected;
};

TEST(Paths, ExpandPercentVariablesTriesEveryPairOfSigns) {
    const TScopedVariable a(L"FX_S2_A", L"alpha");
    const TScopedVariable b(L"FX_S2_B", L"beta");
    const TScopedVariable c(L"FX_S2_C", L"%FX_S2_A%");
    const std::wstring longValue(1000, L'v');
    const TScopedVariable l(L"FX_S2_LONG", longValue.c_str());
    const std::wstring programFiles = Environment(L"ProgramFiles");
    ASSERT_FALSE(programFiles.empty());

    // Every pair of neighbouring signs names a variable: in "%FX_S2_UNSET%FX_S2_B%" the first pair
    // is unset and kept, and the pair from the middle sign names FX_S2_B, giving
    // "%FX_S2_UNSETbeta".
    const ExpandCase cases[] = {
        {L"%PROGRAMFILES%\\Fetchora\\", programFiles + L"\\Fetchora\\"},
        {L"%FX_S2_A%;%FX_S2_A%", L"alpha;alpha"},
        {L"%fx_s2_a%\\%Fx_S2_B%", L"alpha\\beta"},
        {L"%temp%", Environment(L"TEMP")},
        {L"%FX_S2_A%;%;%;%FX_S2_B%", L"alpha;%;%;beta"},
        // The middle sign closes one pair and opens the next.
        {L"%FX_S2_A%FX_S2_B%", L"alphaFX_S2_B%"},
        {L"%FX_S2_UNSET%FX_S2_B%", L"%FX_S2_UNSETbeta"},
        // Pairs come from the text as given; each replaces its first match in the result.
        {L"%FX_S2_C%-%FX_S2_A%", L"alpha-%FX_S2_A%"},
        {L"[%FX_S2_LONG%]", L"[" + longValue + L"]"},
        {L"%FX_S2_UNSET%", L"%FX_S2_UNSET%"},
        {L"100%% sure", L"100%% sure"},
        {L"50% off", L"50% off"},
        {L"no signs", L"no signs"},
        {L"", L""},
    };
    for (const ExpandCase& c : cases) {
        EXPECT_EQ(ExpandPercentVariables(c.Text), c.Expected) << c.Text;
        // ExpandPath must give the same results for texts without shell names.
        EXPECT_EQ(ExpandPath(c.Text), c.Expected) << c.Text;
    }
}

TEST(Paths, ExpandShellFoldersNeedsLowerCaseShellThenIgnoresCase) {
    const std::wstring desktop = ReadRegText(HKEY_CURRENT_USER, ShellFolders, L"Desktop");
    ASSERT_FALSE(desktop.empty());
    // The machine key goes first; names match inside longer names, the first listed winning.
    TScopedRegValue both(HKEY_LOCAL_MACHINE, ShellFolders, L"FxS2Both");
    both.SetText(L"C:\\machine");
    TScopedRegValue userBoth(HKEY_CURRENT_USER, ShellFolders, L"FxS2Both");
    userBoth.SetText(L"C:\\user");
    TScopedRegValue shorter(HKEY_CURRENT_USER, ShellFolders, L"FxS2Abc");
    shorter.SetText(L"C:\\short");
    TScopedRegValue longer(HKEY_CURRENT_USER, ShellFolders, L"FxS2AbcDef");
    longer.SetText(L"C:\\long");
    TScopedRegValue number(HKEY_CURRENT_USER, ShellFolders, L"FxS2Number");
    number.SetNumber(7);
    const TScopedVariable a(L"FX_S2_A", L"alpha");

    const ExpandCase cases[] = {
        {L"shell:desktop\\x", desktop + L"\\x"},
        {L"Shell:Desktop\\x", L"Shell:Desktop\\x"},
        {L"SHELL:desktop", L"SHELL:desktop"},
        {L"shell:nothing;SHELL:Desktop;shell:DESKTOP", L"shell:nothing;" + desktop + L";" + desktop},
        {L"shell:fxs2both", L"C:\\machine"},
        {L"shell:fxs2abcdef", L"C:\\shortdef"},
        {L"shell:fxs2number", L"shell:fxs2number"},
        {L"C:\\plain", L"C:\\plain"},
    };
    for (const ExpandCase& c : cases) {
        EXPECT_EQ(ExpandShellFolders(c.Text), c.Expected) << c.Text;
    }
    // ExpandPath expands the shell name and then the percent variable.
    EXPECT_EQ(ExpandPath(L"shell:desktop\\%FX_S2_A%"), desktop + L"\\alpha");
}

TEST(Paths, SystemFacts) {
    const std::wstring drive = GetSystemDrive();
    wchar_t windows[MAX_PATH];
    ASSERT_GT(GetSystemWindowsDirectoryW(windows, MAX_PATH), 2u);
    // The system drive is the first two characters of the Windows folder, such as "C:".
    EXPECT_EQ(drive, std::wstring(windows, 2)) << "the drive of the Windows folder";
    EXPECT_EQ(GetCurrentUserName(), Environment(L"USERNAME"));
}

TEST(Paths, AppDataPathPerKind) {
    const std::wstring name = L"FetchoraS2-" + std::to_wstring(GetCurrentProcessId());
    const std::wstring local = ExpandPath(L"%LOCALAPPDATA%\\");
    // The first flag puts the fixed folder shown here between the base and the name; every result
    // ends in a backslash.
    EXPECT_EQ(GetAppDataPath(name, true, false, TAppDataKind::adLocal), local + L"HalvexSoftware\\" + name + L"\\");
    EXPECT_FALSE(FolderExists(local + L"HalvexSoftware\\" + name)) << "nothing is created";
    EXPECT_EQ(GetAppDataPath(name, false, false, TAppDataKind::adRoaming),
              Environment(L"APPDATA") + L"\\" + name + L"\\");
    EXPECT_EQ(GetAppDataPath(name, false, false, TAppDataKind::adLocalLow),
              Environment(L"USERPROFILE") + L"\\AppData\\LocalLow\\" + name + L"\\");
    // 3 is past the last kind and must raise ERangeError.
    EXPECT_THROW(GetAppDataPath(name, false, false, static_cast<TAppDataKind>(3)), ERangeError);
}

TEST(Paths, AppDataPathCreatesTheMissingFolders) {
    TScratchFolder scratch(L"appdata");
    {
        // Pointing LOCALAPPDATA at the scratch folder makes the created folders land there and
        // vanish with it.
        const TScopedVariable local(L"LOCALAPPDATA", scratch.Path().c_str());
        EXPECT_EQ(GetAppDataPath(L"Halvex Installer", true, true, TAppDataKind::adLocal),
                  scratch.Path() + L"\\HalvexSoftware\\Halvex Installer\\");
        EXPECT_TRUE(FolderExists(scratch / L"HalvexSoftware\\Halvex Installer"));
        EXPECT_EQ(GetAppDataPath(L"Plain", false, true, TAppDataKind::adLocal), scratch.Path() + L"\\Plain\\");
        EXPECT_TRUE(FolderExists(scratch / L"Plain"));
    }
    scratch.MakeFile(L"blocked", 1);
    // LOCALAPPDATA now names a file, so creating folders below it has to fail.
    const TScopedVariable blocked(L"LOCALAPPDATA", (scratch / L"blocked").c_str());
    EXPECT_THROW(GetAppDataPath(L"Name", true, true, TAppDataKind::adLocal), EOSError);
    EXPECT_NO_THROW(GetAppDataPath(L"Name", true, false, TAppDataKind::adLocal)) << "without creating, no check";
}

// Run only in the copies that the tests below start, which Wine reports as another Windows.
TEST(PathsOnOtherSystems, DISABLED_AppDataPathUsesDocumentsAndSettings) {
    // Below 6.0 all three kinds share one folder under Documents and Settings.
    ASSERT_LT(GetWindowsVersionNumber(), 6.0f);
    const std::wstring expected = GetSystemDrive() + L"\\Documents and Settings\\" + GetCurrentUserName() +
                                  L"\\Application Data\\HalvexSoftware\\Fetchora\\";
    for (TAppDataKind kind : {TAppDataKind::adLocal, TAppDataKind::adRoaming, TAppDataKind::adLocalLow}) {
        EXPECT_EQ(GetAppDataPath(L"Fetchora", true, false, kind), expected);
    }
}

TEST(PathsOnOtherSystems, DISABLED_VersionNumberIsTheMajorAndTenthsOfTheMinor) {
    // The expected text, such as "5.1", is set by the parent process in its environment.
    EXPECT_FLOAT_EQ(GetWindowsVersionNumber(), std::stof(Environment(L"FETCHORA_EXPECTED_VERSION")));
}

// Runs one test of PathsOnOtherSystems in a copy of this program that Wine reports as the
// Windows version WineVersion ("winxp", "win7", ...); the test must have run and passed.
void RunAsOtherWindows(const wchar_t* WineVersion, const wchar_t* Test) {
    // Only Wine exports wine_get_version from ntdll.
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr) {
        GTEST_SKIP() << "needs Wine, which can report another Windows version for one program";
    }
    SCOPED_TRACE(testing::PrintToString(std::wstring(WineVersion)));
    TScratchFolder scratch(L"othersystem");
    // Wine looks up AppDefaults by executable name, so the name carries the version and the
    // process id to keep each copy's key apart.
    const std::wstring program =
        L"fetchora-" + std::wstring(WineVersion) + L"-" + std::to_wstring(GetCurrentProcessId()) + L".exe";
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    ASSERT_TRUE(CopyFileW(self, (scratch / program).c_str(), TRUE));
    const std::wstring appDefaults = L"Software\\Wine\\AppDefaults\\" + program;
    {
        // The scoped value is deleted at the end of this block, before RegDeleteKeyW removes its
        // key.
        TScopedRegValue version(HKEY_CURRENT_USER, appDefaults.c_str(), L"Version");
        version.SetText(WineVersion);
        // Disabled tests run only with --gtest_also_run_disabled_tests; the XML output goes to the
        // scratch folder.
        std::wstring command = L"\"" + (scratch / program) +
                               L"\" --gtest_also_run_disabled_tests --gtest_filter=PathsOnOtherSystems." + Test +
                               L" --gtest_output=xml:\"" + (scratch / L"result.xml") + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        // A null environment makes the child inherit this one, so the variable the caller set
        // reaches the copy.
        ASSERT_TRUE(
            CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process));
        // The wrappers close both handles even when an assertion below returns early.
        const TUniqueKernelHandle processHandle(process.hProcess);
        const TUniqueKernelHandle threadHandle(process.hThread);
        ASSERT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
        // Starting at 1 makes a failed GetExitCodeProcess count as failure.
        DWORD exitCode = 1;
        GetExitCodeProcess(process.hProcess, &exitCode);
        EXPECT_EQ(exitCode, 0u);
    }
    RegDeleteKeyW(HKEY_CURRENT_USER, appDefaults.c_str());
    std::ostringstream result;
    result << std::ifstream((scratch / L"result.xml").c_str()).rdbuf();
    // The exit code alone would not tell a passing test from a filter that matched none.
    EXPECT_NE(result.str().find("<testsuites tests=\"1\" failures=\"0\""), std::string::npos) << result.str();
    // status="run" shows the single test ran rather than being skipped.
    EXPECT_NE(result.str().find("status=\"run\""), std::string::npos) << result.str();
}

TEST(Paths, AppDataPathOnOldSystems) {
    RunAsOtherWindows(L"winxp", L"DISABLED_AppDataPathUsesDocumentsAndSettings");
}

TEST(Paths, VersionNumberOfEachSystem) {
    const struct {
        const wchar_t* WineVersion;
        const wchar_t* Expected;
    } cases[] = {{L"winxp", L"5.1"}, {L"win7", L"6.1"}, {L"win81", L"6.3"}, {L"win10", L"10.0"}};
    for (const auto& c : cases) {
        const TScopedVariable expected(L"FETCHORA_EXPECTED_VERSION", c.Expected);
        RunAsOtherWindows(c.WineVersion, L"DISABLED_VersionNumberIsTheMajorAndTenthsOfTheMinor");
    }
}

TEST(Paths, FolderSizeCountsFilesOfEveryLevel) {
    TScratchFolder scratch(L"size");
    EXPECT_EQ(GetFolderSize(scratch.Path()), 0);
    scratch.MakeFile(L"two.bin", 2048);
    scratch.MakeFolder(L"sub");
    scratch.MakeFile(L"sub\\one.bin", 1024);
    // 2048 + 1024 bytes at two levels; the trailing backslash must give the same 3072.
    EXPECT_EQ(GetFolderSize(scratch.Path()), 3072);
    EXPECT_EQ(GetFolderSize(scratch.Path() + L"\\"), 3072);

    // A folder named like a variable is itself; only the caller's path is expanded.
    scratch.MakeFolder(L"%TEMP%");
    scratch.MakeFile(L"%TEMP%\\five.bin", 5);
    const TScopedVariable variable(L"FX_S2_SCRATCH", scratch.Path().c_str());
    // The caller's path is expanded to the scratch folder, while the "%TEMP%" folder is counted
    // literally, adding 5 to reach 3077.
    EXPECT_EQ(GetFolderSize(L"%FX_S2_SCRATCH%"), 3077);

    // Past 4 GiB the high half of the size counts. Setting the end only, so it costs no disk.
    {
        const TUniqueFileHandle big(
            CreateFileW((scratch / L"big.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        ASSERT_TRUE(big);
        LARGE_INTEGER end{};
        // 5 << 30 is 5 GiB, 5368709120 bytes, past what 32 bits hold.
        end.QuadPart = 5LL << 30;
        ASSERT_TRUE(SetFilePointerEx(big.get(), end, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(big.get()));
    }
    EXPECT_EQ(GetFolderSize(scratch.Path()), (5LL << 30) + 3077);
    RemoveFile(scratch / L"big.bin");

    // A missing path, a file and empty text all count as 0.
    for (const std::wstring& path : {scratch / L"missing", scratch / L"two.bin", std::wstring()}) {
        EXPECT_EQ(GetFolderSize(path), 0) << path;
    }
}

TEST(Paths, FolderSizeDoesNotEnterFolderLinks) {
    TScratchFolder scratch(L"sizelink");
    scratch.MakeFolder(L"counted");
    scratch.MakeFile(L"counted\\file.bin", 100);
    scratch.MakeFolder(L"outside");
    scratch.MakeFile(L"outside\\elsewhere.bin", 7000);
    // "back-up" points to its own folder and "away" to the 7000 bytes outside; a total of 100
    // shows neither was entered.
    if (!scratch.MakeFolderLink(scratch / L"counted\\back-up", scratch / L"counted") ||
        !scratch.MakeFolderLink(scratch / L"counted\\away", scratch / L"outside")) {
        GTEST_SKIP() << "no folder links on this system";
    }
    EXPECT_EQ(GetFolderSize(scratch / L"counted"), 100);
}

TEST(Paths, UserShellFolderByNumber) {
    const std::wstring profile = ExpandPath(L"%USERPROFILE%");
    ASSERT_FALSE(profile.empty());
    // Number 0 stands for the profile folder.
    EXPECT_EQ(GetUserShellFolder(0), profile);

    struct {
        uint8_t Folder;
        const wchar_t* ValueName;
    } const folders[] = {
        {1, L"AppData"},   {2, L"Local AppData"}, {3, L"Personal"}, {4, L"My Pictures"},
        {5, L"Desktop"},   {6, L"My Music"},      {7, L"My Video"}, {8, L"NetHood"},
        {9, L"Recent"},    {10, L"Start Menu"},   {11, L"Startup"}, {12, L"{374DE290-123F-4565-9164-39C4925E467B}"},
        {13, L"Programs"},
    };
    for (const auto& f : folders) {
        EXPECT_EQ(GetUserShellFolder(f.Folder),
                  ExpandPath(ReadRegText(HKEY_CURRENT_USER, UserShellFolders, f.ValueName)))
            << f.ValueName;
    }
    EXPECT_EQ(GetUserShellFolder(5), profile + L"\\Desktop") << "stored unexpanded, returned expanded";

    std::vector<std::wstring> messages;
    // The messages the code would show go to this lambda, which records the text and answers IDOK,
    // so no dialog waits for a user.
    const TMessageOverride recorder([&messages](const std::wstring&, const std::wstring& Text, UINT) {
        messages.push_back(Text);
        return IDOK;
    });
    TScopedRegValue netHood(HKEY_CURRENT_USER, UserShellFolders, L"NetHood");
    netHood.SetText(L"%USERPROFILE%\\FxS2Net", REG_EXPAND_SZ);
    EXPECT_EQ(GetUserShellFolder(8), profile + L"\\FxS2Net");
    netHood.Remove();
    // A removed value, and numbers 14 and 255 beyond the table, give empty text without a message.
    EXPECT_EQ(GetUserShellFolder(8), L"");
    EXPECT_EQ(GetUserShellFolder(14), L"");
    EXPECT_EQ(GetUserShellFolder(255), L"");
    EXPECT_TRUE(messages.empty()) << "a missing value is no error";

    // A DWORD of the wrong type gives empty text and exactly one registry error message.
    netHood.SetNumber(1);
    EXPECT_EQ(GetUserShellFolder(8), L"");
    EXPECT_EQ(messages, std::vector<std::wstring>{L"Windows Registry Error: Cannot read from the Windows Registry"});
}

} // namespace
