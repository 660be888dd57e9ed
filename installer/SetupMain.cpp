// The installer's entry point, the one place where the program ends.
#include "installer/InstallerStartup.h"
#include "installer/shared/DllSearch.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The installer may run elevated from a Downloads folder: no DLL is ever loaded from
    // beside it or from the current folder.
    RestrictDllSearch();
    return static_cast<int>(RunInstaller(GetCommandLineW()));
}
