/*
 * Runs a window-message timer on a hidden window of its own and calls OnTimer from its WM_TIMER
 * messages. Every setter funnels into UpdateTimer, which stops any armed timer and starts a fresh
 * one only when all three conditions hold. FArmed records whether a timer is live, so the
 * destructor and UpdateTimer kill it only once.
 */
#include "toolkit/Timer.h"

#include "sysutil/Exceptions.h"

namespace {

// Each TTimer owns its window, so one fixed identifier per window is enough.
constexpr UINT_PTR TimerId = 1;

} // namespace

TTimer::TTimer(TOwnerArg AOwner)
    : TComponent(AOwner), FWindow([this](UINT Message, WPARAM, LPARAM) { return TimerMessage(Message); }) {}

TTimer::~TTimer() {
    if (FArmed) {
        KillTimer(FWindow.Handle(), TimerId);
    }
}

const TPropertyTable& TTimer::StaticProperties() {
    static const TPropertyTable Table = TPropertyTableBuilder<TTimer>(L"TTimer", &TComponent::StaticProperties())
                                            .Bool(L"Enabled", &TTimer::Enabled, &TTimer::SetEnabled)
                                            .Integer(L"Interval", &TTimer::Interval, &TTimer::SetInterval)
                                            .Event(L"OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer)
                                            .Build();
    return Table;
}

void TTimer::SetEnabled(bool Value) {
    if (Value != FEnabled) {
        FEnabled = Value;
        UpdateTimer();
    }
}

void TTimer::SetInterval(uint32_t Value) {
    if (Value != FInterval) {
        FInterval = Value;
        UpdateTimer();
    }
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
    FOnTimer = std::move(Value);
    // No comparison here: even setting the same handler restarts the period.
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    if (FArmed) {
        // The kill always comes first, so every change restarts the count from zero instead of
        // keeping the old period's phase.
        KillTimer(FWindow.Handle(), TimerId);
        FArmed = false;
    }
    if (FEnabled && FInterval != 0 && FOnTimer) {
        if (SetTimer(FWindow.Handle(), TimerId, FInterval, nullptr) == 0) {
            throw EOSError(GetLastError(), L"(starting a timer)");
        }
        FArmed = true;
    }
}

bool TTimer::TimerMessage(UINT Message) {
    if (Message != WM_TIMER) {
        // Returning false leaves other messages to the window's default handling.
        return false;
    }
    // A copy: the handler may replace OnTimer or free the timer.
    const TNotifyEvent handler = FOnTimer;
    if (handler) {
        handler(this);
    }
    return true;
}
