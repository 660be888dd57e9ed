// The log of one installation run: every step with its result and duration, every refusal with
// its reason. A new file with a name of its own is created for each run (never an existing one
// opened, so no link planted there is followed); the path is shown when the run fails.
#pragma once

#include "sysutil/Handles.h"

#include <memory>
#include <mutex>
#include <string>

class TInstallLog {
public:
    // Creates the log in Folder. A log that cannot be created leaves Path() empty and makes
    // Line() do nothing: the installation does not depend on its log.
    explicit TInstallLog(const std::wstring& Folder);
    // A log without a file, for the reason given.
    static std::unique_ptr<TInstallLog> Unwritten(const std::wstring& Problem);
    TInstallLog(const TInstallLog&) = delete;
    TInstallLog& operator=(const TInstallLog&) = delete;

    const std::wstring& Path() const noexcept { return FPath; }
    // Why there is no log, when there is none.
    const std::wstring& Problem() const noexcept { return FProblem; }

    // One line with the time of day in front; safe from any thread, never raises.
    void Line(const std::wstring& Text) noexcept;

private:
    TInstallLog() = default;

    std::mutex FLock;
    TUniqueFileHandle FFile;
    std::wstring FPath;
    std::wstring FProblem;
};
