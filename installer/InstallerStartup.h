// The installer's start-up sequence: instance check, product defaults, earlier
// installation, command line, and then the wizard or the end of the program.
#pragma once

#include <string>

// Runs the installer for CommandLine (as GetCommandLineW gives it) and returns the exit code
// the program ends with (ExitCodes.h). An error that reaches this level is shown by the
// general error report and gives ExitInstallFailed. A silent run shows no window of any
// kind: every message becomes a console line.
unsigned RunInstaller(const std::wstring& CommandLine);

// The general error report: the error's message as a console line when started from a
// command prompt or unattended, otherwise as a message.
void ReportError(const std::wstring& Message);
