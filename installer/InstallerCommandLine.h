// The installer's command line: switches applied to the installer state, the help text, and
// the unattended (silent) run.
#pragma once

#include "installer/ExitCodes.h"

#include <string>

// What a stage of the start-up decided: the start-up goes on, or the program ends with
// ExitCode. Only the entry point ends the program.
struct TStartOutcome {
    bool Ends = false;
    unsigned ExitCode = ExitSuccess;

    static TStartOutcome Continue() { return {}; }
    static TStartOutcome End(unsigned Code) { return {true, Code}; }
};

// Applies the parameters of StartCommandLine. The run ends for "-help", a refused value, an
// elevated restart (with the elevated copy's exit code) and a finished silent run; otherwise
// the wizard starts, on the installing page for "-start".
TStartOutcome ReadCommandLine();

// A silent run asks nobody: without a type it installs for all users when it may and for
// this user otherwise, and without a folder into the default folder of its type.
void ChooseUnattendedDefaults();

// Whether Switch is among the parameters of StartCommandLine ("/" counting as "-").
bool SwitchGiven(const std::wstring& Switch);
// Whether the command line asks for a silent run: the last of "-silent" and "-start" is
// "-silent", as ReadCommandLine will read it.
bool SilentRunRequested();
