// Console lines for a windowed program (the installer, the uninstaller). A line goes to the
// standard output the process was handed (a file or a pipe), otherwise to the console of the
// process that started it, once attached. Class operations only.
#pragma once

#include <string>

class sysconsole {
public:
    sysconsole() = delete;

    // Full path of the executable of the process that started this one; empty when unknown.
    static std::wstring GetParentProcessName();
    // The parent is cmd.exe or powershell.exe; asked anew on every call.
    static bool ConsoleCalled();
    // Attaches to the parent's console, unless attached already; without Force only when
    // ConsoleCalled. True only when this call attached.
    static bool Connect(bool Force = false);
    // One line (with CR LF), once attached. False when it could not be written (no console,
    // a closed pipe): whoever reads the lines may have gone, and that never stops the caller.
    static bool QuickOutput(const std::wstring& Text);
    static void Disconnect();

private:
    static bool ConsoleAttached;
};
