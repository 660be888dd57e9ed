/*
 * Implements the application object: the UI thread's message loop with key pre-processing, the
 * hint timer, the list of forms, the general error report and the hand-off of calls from worker
 * threads. The constructor allocates a TSyncState that nothing here deletes, records the first
 * instance in Instance and publishes its state in CurrentSync. HandOff queues a request that lives
 * on the worker's stack, then blocks. CheckSynchronize runs the request on the UI thread, then
 * stores any exception and sets Done under the same lock. The WM_SYNCHRONIZE message and the event
 * wake the UI thread whether it is dispatching messages or waiting in WaitFor.
 */
#include "toolkit/Application.h"

#include "sysutil/Exceptions.h"
#include "sysutil/Processes.h"
#include "sysutil/Seams.h"
#include "sysutil/Utf8.h"
#include "toolkit/Form.h"
#include "toolkit/HintWindow.h"
#include "toolkit/Timer.h"

#include <algorithm>

namespace {

// Set only by the first constructor and cleared only by that object's destructor; both use
// compare_exchange, so a second application object neither replaces nor clears it.
std::atomic<TApplication*> Instance = nullptr;

// Messages of the application's hidden window.
constexpr UINT WM_SYNCHRONIZE = WM_APP + 1;
constexpr UINT WM_TERMINATE = WM_APP + 2;

// For a path ending "dir\Tool.exe", everything up to the last separator goes, leaving "Tool.exe",
// and the dot at index 4 cuts it to "Tool". With no separator, npos + 1 wraps to 0 and nothing is
// erased. The dot > 0 test keeps a name like ".profile" whole.
std::wstring ProgramTitle() {
    std::wstring title = ProcessImagePath(GetCurrentProcess());
    title.erase(0, title.find_last_of(L"\\/") + 1);
    const size_t dot = title.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0) {
        title.erase(dot);
    }
    return title;
}

} // namespace

// The event is manual-reset and starts unset; it stays set while calls are queued. The hint timer
// starts disabled until ControlEntered arms it.
TApplication::TApplication()
    : FTitle(ProgramTitle()), FMainThreadId(GetCurrentThreadId()), FSync(*new TSyncState),
      FWindow([this](UINT Message, WPARAM, LPARAM) { return UtilityMessage(Message); }) {
    FSync.Event.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!FSync.Event) {
        throw EOSError(GetLastError(), L"(creating the application's event)");
    }
    FSync.Window = FWindow.Handle();
    FSync.MainThreadId = FMainThreadId;
    FHintFactory = [] { return MakeComponent<THintWindow>(); };
    FHintTimer = MakeComponent<TTimer>();
    FHintTimer->SetEnabled(false);
    FHintTimer->SetOnTimer([this](TPersistent*) { HintTimerTick(); });
    TApplication* none = nullptr;
    // Only the first application publishes CurrentSync; a later one keeps its own FSync, which
    // SynchronizeWithCurrent never reaches.
    if (Instance.compare_exchange_strong(none, this)) {
        CurrentSync = &FSync;
    }
}

TApplication::~TApplication() {
    // The forms leave FForms while they are freed, so they go before the members do.
    DestroyComponents();
    FHintWindow.reset();
    FHintTimer.reset();
    TApplication* self = this;
    Instance.compare_exchange_strong(self, nullptr);
    // Closed and the null Window are set together under the lock. A worker in HandOff or Terminate
    // therefore sees either a live window or a closed state. CurrentSync is left pointing here, so
    // late workers find Closed. Calls still queued are never run, and their workers keep waiting.
    std::lock_guard lock(FSync.Lock);
    FSync.Closed = true;
    FSync.Window = nullptr;
}

const TPropertyTable& TApplication::StaticProperties() {
    static const TPropertyTable Table =
        TPropertyTableBuilder<TApplication>(L"TApplication", &TComponent::StaticProperties())
            .String(L"Title", &TApplication::Title, &TApplication::SetTitle)
            .Build();
    return Table;
}

std::atomic<TApplication::TSyncState*> TApplication::CurrentSync = nullptr;

TApplication& Application() {
    TApplication* application = Instance;
    if (application == nullptr) {
        throw EError(L"The application object has not been made.");
    }
    return *application;
}

TApplication* CurrentApplication() noexcept {
    return Instance;
}

// True only for the two private messages of the hidden window.
bool TApplication::UtilityMessage(UINT Message) {
    switch (Message) {
    case WM_SYNCHRONIZE:
        CheckSynchronize();
        return true;
    case WM_TERMINATE:
        PostQuitMessage(0);
        return true;
    default:
        return false;
    }
}

// FTerminated is reset first, so Run can start again after an earlier Terminate. Each message gets
// its own try block, so one failing handler costs only that message.
void TApplication::Run() {
    FTerminated = false;
    while (!FTerminated) {
        try {
            HandleMessage();
        } catch (...) {
            HandleCurrentException();
        }
    }
}

// Stops at WM_QUIT and leaves any later messages in the queue for the next loop.
void TApplication::ProcessMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            FTerminated = true;
            return;
        }
        Dispatch(message);
    }
}

void TApplication::Dispatch(const MSG& Message) {
    if (!PreProcessMessage(Message)) {
        TranslateMessage(&Message);
        DispatchMessageW(&Message);
    }
}

// Only WM_KEYDOWN of the seven listed keys is offered to the form. A window that is not a
// TWinControl, or a control with no form, falls through to translation and dispatch.
bool TApplication::PreProcessMessage(const MSG& Message) {
    if (Message.message != WM_KEYDOWN) {
        return false;
    }
    switch (Message.wParam) {
    case VK_TAB:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_RETURN:
    case VK_ESCAPE:
        break;
    default:
        return false;
    }
    TWinControl* control = TWinControl::FromHandle(Message.hwnd);
    TForm* form = control != nullptr ? control->Form() : nullptr;
    return form != nullptr && form->PreProcessKey(*control, static_cast<WORD>(Message.wParam), KeyboardShiftState());
}

// GetMessageW returns -1 on failure and 0 on WM_QUIT, which ends Run.
void TApplication::HandleMessage() {
    MSG message;
    const BOOL result = GetMessageW(&message, nullptr, 0, 0);
    if (result == -1) {
        throw EOSError(GetLastError(), L"(reading the message queue)");
    }
    if (result == 0) {
        FTerminated = true;
        return;
    }
    Dispatch(message);
}

void TApplication::SetShowHint(bool Value) {
    FShowHint = Value;
    if (!Value) {
        CancelHint();
    }
}

void TApplication::CancelHint() {
    FHintTimer->SetEnabled(false);
    FHintShown = false;
    FHintWindow.reset();
}

// Entering the control that already has the hint keeps its pending or shown hint. Another control
// cancels it first, and the pause starts only when hints are on and that control's hint is not
// empty.
void TApplication::ControlEntered(TControl* Control) {
    if (Control == FHintControl) {
        return;
    }
    CancelHint();
    FHintControl = Control;
    if (FShowHint && !Control->Hint().empty()) {
        FHintTimer->SetInterval(FHintPause);
        FHintTimer->SetEnabled(true);
    }
}

void TApplication::ControlLeft(TControl* Control) {
    if (Control == FHintControl) {
        FHintControl = nullptr;
        CancelHint();
    }
}

void TApplication::ControlGone(TControl* Control) {
    ControlLeft(Control);
}

// One timer serves both phases. With the defaults, the first tick at about 500 ms shows the hint
// and sets the interval to 5000. The next tick finds FHintShown and removes the hint.
void TApplication::HintTimerTick() {
    if (FHintShown || FHintControl == nullptr || FHintControl->Hint().empty()) {
        CancelHint();
        return;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    FHintWindow = FHintFactory();
    RECT rect = FHintWindow->CalcHintRect(300, FHintControl->Hint());
    // Below the pointer, clear of the cursor's own picture.
    OffsetRect(&rect, cursor.x, cursor.y + GetSystemMetrics(SM_CYCURSOR) / 2 + 4);
    FHintWindow->ActivateHint(rect, FHintControl->Hint());
    FHintShown = true;
    FHintTimer->SetInterval(FHintHidePause);
}

// PostQuitMessage affects only the calling thread's queue. Another thread therefore asks the
// hidden window, whose WM_TERMINATE posts the quit on the UI thread. After the application's end,
// Window is null and nothing is posted.
void TApplication::Terminate() {
    if (InMainThread()) {
        PostQuitMessage(0);
    } else {
        std::lock_guard lock(FSync.Lock);
        if (FSync.Window != nullptr) {
            PostMessageW(FSync.Window, WM_TERMINATE, 0, 0);
        }
    }
}

TForm* TApplication::Forms(int Index) const {
    if (Index < 0 || Index >= FormCount()) {
        throw ERangeError(L"Form index " + std::to_wstring(Index) + L" is out of range.");
    }
    return FForms[static_cast<size_t>(Index)];
}

void TApplication::AddForm(TForm* Form) {
    FForms.push_back(Form);
}

// Removes every occurrence of Form and also clears the main form if it was this one.
void TApplication::RemoveForm(TForm* Form) {
    FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
    if (FMainForm == Form) {
        FMainForm = nullptr;
    }
}

// An EError's message is used as it is; any other exception's what() is read as UTF-8.
void TApplication::ShowException(const std::exception& Error) {
    const auto* error = dynamic_cast<const EError*>(&Error);
    ShowMessage(FTitle, error != nullptr ? error->Message() : Utf8ToWide(Error.what()), MB_OK | MB_ICONERROR);
}

// The bare rethrow needs an active exception, so this is called only from inside a catch block.
void TApplication::HandleCurrentException() noexcept {
    try {
        try {
            throw;
        } catch (const std::exception& error) {
            ShowException(error);
        } catch (...) {
            ShowMessage(FTitle, L"An unknown error has occurred.", MB_OK | MB_ICONERROR);
        }
    } catch (...) {
        // The report itself failed (no memory, or a message handler that throws); there is
        // nobody left to tell.
    }
}

// With no application object, only an EError's message is shown; every other exception is reported
// as unknown.
void ReportCurrentException() noexcept {
    if (TApplication* application = Instance) {
        application->HandleCurrentException();
        return;
    }
    try {
        try {
            throw;
        } catch (const EError& error) {
            ShowMessage(ProgramTitle(), error.Message(), MB_OK | MB_ICONERROR);
        } catch (...) {
            ShowMessage(ProgramTitle(), L"An unknown error has occurred.", MB_OK | MB_ICONERROR);
        }
    } catch (...) {
        // As above: nobody left to tell.
    }
}

void TApplication::Synchronize(const std::function<void()>& Proc) {
    HandOff(FSync, Proc);
}

// CurrentSync stays set after the application ends, so a late worker blocks in HandOff instead of
// throwing.
void TApplication::SynchronizeWithCurrent(const std::function<void()>& Proc) {
    TSyncState* sync = CurrentSync;
    if (sync == nullptr) {
        throw EError(L"The application object has not been made.");
    }
    HandOff(*sync, Proc);
}

// The request lives on this stack frame. It stays valid because the worker leaves only after the
// UI thread has set Done under the lock. The predicate wait re-checks after spurious wakeups. On a
// closed state, the wait for false blocks the thread for good.
void TApplication::HandOff(TSyncState& Sync, const std::function<void()>& Proc) {
    if (GetCurrentThreadId() == Sync.MainThreadId) {
        Proc();
        return;
    }
    TSyncRequest request{&Proc, nullptr, false};
    {
        std::unique_lock lock(Sync.Lock);
        if (Sync.Closed) {
            // The program is ending; nobody will run the call (see TSyncState).
            Sync.Done.wait(lock, [] { return false; });
        }
        Sync.Queue.push_back(&request);
        SetEvent(Sync.Event.get());
        // The message wakes a UI thread that sits in a message loop (its own or a modal one);
        // the event wakes one that waits in WaitFor.
        PostMessageW(Sync.Window, WM_SYNCHRONIZE, 0, 0);
        Sync.Done.wait(lock, [&request] { return request.Done; });
    }
    if (request.Error) {
        std::rethrow_exception(request.Error);
    }
}

// Each request is popped under the lock and run outside it, so Proc can take the lock itself
// through its own waits. Because the push and SetEvent happen under the same lock, the event is
// reset only when the queue is really empty, and a new call is not lost.
bool TApplication::CheckSynchronize() {
    if (!InMainThread()) {
        return false;
    }
    bool ran = false;
    for (;;) {
        TSyncRequest* request;
        {
            std::lock_guard lock(FSync.Lock);
            if (FSync.Queue.empty() || FSync.Closed) {
                ResetEvent(FSync.Event.get());
                return ran;
            }
            // One at a time, so that a call which itself waits (and so runs queued calls)
            // keeps the arrival order.
            request = FSync.Queue.front();
            FSync.Queue.pop_front();
        }
        std::exception_ptr error;
        try {
            (*request->Proc)();
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(FSync.Lock);
            request->Error = error;
            request->Done = true; // the worker may return (and free the request) from here on
        }
        FSync.Done.notify_all();
        ran = true;
    }
}

// Off the UI thread this is a plain wait. On the UI thread, result 0 is Object, 1 is the hand-off
// event and 2 is message input. The remaining time is recomputed on each pass: with Timeout 1000
// and 300 ms spent serving calls, the next wait is 700.
bool TApplication::WaitFor(HANDLE Object, DWORD Timeout) {
    if (!InMainThread()) {
        const DWORD result = WaitForSingleObject(Object, Timeout);
        if (result == WAIT_FAILED) {
            throw EOSError(GetLastError(), L"(waiting)");
        }
        return result == WAIT_OBJECT_0;
    }
    const HANDLE handles[2] = {Object, FSync.Event.get()};
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        DWORD remaining = INFINITE;
        if (Timeout != INFINITE) {
            const ULONGLONG elapsed = GetTickCount64() - start;
            remaining = elapsed >= Timeout ? 0 : static_cast<DWORD>(Timeout - elapsed);
        }
        // MWMO_INPUTAVAILABLE: also wake for sent messages that arrived before the wait began.
        const DWORD result = MsgWaitForMultipleObjectsEx(2, handles, remaining, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
        if (result == WAIT_OBJECT_0) {
            return true;
        }
        if (result == WAIT_OBJECT_0 + 1) {
            CheckSynchronize();
        } else if (result == WAIT_OBJECT_0 + 2) {
            // Peeking delivers the messages other threads sent to this thread's windows.
            MSG message;
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        } else if (result == WAIT_TIMEOUT) {
            return false;
        } else {
            throw EOSError(GetLastError(), L"(waiting)");
        }
    }
}
