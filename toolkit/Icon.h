// An icon picture: the largest image of an ICO file, drawn by the system with its mask or alpha.
#pragma once

#include "sysutil/Handles.h"
#include "toolkit/Graphic.h"

class TIcon : public TGraphic {
public:
    TIcon() = default;

    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    bool Transparent() const override { return true; }
    void Draw(TCanvas& Canvas, const RECT& Dest) const override;
    // An ICO file.
    void LoadFromMemory(std::span<const uint8_t> Data) override;
    // Takes over an icon handle (of Width × Height pixels).
    void SetHandle(TUniqueIcon Icon, int Width, int Height);
    HICON Handle() const noexcept { return FIcon.get(); }

private:
    TUniqueIcon FIcon;
    int FWidth = 0;
    int FHeight = 0;
};
