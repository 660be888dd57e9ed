// The application object: the UI thread's message loop, the main form and the list of open
// forms, the general error report, and the hand-off of calls from worker threads to the UI
// thread. The program's entry point makes the one application object (before the theme manager
// and the forms, so that an error in any of them reaches the general error report) and frees it
// last; Application() reaches it. The UI thread is the thread that constructs it. The
// application owns the forms created through it.
//
// Hand-off: Synchronize queues a call and blocks the worker until the UI thread has run it.
// The UI thread runs queued calls whenever it dispatches messages (a hidden message-only window
// is told of each new call, so modal loops run them too) and while it waits in WaitFor, so a
// UI-thread wait for a worker never blocks a worker that is waiting for the UI thread.
#pragma once

#include "toolkit/Component.h"
#include "toolkit/UtilityWindow.h"

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class TControl;
class TForm;
class THintWindow;
class TTimer;

class TApplication : public TComponent {
public:
    // The first application object made becomes the one Application() returns, until it ends.
    TApplication();
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    // The caption of the general error report; the program file's name without extension
    // until set.
    const std::wstring& Title() const noexcept { return FTitle; }
    void SetTitle(const std::wstring& Value) { FTitle = Value; }

    bool InMainThread() const noexcept { return GetCurrentThreadId() == FMainThreadId; }

    // The message loop: runs until Terminate (or WM_QUIT). An error escaping a message
    // handler goes to the general error report and the loop goes on.
    void Run();
    // Dispatches every waiting message (and so every queued call) without blocking.
    void ProcessMessages();
    // Dispatches one message, waiting for one when none is there.
    void HandleMessage();
    // Ends the message loop; callable from any thread.
    void Terminate();
    bool Terminated() const noexcept { return FTerminated; }

    // Frees the forms (and every other owned component) now: the entry point does this before
    // the theme manager ends, which the forms still use while they go.
    void DestroyForms() { DestroyComponents(); }

    TForm* MainForm() const noexcept { return FMainForm; }
    void SetMainForm(TForm* Value) { FMainForm = Value; }
    // Open forms in the order they were created.
    int FormCount() const noexcept { return static_cast<int>(FForms.size()); }
    // ERangeError outside 0..FormCount-1.
    TForm* Forms(int Index) const;

    // Hints: once the mouse has rested HintPause ms on a control with a hint, a window of the
    // current hint-window class shows it below the pointer, until the mouse leaves the control
    // or HintHidePause ms have passed.
    bool ShowHint() const noexcept { return FShowHint; }
    void SetShowHint(bool Value);
    uint32_t HintPause() const noexcept { return FHintPause; }
    void SetHintPause(uint32_t Value) { FHintPause = Value; }
    uint32_t HintHidePause() const noexcept { return FHintHidePause; }
    void SetHintHidePause(uint32_t Value) { FHintHidePause = Value; }
    // Switches the class of the hint windows made from now on.
    template <typename T> void SetHintWindowClass() {
        FHintFactory = [] { return TComponentPtr<THintWindow>(MakeComponent<T>().release()); };
        CancelHint();
    }
    // The hint window on show, or nullptr.
    THintWindow* HintWindow() const noexcept { return FHintShown ? FHintWindow.get() : nullptr; }
    void CancelHint();
    // From the controls: the mouse entered or left one, or one is going away.
    void ControlEntered(TControl* Control);
    void ControlLeft(TControl* Control);
    void ControlGone(TControl* Control);

    // The key pre-processing before dispatch: Tab, arrows, Enter and Escape pressed in a control
    // of a form go to the form's dialog navigation first. True when the message was used up.
    bool PreProcessMessage(const MSG& Message);

    // The general error report: shows the error's message (ShowMessage with the title).
    void ShowException(const std::exception& Error);
    // For catch (...) blocks at the edge of the program and of window procedures.
    void HandleCurrentException() noexcept;

    // Runs Proc on the UI thread and returns when it has run; on the UI thread itself it runs
    // at once. An exception thrown by Proc is raised again in the calling thread. Once the
    // application object has ended, a worker's call never runs and never returns: the program
    // is ending, and the forms such calls would touch are gone.
    void Synchronize(const std::function<void()>& Proc);
    // The same with the current application, for worker threads: they reach only what the hand-off
    // keeps for good, never the application object, which may be gone at program end. EError
    // when no application object was ever made.
    static void SynchronizeWithCurrent(const std::function<void()>& Proc);
    // Runs the queued calls on the UI thread; true when there were any.
    bool CheckSynchronize();
    // Waits until Object is signalled or Timeout (ms) has passed; true when signalled. On the
    // UI thread, queued calls and messages sent from other threads are served while waiting.
    bool WaitFor(HANDLE Object, DWORD Timeout = INFINITE);

private:
    friend class TForm;
    void AddForm(TForm* Form);
    void RemoveForm(TForm* Form);

    struct TSyncRequest {
        const std::function<void()>* Proc;
        std::exception_ptr Error;
        bool Done = false;
    };
    // What worker threads touch. Deliberately never freed: a thread that frees itself may still
    // run when the program ends, and after the application's end its calls block here until the
    // process is gone instead of reaching freed memory (or the forms freed before).
    struct TSyncState {
        std::mutex Lock;
        std::condition_variable Done;
        std::deque<TSyncRequest*> Queue;
        TUniqueKernelHandle Event; // set while calls are queued
        HWND Window = nullptr;     // the hidden window; null once the application has ended
        bool Closed = false;
        DWORD MainThreadId = 0;
    };
    static void HandOff(TSyncState& Sync, const std::function<void()>& Proc);
    // The hand-off of the application Application() returns, kept after its end.
    static std::atomic<TSyncState*> CurrentSync;
    bool UtilityMessage(UINT Message);
    void Dispatch(const MSG& Message);
    void HintTimerTick();

    std::wstring FTitle;
    DWORD FMainThreadId;
    std::atomic<bool> FTerminated = false;
    TForm* FMainForm = nullptr;
    std::vector<TForm*> FForms;

    bool FShowHint = true;
    uint32_t FHintPause = 500;
    uint32_t FHintHidePause = 5000;
    std::function<TComponentPtr<THintWindow>()> FHintFactory;
    TControl* FHintControl = nullptr;
    bool FHintShown = false;
    TComponentPtr<THintWindow> FHintWindow;
    TComponentPtr<TTimer> FHintTimer;

    TSyncState& FSync;
    TUtilityWindow FWindow;
};

// The application object; EError when none exists.
TApplication& Application();
// The same, or nullptr, for code that also runs before or after it.
TApplication* CurrentApplication() noexcept;
// The general error report for catch (...) blocks at the edge of window procedures and threads;
// with no application object (yet or any more) the program file's name is the title.
void ReportCurrentException() noexcept;
