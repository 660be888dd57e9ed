#include "toolkit/PngImage.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

// libpng reports errors through this callback; the exception leaves libpng's frames, which
// the reader below then destroys. Warnings (damaged ancillary chunks) are dropped with them.
[[noreturn]] void RaisePngError(png_structp, png_const_charp Message) {
    throw EInvalidGraphic(L"The PNG picture is damaged: " + std::wstring(Message, Message + std::strlen(Message)) +
                          L".");
}

void IgnorePngWarning(png_structp, png_const_charp) {}

struct TMemoryReader {
    std::span<const uint8_t> Data;
    size_t Offset = 0;
};

void ReadFromMemory(png_structp Png, png_bytep Out, size_t Count) {
    auto* reader = static_cast<TMemoryReader*>(png_get_io_ptr(Png));
    if (Count > reader->Data.size() - reader->Offset) {
        png_error(Png, "the file ends too early");
    }
    std::memcpy(Out, reader->Data.data() + reader->Offset, Count);
    reader->Offset += Count;
}

// One libpng reader over the bytes of a file, destroyed on every path.
class TPngReader {
public:
    explicit TPngReader(std::span<const uint8_t> Data) : FInput{Data} {
        if (Data.size() < 8 || png_sig_cmp(Data.data(), 0, 8) != 0) {
            throw EInvalidGraphic(L"The file is not a PNG picture.");
        }
        FPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, RaisePngError, IgnorePngWarning);
        FInfo = FPng != nullptr ? png_create_info_struct(FPng) : nullptr;
        if (FInfo == nullptr) {
            png_destroy_read_struct(&FPng, nullptr, nullptr);
            throw EError(L"Out of memory for a PNG picture.");
        }
        png_set_read_fn(FPng, &FInput, ReadFromMemory);
        // A damaged ancillary chunk (the transparency table is one) is an error too, not dropped.
        png_set_crc_action(FPng, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
        png_read_info(FPng, FInfo);
        CheckPictureSize(png_get_image_width(FPng, FInfo), png_get_image_height(FPng, FInfo));
    }
    ~TPngReader() { png_destroy_read_struct(&FPng, &FInfo, nullptr); }
    TPngReader(const TPngReader&) = delete;
    TPngReader& operator=(const TPngReader&) = delete;

    png_structp Png() const noexcept { return FPng; }
    png_infop Info() const noexcept { return FInfo; }
    int Width() const { return static_cast<int>(png_get_image_width(FPng, FInfo)); }
    int Height() const { return static_cast<int>(png_get_image_height(FPng, FInfo)); }

    // Every row, top first, RowBytes apart, after the transformations already set.
    std::vector<uint8_t> ReadRows(size_t& RowBytes) {
        std::vector<uint8_t> rows;
        ReadEachRow(
            [&](size_t Bytes) {
                RowBytes = Bytes;
                rows.resize(Bytes * Height());
            },
            [&](int Y) { return rows.data() + RowBytes * Y; }, [](int64_t, int64_t) {});
        return rows;
    }

    // Reads the rows into Row (y) once Start was told their length; an interlaced picture
    // passes over every row several times. Done follows each row with the rows read of all.
    void ReadEachRow(const std::function<void(size_t RowBytes)>& Start, const std::function<uint8_t*(int Y)>& Row,
                     const std::function<void(int64_t Done, int64_t Total)>& Done) {
        const int passes = png_set_interlace_handling(FPng);
        png_read_update_info(FPng, FInfo);
        Start(png_get_rowbytes(FPng, FInfo));
        const int64_t total = int64_t{passes} * Height();
        for (int pass = 0; pass < passes; ++pass) {
            for (int y = 0; y < Height(); ++y) {
                png_read_row(FPng, Row(y), nullptr);
                Done(int64_t{pass} * Height() + y + 1, total);
            }
        }
        png_read_end(FPng, nullptr);
    }

private:
    TMemoryReader FInput;
    png_structp FPng = nullptr;
    png_infop FInfo = nullptr;
};

// Decodes the picture again as blue, green, red (and alpha) bytes into Target, row by row,
// reporting each row to Progress with Target as the picture so far.
void DecodePicture(std::span<const uint8_t> Data, bool Alpha, TBitmap& Target, TDecodeProgress& Progress) {
    TPngReader reader(Data);
    png_set_expand(reader.Png());
    png_set_strip_16(reader.Png());
    png_set_gray_to_rgb(reader.Png());
    png_set_bgr(reader.Png());
    if (Alpha) {
        png_set_filler(reader.Png(), 0xFF, PNG_FILLER_AFTER);
    }
    Target.SetPixelFormat(Alpha ? TPixelFormat::pf32bit : TPixelFormat::pf24bit);
    Target.SetAlphaFormat(Alpha ? TAlphaFormat::afDefined : TAlphaFormat::afIgnored);
    Target.SetSize(0, 0);
    Target.SetSize(reader.Width(), reader.Height());
    const int width = reader.Width();
    const int height = reader.Height();
    reader.ReadEachRow([](size_t) {}, [&](int Y) { return Target.ScanLine(Y); },
                       [&](int64_t Done, int64_t Total) {
                           // Later passes of an interlaced picture refine rows already shown.
                           const auto rows = static_cast<int>(std::min<int64_t>(Done, height));
                           Progress.Step(Done, Total, {0, 0, width, rows}, &Target);
                       });
    if (Alpha) {
        Target.SetAlphaFormat(TAlphaFormat::afPremultiplied);
    }
}

} // namespace

void TPngImage::LoadFromMemory(std::span<const uint8_t> Data) {
    TPngReader reader(Data);
    const png_structp png = reader.Png();
    const png_infop info = reader.Info();
    const auto colorType = static_cast<TPngColorType>(png_get_color_type(png, info));
    const int bitDepth = png_get_bit_depth(png, info);
    std::vector<TPngPaletteEntry> palette;
    png_colorp entries = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &entries, &count) != 0) {
        for (int i = 0; i < count; ++i) {
            palette.push_back({entries[i].red, entries[i].green, entries[i].blue});
        }
    }
    std::vector<uint16_t> transparency;
    png_bytep alphas = nullptr;
    png_color_16p key = nullptr;
    if (png_get_tRNS(png, info, &alphas, &count, &key) != 0) {
        if (colorType == TPngColorType::Palette) {
            transparency.assign(alphas, alphas + count);
        } else if (colorType == TPngColorType::Grey) {
            transparency = {key->gray};
        } else {
            transparency = {key->red, key->green, key->blue};
        }
    }
    const bool hasAlpha = colorType == TPngColorType::GreyAlpha || colorType == TPngColorType::TrueColorAlpha;
    TDecodeProgress progress(*this);
    progress.Run([&] {
        // The picture first, so that a viewer can show it while it comes, then the rows as stored.
        TBitmap picture;
        DecodePicture(Data, hasAlpha || !transparency.empty(), picture, progress);
        size_t rowBytes = 0;
        std::vector<uint8_t> rows = reader.ReadRows(rowBytes);
        // Only a whole, decoded picture replaces the current one.
        FColorType = colorType;
        FBitDepth = bitDepth;
        FHasAlpha = hasAlpha;
        FPalette = std::move(palette);
        FTransparency = std::move(transparency);
        FRowBytes = rowBytes;
        FRows = std::move(rows);
        picture.AssignToBitmap(FPicture);
    });
    Changed();
}

const uint8_t* TPngImage::Row(int Index) const {
    if (Index < 0 || Index >= Height()) {
        throw ERangeError(L"PNG row index out of range.");
    }
    return FRows.data() + FRowBytes * Index;
}

void TPngImage::Draw(TCanvas& Canvas, const RECT& Dest) const {
    FPicture.Draw(Canvas, Dest);
}

void TPngImage::AssignToBitmap(TBitmap& Target) const {
    FPicture.AssignToBitmap(Target);
}
