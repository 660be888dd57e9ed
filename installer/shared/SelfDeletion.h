// A program deleting its own file: the file cannot go while the program runs, so a hidden
// command interpreter deletes it a few seconds after the program has ended.
#pragma once

#include <string>

// Starts, through StartProgram (sysutil/Seams.h), the hidden command interpreter that waits
// three seconds, then deletes SelfPath and, with RemoveFolder, its folder when that is empty
// by then. Call it last, right before the program ends (after any message box, which could
// otherwise outlast the wait). False, and nothing started, for a path that the command could
// not quote: one holding a quotation mark.
bool ScheduleSelfDeletion(const std::wstring& SelfPath, bool RemoveFolder);
