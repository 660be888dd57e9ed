#include "installer/InstanceGuard.h"

#include "installer/ExitCodes.h"
#include "installer/InstallerState.h"
#include "installer/RunConsole.h"
#include "sysutil/CommandLine.h"
#include "sysutil/Exceptions.h"
#include "sysutil/Handles.h"
#include "sysutil/Processes.h"
#include "sysutil/Seams.h"

#include <windows.h>

#include <vector>

std::wstring InstallerExecutablePath() {
    return ProcessImagePath(GetCurrentProcess());
}

std::wstring InstanceNameOf(const std::wstring& ExePath) {
    std::wstring name;
    name.reserve(ExePath.size());
    for (const wchar_t c : ExePath) {
        if (c == L'.' || c == L'\\') {
            name += L'_';
        } else if (c != L':') {
            name += c;
        }
    }
    if (name.size() > 100) {
        name = name.substr(name.size() - 101, 100);
    }
    return name;
}

std::wstring GetInstanceName() {
    static const std::wstring name = InstanceNameOf(InstallerExecutablePath());
    return name;
}

bool IsAnotherInstanceRunning() {
    // Never closed: the first instance holds the semaphore until it ends.
    static std::vector<TUniqueKernelHandle> held;
    TUniqueKernelHandle semaphore(CreateSemaphoreW(nullptr, 0, 1, GetInstanceName().c_str()));
    const bool exists = semaphore && GetLastError() == ERROR_ALREADY_EXISTS;
    if (semaphore) {
        held.push_back(std::move(semaphore));
    }
    return exists;
}

unsigned RestartAsAdmin(const std::wstring& Prefix) {
    const std::wstring prefix = Prefix.empty() ? Prefix : Prefix + L' ';
    // This copy stays until the elevated one has ended, so that it finds this one running
    // and takes "-force", and so that whoever started the installer learns how it went.
    TProgramStart start;
    start.Verb = L"runas";
    start.FileName = InstallerExecutablePath();
    start.Parameters = prefix + L"-force " + GetTypedParameterLine(StartCommandLine);
    start.Wait = true;
    const TProgramRun run = StartProgram(start);
    if (run.ExitCode) {
        return *run.ExitCode;
    }
    if (run.Error == ERROR_CANCELLED) {
        ConsoleLog(L"(!) Elevation was declined: nothing was installed");
    } else if (run.Error != ERROR_SUCCESS) {
        ConsoleLog(L"(!) The installer could not be restarted as administrator: " + SystemErrorMessage(run.Error));
    }
    return ExitElevationRefused;
}
