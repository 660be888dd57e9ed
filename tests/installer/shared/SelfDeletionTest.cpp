/*
 * Tests ScheduleSelfDeletion with program start replaced by a TStartOverride recorder, so no cmd
 * actually runs. The first test checks the one start recorded (verb, program, working folder,
 * window state and parameters) and the environment variables the call leaves in this process. The
 * second test checks that a path which cannot be quoted is refused before anything is started.
 */
#include "installer/shared/SelfDeletion.h"
#include "sysutil/Seams.h"
#include "sysutil/ShellRun.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The buffer matches the largest size an environment variable can have. A missing variable makes
// the call return 0, which gives an empty string.
std::wstring Environment(const wchar_t* Name) {
    wchar_t value[32768];
    const DWORD length = GetEnvironmentVariableW(Name, value, 32768);
    return std::wstring(value, length);
}

// A hidden cmd, started by its full path from the system folder, that waits for the program
// to end and then deletes its file (and, on request, the emptied folder). cmd reads the paths
// from its environment, so no character of theirs is taken as syntax.
TEST(SelfDeletion, HandsThePathToAHiddenCmdThroughItsEnvironment) {
    struct TCase {
        const wchar_t* Path;
        bool RemoveFolder;
        const wchar_t* Folder;
        const wchar_t* Parameters;
    };
    // /d skips cmd's AutoRun commands and /v:off turns off delayed expansion. The path appears
    // only as %FETCHORA_SELF% inside double quotes, which cmd expands from the environment it
    // inherits. timeout waits three seconds before del.
    const wchar_t* const deleteSelf = L"/d /v:off /c timeout /t 3 /nobreak && del /f /q \"%FETCHORA_SELF%\"";
    // The second path holds %, & and !, which a command line would otherwise read as syntax; the
    // third also asks for the folder to be removed.
    const TCase cases[] = {
        {L"C:\\Users\\Ann\\Downloads\\Setup (1).exe", false, nullptr, deleteSelf},
        {L"C:\\Users\\%USERNAME%\\50% off & more!\\Setup.exe", false, nullptr, deleteSelf},
        {L"C:\\Program Files\\Fetchora\\Uninstall.exe", true, L"C:\\Program Files\\Fetchora",
         L"/d /v:off /c timeout /t 3 /nobreak && del /f /q \"%FETCHORA_SELF%\" && rmdir \"%FETCHORA_SELF_FOLDER%\""},
    };
    const std::wstring cmd = SystemProgramPath(L"cmd.exe");
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.Path)));
        std::vector<TProgramStart> starts;
        // Records every start and returns an empty TProgramRun in place of a running process.
        const TStartOverride recorder([&](const TProgramStart& Start) {
            starts.push_back(Start);
            return TProgramRun{};
        });
        // All cases run in this one process, so the folder variable is cleared first; otherwise a
        // case without RemoveFolder could read a value left by an earlier case.
        SetEnvironmentVariableW(L"FETCHORA_SELF_FOLDER", nullptr);
        EXPECT_TRUE(ScheduleSelfDeletion(c.Path, c.RemoveFolder));
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].Verb, L"open");
        EXPECT_EQ(starts[0].FileName, cmd);
        // The working folder is the text before the last backslash of cmd's full path.
        EXPECT_EQ(starts[0].WorkingFolder, cmd.substr(0, cmd.rfind(L'\\')));
        EXPECT_EQ(starts[0].ShowCommand, SW_HIDE);
        EXPECT_EQ(starts[0].Parameters, c.Parameters);
        EXPECT_EQ(Environment(L"FETCHORA_SELF"), c.Path);
        // A case without folder removal must leave the variable unset, which reads as empty.
        EXPECT_EQ(Environment(L"FETCHORA_SELF_FOLDER"), c.Folder ? c.Folder : L"");
    }
}

TEST(SelfDeletion, RefusesAPathTheCommandCannotQuote) {
    std::vector<TProgramStart> starts;
    const TStartOverride recorder([&](const TProgramStart& Start) {
        starts.push_back(Start);
        return TProgramRun{};
    });
    // An empty path, and one holding a double quote, which would end the quoted argument.
    for (const wchar_t* path : {L"", L"C:\\a\"b\\Setup.exe"}) {
        EXPECT_FALSE(ScheduleSelfDeletion(path, false)) << ::testing::PrintToString(std::wstring(path));
    }
    // Refusal comes before any start is attempted.
    EXPECT_TRUE(starts.empty());
}

} // namespace
