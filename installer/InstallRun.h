// One installation run: the five steps (1 Prepare, 2 Export, 3 Extract, 4 Write, 5 Verify) as
// one table of functions, run in order by this one runner for the silent run and the wizard.
//
// Each step returns its result and the reason of a failure. After the first failing step
// nothing more is written, and everything the run wrote is undone: created files and folders
// are removed, replaced files put back, an earlier uninstall record restored. Only a run whose
// fifth step succeeds is committed. Every step, its result and duration, and every refusal go
// to the run's log file.
//
// The runner may work on a thread of its own; its events are raised on that thread, and the
// installer state (App, Setup) must not change while it works. Whatever is raised inside a run
// (by a step, an event or the runner itself) fails the run with its message as the reason and
// never leaves it. The run does not touch the installer's failure flag (InstallFailed): its
// caller sets it from Failed() on the caller's own thread.
#pragma once

#include "installer/InstallLog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

struct TStepResult {
    bool Succeeded = true;
    std::wstring Reason; // why the step failed, naming the file or key and the system's message
};

struct TInstallProgress {
    int32_t Step = 0;
    uint64_t BytesDone = 0;
    uint64_t BytesTotal = 0;
    uint64_t FilesDone = 0;
    uint64_t FilesTotal = 0;
};

struct TInstallContext;

struct TInstallEvents {
    std::function<void(int32_t Step)> StepStarted;
    std::function<void(int32_t Step, const TStepResult& Result)> StepEnded;
    std::function<void(const TInstallProgress& Progress)> Progress;
};

class TInstallRun {
public:
    static constexpr int32_t StepCount = 5;
    // "Prepare", "Export", "Extract", "Write", "Verify"; empty for any other number.
    static std::wstring StepLabel(int32_t Step);

    // Every step, its result and every refusal go to Log, which must outlive the run.
    explicit TInstallRun(TInstallLog& Log, TInstallEvents Events = {});
    // Waits for a run started on its own thread; a run that did not finish is rolled back.
    ~TInstallRun();
    TInstallRun(const TInstallRun&) = delete;
    TInstallRun& operator=(const TInstallRun&) = delete;

    // Runs the step when it is the next one and no step has failed; otherwise does nothing.
    void RunStep(int32_t Step) noexcept;
    // Runs the remaining steps; true when the installation succeeded.
    bool RunAll();
    // RunAll on a thread of its own (with COM for the shortcuts); Wait() gives its result.
    void Start();
    bool Wait();

    bool Finished() const noexcept { return FNext > StepCount; }
    bool Failed() const noexcept { return FFailedStep != 0; }
    int32_t FailedStep() const noexcept { return FFailedStep; }
    const std::wstring& FailureReason() const noexcept { return FFailure; }
    // "Step 3 of 5 (Extract) failed: <reason>", for the console and the error page.
    std::wstring FailureText() const;
    const TInstallLog& Log() const noexcept { return FLog; }
    // What a committed run could not finish and the user should know: replaced files that a
    // program held open, each with what becomes of it. Also in the log.
    const std::vector<std::wstring>& Notices() const noexcept { return FNotices; }

private:
    void Perform(int32_t Step);
    // The error being handled ends the run in Step, which fails unless a step failed before,
    // and undoes it unless it has ended.
    void Abandon(int32_t Step) noexcept;
    void End(bool Succeeded);

    TInstallLog& FLog;
    TInstallEvents FEvents;
    std::unique_ptr<TInstallContext> FContext;
    int32_t FNext = 1;
    int32_t FFailedStep = 0;
    std::wstring FFailure;
    std::vector<std::wstring> FNotices;
    bool FEnded = false; // committed or rolled back
    std::thread FWorker;
};
