#include "installer/shared/SelfDeletion.h"

#include "sysutil/PathNames.h"
#include "sysutil/ShellRun.h"

#include <windows.h>

namespace {

// The command reads the paths from these variables: cmd expands a variable once, so a "%",
// "^" or "&" in a path stays as it is instead of being read as syntax.
const wchar_t* const SelfVariable = L"FETCHORA_SELF";
const wchar_t* const FolderVariable = L"FETCHORA_SELF_FOLDER";

} // namespace

bool ScheduleSelfDeletion(const std::wstring& SelfPath, bool RemoveFolder) {
    if (SelfPath.empty() || SelfPath.find(L'"') != std::wstring::npos) {
        return false;
    }
    SetEnvironmentVariableW(SelfVariable, SelfPath.c_str());
    std::wstring command = std::wstring(L"/d /v:off /c timeout /t 3 /nobreak && del /f /q \"%") + SelfVariable + L"%\"";
    if (RemoveFolder) {
        SetEnvironmentVariableW(FolderVariable, ParentFolder(SelfPath).c_str());
        command += std::wstring(L" && rmdir \"%") + FolderVariable + L"%\"";
    }
    // Started in the system folder, which also keeps "timeout" from being found anywhere
    // else. /d skips AutoRun commands, /v:off keeps "!" in paths literal; rmdir removes the
    // folder only when it is empty by then.
    const std::wstring cmd = SystemProgramPath(L"cmd.exe");
    RunProgram(cmd, false, command, false, ParentFolder(cmd));
    return true;
}
