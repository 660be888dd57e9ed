// Where the program loads DLLs from. The installer and the uninstaller run from folders
// their user can write to (Downloads, the installation folder), where a planted DLL would
// otherwise load with their rights, elevated ones included.
#pragma once

// The system folder only. SetDefaultDllDirectories came with an update of Windows 7 and is
// looked up at run time, so that the program still starts where it is missing; there, at
// least the current folder leaves the search path.
void RestrictDllSearch();
