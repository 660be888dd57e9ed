// Owning wrappers for Windows handles: one template, one alias per kind of handle.
// Move-only; get() borrows, release() gives the handle away (say why where it is used).
#pragma once

#include <windows.h>

#include <utility>

// MinusOneInvalid: the API reports failure with INVALID_HANDLE_VALUE instead of null.
template <typename T, auto Close, bool MinusOneInvalid = false> class TUniqueHandle {
    static T Invalid() noexcept {
        if constexpr (MinusOneInvalid) {
            return INVALID_HANDLE_VALUE;
        } else {
            return T{};
        }
    }

public:
    TUniqueHandle() = default;
    explicit TUniqueHandle(T Handle) : FHandle(Handle) {}
    ~TUniqueHandle() { reset(); }
    TUniqueHandle(TUniqueHandle&& Other) noexcept : FHandle(Other.release()) {}
    TUniqueHandle& operator=(TUniqueHandle&& Other) noexcept {
        if (this != &Other) {
            reset(Other.release());
        }
        return *this;
    }
    TUniqueHandle(const TUniqueHandle&) = delete;
    TUniqueHandle& operator=(const TUniqueHandle&) = delete;

    T get() const noexcept { return FHandle; }
    explicit operator bool() const noexcept { return FHandle != Invalid(); }
    T release() noexcept { return std::exchange(FHandle, Invalid()); }
    void reset(T Handle = Invalid()) noexcept {
        if (FHandle != Invalid()) {
            Close(FHandle);
        }
        FHandle = Handle;
    }
    // For APIs that return a handle through an out-parameter.
    T* put() noexcept {
        reset();
        return &FHandle;
    }

private:
    T FHandle = Invalid();
};

namespace HandleDetail {
inline void CloseKernel(HANDLE Handle) {
    CloseHandle(Handle);
}
inline void CloseKey(HKEY Key) {
    RegCloseKey(Key);
}
inline void CloseFind(HANDLE Find) {
    FindClose(Find);
}
inline void CloseGdi(HGDIOBJ Object) {
    DeleteObject(Object);
}
inline void CloseIcon(HICON Icon) {
    DestroyIcon(Icon);
}
inline void CloseMemoryDC(HDC DC) {
    DeleteDC(DC);
}
inline void CloseRegion(HRGN Region) {
    DeleteObject(Region);
}
inline void CloseFontResource(HANDLE Font) {
    RemoveFontMemResourceEx(Font);
}
inline void CloseSid(PSID Sid) {
    FreeSid(Sid);
}
} // namespace HandleDetail

// Process, thread, event, semaphore, mapping: closed with CloseHandle, empty is null.
using TUniqueKernelHandle = TUniqueHandle<HANDLE, HandleDetail::CloseKernel>;
// CreateFileW and CreateToolhelp32Snapshot report failure with INVALID_HANDLE_VALUE.
using TUniqueFileHandle = TUniqueHandle<HANDLE, HandleDetail::CloseKernel, true>;
using TUniqueFindHandle = TUniqueHandle<HANDLE, HandleDetail::CloseFind, true>;
using TUniqueKey = TUniqueHandle<HKEY, HandleDetail::CloseKey>;
using TUniqueIcon = TUniqueHandle<HICON, HandleDetail::CloseIcon>;
using TUniqueFont = TUniqueHandle<HFONT, HandleDetail::CloseGdi>;
using TUniqueBitmap = TUniqueHandle<HBITMAP, HandleDetail::CloseGdi>;
using TUniqueBrush = TUniqueHandle<HBRUSH, HandleDetail::CloseGdi>;
using TUniquePen = TUniqueHandle<HPEN, HandleDetail::CloseGdi>;
// A region handed to SetWindowRgn belongs to the window afterwards: release() it there.
using TUniqueRegion = TUniqueHandle<HRGN, HandleDetail::CloseRegion>;
// A DC from CreateCompatibleDC (DeleteDC); DCs from GetDC and BeginPaint are in DeviceContexts.h.
using TUniqueMemoryDC = TUniqueHandle<HDC, HandleDetail::CloseMemoryDC>;
using TUniqueSid = TUniqueHandle<PSID, HandleDetail::CloseSid>;
// A font registered for this process from memory (AddFontMemResourceEx).
using TUniqueFontResource = TUniqueHandle<HANDLE, HandleDetail::CloseFontResource>;

// Selects an object into a DC and puts the previous one back. Move-only; an empty guard (moved
// from, or one whose selection failed) restores nothing.
class TSelectObject {
public:
    TSelectObject() = default;
    TSelectObject(HDC DC, HGDIOBJ Object) : FDC(DC), FPrevious(SelectObject(DC, Object)) {
        // A failed selection answers null (HGDI_ERROR for a region): nothing to put back.
        if (FPrevious == HGDI_ERROR) {
            FPrevious = nullptr;
        }
    }
    ~TSelectObject() { restore(); }
    TSelectObject(TSelectObject&& Other) noexcept
        : FDC(Other.FDC), FPrevious(std::exchange(Other.FPrevious, nullptr)) {}
    TSelectObject& operator=(TSelectObject&& Other) noexcept {
        if (this != &Other) {
            restore();
            FDC = Other.FDC;
            FPrevious = std::exchange(Other.FPrevious, nullptr);
        }
        return *this;
    }
    TSelectObject(const TSelectObject&) = delete;
    TSelectObject& operator=(const TSelectObject&) = delete;

    explicit operator bool() const noexcept { return FPrevious != nullptr; }
    // Puts the previous object back now.
    void restore() noexcept {
        if (FPrevious != nullptr) {
            SelectObject(FDC, std::exchange(FPrevious, nullptr));
        }
    }

private:
    HDC FDC = nullptr;
    HGDIOBJ FPrevious = nullptr;
};

// An owned COM interface pointer.
template <typename T> class TComPtr {
public:
    TComPtr() = default;
    ~TComPtr() { reset(); }
    TComPtr(TComPtr&& Other) noexcept : FPointer(std::exchange(Other.FPointer, nullptr)) {}
    TComPtr& operator=(TComPtr&& Other) noexcept {
        if (this != &Other) {
            reset();
            FPointer = std::exchange(Other.FPointer, nullptr);
        }
        return *this;
    }
    TComPtr(const TComPtr&) = delete;
    TComPtr& operator=(const TComPtr&) = delete;

    T* get() const noexcept { return FPointer; }
    T* operator->() const noexcept { return FPointer; }
    explicit operator bool() const noexcept { return FPointer != nullptr; }
    T** put() noexcept {
        reset();
        return &FPointer;
    }
    void** put_void() noexcept { return reinterpret_cast<void**>(put()); }
    void reset() noexcept {
        if (FPointer != nullptr) {
            FPointer->Release();
            FPointer = nullptr;
        }
    }

private:
    T* FPointer = nullptr;
};
