#include "toolkit/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace {

BITMAPINFOHEADER SectionHeader(int Width, int Height, TPixelFormat Format) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = Width;
    header.biHeight = Height; // positive: bottom-up
    header.biPlanes = 1;
    header.biBitCount = Format == TPixelFormat::pf32bit ? 32 : 24;
    header.biCompression = BI_RGB;
    return header;
}

} // namespace

void CheckPictureSize(int64_t Width, int64_t Height) {
    // 2^28 pixels is a 1 GB bitmap: far beyond any picture of this program.
    if (Width < 0 || Height < 0 || Width > 65535 || Height > 65535 || Width * Height > (int64_t{1} << 28)) {
        throw EInvalidGraphic(L"A picture of " + std::to_wstring(Width) + L" x " + std::to_wstring(Height) +
                              L" pixels is too large.");
    }
}

TBitmap::TBitmap() : FDC(CreateCompatibleDC(nullptr)) {
    if (!FDC) {
        throw EOSError(GetLastError(), L"memory device context");
    }
    FCanvas.SetHandle(FDC.get());
    FCanvas.OnChange = [this] { Changed(); };
}

TBitmap::TBitmap(int Width, int Height, TPixelFormat Format) : TBitmap() {
    FPixelFormat = Format;
    SetSize(Width, Height);
}

TBitmap::~TBitmap() {
    FCanvas.SetHandle(nullptr);
}

bool TBitmap::Transparent() const {
    return FPixelFormat == TPixelFormat::pf32bit && FAlphaFormat != TAlphaFormat::afIgnored;
}

void TBitmap::Recreate(int Width, int Height, TPixelFormat Format) {
    CheckPictureSize(Width, Height);
    // The canvas's tools and the old section leave the DC before the section is replaced.
    FCanvas.SetHandle(nullptr);
    FSelect.restore();
    TUniqueBitmap section;
    void* bits = nullptr;
    if (Width > 0 && Height > 0) {
        BITMAPINFO info{};
        info.bmiHeader = SectionHeader(Width, Height, Format);
        section.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!section) {
            FSelect = TSelectObject(FDC.get(), FSection.get());
            FCanvas.SetHandle(FDC.get());
            throw EOSError(GetLastError(), L"bitmap of " + std::to_wstring(Width) + L" x " + std::to_wstring(Height));
        }
        std::memset(bits, 0,
                    static_cast<size_t>(((Width * (Format == TPixelFormat::pf32bit ? 4 : 3) + 3) & ~3)) *
                        static_cast<size_t>(Height));
    }
    FSection = std::move(section);
    FBits = static_cast<uint8_t*>(bits);
    FWidth = FSection ? Width : 0;
    FHeight = FSection ? Height : 0;
    FPixelFormat = Format;
    if (FSection) {
        FSelect = TSelectObject(FDC.get(), FSection.get());
    }
    FCanvas.SetHandle(FDC.get());
}

void TBitmap::SetSize(int Width, int Height) {
    if (Width == FWidth && Height == FHeight) {
        return;
    }
    Recreate(Width, Height, FPixelFormat);
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
    if (Value == FPixelFormat) {
        return;
    }
    if (!FSection) {
        FPixelFormat = Value;
        return;
    }
    TBitmap old(FWidth, FHeight, FPixelFormat);
    std::memcpy(old.FBits, FBits, static_cast<size_t>(RowBytes()) * FHeight);
    Recreate(FWidth, FHeight, Value);
    for (int y = 0; y < FHeight; ++y) {
        const uint8_t* from = old.ScanLine(y);
        uint8_t* to = ScanLine(y);
        for (int x = 0; x < FWidth; ++x) {
            std::memcpy(to + x * BytesPerPixel(), from + x * old.BytesPerPixel(), 3);
            if (Value == TPixelFormat::pf32bit) {
                to[x * 4 + 3] = 255;
            }
        }
    }
    Changed();
}

void TBitmap::SetAlphaFormat(TAlphaFormat Value) {
    const bool premultiply = FAlphaFormat == TAlphaFormat::afDefined && Value == TAlphaFormat::afPremultiplied;
    const bool unpremultiply = FAlphaFormat == TAlphaFormat::afPremultiplied && Value == TAlphaFormat::afDefined;
    FAlphaFormat = Value;
    if (FPixelFormat != TPixelFormat::pf32bit || (!premultiply && !unpremultiply)) {
        return;
    }
    for (int y = 0; y < FHeight; ++y) {
        uint8_t* pixel = ScanLine(y);
        for (int x = 0; x < FWidth; ++x, pixel += 4) {
            const int alpha = pixel[3];
            for (int c = 0; c < 3; ++c) {
                pixel[c] = static_cast<uint8_t>(premultiply ? pixel[c] * alpha / 255
                                                            : (alpha == 0 ? 0 : std::min(255, pixel[c] * 255 / alpha)));
            }
        }
    }
    Changed();
}

uint8_t* TBitmap::ScanLine(int Row) {
    return const_cast<uint8_t*>(std::as_const(*this).ScanLine(Row));
}

const uint8_t* TBitmap::ScanLine(int Row) const {
    if (Row < 0 || Row >= FHeight) {
        throw ERangeError(L"Scan line index out of range.");
    }
    return FBits + static_cast<size_t>(FHeight - 1 - Row) * RowBytes();
}

void TBitmap::Blend(HDC Target, const RECT& Dest, uint8_t Opacity) const {
    const bool flipX = Dest.right < Dest.left;
    const bool flipY = Dest.bottom < Dest.top;
    if (flipX || flipY) {
        // AlphaBlend refuses negative extents: blend a mirrored copy into the upright rectangle.
        TBitmap mirrored;
        MirrorInto(mirrored, flipX, flipY);
        const RECT upright{std::min(Dest.left, Dest.right), std::min(Dest.top, Dest.bottom),
                           std::max(Dest.left, Dest.right), std::max(Dest.top, Dest.bottom)};
        mirrored.Blend(Target, upright, Opacity);
        return;
    }
    BLENDFUNCTION blend{AC_SRC_OVER, 0, Opacity, 0};
    if (!Transparent()) {
        AlphaBlend(Target, Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top, FDC.get(), 0, 0, FWidth,
                   FHeight, blend);
        return;
    }
    blend.AlphaFormat = AC_SRC_ALPHA;
    if (FAlphaFormat == TAlphaFormat::afPremultiplied) {
        AlphaBlend(Target, Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top, FDC.get(), 0, 0, FWidth,
                   FHeight, blend);
        return;
    }
    // AlphaBlend wants premultiplied colours: blend a premultiplied copy.
    TBitmap copy;
    AssignToBitmap(copy);
    copy.SetAlphaFormat(TAlphaFormat::afPremultiplied);
    copy.Blend(Target, Dest, Opacity);
}

void TBitmap::MirrorInto(TBitmap& Target, bool FlipX, bool FlipY) const {
    Target.FAlphaFormat = FAlphaFormat;
    Target.Recreate(FWidth, FHeight, FPixelFormat);
    // Drawing on the section may still sit in the thread's GDI batch.
    GdiFlush();
    const int pixel = BytesPerPixel();
    for (int y = 0; y < FHeight; ++y) {
        const uint8_t* source = ScanLine(FlipY ? FHeight - 1 - y : y);
        uint8_t* target = Target.ScanLine(y);
        for (int x = 0; x < FWidth; ++x) {
            const int from = FlipX ? FWidth - 1 - x : x;
            std::memcpy(target + x * pixel, source + from * pixel, pixel);
        }
    }
}

void TBitmap::Draw(TCanvas& Canvas, const RECT& Dest) const {
    if (Empty()) {
        return;
    }
    const HDC target = Canvas.Handle();
    if (Transparent()) {
        Blend(target, Dest, 255);
        return;
    }
    SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top, FDC.get(), 0, 0, FWidth,
               FHeight, SRCCOPY);
}

void TBitmap::DrawTransparent(TCanvas& Canvas, const RECT& Dest, uint8_t Opacity) const {
    if (Empty()) {
        return;
    }
    Blend(Canvas.Handle(), Dest, Opacity);
}

void TBitmap::AssignToBitmap(TBitmap& Target) const {
    if (&Target == this) {
        return;
    }
    Target.FAlphaFormat = FAlphaFormat;
    Target.Recreate(FWidth, FHeight, FPixelFormat);
    if (FSection) {
        std::memcpy(Target.FBits, FBits, static_cast<size_t>(RowBytes()) * FHeight);
    }
    Target.Changed();
}

void TBitmap::LoadFromMemory(std::span<const uint8_t> Data) {
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{};
    if (Data.size() < sizeof(file) + sizeof(header)) {
        throw EInvalidGraphic(L"The bitmap file is too short.");
    }
    std::memcpy(&file, Data.data(), sizeof(file));
    std::memcpy(&header, Data.data() + sizeof(file), sizeof(header));
    const size_t infoSize = Data.size() - sizeof(file);
    if (file.bfType != 0x4D42 || header.biSize < sizeof(header) || header.biSize > infoSize) {
        throw EInvalidGraphic(L"The file is not a bitmap.");
    }
    const int64_t width = header.biWidth;
    const int64_t height = header.biHeight < 0 ? -int64_t{header.biHeight} : header.biHeight;
    CheckPictureSize(width, height);
    const int bits = header.biBitCount;
    const bool known = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    const bool plain = header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS;
    const bool rle = (header.biCompression == BI_RLE8 && bits == 8) || (header.biCompression == BI_RLE4 && bits == 4);
    if (width == 0 || height == 0 || !known || (!plain && !rle)) {
        throw EInvalidGraphic(L"The bitmap's format is not supported.");
    }
    const uint64_t colours = bits <= 8 ? (header.biClrUsed != 0 ? header.biClrUsed : (1u << bits)) : 0;
    const uint64_t masks = header.biCompression == BI_BITFIELDS && header.biSize == sizeof(header) ? 12 : 0;
    const uint64_t tableEnd = sizeof(file) + header.biSize + masks + colours * 4;
    const uint64_t rowBytes = ((width * bits + 31) / 32) * 4;
    const uint64_t pixelBytes = plain ? rowBytes * height : header.biSizeImage;
    if (colours > 256 || file.bfOffBits < tableEnd || file.bfOffBits > Data.size() || pixelBytes == 0 ||
        pixelBytes > Data.size() - file.bfOffBits) {
        throw EInvalidGraphic(L"The bitmap file is damaged or incomplete.");
    }
    // The section is 32 bits only for a 32-bit file; GDI converts every other depth to 24.
    const auto* info = reinterpret_cast<const BITMAPINFO*>(Data.data() + sizeof(file));
    TBitmap picture(static_cast<int>(width), static_cast<int>(height),
                    bits == 32 ? TPixelFormat::pf32bit : TPixelFormat::pf24bit);
    if (SetDIBitsToDevice(picture.FDC.get(), 0, 0, picture.FWidth, picture.FHeight, 0, 0, 0, picture.FHeight,
                          Data.data() + file.bfOffBits, info, DIB_RGB_COLORS) == 0) {
        throw EInvalidGraphic(L"The bitmap file is damaged or incomplete.");
    }
    picture.AssignToBitmap(*this);
}
