// The installer's entry point, the one place where the program ends.
#include "framework/controls/FrameworkClasses.h"
#include "installer/InstallerStartup.h"
#include "installer/shared/DllSearch.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The installer may run elevated from a Downloads folder: no DLL is ever loaded from
    // beside it or from the current folder.
    RestrictDllSearch();
    // The installer's windows are read from stored layouts that name the framework's controls.
    RegisterFrameworkClasses();
    return static_cast<int>(RunInstaller(GetCommandLineW()));
}
