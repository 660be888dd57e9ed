// The program's contacts with the user and with the rest of the system go through these
// routines, one each: showing a message or question, starting another program, and asking
// whether the user is an administrator. Each has a handler that the program (or a test) may
// replace; an empty handler restores the system's behaviour. The program ends only by
// returning from its entry point, so ending it needs no routine of its own.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

// A message or question. Flags are MB_* values; the result is IDOK, IDYES, IDNO, ...
using TMessageHandler = std::function<int(const std::wstring& Title, const std::wstring& Text, UINT Flags)>;
int ShowMessage(const std::wstring& Title, const std::wstring& Text, UINT Flags);
TMessageHandler SetMessageHandler(TMessageHandler Handler);

// A program started through the shell, waited for only on request.
struct TProgramStart {
    std::wstring Verb; // "open" or "runas"
    std::wstring FileName;
    std::wstring Parameters;
    std::wstring WorkingFolder;
    int ShowCommand = SW_SHOWNORMAL;
    bool Wait = false; // until the program has ended, for its exit code
};
// What became of a start: the system's reason when nothing started (ERROR_CANCELLED when the
// user declined the elevation prompt), and the exit code of a program that was waited for.
struct TProgramRun {
    DWORD Error = ERROR_SUCCESS;
    std::optional<DWORD> ExitCode;
};
using TStartHandler = std::function<TProgramRun(const TProgramStart& Start)>;
TProgramRun StartProgram(const TProgramStart& Start);
TStartHandler SetStartHandler(TStartHandler Handler);

// Whether the calling thread's token has the Administrators group enabled.
using TAdminHandler = std::function<bool()>;
bool IsUserAdmin();
TAdminHandler SetAdminHandler(TAdminHandler Handler);

// Puts a handler in place for the lifetime of the object and restores the previous one.
template <typename THandler, THandler (*Set)(THandler)> class TSeamOverride {
public:
    explicit TSeamOverride(THandler Handler) : FPrevious(Set(std::move(Handler))) {}
    ~TSeamOverride() { Set(std::move(FPrevious)); }
    TSeamOverride(const TSeamOverride&) = delete;
    TSeamOverride& operator=(const TSeamOverride&) = delete;

private:
    THandler FPrevious;
};
using TMessageOverride = TSeamOverride<TMessageHandler, SetMessageHandler>;
using TStartOverride = TSeamOverride<TStartHandler, SetStartHandler>;
using TAdminOverride = TSeamOverride<TAdminHandler, SetAdminHandler>;
