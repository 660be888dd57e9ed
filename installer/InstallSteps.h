// How the installer runs the installation steps (TInstallRun) from the wizard's timer and
// without a window, what happens when a run ends, how the installer closes, and the clean-up
// offered after a failed run.
//
// A failing step sets InstallFailed and undoes the run; the caller decides when the run ends.
#pragma once

#include <cstdint>
#include <string>

// Performs step 1 to 5 of this process's run, each once and in order; a step after a failed
// one, or any other number, does nothing.
void RunInstallStep(int32_t Step);
// Forgets this process's run (a finished one included) and closes its log, so that the next
// step 1 begins anew in a new log.
void ResetInstallRun();
// The silent run: every step, then "(!) Installation successfull" or "(!) Installation has
// failed" followed by the failing step with its cause and the path of the log.
bool RunSilentInstallation();
// One tick of the wizard's installation timer: shows the progress, runs the next step and
// ends the run after the fifth step or the first failure.
void InstallTickTimer();
void FinishInstall();
// Performs AfterFinish: 1 closes the installer, 2 starts the product and closes.
void DoAfterFinish();
void StartInstalledApp();
// Ends the installer: starts the self-deletion for "-ad", then closes the wizard window,
// which ends the message loop. Without a window the caller returns to the entry point.
void CloseInstaller();
// "Delete temporary files": after a confirmation, removes the uninstall record of a new
// installation and its folder when nothing is left in it.
void DeleteTemporaryFiles();
