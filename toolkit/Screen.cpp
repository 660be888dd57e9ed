/*
 * Answers questions about monitors, the virtual desktop and the mouse by asking the system each
 * time and caching nothing. Each monitor query goes through one helper that turns a monitor handle
 * into a TMonitor and raises EOSError when the system cannot describe it.
 */
#include "toolkit/Screen.h"

#include "sysutil/Exceptions.h"

namespace {

TMonitor Describe(HMONITOR Monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(Monitor, &info)) {
        throw EOSError(GetLastError(), L"(reading a monitor's size)");
    }
    return {Monitor, info.rcMonitor, info.rcWork, (info.dwFlags & MONITORINFOF_PRIMARY) != 0};
}

BOOL CALLBACK CollectMonitor(HMONITOR Monitor, HDC, LPRECT, LPARAM List) {
    // List is the address of the vector Monitors passes in. Returning TRUE keeps the enumeration
    // going over every monitor.
    reinterpret_cast<std::vector<TMonitor>*>(List)->push_back(Describe(Monitor));
    return TRUE;
}

} // namespace

std::vector<TMonitor> TScreen::Monitors() {
    std::vector<TMonitor> monitors;
    EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

TMonitor TScreen::PrimaryMonitor() {
    // The primary monitor's top-left corner is the origin of the desktop coordinates, so the point
    // (0, 0) always lands on it.
    return Describe(::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

TMonitor TScreen::MonitorFromPoint(POINT Point) {
    return Describe(::MonitorFromPoint(Point, MONITOR_DEFAULTTONEAREST));
}

RECT TScreen::DesktopRect() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    // The left edge can be negative when a monitor sits left of the primary one. Example: left
    // -1920 and width 3840 give right 1920.
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

POINT TScreen::CursorPos() {
    POINT point{};
    if (!GetCursorPos(&point)) {
        throw EOSError(GetLastError(), L"(reading the mouse position)");
    }
    return point;
}

void TScreen::SetCursorPos(POINT Point) {
    if (!::SetCursorPos(Point.x, Point.y)) {
        throw EOSError(GetLastError(), L"(moving the mouse)");
    }
}
