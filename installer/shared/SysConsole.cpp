/*
 * Lets a windowed program write lines to a console. Connect attaches to the parent's console once,
 * either when forced or when ConsoleCalled finds that the parent is a command shell, and records
 * this in ConsoleAttached. QuickOutput connects on demand and writes through OutputHandle, which
 * prefers an inherited standard output and otherwise opens CONOUT$ once. Disconnect clears the
 * flag, closes that handle and frees the console, so a later Connect attaches anew.
 */
#include "installer/shared/SysConsole.h"

#include "sysutil/Handles.h"
#include "sysutil/Processes.h"
#include "sysutil/TextHelpers.h"
#include "sysutil/Utf8.h"

#include <windows.h>

#include <tlhelp32.h>

bool sysconsole::ConsoleAttached = false;

namespace {

// A process without standard handles of its own (a windowed program) writes to the console
// it attached to through CONOUT$; kept open once opened.
TUniqueFileHandle& ConsoleOutput() {
    static TUniqueFileHandle output;
    return output;
}

HANDLE OutputHandle() {
    const HANDLE standard = GetStdHandle(STD_OUTPUT_HANDLE);
    // Both null and INVALID_HANDLE_VALUE mean no standard output was handed over.
    if (standard != nullptr && standard != INVALID_HANDLE_VALUE) {
        return standard;
    }
    TUniqueFileHandle& output = ConsoleOutput();
    if (!output) {
        // Read access is requested too because GetConsoleMode, which QuickOutput uses to tell a
        // console from a file, needs GENERIC_READ on the handle.
        output.reset(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr));
    }
    return output.get();
}

} // namespace

std::wstring sysconsole::GetParentProcessName() {
    const TUniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) {
        return {};
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    const DWORD self = GetCurrentProcessId();
    // Walks the snapshot to find this process's own entry, which carries the parent's process id.
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ProcessID != self) {
            continue;
        }
        const TUniqueKernelHandle parent(
            OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, entry.th32ParentProcessID));
        // A parent that has exited or cannot be opened with these rights gives empty text.
        if (!parent) {
            return {};
        }
        return ProcessImagePath(parent.get());
    }
    return {};
}

bool sysconsole::ConsoleCalled() {
    const std::wstring path = LowerText(GetParentProcessName());
    // With no backslash, find_last_of gives npos and adding one wraps to zero, so the whole text
    // is taken; an empty path gives an empty name and false.
    const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
    return name == L"cmd.exe" || name == L"powershell.exe";
}

bool sysconsole::Connect(bool Force) {
    if (ConsoleAttached) {
        return false;
    }
    if (!Force && !ConsoleCalled()) {
        return false;
    }
    // Fails harmlessly when the process has a console already (a test run from one).
    AttachConsole(ATTACH_PARENT_PROCESS);
    // Set even when AttachConsole fails, so Connect does not try again until Disconnect;
    // QuickOutput then writes to whatever handle OutputHandle finds.
    ConsoleAttached = true;
    return true;
}

bool sysconsole::QuickOutput(const std::wstring& Text) {
    if (!ConsoleAttached && !Connect(false)) {
        return false;
    }
    const std::wstring line = Text + L"\r\n";
    const HANDLE output = OutputHandle();
    DWORD mode = 0;
    DWORD written = 0;
    // GetConsoleMode succeeds only on a console. WriteConsoleW writes the UTF-16 text directly and
    // counts in characters.
    if (GetConsoleMode(output, &mode)) {
        return WriteConsoleW(output, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
               written == line.size();
    }
    // Redirected to a file or a pipe: UTF-8 bytes, which keep every character of a path.
    const std::string bytes = WideToUtf8(line);
    // Here the count is in bytes of the UTF-8 text, not characters.
    return WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

void sysconsole::Disconnect() {
    ConsoleAttached = false;
    ConsoleOutput().reset();
    FreeConsole();
}
