// What a run tells: console lines for whoever started the installer, and the log of this
// process in the installer's working folder. The steps, the instance guard, the dialogs and the
// command line all write here; this unit calls none of them.
#pragma once

#include "installer/InstallLog.h"

#include <string>

// Whether console lines are written: the installer was started from a command prompt, or it
// runs unattended, when its lines are all that tells what happened.
bool ConsoleWanted();
// One console line, when ConsoleWanted; in an unattended run also a line of its log. A console
// that cannot be written never stops a run.
void ConsoleLog(const std::wstring& Text);

// The installer's working folder (under the local application data unless already chosen),
// created when missing.
void EstablishTempFolder();
// The log of this process, created in the working folder on first use. Without a working
// folder it is a log without a file that says why.
TInstallLog& RunLog();
// Closes the log of this process, so that the next RunLog() begins a new one. No run may be
// writing to it any more.
void CloseRunLog();
// The console line that names the log, or says why there is none.
void ShowRunLog();
