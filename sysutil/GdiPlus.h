// GDI+ through its flat API, loaded at run time from the system folder only and started once per
// process on first use. Every GDI+ object lives in one of the owning wrappers below. GDI+ colours
// are 0xAARRGGBB.
#pragma once

#include "sysutil/Handles.h"

#include <windows.h>

#include <objidl.h>

#include <cstdint>

struct GpGraphics;
struct GpBrush;
struct GpPen;
struct GpPath;
struct GpImage;
struct GpImageAttributes;

using TGpStatus = int;
using TARGB = uint32_t;

// Values of the GDI+ enumerations the program uses.
namespace Gdip {
constexpr int SmoothingModeDefault = 0;
constexpr int SmoothingModeHighQuality = 2;
constexpr int PixelOffsetModeHalf = 4;
constexpr int InterpolationModeHighQuality = 2;
constexpr int InterpolationModeHighQualityBilinear = 6;
constexpr int FillModeAlternate = 0;
constexpr int UnitPixel = 2;
constexpr int WrapModeTileFlipXY = 3;
constexpr int PixelFormat24bppRGB = 0x21808;
constexpr int PixelFormat32bppRGB = 0x22009;
constexpr int PixelFormat32bppARGB = 0x26200A;
constexpr int PixelFormat32bppPARGB = 0xE200B;
constexpr UINT ImageLockModeRead = 1;
constexpr UINT ImageLockModeUserInputBuf = 4;
constexpr PROPID PropertyTagFrameDelay = 0x5100;
constexpr PROPID PropertyTagLoopCount = 0x5101;
} // namespace Gdip

struct TGpColorMatrix {
    float M[5][5];
};

struct TGpRect {
    INT X, Y, Width, Height;
};

struct TGpBitmapData {
    UINT Width;
    UINT Height;
    INT Stride;
    INT PixelFormat;
    void* Scan0;
    UINT_PTR Reserved;
};

struct TGpPropertyItem {
    PROPID Id;
    ULONG Length;
    WORD Type;
    void* Value;
};

// The flat functions the program calls, resolved once.
struct TGdiPlusApi {
    TGpStatus(WINAPI* CreateFromHDC)(HDC, GpGraphics**);
    TGpStatus(WINAPI* DeleteGraphics)(GpGraphics*);
    TGpStatus(WINAPI* SetSmoothingMode)(GpGraphics*, int);
    TGpStatus(WINAPI* SetPixelOffsetMode)(GpGraphics*, int);
    TGpStatus(WINAPI* SetInterpolationMode)(GpGraphics*, int);
    TGpStatus(WINAPI* CreateSolidFill)(TARGB, GpBrush**);
    TGpStatus(WINAPI* DeleteBrush)(GpBrush*);
    TGpStatus(WINAPI* CreatePen1)(TARGB, float, int, GpPen**);
    TGpStatus(WINAPI* DeletePen)(GpPen*);
    TGpStatus(WINAPI* GetPenWidth)(GpPen*, float*);
    TGpStatus(WINAPI* CreatePath)(int, GpPath**);
    TGpStatus(WINAPI* DeletePath)(GpPath*);
    TGpStatus(WINAPI* AddPathArcI)(GpPath*, INT, INT, INT, INT, float, float);
    TGpStatus(WINAPI* ClosePathFigure)(GpPath*);
    TGpStatus(WINAPI* FillPath)(GpGraphics*, GpBrush*, GpPath*);
    TGpStatus(WINAPI* DrawPath)(GpGraphics*, GpPen*, GpPath*);
    TGpStatus(WINAPI* FillRectangleI)(GpGraphics*, GpBrush*, INT, INT, INT, INT);
    TGpStatus(WINAPI* DrawRectangleI)(GpGraphics*, GpPen*, INT, INT, INT, INT);
    TGpStatus(WINAPI* DrawLineI)(GpGraphics*, GpPen*, INT, INT, INT, INT);
    TGpStatus(WINAPI* CreateBitmapFromScan0)(INT, INT, INT, INT, BYTE*, GpImage**);
    TGpStatus(WINAPI* CreateBitmapFromHBITMAP)(HBITMAP, HPALETTE, GpImage**);
    TGpStatus(WINAPI* CreateBitmapFromStream)(IStream*, GpImage**);
    TGpStatus(WINAPI* DisposeImage)(GpImage*);
    TGpStatus(WINAPI* GetImageGraphicsContext)(GpImage*, GpGraphics**);
    TGpStatus(WINAPI* GetImageWidth)(GpImage*, UINT*);
    TGpStatus(WINAPI* GetImageHeight)(GpImage*, UINT*);
    TGpStatus(WINAPI* DrawImageRectI)(GpGraphics*, GpImage*, INT, INT, INT, INT);
    TGpStatus(WINAPI* DrawImageRectRectI)(GpGraphics*, GpImage*, INT, INT, INT, INT, INT, INT, INT, INT, int,
                                          GpImageAttributes*, void*, void*);
    TGpStatus(WINAPI* CreateImageAttributes)(GpImageAttributes**);
    TGpStatus(WINAPI* DisposeImageAttributes)(GpImageAttributes*);
    TGpStatus(WINAPI* SetImageAttributesColorMatrix)(GpImageAttributes*, int, BOOL, const TGpColorMatrix*,
                                                     const TGpColorMatrix*, int);
    TGpStatus(WINAPI* SetImageAttributesWrapMode)(GpImageAttributes*, int, TARGB, BOOL);
    TGpStatus(WINAPI* ImageGetFrameDimensionsCount)(GpImage*, UINT*);
    TGpStatus(WINAPI* ImageGetFrameDimensionsList)(GpImage*, GUID*, UINT);
    TGpStatus(WINAPI* ImageGetFrameCount)(GpImage*, const GUID*, UINT*);
    TGpStatus(WINAPI* ImageSelectActiveFrame)(GpImage*, const GUID*, UINT);
    TGpStatus(WINAPI* GetPropertyItemSize)(GpImage*, PROPID, UINT*);
    TGpStatus(WINAPI* GetPropertyItem)(GpImage*, PROPID, UINT, TGpPropertyItem*);
    TGpStatus(WINAPI* BitmapLockBits)(GpImage*, const TGpRect*, UINT, INT, TGpBitmapData*);
    TGpStatus(WINAPI* BitmapUnlockBits)(GpImage*, TGpBitmapData*);
};

// The loaded and started GDI+; raises EError when the system has none. Shut down at process end.
const TGdiPlusApi& GdiPlus();

// Raises EError naming the call when a GDI+ call did not answer Ok (0).
void GdipCheck(TGpStatus Status, const wchar_t* Call);

namespace HandleDetail {
inline void CloseGdipGraphics(GpGraphics* Object) {
    GdiPlus().DeleteGraphics(Object);
}
inline void CloseGdipBrush(GpBrush* Object) {
    GdiPlus().DeleteBrush(Object);
}
inline void CloseGdipPen(GpPen* Object) {
    GdiPlus().DeletePen(Object);
}
inline void CloseGdipPath(GpPath* Object) {
    GdiPlus().DeletePath(Object);
}
inline void CloseGdipImage(GpImage* Object) {
    GdiPlus().DisposeImage(Object);
}
inline void CloseGdipImageAttributes(GpImageAttributes* Object) {
    GdiPlus().DisposeImageAttributes(Object);
}
} // namespace HandleDetail

using TGdipGraphics = TUniqueHandle<GpGraphics*, HandleDetail::CloseGdipGraphics>;
using TGdipBrush = TUniqueHandle<GpBrush*, HandleDetail::CloseGdipBrush>;
using TGdipPen = TUniqueHandle<GpPen*, HandleDetail::CloseGdipPen>;
using TGdipPath = TUniqueHandle<GpPath*, HandleDetail::CloseGdipPath>;
// A GDI+ image or bitmap (a bitmap is an image to the flat API).
using TGdipImage = TUniqueHandle<GpImage*, HandleDetail::CloseGdipImage>;
using TGdipImageAttributes = TUniqueHandle<GpImageAttributes*, HandleDetail::CloseGdipImageAttributes>;

// The usual ways to make them; each raises EError when GDI+ refuses.
TGdipGraphics GdipGraphicsFromDC(HDC DC);
TGdipBrush GdipSolidBrush(TARGB Color);
// A pen of Width pixels.
TGdipPen GdipSolidPen(TARGB Color, float Width);
