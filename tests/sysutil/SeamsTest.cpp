#include "sysutil/Seams.h"
#include "sysutil/ShellRun.h"

#include <gtest/gtest.h>

namespace {

// Without a handler of its own a start goes to the shell: waited for, it gives the program's
// exit code; a program that cannot start gives the system's reason and no exit code.
TEST(ProgramStart, TellsWhatBecameOfTheStart) {
    const std::wstring cmd = SystemProgramPath(L"cmd.exe");
    struct TCase {
        std::wstring FileName;
        const wchar_t* Parameters;
        bool Wait;
        bool Started;
        std::optional<DWORD> ExitCode;
    };
    const TCase cases[] = {
        {cmd, L"/c exit 7", true, true, 7},
        {cmd, L"/c exit 0", true, true, 0},
        {cmd, L"/c exit 7", false, true, std::nullopt},
        {SystemProgramPath(L"no-such-program.exe"), L"", true, false, std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.FileName + L" " + c.Parameters));
        TProgramStart start{L"open", c.FileName, c.Parameters, L"", SW_HIDE};
        start.Wait = c.Wait;
        const TProgramRun run = StartProgram(start);
        EXPECT_EQ(run.Error == ERROR_SUCCESS, c.Started) << run.Error;
        EXPECT_EQ(run.ExitCode, c.ExitCode);
    }
}

} // namespace
