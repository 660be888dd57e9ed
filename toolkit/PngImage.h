// A PNG picture, decoded by libpng. Besides the picture it keeps what the file said: colour
// type, bit depth, palette, transparency table and the rows as stored, which the conversion
// to an alpha bitmap reads.
#pragma once

#include "toolkit/Bitmap.h"
#include "toolkit/Graphic.h"

#include <cstdint>
#include <vector>

// The colour types of the PNG format.
enum class TPngColorType : uint8_t { Grey = 0, TrueColor = 2, Palette = 3, GreyAlpha = 4, TrueColorAlpha = 6 };

struct TPngPaletteEntry {
    uint8_t Red, Green, Blue;
};

class TPngImage : public TGraphic {
public:
    TPngImage() = default;

    int Width() const override { return FPicture.Width(); }
    int Height() const override { return FPicture.Height(); }
    // An alpha channel or a transparency table.
    bool Transparent() const override { return FHasAlpha || !FTransparency.empty(); }
    void Draw(TCanvas& Canvas, const RECT& Dest) const override;
    void AssignToBitmap(TBitmap& Target) const override;
    void LoadFromMemory(std::span<const uint8_t> Data) override;

    TPngColorType ColorType() const noexcept { return FColorType; }
    int BitDepth() const noexcept { return FBitDepth; }
    const std::vector<TPngPaletteEntry>& Palette() const noexcept { return FPalette; }
    // For a palette picture, the alpha of each palette index (missing ones are opaque); for a
    // grey or true-colour picture, the see-through colour as 16-bit samples (grey: one, else
    // red, green, blue). Empty when the file has none.
    const std::vector<uint16_t>& Transparency() const noexcept { return FTransparency; }
    // Row 0 is the top row, as stored (after de-interlacing), RowBytes() long.
    const uint8_t* Row(int Index) const;
    size_t RowBytes() const noexcept { return FRowBytes; }

private:
    TPngColorType FColorType = TPngColorType::TrueColor;
    int FBitDepth = 8;
    bool FHasAlpha = false;
    std::vector<TPngPaletteEntry> FPalette;
    std::vector<uint16_t> FTransparency;
    size_t FRowBytes = 0;
    std::vector<uint8_t> FRows;
    // What Draw shows: 32 bits, premultiplied, when transparent, else 24 bits.
    TBitmap FPicture;
};
