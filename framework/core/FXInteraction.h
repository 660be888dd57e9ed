// The interaction state machine shared by the windowed and the windowless control bases: the
// pointer entering gives Hover, leaving gives None, only the left button presses a hovered
// control, and any release gives Hover again (also after the pointer left while pressed).
#pragma once

#include "framework/core/PersistentColor.h"
#include "toolkit/ControlTypes.h"

// The state after a button went down in State.
constexpr FXControlState StateAfterPress(FXControlState State, TMouseButton Button) {
    return State == FXControlState::Hover && Button == TMouseButton::Left ? FXControlState::Press : State;
}

class FXInteraction {
public:
    FXControlState State() const noexcept { return FState; }
    FXControlState Previous() const noexcept { return FPrevious; }
    // True when the state was set (it differed, or Force); SavePrevious keeps the old one.
    bool Set(FXControlState AState, bool Force = false, bool SavePrevious = true) noexcept {
        if (AState == FState && !Force) {
            return false;
        }
        if (SavePrevious) {
            FPrevious = FState;
        }
        FState = AState;
        return true;
    }

private:
    FXControlState FState = FXControlState::None;
    FXControlState FPrevious = FXControlState::None;
};
