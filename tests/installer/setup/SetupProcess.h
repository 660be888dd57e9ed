// Runs a program of the build the way a user or a script does, with its standard output
// captured, and stops it when it hangs (a window waiting for an answer, say).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct TCommandRun {
    DWORD ExitCode = 0;
    // The output split at line breaks; a last empty line is kept.
    std::vector<std::wstring> Lines;
};

// Runs "cmd /c Program Parameters" in Folder and waits for it to end.
TCommandRun RunFromCommandPrompt(const std::wstring& Folder, const std::wstring& Program,
                                 const std::wstring& Parameters);

// Read: the output is captured. Closed: the output is a pipe whose reading end was closed
// before the program started, so that every line it writes fails.
enum class TOutputEnd { Read, Closed };

// Starts Program in Folder by itself, as a program other than a console starts it (the
// parent is this test), and waits for it to end.
TCommandRun RunDirectly(const std::wstring& Folder, const std::wstring& Program, const std::wstring& Parameters,
                        TOutputEnd Output);
