/*
 * Loads GDI+ at run time and hands out a table of its flat-API functions, filled once per process
 * on the first call to GdiPlus(). The constructor resolves every entry first and only then starts
 * the library, so a missing function raises before any start-up token exists. The token is given
 * back when the static instance is destroyed at process exit. GdipCheck turns any non-zero status
 * into an EError, and the factories use it, so they return an object only when its creation
 * succeeded.
 */
#include "sysutil/GdiPlus.h"

#include "sysutil/Exceptions.h"

#include <string>

namespace {

// Passed to GdiplusStartup in place of the library's own startup input, so the fields keep that
// structure's order and types; version 1 is requested.
struct TStartupInput {
    UINT32 GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

using TStartup = TGpStatus(WINAPI*)(ULONG_PTR*, const TStartupInput*, void*);
using TShutdown = void(WINAPI*)(ULONG_PTR);

// A missing export raises at once rather than leaving a null pointer to be called later; the ASCII
// name is widened character by character for the message.
template <typename F> void Resolve(HMODULE Module, const char* Name, F& Function) {
    Function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(Module, Name)));
    if (Function == nullptr) {
        throw EError(L"GDI+ lacks the function " + std::wstring(Name, Name + strlen(Name)) + L".");
    }
}

// The library stays loaded for the whole process; the start-up token is given back at its end.
class TGdiPlus {
public:
    TGdiPlus() {
        // Only the system folder's copy: never a gdiplus.dll planted beside the executable.
        const HMODULE module = LoadLibraryExW(L"gdiplus.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (module == nullptr) {
            throw EOSError(GetLastError(), L"gdiplus.dll");
        }
        // Runs before GdiplusStartup: a constructor that throws never completes, so no destructor
        // would run to shut down a library already started.
        ResolveAll(module);
        TStartup startup = nullptr;
        Resolve(module, "GdiplusStartup", startup);
        Resolve(module, "GdiplusShutdown", FShutdown);
        const TStartupInput input;
        // With the background thread left on, no startup output is needed, so null is passed. A
        // failed start raises, the destructor never runs, and FShutdown is never called with an
        // unused token.
        GdipCheck(startup(&FToken, &input, nullptr), L"GdiplusStartup");
    }
    ~TGdiPlus() { FShutdown(FToken); }
    TGdiPlus(const TGdiPlus&) = delete;
    TGdiPlus& operator=(const TGdiPlus&) = delete;

    const TGdiPlusApi& Api() const noexcept { return FApi; }

private:
    void ResolveAll(HMODULE Module) {
        Resolve(Module, "GdipCreateFromHDC", FApi.CreateFromHDC);
        Resolve(Module, "GdipDeleteGraphics", FApi.DeleteGraphics);
        Resolve(Module, "GdipSetSmoothingMode", FApi.SetSmoothingMode);
        Resolve(Module, "GdipSetPixelOffsetMode", FApi.SetPixelOffsetMode);
        Resolve(Module, "GdipSetInterpolationMode", FApi.SetInterpolationMode);
        Resolve(Module, "GdipCreateSolidFill", FApi.CreateSolidFill);
        Resolve(Module, "GdipDeleteBrush", FApi.DeleteBrush);
        Resolve(Module, "GdipCreatePen1", FApi.CreatePen1);
        Resolve(Module, "GdipDeletePen", FApi.DeletePen);
        Resolve(Module, "GdipGetPenWidth", FApi.GetPenWidth);
        Resolve(Module, "GdipCreatePath", FApi.CreatePath);
        Resolve(Module, "GdipDeletePath", FApi.DeletePath);
        Resolve(Module, "GdipAddPathArcI", FApi.AddPathArcI);
        Resolve(Module, "GdipClosePathFigure", FApi.ClosePathFigure);
        Resolve(Module, "GdipFillPath", FApi.FillPath);
        Resolve(Module, "GdipDrawPath", FApi.DrawPath);
        Resolve(Module, "GdipFillRectangleI", FApi.FillRectangleI);
        Resolve(Module, "GdipDrawRectangleI", FApi.DrawRectangleI);
        Resolve(Module, "GdipDrawLineI", FApi.DrawLineI);
        Resolve(Module, "GdipCreateBitmapFromScan0", FApi.CreateBitmapFromScan0);
        Resolve(Module, "GdipCreateBitmapFromHBITMAP", FApi.CreateBitmapFromHBITMAP);
        Resolve(Module, "GdipCreateBitmapFromStream", FApi.CreateBitmapFromStream);
        Resolve(Module, "GdipDisposeImage", FApi.DisposeImage);
        Resolve(Module, "GdipGetImageGraphicsContext", FApi.GetImageGraphicsContext);
        Resolve(Module, "GdipGetImageWidth", FApi.GetImageWidth);
        Resolve(Module, "GdipGetImageHeight", FApi.GetImageHeight);
        Resolve(Module, "GdipDrawImageRectI", FApi.DrawImageRectI);
        Resolve(Module, "GdipDrawImageRectRectI", FApi.DrawImageRectRectI);
        Resolve(Module, "GdipCreateImageAttributes", FApi.CreateImageAttributes);
        Resolve(Module, "GdipDisposeImageAttributes", FApi.DisposeImageAttributes);
        Resolve(Module, "GdipSetImageAttributesColorMatrix", FApi.SetImageAttributesColorMatrix);
        Resolve(Module, "GdipSetImageAttributesWrapMode", FApi.SetImageAttributesWrapMode);
        Resolve(Module, "GdipImageGetFrameDimensionsCount", FApi.ImageGetFrameDimensionsCount);
        Resolve(Module, "GdipImageGetFrameDimensionsList", FApi.ImageGetFrameDimensionsList);
        Resolve(Module, "GdipImageGetFrameCount", FApi.ImageGetFrameCount);
        Resolve(Module, "GdipImageSelectActiveFrame", FApi.ImageSelectActiveFrame);
        Resolve(Module, "GdipGetPropertyItemSize", FApi.GetPropertyItemSize);
        Resolve(Module, "GdipGetPropertyItem", FApi.GetPropertyItem);
        Resolve(Module, "GdipBitmapLockBits", FApi.BitmapLockBits);
        Resolve(Module, "GdipBitmapUnlockBits", FApi.BitmapUnlockBits);
    }

    TGdiPlusApi FApi{};
    TShutdown FShutdown = nullptr;
    ULONG_PTR FToken = 0;
};

} // namespace

const TGdiPlusApi& GdiPlus() {
    // Built on first use under the language's thread-safe static initialisation; if construction
    // throws, the next call tries again.
    static const TGdiPlus Instance;
    return Instance.Api();
}

void GdipCheck(TGpStatus Status, const wchar_t* Call) {
    // 0 is the library's Ok status; the number is kept in the message for diagnosis.
    if (Status != 0) {
        throw EError(std::wstring(L"GDI+ refused ") + Call + L" (status " + std::to_wstring(Status) + L").");
    }
}

TGdipGraphics GdipGraphicsFromDC(HDC DC) {
    TGdipGraphics graphics;
    // graphics receives the new object through put(); if the call fails, GdipCheck throws and
    // nothing is returned.
    GdipCheck(GdiPlus().CreateFromHDC(DC, graphics.put()), L"GdipCreateFromHDC");
    return graphics;
}

TGdipBrush GdipSolidBrush(TARGB Color) {
    TGdipBrush brush;
    GdipCheck(GdiPlus().CreateSolidFill(Color, brush.put()), L"GdipCreateSolidFill");
    return brush;
}

TGdipPen GdipSolidPen(TARGB Color, float Width) {
    TGdipPen pen;
    // The width is in pixels, whatever page unit the graphics uses.
    GdipCheck(GdiPlus().CreatePen1(Color, Width, Gdip::UnitPixel, pen.put()), L"GdipCreatePen1");
    return pen;
}
