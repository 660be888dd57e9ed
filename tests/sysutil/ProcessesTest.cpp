/*
 * Tests the process helpers against the live system and against a recorded start.
 * GetRunningProcesses is taken as a snapshot of TProcess records, which are checked for this
 * test's own process and for cmd.exe children it starts. CloseProcess and KillProcess are checked
 * two ways: once with a TStartOverride that records the TProgramStart in place of running it, and
 * once for real on a waiting child. TWaitingChild owns each child's handles and terminates a child
 * still running when it goes out of scope. GetIcon is checked with one existing file and several
 * names that are not files.
 */
#include "sysutil/Processes.h"
#include "sysutil/Handles.h"
#include "sysutil/Seams.h"
#include "sysutil/ShellRun.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The length GetModuleFileNameW returns sizes the string, so the unused tail of the buffer is left
// out; a failed call returns 0 and gives an empty string. The buffer is four times MAX_PATH so
// that long paths fit.
std::wstring OwnExecutable() {
    wchar_t path[MAX_PATH * 4];
    return std::wstring(path, GetModuleFileNameW(nullptr, path, MAX_PATH * 4));
}

// The pointer points into Processes and is valid only while that vector lives; nullptr means no
// record has that PID.
const TProcess* FindProcess(const std::vector<TProcess>& Processes, DWORD PID) {
    const auto found =
        std::find_if(Processes.begin(), Processes.end(), [PID](const TProcess& p) { return p.PID == PID; });
    return found == Processes.end() ? nullptr : &*found;
}

TEST(Processes, ListContainsTheRunningTestItself) {
    const std::vector<TProcess> processes = GetRunningProcesses();
    // The snapshot is taken while this process runs, so it must contain the current PID.
    const TProcess* self = FindProcess(processes, GetCurrentProcessId());
    ASSERT_NE(self, nullptr) << processes.size() << " processes listed";
    const std::wstring own = OwnExecutable();
    // Module must be the file part only, the text after the last backslash: "C:\t\x.exe" gives
    // "x.exe". With no backslash, npos + 1 wraps to 0 and the whole string is kept.
    EXPECT_EQ(self->Module, own.substr(own.find_last_of(L'\\') + 1));
    // The last argument TRUE makes the ordinal comparison ignore case, because the listed full
    // path may differ in case from the module path.
    EXPECT_EQ(CompareStringOrdinal(self->FileName.c_str(), -1, own.c_str(), -1, TRUE), CSTR_EQUAL)
        << self->FileName << " is not " << own;
    EXPECT_GE(self->Threads, 1u);
    EXPECT_NE(self->ParentPID, self->PID);
    // The listing is expected to fill in no command line for a process.
    EXPECT_TRUE(self->Command.empty());
}

// Pairs a TProcess member function, called through a pointer to member, with the taskkill
// parameters it must produce.
struct TaskkillCase {
    void (TProcess::*Method)() const;
    const wchar_t* Parameters;
};

TEST(Processes, CloseAndKillRunTaskkillFromTheSystemFolderHidden) {
    const TaskkillCase cases[] = {
        {&TProcess::CloseProcess, L"/PID \"4312\""},
        {&TProcess::KillProcess, L"/PID \"4312\" /F"},
    };
    for (const TaskkillCase& c : cases) {
        std::vector<TProgramStart> starts;
        // The recorder is declared inside the loop, so each case records into its own fresh vector
        // and gets an empty TProgramRun back in place of a real start.
        const TStartOverride recorder([&starts](const TProgramStart& Start) {
            starts.push_back(Start);
            return TProgramRun{};
        });
        TProcess process;
        // Any number works here, as long as it matches the quoted PID in the expected parameters.
        process.PID = 4312;
        (process.*c.Method)();
        // Each call must make exactly one start.
        ASSERT_EQ(starts.size(), 1u) << c.Parameters;
        EXPECT_EQ(starts[0].Verb, L"open");
        // Taskkill is named by its full system path, not looked up by search, and it runs hidden
        // with no working folder.
        EXPECT_EQ(starts[0].FileName, SystemProgramPath(L"taskkill.exe"));
        EXPECT_EQ(starts[0].Parameters, c.Parameters);
        EXPECT_EQ(starts[0].WorkingFolder, L"");
        EXPECT_EQ(starts[0].ShowCommand, SW_HIDE);
    }
}

// A console program that waits for input that never comes, until it is killed. A guarded
// child has an empty access list, so that no one else can open it, like a system process.
struct TWaitingChild {
    // Kept open so that the test can wait on the child and the destructor can end it.
    TUniqueKernelHandle Process;
    // Holding the write end open, with nothing ever written, keeps "pause" blocked on reading its
    // input.
    TUniqueKernelHandle InputWrite;
    // Stays 0 when the pipe or the process could not be created.
    DWORD PID = 0;

    explicit TWaitingChild(bool Guarded = false) {
        SECURITY_DESCRIPTOR guard;
        ACL nobody;
        InitializeSecurityDescriptor(&guard, SECURITY_DESCRIPTOR_REVISION);
        // The ACL is given only the size of its header, so it can hold no entries. A DACL with no
        // entries grants nobody any access.
        InitializeAcl(&nobody, sizeof(nobody), ACL_REVISION);
        SetSecurityDescriptorDacl(&guard, TRUE, &nobody, FALSE);
        SECURITY_ATTRIBUTES processSecurity{sizeof(processSecurity), &guard, FALSE};
        SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
        HANDLE read = nullptr;
        HANDLE write = nullptr;
        // On failure Process stays empty, and every test checks Process before using the child.
        if (!CreatePipe(&read, &write, &inherit, 0)) {
            return;
        }
        // This closes the parent's copy of the read end once the constructor returns, after
        // CreateProcessW has passed it on to the child.
        const TUniqueKernelHandle inputRead(read);
        InputWrite.reset(write);
        // Only the read end may reach the child. If the write end were inherited too, the child
        // would hold its own writer, and the pipe could never report the end of input.
        SetHandleInformation(write, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = read;
        // Output and error go to the test's own streams.
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        const std::wstring program = SystemProgramPath(L"cmd.exe");
        // CreateProcessW may write into its command-line buffer, so it is given a mutable string's
        // data() and not c_str().
        std::wstring command = L"\"" + program + L"\" /c pause";
        PROCESS_INFORMATION info{};
        // Inheriting handles (TRUE) is what hands the pipe's read end to the child as its standard
        // input. Only a guarded child gets the empty-DACL process security.
        if (CreateProcessW(program.c_str(), command.data(), Guarded ? &processSecurity : nullptr, nullptr, TRUE,
                           CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info)) {
            // The thread handle is never used, so it is closed at once.
            CloseHandle(info.hThread);
            Process.reset(info.hProcess);
            PID = info.dwProcessId;
        }
    }
    ~TWaitingChild() {
        // Should the kill have failed, the child must not outlive the test.
        if (Process && WaitForSingleObject(Process.get(), 0) == WAIT_TIMEOUT) {
            TerminateProcess(Process.get(), 1);
        }
    }
};

TEST(Processes, KillProcessEndsARealChild) {
    TWaitingChild child;
    ASSERT_TRUE(child.Process) << "cmd.exe could not be started";
    // If the child is still running after 300 ms, it is waiting and has not failed at start.
    ASSERT_EQ(WaitForSingleObject(child.Process.get(), 300), WAIT_TIMEOUT) << "the child should wait";

    const std::vector<TProcess> processes = GetRunningProcesses();
    const TProcess* listed = FindProcess(processes, child.PID);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->Module, L"cmd.exe");
    // The child must be listed with this test as its parent.
    EXPECT_EQ(listed->ParentPID, GetCurrentProcessId());

    // No override is installed here, so the kill runs the real taskkill.
    listed->KillProcess();
    // Waits up to 30 s for the child to end.
    EXPECT_EQ(WaitForSingleObject(child.Process.get(), 30000), WAIT_OBJECT_0) << "taskkill did not end the child";
}

// A guarded child cannot be opened, so its full path cannot be read. It must still be listed with
// its module name and thread count, and with an empty FileName.
TEST(Processes, ListsAProcessThatCannotBeOpenedWithoutFileName) {
    const TWaitingChild child(true);
    ASSERT_TRUE(child.Process) << "cmd.exe could not be started";
    const std::vector<TProcess> processes = GetRunningProcesses();
    const TProcess* listed = FindProcess(processes, child.PID);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->Module, L"cmd.exe");
    EXPECT_EQ(listed->FileName, L"");
    EXPECT_GE(listed->Threads, 1u);
}

TEST(Processes, GetIconOnlyForAnExistingFile) {
    TProcess process;
    // Our test program carries no icon of its own; the system's text editor does.
    process.FileName = SystemProgramPath(L"notepad.exe");
    const TUniqueIcon icon = process.GetIcon();
    EXPECT_TRUE(icon);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon.get(), &info)) << "not a usable icon";
    // GetIconInfo creates the colour and mask bitmaps for the caller, and the caller must delete
    // them.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    wchar_t temp[MAX_PATH];
    // GetTempPathW returns a path ending in a backslash, and its returned length sizes the string.
    const std::wstring folder(temp, GetTempPathW(MAX_PATH, temp));
    // An empty name, a path that does not exist and a folder must each give no icon.
    for (const std::wstring& missing : {std::wstring(), OwnExecutable() + L".missing", folder}) {
        process.FileName = missing;
        EXPECT_FALSE(process.GetIcon()) << "FileName " << missing;
    }
}

} // namespace
