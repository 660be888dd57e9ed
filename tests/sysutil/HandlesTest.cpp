/*
 * Checks the owning wrappers for GDI handles and the loaded GDI+ flat API. Owned objects must be
 * deleted when their wrapper leaves scope, release hands a handle out alive, moved-from wrappers
 * become empty, a selection guard puts back what it replaced, and paint and window DCs stay tied
 * to their window. GetObjectType returning 0 is taken as proof that a handle no longer names a
 * live object, and a small DIB probe shows what GDI+ actually drew.
 */
#include "sysutil/Handles.h"
#include "sysutil/DeviceContexts.h"
#include "sysutil/Exceptions.h"
#include "sysutil/GdiPlus.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A 32-bit top-down DIB section selected into a memory DC, for probing what was drawn.
struct TProbeSurface {
    TUniqueMemoryDC DC{CreateCompatibleDC(nullptr)};
    uint32_t* Pixels = nullptr;
    TUniqueBitmap Bitmap;
    TSelectObject Select;
    int Width;

    // Pixels is declared before Bitmap, so its nullptr default is set first and MakeDib's write
    // through the reference stays; Select needs DC and Bitmap, both declared earlier.
    TProbeSurface(int W, int H) : Bitmap(MakeDib(W, H, Pixels)), Select(DC.get(), Bitmap.get()), Width(W) {}
    // Masking the top byte leaves 0xRRGGBB; opaque blue 0xFF0000FF drawn by GDI+ reads back as
    // 0x0000FF.
    uint32_t At(int X, int Y) const { return Pixels[Y * Width + X] & 0xFFFFFF; }

    static HBITMAP MakeDib(int W, int H, uint32_t*& Bits) {
        BITMAPINFO info{};
        // The negative height makes the DIB top-down, so row Y starts at Y * Width.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), W, -H, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        Bits = static_cast<uint32_t*>(bits);
        return bitmap;
    }
};

TEST(Handles, GdiObjectsAreDeletedWhenTheirOwnerGoes) {
    HBITMAP bitmap = nullptr;
    HBRUSH brush = nullptr;
    HRGN region = nullptr;
    HDC dc = nullptr;
    {
        const TUniqueBitmap ownedBitmap(CreateCompatibleBitmap(GetDC(nullptr), 4, 4));
        const TUniqueBrush ownedBrush(CreateSolidBrush(RGB(1, 2, 3)));
        TUniqueRegion ownedRegion(CreateRectRgn(0, 0, 5, 5));
        TUniqueRegion movedRegion(std::move(ownedRegion));
        const TUniqueMemoryDC ownedDC(CreateCompatibleDC(nullptr));
        bitmap = ownedBitmap.get();
        brush = ownedBrush.get();
        region = movedRegion.get();
        dc = ownedDC.get();
        // The moved-from wrapper is empty, so only movedRegion deletes the region.
        EXPECT_FALSE(ownedRegion);
        EXPECT_EQ(OBJ_REGION, GetObjectType(region));
        EXPECT_EQ(OBJ_MEMDC, GetObjectType(dc));
    }
    // After the scope all four handles read as type 0, so each wrapper deleted its object.
    EXPECT_EQ(0u, GetObjectType(bitmap));
    EXPECT_EQ(0u, GetObjectType(brush));
    EXPECT_EQ(0u, GetObjectType(region));
    EXPECT_EQ(0u, GetObjectType(dc));
}

TEST(Handles, ReleasedHandleOutlivesItsWrapper) {
    HPEN pen = nullptr;
    {
        TUniquePen owned(CreatePen(PS_SOLID, 1, 0));
        pen = owned.release();
    }
    EXPECT_EQ(OBJ_PEN, GetObjectType(pen));
    // After release the caller owns the pen and has to delete it.
    DeleteObject(pen);
}

TEST(Handles, SelectedObjectGuardPutsThePreviousObjectBack) {
    const TUniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    const TUniqueBrush first(CreateSolidBrush(RGB(255, 0, 0)));
    const TUniqueBrush second(CreateSolidBrush(RGB(0, 255, 0)));
    const HGDIOBJ original = GetCurrentObject(dc.get(), OBJ_BRUSH);
    {
        const TSelectObject outer(dc.get(), first.get());
        TSelectObject inner(dc.get(), second.get());
        EXPECT_EQ(second.get(), GetCurrentObject(dc.get(), OBJ_BRUSH));
        TSelectObject moved(std::move(inner));
        EXPECT_FALSE(inner);
        // restore on the moved guard puts back first, the brush inner had replaced; outer then
        // restores the original at scope end.
        moved.restore();
        EXPECT_EQ(first.get(), GetCurrentObject(dc.get(), OBJ_BRUSH));
    }
    EXPECT_EQ(original, GetCurrentObject(dc.get(), OBJ_BRUSH));
    // A selection that fails leaves an empty guard that restores nothing.
    const TSelectObject failed(dc.get(), nullptr);
    EXPECT_FALSE(failed);
}

LRESULT CALLBACK PaintOnce(HWND Window, UINT Message, WPARAM W, LPARAM L) {
    if (Message == WM_PAINT) {
        const TPaintDC paint(Window);
        // dirty() is the rectangle to paint, and the TPaintDC ends the paint when it goes out of
        // scope.
        FillRect(paint.get(), &paint.dirty(), static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return 0;
    }
    return DefWindowProcW(Window, Message, W, L);
}

TEST(Handles, PaintAndWindowDCsGoBackToTheirWindow) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PaintOnce;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"HandlesTestWindow";
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                        nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(nullptr, window);
    // UpdateWindow sends WM_PAINT straight to PaintOnce because the whole window was just
    // invalidated.
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    // EndPaint validated the window: nothing is left to paint.
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    {
        TWindowDC dc(window);
        ASSERT_TRUE(dc);
        EXPECT_EQ(window, dc.window());
        const TWindowDC moved(std::move(dc));
        EXPECT_FALSE(dc);
        EXPECT_EQ(window, WindowFromDC(moved.get()));
    }
    DestroyWindow(window);
}

TEST(GdiPlus, DrawsThroughTheLoadedFlatApi) {
    const TProbeSurface surface(20, 10);
    {
        const TGdipGraphics graphics = GdipGraphicsFromDC(surface.DC.get());
        const TGdipBrush brush = GdipSolidBrush(0xFF0000FF);
        // The rectangle covers x 5 to 14 of the full height; the graphics object is deleted at the
        // closing brace before the pixels are read.
        GdipCheck(GdiPlus().FillRectangleI(graphics.get(), brush.get(), 5, 0, 10, 10), L"GdipFillRectangleI");
    }
    // (7,5) lies inside the fill and (2,5) outside it.
    EXPECT_EQ(0x0000FFu, surface.At(7, 5));
    EXPECT_EQ(0u, surface.At(2, 5));
}

TEST(GdiPlus, RefusalNamesTheCall) {
    try {
        GdipGraphicsFromDC(nullptr);
        FAIL() << "no error for a null device context";
    } catch (const EError& error) {
        // The error text must name the flat API call that refused.
        EXPECT_NE(std::wstring::npos, error.Message().find(L"GdipCreateFromHDC"));
    }
}

} // namespace
