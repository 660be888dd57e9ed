// The uninstaller's entry point: reads the switches, removes the installation it lies in
// and tells the outcome in a message box (unless -silent) and on the console of whoever
// started it. The exit code is TUninstallExit.
#include "installer/shared/DllSearch.h"
#include "installer/shared/ProductIdentity.h"
#include "installer/shared/SelfDeletion.h"
#include "installer/shared/SysConsole.h"
#include "product/uninstaller/Uninstaller.h"
#include "sysutil/CommandLine.h"
#include "sysutil/Exceptions.h"
#include "sysutil/Processes.h"
#include "sysutil/Seams.h"
#include "sysutil/Shortcut.h"
#include "sysutil/Utf8.h"

#include <windows.h>

namespace {

UINT Icon(TUninstallExit Exit) {
    return Exit == TUninstallExit::Success ? MB_ICONINFORMATION : MB_ICONERROR;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The uninstaller runs from a folder its user can write to: DLLs come from the system
    // folder only, and the current folder must not hold the folder being removed.
    RestrictDllSearch();
    wchar_t system[MAX_PATH];
    if (GetSystemDirectoryW(system, MAX_PATH) != 0) {
        SetCurrentDirectoryW(system);
    }

    std::vector<std::wstring> parameters;
    for (int i = 1; i <= ParameterCount(); ++i) {
        parameters.push_back(GetParameter(i));
    }
    const TUninstallOptions options = ReadUninstallOptions(parameters);

    const std::wstring self = ProcessImagePath(GetCurrentProcess());
    TUninstallResult result;
    try {
        TComInitializer com;
        result = Uninstall(self, options);
    } catch (const EError& error) {
        result = {TUninstallExit::Failed, error.Message()};
    } catch (const std::exception& error) {
        result = {TUninstallExit::Failed, Utf8ToWide(error.what())};
    }

    // Whoever started the uninstaller gets the outcome as a line: on the standard output it
    // handed over, or on its console.
    sysconsole::Connect(true);
    sysconsole::QuickOutput(result.Message);
    if (!options.Silent && result.Exit != TUninstallExit::Cancelled) {
        ShowMessage(std::wstring(L"Uninstall ") + ProductFullName, result.Message, MB_OK | Icon(result.Exit));
    }
    // After a failure the uninstaller stays, so that the removal can be run again.
    if (result.Exit == TUninstallExit::Success && !ScheduleSelfDeletion(self, true)) {
        sysconsole::QuickOutput(L"The uninstaller cannot delete itself from " + self + L"; delete it by hand.");
    }
    return static_cast<int>(result.Exit);
}
