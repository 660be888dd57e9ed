// Restarting a periodic timer's period from now.
#pragma once

#include "toolkit/Timer.h"

// Disables and enables Timer, so its next tick comes one whole interval from now.
inline void ResetTimer(TTimer& Timer) {
    Timer.SetEnabled(false);
    Timer.SetEnabled(true);
}
