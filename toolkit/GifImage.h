// A GIF picture with its frames. Windows' own decoder (GDI+) decodes the frames; this class
// checks the file's block structure first, so a truncated file is refused rather than shown
// in part. Each frame is kept as a 32-bit premultiplied bitmap with its delay; Animate steps
// through them on a timer of the message loop and raises OnChange for each new frame.
#pragma once

#include "toolkit/Bitmap.h"
#include "toolkit/Component.h"
#include "toolkit/Graphic.h"

#include <cstdint>
#include <memory>
#include <vector>

class TTimer;

class TGifImage : public TGraphic {
public:
    TGifImage();
    ~TGifImage() override;

    int Width() const override;
    int Height() const override;
    bool Transparent() const override { return true; }
    void Draw(TCanvas& Canvas, const RECT& Dest) const override;
    void AssignToBitmap(TBitmap& Target) const override;
    void LoadFromMemory(std::span<const uint8_t> Data) override;

    int FrameCount() const noexcept { return static_cast<int>(FFrames.size()); }
    const TBitmap& Frame(int Index) const;
    // In milliseconds; a delay the file leaves at 0 or 10 ms shows for 100 ms, as browsers do.
    uint32_t FrameDelay(int Index) const;
    // How often the animation runs through: 0 for ever (the usual), else that many times.
    int LoopCount() const noexcept { return FLoopCount; }
    int CurrentFrame() const noexcept { return FCurrent; }
    void SetCurrentFrame(int Index);
    // Moves to the next frame as the animation would; false once the last loop has ended.
    bool Step();

    bool Animate() const noexcept { return FAnimate; }
    void SetAnimate(bool Value);
    // In percent of the file's own pace (100); a value below 1 counts as 1.
    int AnimationSpeed() const noexcept { return FSpeed; }
    void SetAnimationSpeed(int Percent);
    // Runs through again and again whatever loop count the file names.
    bool LoopForever() const noexcept { return FLoopForever; }
    void SetLoopForever(bool Value) { FLoopForever = Value; }

private:
    struct TFrame {
        std::unique_ptr<TBitmap> Picture;
        uint32_t Delay;
    };
    void Tick();
    // The current frame's delay at the animation speed.
    uint32_t Interval() const;

    std::vector<TFrame> FFrames;
    int FLoopCount = 0;
    int FCurrent = 0;
    int FLoopsDone = 0;
    bool FAnimate = false;
    int FSpeed = 100;
    bool FLoopForever = false;
    TComponentPtr<TTimer> FTimer;
};

// Walks the blocks of a GIF file without decoding its pictures and gives the number of image
// frames; EInvalidGraphic when the structure is broken or the file ends before its trailer.
int CountGifFrames(std::span<const uint8_t> Data);
