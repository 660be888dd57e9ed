/*
 * Reads an ICO file's directory and picks the largest image, with the deeper colour winning
 * between images of equal size. It hands that image's bytes to the system to make an icon handle,
 * which TIcon keeps together with its size. Draw stretches the icon into the destination
 * rectangle.
 */
#include "toolkit/Icon.h"

#include "toolkit/Canvas.h"

#include <cstring>

namespace {

#pragma pack(push, 1)
// One 16-byte directory record, packed so that sizeof matches the file and a single memcpy reads
// one entry.
struct TIconDirEntry {
    BYTE Width;
    BYTE Height;
    BYTE ColorCount;
    BYTE Reserved;
    WORD Planes;
    WORD BitCount;
    DWORD BytesInRes;
    DWORD ImageOffset;
};
#pragma pack(pop)

[[noreturn]] void Broken() {
    throw EInvalidGraphic(L"The icon file is damaged or incomplete.");
}

// The entry of the largest image, the deepest colour among equals.
TIconDirEntry LargestEntry(std::span<const uint8_t> Data) {
    // The 6-byte header is a zero word, the type word 1, then a little-endian image count.
    if (Data.size() < 6 || Data[0] != 0 || Data[1] != 0 || Data[2] != 1 || Data[3] != 0) {
        throw EInvalidGraphic(L"The file is not an icon.");
    }
    const size_t count = Data[4] | (Data[5] << 8);
    if (count == 0 || 6 + count * sizeof(TIconDirEntry) > Data.size()) {
        Broken();
    }
    TIconDirEntry best{};
    for (size_t i = 0; i < count; ++i) {
        TIconDirEntry entry;
        std::memcpy(&entry, Data.data() + 6 + i * sizeof(entry), sizeof(entry));
        // A size byte of 0 means 256.
        const int size = entry.Width == 0 ? 256 : entry.Width;
        // A BytesInRes of 0 marks that nothing has been chosen yet, and -1 lets the first entry
        // win. Example: with entries 32 at 8 bits and 0 (256) at 32 bits, the 256 entry is chosen.
        const int bestSize = best.BytesInRes == 0 ? -1 : (best.Width == 0 ? 256 : best.Width);
        if (size > bestSize || (size == bestSize && entry.BitCount > best.BitCount)) {
            best = entry;
        }
    }
    // The sum is checked by subtraction so that ImageOffset + BytesInRes cannot overflow.
    if (best.BytesInRes == 0 || best.ImageOffset > Data.size() || best.BytesInRes > Data.size() - best.ImageOffset) {
        Broken();
    }
    return best;
}

} // namespace

void TIcon::LoadFromMemory(std::span<const uint8_t> Data) {
    const TIconDirEntry entry = LargestEntry(Data);
    const int width = entry.Width == 0 ? 256 : entry.Width;
    const int height = entry.Height == 0 ? 256 : entry.Height;
    // The system reads the image (a DIB or an embedded PNG); it only reads, the cast is for its signature.
    TUniqueIcon icon(CreateIconFromResourceEx(const_cast<BYTE*>(Data.data() + entry.ImageOffset), entry.BytesInRes,
                                              TRUE, 0x00030000, width, height, LR_DEFAULTCOLOR));
    if (!icon) {
        Broken();
    }
    SetHandle(std::move(icon), width, height);
}

void TIcon::SetHandle(TUniqueIcon Icon, int Width, int Height) {
    FIcon = std::move(Icon);
    // An empty handle always leaves the size at 0 × 0.
    FWidth = FIcon ? Width : 0;
    FHeight = FIcon ? Height : 0;
    Changed();
}

void TIcon::Draw(TCanvas& Canvas, const RECT& Dest) const {
    if (FIcon) {
        DrawIconEx(Canvas.Handle(), Dest.left, Dest.top, FIcon.get(), Dest.right - Dest.left, Dest.bottom - Dest.top, 0,
                   nullptr, DI_NORMAL);
    }
}
