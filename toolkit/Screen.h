// The screen: its monitors with their work areas, the virtual desktop that spans them, and the
// mouse cursor. Read from the system on every call, so a monitor change is seen at once.
#pragma once

#include <windows.h>

#include <vector>

struct TMonitor {
    HMONITOR Handle;
    RECT Bounds;
    // The bounds without the task bar and docked tool bars.
    RECT WorkArea;
    bool Primary;
};

class TScreen {
public:
    // The monitors in the system's order.
    static std::vector<TMonitor> Monitors();
    static TMonitor PrimaryMonitor();
    // The monitor that holds the point, or the nearest one.
    static TMonitor MonitorFromPoint(POINT Point);
    // The rectangle that spans every monitor.
    static RECT DesktopRect();
    static RECT WorkAreaRect() { return PrimaryMonitor().WorkArea; }
    static POINT CursorPos();
    static void SetCursorPos(POINT Point);
};
