#include "installer/InstallSteps.h"

#include "installer/InstallRun.h"
#include "installer/InstallerState.h"
#include "installer/InstanceGuard.h"
#include "installer/RunConsole.h"
#include "installer/ShowDialog.h"
#include "installer/UninstallRecord.h"
#include "installer/shared/SelfDeletion.h"
#include "sysutil/PathNames.h"
#include "sysutil/ShellRun.h"

#include <windows.h>

#include <cmath>
#include <memory>

namespace {

// The run of the wizard's ticks, one per process; ResetInstallRun frees it before the log it
// writes to.
std::unique_ptr<TInstallRun> WizardRun;

} // namespace

namespace {

void TellWhatWasLeft(const TInstallRun& Run) {
    for (const std::wstring& notice : Run.Notices()) {
        ConsoleLog(L"(!) " + notice);
    }
}

} // namespace

void RunInstallStep(int32_t Step) {
    if (!WizardRun) {
        WizardRun = std::make_unique<TInstallRun>(RunLog());
    }
    const bool finished = WizardRun->Finished();
    WizardRun->RunStep(Step);
    if (!finished && WizardRun->Finished()) {
        TellWhatWasLeft(*WizardRun);
    }
    if (WizardRun->Failed()) {
        InstallFailed = true;
    }
}

void ResetInstallRun() {
    WizardRun.reset();
    CloseRunLog();
}

bool RunSilentInstallation() {
    TInstallRun run(RunLog());
    if (run.RunAll()) {
        ConsoleLog(L"(!) Installation successfull");
        TellWhatWasLeft(run);
        return true;
    }
    InstallFailed = true;
    ConsoleLog(L"(!) Installation has failed");
    ConsoleLog(L"(!) " + run.FailureText());
    ShowRunLog();
    return false;
}

void InstallTickTimer() {
    if (Installer != nullptr) {
        Installer->SetProgress(static_cast<int>(std::lround(CurrentStep / 5.0 * 100)));
    }
    ++CurrentStep;
    if (CurrentStep > 5 || InstallFailed) {
        FinishInstall();
    }
    RunInstallStep(CurrentStep);
}

void FinishInstall() {
    if (Installer != nullptr) {
        Installer->StopInstallTick();
        if (Installer->Showing()) {
            Installer->ChangePage(InstallFailed ? 9 : 8);
        }
    }
    DoAfterFinish();
}

void DoAfterFinish() {
    if (AfterFinish == 1) {
        CloseInstaller();
    } else if (AfterFinish == 2) {
        StartInstalledApp();
    }
}

void StartInstalledApp() {
    if (Setup.CanBeRun) {
        const std::wstring program = App.ExeLocation();
        RunProgram(program, true, L"", false, ParentFolder(program));
        Sleep(500);
    }
    CloseInstaller();
}

void CloseInstaller() {
    if (AutoDelete && !ScheduleSelfDeletion(InstallerExecutablePath(), false)) {
        ConsoleLog(L"(!) The installer cannot delete itself: its path holds a quotation mark.");
    }
    if (Installer != nullptr && Installer->Showing()) {
        Installer->Close();
    }
}

void DeleteTemporaryFiles() {
    if (ShowDialog(L"Are you sure?", L"Are you sure you want to delete all the temporary files", DialogYesNo) !=
        DialogResultYes) {
        return;
    }
    // After a failed update the folder and the record belong to the earlier, working
    // installation: they stay.
    if (Previous.Exists) {
        return;
    }
    // A failed run has already removed what it wrote: whatever is left in the folder was there
    // before (a folder chosen with files of its own) and stays. Only an empty folder goes.
    if (!Setup.InstallPath.empty()) {
        RemoveDirectoryW(Setup.InstallPath.c_str());
    }
    DeleteUninstallRecord();
}
