// A JPEG picture, decoded by libjpeg into a 24-bit bitmap. Decoding is strict: data that the
// decoder has to guess around (a truncated or corrupt file) is refused, not shown half grey.
#pragma once

#include "toolkit/Bitmap.h"
#include "toolkit/Graphic.h"

class TJpegImage : public TGraphic {
public:
    TJpegImage() = default;

    int Width() const override { return FPicture.Width(); }
    int Height() const override { return FPicture.Height(); }
    bool Transparent() const override { return false; }
    void Draw(TCanvas& Canvas, const RECT& Dest) const override { FPicture.Draw(Canvas, Dest); }
    void AssignToBitmap(TBitmap& Target) const override { FPicture.AssignToBitmap(Target); }
    void LoadFromMemory(std::span<const uint8_t> Data) override;

private:
    TBitmap FPicture;
};
