#include "toolkit/JpegImage.h"

#include <cstdio>

#include <jpeglib.h>

#include <string>

namespace {

std::wstring DecoderMessage(j_common_ptr Info) {
    char text[JMSG_LENGTH_MAX] = {};
    Info->err->format_message(Info, text);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// libjpeg calls this instead of ending the process; the exception leaves the decoder's frames
// and the decompressor below is destroyed on the way out.
[[noreturn]] void RaiseJpegError(j_common_ptr Info) {
    throw EInvalidGraphic(L"The JPEG picture is damaged: " + DecoderMessage(Info) + L".");
}

// Level -1 is a warning about corrupt data, which the decoder would paper over.
void RaiseJpegWarning(j_common_ptr Info, int Level) {
    if (Level < 0) {
        RaiseJpegError(Info);
    }
}

class TDecompressor {
public:
    TDecompressor() {
        FInfo.err = jpeg_std_error(&FErrors);
        FErrors.error_exit = RaiseJpegError;
        FErrors.emit_message = RaiseJpegWarning;
        jpeg_create_decompress(&FInfo);
    }
    ~TDecompressor() { jpeg_destroy_decompress(&FInfo); }
    TDecompressor(const TDecompressor&) = delete;
    TDecompressor& operator=(const TDecompressor&) = delete;

    jpeg_decompress_struct* operator->() noexcept { return &FInfo; }
    jpeg_decompress_struct* get() noexcept { return &FInfo; }

private:
    jpeg_error_mgr FErrors{};
    jpeg_decompress_struct FInfo{};
};

} // namespace

void TJpegImage::LoadFromMemory(std::span<const uint8_t> Data) {
    if (Data.size() < 3 || Data[0] != 0xFF || Data[1] != 0xD8 || Data[2] != 0xFF) {
        throw EInvalidGraphic(L"The file is not a JPEG picture.");
    }
    TDecodeProgress progress(*this);
    progress.Run([&] {
        TDecompressor jpeg;
        jpeg_mem_src(jpeg.get(), Data.data(), static_cast<unsigned long>(Data.size()));
        jpeg_read_header(jpeg.get(), TRUE);
        CheckPictureSize(jpeg->image_width, jpeg->image_height);
        // Straight into the bitmap's byte order; grey pictures are widened by the decoder.
        jpeg->out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(jpeg.get());
        const auto width = static_cast<int>(jpeg->output_width);
        const auto height = static_cast<int>(jpeg->output_height);
        TBitmap picture(width, height, TPixelFormat::pf24bit);
        while (jpeg->output_scanline < jpeg->output_height) {
            JSAMPROW row = picture.ScanLine(static_cast<int>(jpeg->output_scanline));
            jpeg_read_scanlines(jpeg.get(), &row, 1);
            const auto done = static_cast<int>(jpeg->output_scanline);
            progress.Step(done, height, {0, 0, width, done}, &picture);
        }
        jpeg_finish_decompress(jpeg.get());
        picture.AssignToBitmap(FPicture);
    });
    Changed();
}
