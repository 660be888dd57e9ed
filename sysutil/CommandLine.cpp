/*
 * Splits a command line into parameters and answers every query from a fresh split of the text it
 * is given, so nothing is cached between calls. The overloads without a command line read the
 * process's own through GetCommandLineW, except that parameter 0 comes from the executable's image
 * path. Joining works the other way: it quotes any parameter that holds a separator so that a
 * later split returns it whole.
 */
#include "sysutil/CommandLine.h"

#include "sysutil/Processes.h"

#include <windows.h>

namespace {

// Every character up to and including the blank counts, so tabs, line breaks and NUL separate
// parameters as well.
bool IsSeparator(wchar_t C) {
    return C <= L' ';
}

// Only the first character changes; the parameter is taken by value, so the caller's string stays
// as typed.
std::wstring SwitchWithHyphen(std::wstring Parameter) {
    if (!Parameter.empty() && Parameter.front() == L'/') {
        Parameter.front() = L'-';
    }
    return Parameter;
}

// Parameters 1 to the last joined by single blanks, each holding a separator quoted; with
// AsSwitches each read as GetParameter reads it.
std::wstring JoinParameters(const std::wstring& CommandLine, bool AsSwitches) {
    const std::vector<std::wstring> parameters = SplitCommandLine(CommandLine);
    std::wstring line;
    for (size_t i = 1; i < parameters.size(); ++i) {
        const std::wstring parameter = AsSwitches ? SwitchWithHyphen(parameters[i]) : parameters[i];
        // A parameter that came from a quoted stretch may hold separators, and a later split would
        // break it apart without quotes: C:\My Files is written as "C:\My Files".
        bool separated = false;
        for (wchar_t c : parameter) {
            separated = separated || IsSeparator(c);
        }
        line += separated ? L"\"" + parameter + L"\"" : parameter;
        if (i + 1 < parameters.size()) {
            line += L' ';
        }
    }
    return line;
}

} // namespace

std::vector<std::wstring> SplitCommandLine(const std::wstring& CommandLine) {
    std::vector<std::wstring> parameters;
    const size_t end = CommandLine.size();
    size_t at = 0;
    for (;;) {
        // Repeats so that several empty quote pairs in a row, as in "" "" x, are all passed over
        // before x is read.
        for (;;) {
            while (at < end && IsSeparator(CommandLine[at])) {
                ++at;
            }
            if (at + 1 < end && CommandLine[at] == L'"' && CommandLine[at + 1] == L'"') {
                at += 2;
            } else {
                break;
            }
        }
        if (at >= end) {
            return parameters;
        }
        std::wstring parameter;
        while (at < end && !IsSeparator(CommandLine[at])) {
            // An unclosed quote runs to the end of the line, so a"b c reads as the single
            // parameter ab c.
            if (CommandLine[at] == L'"') {
                const size_t close = CommandLine.find(L'"', at + 1);
                const size_t stop = close == std::wstring::npos ? end : close;
                parameter.append(CommandLine, at + 1, stop - at - 1);
                at = close == std::wstring::npos ? end : close + 1;
            } else {
                parameter += CommandLine[at++];
            }
        }
        // Only a lone quote at the very end gives nothing; it ends the parameters.
        if (parameter.empty()) {
            return parameters;
        }
        parameters.push_back(std::move(parameter));
    }
}

int ParameterCount(const std::wstring& CommandLine) {
    const size_t count = SplitCommandLine(CommandLine).size();
    // The program itself is not counted; an empty line yields 0, not -1.
    return count == 0 ? 0 : static_cast<int>(count - 1);
}

int ParameterCount() {
    return ParameterCount(GetCommandLineW());
}

std::wstring GetParameter(int Index, const std::wstring& CommandLine) {
    const std::vector<std::wstring> parameters = SplitCommandLine(CommandLine);
    if (Index < 0 || static_cast<size_t>(Index) >= parameters.size()) {
        return std::wstring();
    }
    return SwitchWithHyphen(parameters[static_cast<size_t>(Index)]);
}

std::wstring GetParameter(int Index) {
    return Index == 0 ? SwitchWithHyphen(ProcessImagePath(GetCurrentProcess()))
                      : GetParameter(Index, GetCommandLineW());
}

std::wstring GetParameterLine(const std::wstring& CommandLine) {
    return JoinParameters(CommandLine, true);
}

std::wstring GetTypedParameterLine(const std::wstring& CommandLine) {
    return JoinParameters(CommandLine, false);
}

std::wstring GetParameterLine() {
    return GetParameterLine(GetCommandLineW());
}
