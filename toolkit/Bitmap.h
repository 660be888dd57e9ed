// A bitmap: a device-independent section of 24 or 32 bits per pixel, rows stored bottom-up,
// selected into a memory DC of its own that its canvas draws on. A 32-bit bitmap's alpha is
// ignored, plain (defined) or premultiplied, as AlphaFormat says.
#pragma once

#include "sysutil/Handles.h"
#include "toolkit/Canvas.h"
#include "toolkit/Graphic.h"

#include <cstdint>

enum class TPixelFormat : uint8_t { pf24bit, pf32bit };
enum class TAlphaFormat : uint8_t { afIgnored, afDefined, afPremultiplied };

class TBitmap : public TGraphic {
public:
    // Empty, 24 bits.
    TBitmap();
    // Width × Height pixels, all 0 (black, or transparent black with an alpha format).
    TBitmap(int Width, int Height, TPixelFormat Format = TPixelFormat::pf24bit);
    ~TBitmap() override;

    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    bool Transparent() const override;
    // A new size starts with every pixel 0; the same size keeps the pixels.
    void SetSize(int Width, int Height);

    TPixelFormat PixelFormat() const noexcept { return FPixelFormat; }
    // Converts the pixels; a 32-bit bitmap made from a 24-bit one is opaque.
    void SetPixelFormat(TPixelFormat Value);
    TAlphaFormat AlphaFormat() const noexcept { return FAlphaFormat; }
    // From plain to premultiplied multiplies the colours by alpha, and back; other changes only
    // relabel the pixels.
    void SetAlphaFormat(TAlphaFormat Value);

    HBITMAP Handle() const noexcept { return FSection.get(); }
    TCanvas& Canvas() noexcept { return FCanvas; }
    int BytesPerPixel() const noexcept { return FPixelFormat == TPixelFormat::pf32bit ? 4 : 3; }
    // Rows are padded to 4 bytes.
    int RowBytes() const noexcept { return (FWidth * BytesPerPixel() + 3) & ~3; }
    // Row 0 is the top row (the last one in memory). ERangeError outside the bitmap.
    uint8_t* ScanLine(int Row);
    const uint8_t* ScanLine(int Row) const;

    void Draw(TCanvas& Canvas, const RECT& Dest) const override;
    // Per-pixel alpha blending (with the alpha a 32-bit bitmap has) at a constant Opacity. Like
    // Draw, it leaves the canvas's notifications to the caller.
    void DrawTransparent(TCanvas& Canvas, const RECT& Dest, uint8_t Opacity) const;
    void AssignToBitmap(TBitmap& Target) const override;
    // A BMP file.
    void LoadFromMemory(std::span<const uint8_t> Data) override;

private:
    void Recreate(int Width, int Height, TPixelFormat Format);
    void Blend(HDC Target, const RECT& Dest, uint8_t Opacity) const;
    // Target becomes a copy of this bitmap, mirrored across, upside down or both.
    void MirrorInto(TBitmap& Target, bool FlipX, bool FlipY) const;

    int FWidth = 0;
    int FHeight = 0;
    TPixelFormat FPixelFormat = TPixelFormat::pf24bit;
    TAlphaFormat FAlphaFormat = TAlphaFormat::afIgnored;
    uint8_t* FBits = nullptr;
    // Destroyed in reverse: the canvas lets go of the DC, the section leaves it, then both go.
    TUniqueMemoryDC FDC;
    TUniqueBitmap FSection;
    TSelectObject FSelect;
    TCanvas FCanvas;
};

// Raises EInvalidGraphic when a picture of Width × Height pixels is too large to hold.
void CheckPictureSize(int64_t Width, int64_t Height);
