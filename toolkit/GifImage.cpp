/*
 * Checks a GIF's block structure by hand, then has GDI+ decode every frame into a premultiplied
 * 32-bit bitmap and drives the animation from a timer. CountGifFrames walks the file through
 * TGifWalker and rejects truncated or malformed data before GDI+ sees it. LoadFromMemory then
 * decodes each frame, reads the delay and loop properties, and reports progress through
 * TDecodeProgress. It replaces the frame list only after every frame has decoded. Step, Tick,
 * SetAnimate and Interval share FCurrent, FLoopsDone and FTimer, and each timer tick retunes the
 * interval to the delay of the new current frame.
 */
#include "toolkit/GifImage.h"

#include "sysutil/GdiPlus.h"
#include "toolkit/Timer.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstring>

namespace {

// {6AEDBD6D-3FB5-418A-83A6-7F45229DC872}: the time dimension of an animated picture.
constexpr GUID FrameDimensionTime = {0x6AEDBD6D, 0x3FB5, 0x418A, {0x83, 0xA6, 0x7F, 0x45, 0x22, 0x9D, 0xC8, 0x72}};

// Structural faults and failed decoding steps all end here, so callers see a single
// EInvalidGraphic message.
[[noreturn]] void Broken() {
    throw EInvalidGraphic(L"The GIF picture is damaged or incomplete.");
}

// A forward-only cursor over the bytes where every read first goes through Need, so running past
// the end raises EInvalidGraphic and never reads beyond the span.
class TGifWalker {
public:
    explicit TGifWalker(std::span<const uint8_t> Data) : FData(Data) {}
    uint8_t Byte() {
        Need(1);
        return FData[FOffset++];
    }
    void Skip(size_t Count) {
        Need(Count);
        FOffset += Count;
    }
    // Data sub-blocks up to their zero-length terminator.
    void SkipSubBlocks() {
        // Each sub-block is a length byte followed by that many bytes; for example 03 a b c 00 is
        // one block of three bytes and then the terminator.
        for (uint8_t length = Byte(); length != 0; length = Byte()) {
            Skip(length);
        }
    }

private:
    void Need(size_t Count) const {
        // FOffset never passes FData.size() because every advance is checked first, so the
        // subtraction cannot wrap, and comparing this way avoids overflowing FOffset + Count.
        if (Count > FData.size() - FOffset) {
            Broken();
        }
    }
    std::span<const uint8_t> FData;
    size_t FOffset = 0;
};

// A property of the picture as raw bytes; empty when the decoder has none.
std::vector<uint8_t> PropertyBytes(GpImage* Image, PROPID Id) {
    UINT size = 0;
    // The reported size covers the item header plus its value, so anything smaller than the header
    // counts as absent.
    if (GdiPlus().GetPropertyItemSize(Image, Id, &size) != 0 || size < sizeof(TGpPropertyItem)) {
        return {};
    }
    std::vector<uint8_t> buffer(size);
    auto* item = reinterpret_cast<TGpPropertyItem*>(buffer.data());
    if (GdiPlus().GetPropertyItem(Image, Id, size, item) != 0) {
        return {};
    }
    const auto* value = static_cast<const uint8_t*>(item->Value);
    // Only the Length value bytes are copied, without the header.
    return std::vector<uint8_t>(value, value + item->Length);
}

// Decodes the image's currently selected frame at Width × Height.
std::unique_ptr<TBitmap> DecodeFrame(GpImage* Image, UINT Width, UINT Height) {
    auto frame = std::make_unique<TBitmap>(static_cast<int>(Width), static_cast<int>(Height), TPixelFormat::pf32bit);
    frame->SetAlphaFormat(TAlphaFormat::afDefined);
    // The frame's rows go straight into the bitmap: top row first, so the stride is negative.
    TGpBitmapData data{Width, Height, -frame->RowBytes(), Gdip::PixelFormat32bppARGB, frame->ScanLine(0), 0};
    const TGpRect all{0, 0, static_cast<INT>(Width), static_cast<INT>(Height)};
    // With UserInputBuf, GDI+ writes the ARGB pixels into the buffer given in data, which is the
    // bitmap's own memory, so no second copy is needed.
    if (GdiPlus().BitmapLockBits(Image, &all, Gdip::ImageLockModeRead | Gdip::ImageLockModeUserInputBuf,
                                 Gdip::PixelFormat32bppARGB, &data) != 0) {
        Broken();
    }
    GdiPlus().BitmapUnlockBits(Image, &data);
    // The pixels arrived as straight ARGB while the format was afDefined; switching afterwards
    // gives the premultiplied frame the class keeps.
    frame->SetAlphaFormat(TAlphaFormat::afPremultiplied);
    return frame;
}

} // namespace

int CountGifFrames(std::span<const uint8_t> Data) {
    // Only the two GIF signatures pass; anything else fails before the block walk starts.
    if (Data.size() < 6 || (std::memcmp(Data.data(), "GIF87a", 6) != 0 && std::memcmp(Data.data(), "GIF89a", 6) != 0)) {
        throw EInvalidGraphic(L"The file is not a GIF picture.");
    }
    TGifWalker walker(Data);
    // Skips the 6-byte signature plus the 4 bytes of logical screen width and height.
    walker.Skip(6 + 4);
    const uint8_t flags = walker.Byte();
    // Skips the background colour index and the pixel aspect byte.
    walker.Skip(2);
    if ((flags & 0x80) != 0) {
        // The table holds 2^(n+1) entries of 3 bytes, where n is the low three bits; n = 7 gives 3
        // << 8 = 768 bytes.
        walker.Skip(3u << ((flags & 7) + 1));
    }
    int frames = 0;
    for (;;) {
        switch (walker.Byte()) {
        case 0x21: // extension: label, then sub-blocks
            walker.Skip(1);
            walker.SkipSubBlocks();
            break;
        case 0x2C: { // image: descriptor, local colour table, code size, data
            // Skips left, top, width and height, two bytes each.
            walker.Skip(8);
            const uint8_t local = walker.Byte();
            if ((local & 0x80) != 0) {
                walker.Skip(3u << ((local & 7) + 1));
            }
            // Skips the LZW minimum code size byte; the image data sub-blocks follow.
            walker.Skip(1);
            walker.SkipSubBlocks();
            ++frames;
            break;
        }
        case 0x3B:
            // A trailer with no image before it counts as broken.
            if (frames == 0) {
                Broken();
            }
            return frames;
        // Any other introducer, such as a byte landing inside a mis-sized block, counts as damage.
        default:
            Broken();
        }
    }
}

TGifImage::TGifImage() = default;

TGifImage::~TGifImage() = default;

int TGifImage::Width() const {
    // Every frame is decoded at the same size, so the first frame stands for the picture.
    return FFrames.empty() ? 0 : FFrames.front().Picture->Width();
}

int TGifImage::Height() const {
    return FFrames.empty() ? 0 : FFrames.front().Picture->Height();
}

const TBitmap& TGifImage::Frame(int Index) const {
    if (Index < 0 || Index >= FrameCount()) {
        throw ERangeError(L"GIF frame index out of range.");
    }
    return *FFrames[Index].Picture;
}

uint32_t TGifImage::FrameDelay(int Index) const {
    // Called only for its range check, so ERangeError is thrown before FFrames is indexed.
    Frame(Index);
    return FFrames[Index].Delay;
}

void TGifImage::LoadFromMemory(std::span<const uint8_t> Data) {
    // Called for validation only, with its count discarded: a file cut off before its trailer is
    // refused before GDI+ could show part of it, and GDI+ supplies the frame count used below.
    CountGifFrames(Data);
    TDecodeProgress progress(*this);
    progress.Run([&] {
        TComPtr<IStream> stream;
        *stream.put() = SHCreateMemStream(Data.data(), static_cast<UINT>(Data.size()));
        TGdipImage image;
        if (!stream || GdiPlus().CreateBitmapFromStream(stream.get(), image.put()) != 0) {
            Broken();
        }
        UINT width = 0;
        UINT height = 0;
        UINT count = 0;
        GdiPlus().GetImageWidth(image.get(), &width);
        GdiPlus().GetImageHeight(image.get(), &height);
        CheckPictureSize(width, height);
        // When the frame count query fails or reports none, the picture is decoded as a single
        // frame.
        if (GdiPlus().ImageGetFrameCount(image.get(), &FrameDimensionTime, &count) != 0 || count == 0) {
            count = 1;
        }
        const std::vector<uint8_t> delays = PropertyBytes(image.get(), Gdip::PropertyTagFrameDelay);
        const std::vector<uint8_t> loops = PropertyBytes(image.get(), Gdip::PropertyTagLoopCount);
        std::vector<TFrame> frames;
        for (UINT i = 0; i < count; ++i) {
            // Selecting a frame is skipped when there is only one, so a still picture needs no
            // time dimension.
            if (count > 1 && GdiPlus().ImageSelectActiveFrame(image.get(), &FrameDimensionTime, i) != 0) {
                Broken();
            }
            // Hundredths of a second, one 32-bit number per frame.
            uint32_t delay = 0;
            // A missing or short delay property leaves the delay at 0, which becomes 100 ms below.
            if (delays.size() >= (i + 1) * 4) {
                std::memcpy(&delay, delays.data() + i * 4, 4);
            }
            // A delay of 0 or 1 hundredth becomes 100 ms; any other value is multiplied by 10, so
            // 7 gives 70 ms.
            frames.push_back({DecodeFrame(image.get(), width, height), delay <= 1 ? 100 : delay * 10});
            // What shows first is the first frame, whole once it is decoded.
            progress.Step(i + 1, count, {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)},
                          frames.front().Picture.get());
        }
        uint16_t loopCount = 0;
        if (loops.size() >= 2) {
            std::memcpy(&loopCount, loops.data(), 2);
        }
        // Frames are committed only after all of them decoded, so an exception leaves the previous
        // frames, loop count and position as they were.
        FFrames = std::move(frames);
        FLoopCount = loopCount;
        FCurrent = 0;
        FLoopsDone = 0;
    });
    // Restarts or stops the timer to suit the new frame count while keeping the Animate setting.
    SetAnimate(FAnimate);
    Changed();
}

void TGifImage::Draw(TCanvas& Canvas, const RECT& Dest) const {
    if (!FFrames.empty()) {
        // FCurrent is reset on each load and otherwise changes only through the range-checked
        // SetCurrentFrame, so it indexes a frame whenever FFrames is non-empty.
        FFrames[FCurrent].Picture->Draw(Canvas, Dest);
    }
}

void TGifImage::AssignToBitmap(TBitmap& Target) const {
    if (FFrames.empty()) {
        Target.SetSize(0, 0);
        return;
    }
    FFrames[FCurrent].Picture->AssignToBitmap(Target);
}

void TGifImage::SetCurrentFrame(int Index) {
    Frame(Index);
    FCurrent = Index;
    Changed();
}

bool TGifImage::Step() {
    if (FFrames.size() < 2) {
        return false;
    }
    // Reaching the last frame completes a loop. With a loop count of 2 and 3 frames, the first end
    // sets FLoopsDone to 1 and wraps to frame 0; the second end sets it to 2 and returns false, so
    // the animation stays on the last frame.
    if (FCurrent + 1 == FrameCount()) {
        ++FLoopsDone;
        if (!FLoopForever && FLoopCount != 0 && FLoopsDone >= FLoopCount) {
            return false;
        }
    }
    SetCurrentFrame((FCurrent + 1) % FrameCount());
    return true;
}

void TGifImage::SetAnimate(bool Value) {
    FAnimate = Value;
    // With fewer than two frames there is nothing to step, so no timer is kept.
    if (!Value || FFrames.size() < 2) {
        FTimer.reset();
        return;
    }
    if (!FTimer) {
        FTimer = MakeComponent<TTimer>();
        // The timer is created once, and later calls only retune its interval.
        FTimer->SetOnTimer([this](TPersistent*) { Tick(); });
    }
    FTimer->SetInterval(Interval());
}

void TGifImage::SetAnimationSpeed(int Percent) {
    // The lower bound of 1 also keeps Interval from dividing by zero.
    FSpeed = std::max(Percent, 1);
    if (FTimer) {
        FTimer->SetInterval(Interval());
    }
}

uint32_t TGifImage::Interval() const {
    // Scales the delay by 100 / FSpeed in 64 bits, with a floor of 1 ms; 100 ms at speed 200 gives
    // 50 ms, and at speed 1 gives 10000 ms.
    return std::max<uint32_t>(static_cast<uint32_t>(uint64_t{FFrames[FCurrent].Delay} * 100 / FSpeed), 1);
}

void TGifImage::Tick() {
    if (!Step()) {
        // The last loop ended; the timer is calling us, so it is stopped rather than freed.
        FTimer->SetEnabled(false);
        return;
    }
    // The interval follows the new current frame because frames can have different delays.
    FTimer->SetInterval(Interval());
}
