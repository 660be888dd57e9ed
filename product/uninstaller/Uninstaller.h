// Removes the installation the uninstaller lies in: the files and folders its list of
// installed files names, the files an update set aside beside them and could not delete, and
// nothing else; the product's shortcuts, its uninstall record and, on request, its data
// folder. The report and the list beside the uninstaller are checked against the installation
// and the product, never taken on trust. The uninstaller's own file goes last: it runs from
// inside the folder, so a hidden command interpreter deletes it (and the then empty folder)
// once the uninstaller has ended.
#pragma once

#include "installer/shared/ProductIdentity.h"

#include <windows.h>

#include <string>
#include <vector>

// The process's exit code. Refused: nothing was changed; Failed: the removal began and
// stopped at an error.
enum class TUninstallExit : UINT { Success = 0, Failed = 1, BadCommandLine = 2, Cancelled = 3, Refused = 4 };

struct TUninstallOptions {
    bool Silent = false;     // -silent: no question and no message boxes, console lines only
    bool RemoveData = false; // -removedata: the product's data folder goes as well
    std::wstring Unknown;    // the first parameter that is none of these; the run is refused
};

// The parameters after the program name, each switch with "-" or "/" in any letter case.
TUninstallOptions ReadUninstallOptions(const std::vector<std::wstring>& Parameters);

// Whose installation is removed. The installer derives the uninstall record, the shortcuts'
// file names and the data folder from the short name, and the program from its file name.
struct TUninstallProduct {
    std::wstring Name = ProductName;
    std::wstring Executable = ProductExecutable;
};

struct TUninstallResult {
    TUninstallExit Exit = TUninstallExit::Success;
    std::wstring Message;
};

// Performs one uninstallation; options with an unknown parameter are refused at once
// (BadCommandLine). SelfPath is the uninstaller's own executable, which must lie in the
// recorded installation folder beside "InstallReport.ini" and the list of installed files;
// what the list names goes, what else the folder holds stays. The confirmation is asked
// through ShowMessage (sysutil/Seams.h); COM must be initialised on the calling thread.
TUninstallResult Uninstall(const std::wstring& SelfPath, const TUninstallOptions& Options,
                           const TUninstallProduct& Product = {});
