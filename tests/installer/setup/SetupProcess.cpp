/*
 * Starts a program with standard input read from NUL and with standard output and standard error
 * both going into one anonymous pipe. It reads that pipe while it waits for the process to end,
 * and kills the process once a fixed time has passed. It returns the exit code and the output,
 * decoded from UTF-8 and split into lines. Both public functions only build a command line and
 * pass it to Run. RunFromCommandPrompt goes through the system's cmd /c, and RunDirectly names the
 * program's own path as the application.
 */
#include "SetupProcess.h"

#include "sysutil/Handles.h"
#include "sysutil/ShellRun.h"
#include "sysutil/Utf8.h"

#include <gtest/gtest.h>

namespace {

// Longer than any run of the build takes; a run that is still going has hung.
constexpr DWORD TimeoutMilliseconds = 120000;

// Splits only at "\r\n", so a lone "\n" stays inside a line. For example, "a\r\nb" gives "a" and
// "b", and "a\r\n\r\n" gives "a" and "". A break at the very end adds no line of its own, because
// by then start equals the text's size.
std::vector<std::wstring> SplitLines(const std::wstring& Text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t end; (end = Text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2) {
        lines.push_back(Text.substr(start, end - start));
    }
    if (start < Text.size()) {
        lines.push_back(Text.substr(start));
    }
    return lines;
}

TCommandRun Run(const std::wstring& Application, std::wstring CommandLine, const std::wstring& Folder,
                TOutputEnd Output) {
    // Marks both the pipe and the NUL handle inheritable, so the child gets them through the TRUE
    // bInheritHandles passed to CreateProcessW.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    TUniqueKernelHandle readEnd;
    TUniqueKernelHandle writeEnd;
    EXPECT_TRUE(CreatePipe(readEnd.put(), writeEnd.put(), &inherit, 0));
    // Only the write end stays inheritable. The read end belongs to this process alone, so the
    // child never holds a reader on its own output.
    SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);
    if (Output == TOutputEnd::Closed) {
        // Closed drops the only reader before the child starts, so each of the child's writes
        // fails. It also leaves readEnd empty, which makes the read loop below skip all reading.
        readEnd.reset();
    }
    TUniqueFileHandle input(
        CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr));

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = writeEnd.get();
    startup.hStdError = writeEnd.get();
    PROCESS_INFORMATION process{};
    // CommandLine is taken by value because CreateProcessW needs a writable command-line buffer
    // and may change it.
    if (!CreateProcessW(Application.c_str(), CommandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, Folder.c_str(),
                        &startup, &process)) {
        ADD_FAILURE() << "the program did not start: " << GetLastError();
        return {};
    }
    const TUniqueKernelHandle processHandle(process.hProcess);
    const TUniqueKernelHandle threadHandle(process.hThread);
    // Drops this process's copies of the write end and of NUL once the child has its own, so only
    // the child and whatever it starts hold them.
    writeEnd.reset();
    input.reset();

    // Reads what is there until the process has ended: a process the run starts in passing
    // (Wine's desktop process, a hidden self-deletion command) may inherit the pipe and keep
    // it open.
    std::string output;
    const ULONGLONG deadline = GetTickCount64() + TimeoutMilliseconds;
    for (bool ended = false; !ended;) {
        // Waits at most 50 ms per round, so the pipe is drained often and a child blocked on a
        // full pipe can go on writing.
        ended = WaitForSingleObject(processHandle.get(), 50) == WAIT_OBJECT_0;
        DWORD available = 0;
        // Peeks first, so ReadFile runs only when bytes are waiting and never blocks on a pipe
        // that a leftover process keeps open.
        while (readEnd && PeekNamedPipe(readEnd.get(), nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            char buffer[4096];
            DWORD read = 0;
            if (!ReadFile(readEnd.get(), buffer, sizeof(buffer), &read, nullptr) || read == 0) {
                break;
            }
            output.append(buffer, read);
        }
        // Checks the deadline only while the process still runs. Past 120000 ms (120 s), the
        // process is killed with exit code 999, and that code is then reported in ExitCode.
        if (!ended && GetTickCount64() > deadline) {
            ADD_FAILURE() << "still running after " << TimeoutMilliseconds / 1000 << " s: " << WideToUtf8(CommandLine);
            TerminateProcess(processHandle.get(), 999);
            WaitForSingleObject(processHandle.get(), INFINITE);
            ended = true;
        }
    }
    TCommandRun run;
    GetExitCodeProcess(processHandle.get(), &run.ExitCode);
    run.Lines = SplitLines(Utf8ToWide(output));
    return run;
}

} // namespace

TCommandRun RunFromCommandPrompt(const std::wstring& Folder, const std::wstring& Program,
                                 const std::wstring& Parameters) {
    return Run(SystemProgramPath(L"cmd.exe"), L"cmd /c " + Program + (Parameters.empty() ? L"" : L" " + Parameters),
               Folder, TOutputEnd::Read);
}

TCommandRun RunDirectly(const std::wstring& Folder, const std::wstring& Program, const std::wstring& Parameters,
                        TOutputEnd Output) {
    const std::wstring path = Folder + L"\\" + Program;
    return Run(path, L"\"" + path + L"\"" + (Parameters.empty() ? L"" : L" " + Parameters), Folder, Output);
}
