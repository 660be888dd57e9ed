/*
 * Routes what a run tells. ConsoleLog writes a console line when one is wanted and, in an
 * unattended run, also a line of the process log. RunLog creates that log lazily in the working
 * folder that EstablishTempFolder makes, and the log lasts until CloseRunLog.
 */
#include "installer/RunConsole.h"

#include "installer/InstallerState.h"
#include "installer/shared/SysConsole.h"
#include "sysutil/Exceptions.h"
#include "sysutil/FileSystem.h"
#include "sysutil/Paths.h"

#include <memory>

namespace {

// Null until the first RunLog call, and null again after CloseRunLog.
std::unique_ptr<TInstallLog> ProcessLog;

} // namespace

bool ConsoleWanted() {
    return Unattended || sysconsole::ConsoleCalled();
}

void ConsoleLog(const std::wstring& Text) {
    // An unattended run writes to whatever output it was given, whoever started it.
    if (Unattended) {
        sysconsole::Connect(true);
        RunLog().Line(Text);
    }
    if (ConsoleWanted()) {
        sysconsole::QuickOutput(Text);
    }
}

TInstallLog& RunLog() {
    if (!ProcessLog) {
        try {
            EstablishTempFolder();
            ProcessLog = std::make_unique<TInstallLog>(TempFolder);
        } catch (const EError& error) {
            // A folder failure still yields a log without a file, so RunLog always has a log to
            // return; ShowRunLog reports the log's Problem.
            ProcessLog = TInstallLog::Unwritten(L"the working folder cannot be created: " + error.Message());
        }
    }
    return *ProcessLog;
}

void CloseRunLog() {
    ProcessLog.reset();
}

void ShowRunLog() {
    const TInstallLog& log = RunLog();
    ConsoleLog(log.Path().empty() ? L"(!) No log was written: " + log.Problem()
                                  : L"(!) The log of this run: " + log.Path());
}

void EstablishTempFolder() {
    if (TempFolder.empty()) {
        TempFolder = GetAppDataPath(L"Halvex Installer", true, true, TAppDataKind::adLocal) + L"Temp\\";
    }
    if (!FolderExists(TempFolder)) {
        CreateFolderTree(TempFolder);
    }
}
