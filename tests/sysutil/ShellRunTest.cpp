/*
 * Tests the shell-run helpers. RunProgram is checked through a TStartOverride that records the
 * TProgramStart it builds, and then for real through the shell, with a hidden cmd.exe that writes
 * its working folder to a file. SystemProgramPath is checked against the Windows directory.
 * IsUserAdmin is checked against the thread's token by impersonating a restricted copy of the
 * process token.
 */
#include "sysutil/ShellRun.h"
#include "sysutil/Handles.h"
#include "sysutil/Seams.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One combination of RunProgram's flags with the verb and show command each must turn into.
struct RunCase {
    bool Visible;
    bool Elevated;
    const wchar_t* Verb;
    int ShowCommand;
};

// Visible chooses SW_SHOWNORMAL over SW_HIDE, and Elevated chooses the "runas" verb over "open".
// The file, the parameters (quotes included) and the folder must pass through unchanged.
TEST(ShellRun, RunProgramMapsVisibleAndElevated) {
    const RunCase cases[] = {
        {true, false, L"open", SW_SHOWNORMAL},
        {false, false, L"open", SW_HIDE},
        {true, true, L"runas", SW_SHOWNORMAL},
        {false, true, L"runas", SW_HIDE},
    };
    for (const RunCase& c : cases) {
        std::vector<TProgramStart> starts;
        const TStartOverride recorder([&starts](const TProgramStart& Start) {
            starts.push_back(Start);
            return TProgramRun{};
        });
        RunProgram(L"C:\\Apps\\Tool.exe", c.Visible, L"-alluser -force \"C:\\a b\"", c.Elevated, L"C:\\Apps");
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].Verb, c.Verb) << c.Visible << c.Elevated;
        EXPECT_EQ(starts[0].ShowCommand, c.ShowCommand) << c.Visible << c.Elevated;
        EXPECT_EQ(starts[0].FileName, L"C:\\Apps\\Tool.exe");
        EXPECT_EQ(starts[0].Parameters, L"-alluser -force \"C:\\a b\"");
        EXPECT_EQ(starts[0].WorkingFolder, L"C:\\Apps");
    }
}

// Lowers each character with towlower, so paths can be compared regardless of case.
std::wstring Lower(std::wstring Text) {
    for (wchar_t& c : Text) {
        c = static_cast<wchar_t>(std::towlower(c));
    }
    return Text;
}

TEST(ShellRun, SystemProgramsAreNamedByTheirFullPath) {
    wchar_t windows[MAX_PATH];
    // The expected prefix is the Windows directory, lowered, plus "\system32\". The comparison
    // lowers both sides, because the case of the real path may differ.
    const std::wstring system = Lower(std::wstring(windows, GetWindowsDirectoryW(windows, MAX_PATH))) + L"\\system32\\";
    for (const wchar_t* name : {L"taskkill.exe", L"cmd.exe"}) {
        const std::wstring path = SystemProgramPath(name);
        EXPECT_EQ(Lower(path), system + name);
        // The named program must really exist at that path.
        EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
    }
}

// Through the real shell: a hidden command interpreter that writes its working folder.
TEST(ShellRun, RunProgramStartsARealProgramInItsWorkingFolder) {
    wchar_t temp[MAX_PATH];
    // The PID in the folder name keeps runs that happen at the same time apart. The temporary path
    // already ends in a backslash.
    const std::wstring folder =
        std::wstring(temp, GetTempPathW(MAX_PATH, temp)) + L"fetchora-run-" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring output = folder + L"\\cd.txt";

    // cd writes to cd.tmp, and only then is the file moved to cd.txt. This way cd.txt appears only
    // when it is complete, and the poll below never reads a half-written line.
    RunProgram(SystemProgramPath(L"cmd.exe"), false, L"/c cd > cd.tmp && move cd.tmp cd.txt", false, folder);
    DWORD waited = 0;
    // Polls in 50 ms steps for up to 20 s for the output file to appear.
    while (GetFileAttributesW(output.c_str()) == INVALID_FILE_ATTRIBUTES && waited < 20000) {
        Sleep(50);
        waited += 50;
    }
    std::string written;
    std::getline(std::ifstream(output.c_str()), written);
    // A trailing carriage return is dropped so that the line compares with the folder path.
    if (!written.empty() && written.back() == '\r') {
        written.pop_back();
    }
    // Cleans up before any assertion, because a failing ASSERT returns from the test and would
    // leave the folder behind.
    DeleteFileW(output.c_str());
    RemoveDirectoryW(folder.c_str());
    ASSERT_LT(waited, 20000u) << "the program did not run";
    EXPECT_EQ(Lower(std::wstring(written.begin(), written.end())), Lower(folder));
}

// The check reads the calling thread's token: impersonating a token whose Administrators group
// is deny-only, as a member's is without elevation, must turn the answer to no.
TEST(ShellRun, TheAdministratorCheckReadsTheThreadsToken) {
    EXPECT_TRUE(IsUserAdmin()) << "Wine runs every user as an administrator";

    TUniqueKernelHandle process;
    ASSERT_TRUE(
        OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY | TOKEN_IMPERSONATE, process.put()));
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof(sid);
    ASSERT_TRUE(CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &sidSize));
    SID_AND_ATTRIBUTES disabled{sid, 0};
    TUniqueKernelHandle restricted;
    // The one SID given in the disable list becomes deny-only in the restricted copy; no
    // privileges are removed and no restricting SIDs are added.
    ASSERT_TRUE(CreateRestrictedToken(process.get(), 0, 1, &disabled, 0, nullptr, 0, nullptr, restricted.put()));

    ASSERT_TRUE(ImpersonateLoggedOnUser(restricted.get()));
    // The answer is stored before RevertToSelf, so the thread is back on its own token before any
    // expectation can fail.
    const bool restrictedAnswer = IsUserAdmin();
    RevertToSelf();
    EXPECT_FALSE(restrictedAnswer) << "the Administrators group is deny-only in the thread's token";
    EXPECT_TRUE(IsUserAdmin()) << "back on the process's own token";
}

} // namespace
