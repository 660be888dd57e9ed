#include "installer/InstallerStartup.h"

#include "installer/InstallerCommandLine.h"
#include "installer/InstallerState.h"
#include "installer/InstanceGuard.h"
#include "installer/PreviousInstall.h"
#include "installer/RunConsole.h"
#include "installer/ShowDialog.h"
#include "sysutil/Exceptions.h"
#include "sysutil/Seams.h"
#include "sysutil/Shortcut.h"
#include "sysutil/Utf8.h"

#include <optional>

namespace {

// This build has no installation wizard: a run that needs it is refused, never ignored.
unsigned RefuseWizardRun() {
    if (ConsoleWanted()) {
        ConsoleLog(L"<!> Error: The installation wizard is not available, use -silent to install");
    } else {
        ShowDialog(L"Error", L"The installation wizard is not available. Start the installer with -silent to install.",
                   DialogOK);
    }
    return ExitCommandLineRefused;
}

unsigned RunStartup() {
    IsAdmin = IsUserAdmin();
    if (IsAnotherInstanceRunning()) {
        ForceInstance = SwitchGiven(L"-force");
        if (!ForceInstance) {
            ShowDialog(L"Program is already running", L"A instance of the installer is already running.", DialogOK);
            return ExitNotContinued;
        }
    }
    SetDefaults();
    if (const TStartOutcome previous = FindPreviousInstall(); previous.Ends) {
        return previous.ExitCode;
    }
    if (const TStartOutcome commandLine = ReadCommandLine(); commandLine.Ends) {
        return commandLine.ExitCode;
    }
    return RefuseWizardRun();
}

} // namespace

void ReportError(const std::wstring& Message) {
    if (ConsoleWanted()) {
        ConsoleLog(L"<!> Error: " + Message);
    } else {
        ShowDialog(L"Error", Message, DialogOK);
    }
}

namespace {

// The start-up; an error that ends it goes to the general error report.
unsigned RunReported() {
    try {
        // The shortcuts of step 4 are shell link objects. An unattended run has no message loop
        // and needs no single-threaded apartment, whose hidden window would make Wine start a
        // desktop process first (a quarter of a second, and more on a machine without a display).
        const TComInitializer com(Unattended ? COINIT_MULTITHREADED : COINIT_APARTMENTTHREADED);
        return RunStartup();
    } catch (const EError& error) {
        ReportError(error.Message());
    } catch (const std::exception& error) {
        ReportError(Utf8ToWide(error.what()));
    }
    if (Unattended) {
        ShowRunLog();
    }
    return ExitInstallFailed;
}

} // namespace

unsigned RunInstaller(const std::wstring& CommandLine) {
    StartCommandLine = CommandLine;
    Unattended = SilentRunRequested();
    std::optional<TMessageOverride> unattendedMessages;
    if (Unattended) {
        unattendedMessages.emplace(UnattendedMessage);
    }
    const unsigned exitCode = RunReported();
    if (Unattended) {
        RunLog().Line(L"The installer ends with exit code " + std::to_wstring(exitCode) + L".");
    }
    return exitCode;
}
