/*
 * Holds one replaceable handler for each contact with the system, in file-level slots. Each public
 * routine calls its handler when one is set, and the system function otherwise. The setters swap
 * handlers through Exchange and return the previous one, which TSeamOverride uses to put it back.
 */
#include "sysutil/Seams.h"

#include "sysutil/Handles.h"

#include <shellapi.h>

namespace {

TMessageHandler GMessageHandler;
TStartHandler GStartHandler;
TAdminHandler GAdminHandler;

template <typename THandler> THandler Exchange(THandler& Slot, THandler Handler) {
    // The old handler is moved out before the new one is stored, so the caller gets it back intact
    // and can restore it later.
    THandler previous = std::move(Slot);
    Slot = std::move(Handler);
    return previous;
}

bool SystemUserAdmin() {
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    TUniqueSid admins;
    if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                  admins.put())) {
        return false;
    }
    BOOL member = FALSE;
    // A null token checks the calling thread's own token; a failed check counts as no
    // administrator.
    return CheckTokenMembership(nullptr, admins.get(), &member) != FALSE && member != FALSE;
}

const wchar_t* OrNull(const std::wstring& Text) {
    // Empty fields become null, so the shell falls back to its default verb, no parameters and the
    // current folder.
    return Text.empty() ? nullptr : Text.c_str();
}

} // namespace

int ShowMessage(const std::wstring& Title, const std::wstring& Text, UINT Flags) {
    if (GMessageHandler) {
        return GMessageHandler(Title, Text, Flags);
    }
    return MessageBoxW(nullptr, Text.c_str(), Title.c_str(), Flags);
}

TMessageHandler SetMessageHandler(TMessageHandler Handler) {
    return Exchange(GMessageHandler, std::move(Handler));
}

TProgramRun StartProgram(const TProgramStart& Start) {
    if (GStartHandler) {
        return GStartHandler(Start);
    }
    // No error box of the shell's own: the caller decides what to tell.
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = OrNull(Start.Verb);
    info.lpFile = Start.FileName.c_str();
    info.lpParameters = OrNull(Start.Parameters);
    info.lpDirectory = OrNull(Start.WorkingFolder);
    info.nShow = Start.ShowCommand;
    TProgramRun run;
    if (!ShellExecuteExW(&info)) {
        run.Error = GetLastError();
        return run;
    }
    const TUniqueKernelHandle process(info.hProcess);
    DWORD exitCode = 0;
    // An exit code is given only when waiting was asked for, a process handle came back, and both
    // the wait and the query succeeded. Otherwise it stays empty while Error stays at success.
    if (Start.Wait && process && WaitForSingleObject(process.get(), INFINITE) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(process.get(), &exitCode)) {
        run.ExitCode = exitCode;
    }
    return run;
}

TStartHandler SetStartHandler(TStartHandler Handler) {
    return Exchange(GStartHandler, std::move(Handler));
}

bool IsUserAdmin() {
    return GAdminHandler ? GAdminHandler() : SystemUserAdmin();
}

TAdminHandler SetAdminHandler(TAdminHandler Handler) {
    return Exchange(GAdminHandler, std::move(Handler));
}
