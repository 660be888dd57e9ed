// Device contexts that belong to a window: the one GetDC lends (given back with ReleaseDC and
// its window) and the one BeginPaint lends (given back with EndPaint). Move-only, like the
// handles in Handles.h; a DC from CreateCompatibleDC is TUniqueMemoryDC there.
#pragma once

#include <windows.h>

#include <utility>

// GetDC(Window) ... ReleaseDC(Window, DC). A null window lends the screen's DC.
class TWindowDC {
public:
    TWindowDC() = default;
    explicit TWindowDC(HWND Window) : FWindow(Window), FDC(GetDC(Window)) {}
    ~TWindowDC() { reset(); }
    TWindowDC(TWindowDC&& Other) noexcept
        : FWindow(std::exchange(Other.FWindow, nullptr)), FDC(std::exchange(Other.FDC, nullptr)) {}
    TWindowDC& operator=(TWindowDC&& Other) noexcept {
        if (this != &Other) {
            reset();
            FWindow = std::exchange(Other.FWindow, nullptr);
            FDC = std::exchange(Other.FDC, nullptr);
        }
        return *this;
    }
    TWindowDC(const TWindowDC&) = delete;
    TWindowDC& operator=(const TWindowDC&) = delete;

    HDC get() const noexcept { return FDC; }
    HWND window() const noexcept { return FWindow; }
    explicit operator bool() const noexcept { return FDC != nullptr; }
    // The caller now gives the DC back itself, with ReleaseDC and window().
    HDC release() noexcept { return std::exchange(FDC, nullptr); }
    void reset() noexcept {
        if (FDC != nullptr) {
            ReleaseDC(FWindow, std::exchange(FDC, nullptr));
        }
    }

private:
    HWND FWindow = nullptr;
    HDC FDC = nullptr;
};

// BeginPaint(Window) ... EndPaint, for WM_PAINT. The paint structure says what to repaint.
class TPaintDC {
public:
    explicit TPaintDC(HWND Window) : FWindow(Window) { FDC = BeginPaint(Window, &FPaint); }
    ~TPaintDC() { reset(); }
    TPaintDC(TPaintDC&& Other) noexcept
        : FWindow(std::exchange(Other.FWindow, nullptr)), FPaint(Other.FPaint), FDC(std::exchange(Other.FDC, nullptr)) {
    }
    TPaintDC& operator=(TPaintDC&& Other) noexcept {
        if (this != &Other) {
            reset();
            FWindow = std::exchange(Other.FWindow, nullptr);
            FPaint = Other.FPaint;
            FDC = std::exchange(Other.FDC, nullptr);
        }
        return *this;
    }
    TPaintDC(const TPaintDC&) = delete;
    TPaintDC& operator=(const TPaintDC&) = delete;

    HDC get() const noexcept { return FDC; }
    explicit operator bool() const noexcept { return FDC != nullptr; }
    const RECT& dirty() const noexcept { return FPaint.rcPaint; }
    bool erase() const noexcept { return FPaint.fErase != FALSE; }
    // The caller now ends the painting itself, with EndPaint and paint().
    HDC release() noexcept { return std::exchange(FDC, nullptr); }
    const PAINTSTRUCT& paint() const noexcept { return FPaint; }
    void reset() noexcept {
        if (FDC != nullptr) {
            FDC = nullptr;
            EndPaint(FWindow, &FPaint);
        }
    }

private:
    HWND FWindow = nullptr;
    PAINTSTRUCT FPaint{};
    HDC FDC = nullptr;
};
