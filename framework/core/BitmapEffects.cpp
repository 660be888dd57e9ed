#include "framework/core/BitmapEffects.h"

#include "toolkit/OpacityDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int MaxKernelSize = 50;

struct TKernel {
    int Size = MaxKernelSize;
    // Offsets -50 to +50 at indices 0 to 100.
    std::array<float, 2 * MaxKernelSize + 1> Weights{};
    float operator[](int Offset) const { return Weights[Offset + MaxKernelSize]; }
    float& operator[](int Offset) { return Weights[Offset + MaxKernelSize]; }
};

TKernel MakeGaussianKernel(double Radius) {
    // The data's range (255) and granularity (1): weights smaller than half a step are cut off.
    constexpr double MaxData = 255;
    constexpr double Granularity = 1;
    TKernel kernel;
    double sum = 0;
    for (int j = -MaxKernelSize; j <= MaxKernelSize; ++j) {
        const double t = j / Radius;
        kernel[j] = static_cast<float>(std::exp(-t * t / 2));
        sum += kernel[j];
    }
    for (float& weight : kernel.Weights) {
        weight = static_cast<float>(weight / sum);
    }
    double cut = 0;
    while (cut < Granularity / (2 * MaxData) && kernel.Size > 1) {
        cut += 2 * kernel[kernel.Size];
        --kernel.Size;
    }
    sum = 0;
    for (int j = -kernel.Size; j <= kernel.Size; ++j) {
        sum += kernel[j];
    }
    for (int j = -kernel.Size; j <= kernel.Size; ++j) {
        kernel[j] = static_cast<float>(kernel[j] / sum);
    }
    // Keeps a uniform picture from losing one level to rounding.
    kernel[0] += 0.000001f;
    return kernel;
}

// Blurs Count pixels of three bytes, Step bytes apart, starting at First, through Scratch.
void BlurLine(const TKernel& Kernel, uint8_t* First, int Count, int Step, std::vector<uint8_t>& Scratch) {
    Scratch.resize(static_cast<size_t>(Count) * 3);
    for (int x = 0; x < Count; ++x) {
        double sums[3] = {0, 0, 0};
        for (int j = -Kernel.Size; j <= Kernel.Size; ++j) {
            const uint8_t* pixel = First + static_cast<ptrdiff_t>(std::clamp(x - j, 0, Count - 1)) * Step;
            for (int c = 0; c < 3; ++c) {
                sums[c] += Kernel[j] * pixel[c];
            }
        }
        for (int c = 0; c < 3; ++c) {
            Scratch[x * 3 + c] = static_cast<uint8_t>(std::clamp(std::trunc(sums[c]), 0.0, 255.0));
        }
    }
    for (int x = 0; x < Count; ++x) {
        std::copy_n(Scratch.data() + x * 3, 3, First + static_cast<ptrdiff_t>(x) * Step);
    }
}

} // namespace

void GaussianBlur(TBitmap& Bitmap, double Radius) {
    if (Bitmap.PixelFormat() != TPixelFormat::pf24bit) {
        throw EError(L"GaussianBlur only works for 24-bit bitmaps");
    }
    if (Radius <= 0 || Bitmap.Empty()) {
        return;
    }
    const TKernel kernel = MakeGaussianKernel(Radius);
    std::vector<uint8_t> scratch;
    for (int y = 0; y < Bitmap.Height(); ++y) {
        BlurLine(kernel, Bitmap.ScanLine(y), Bitmap.Width(), 3, scratch);
    }
    // Rows are stored bottom-up, so a column runs from the last row upwards in memory.
    const int stride = Bitmap.RowBytes();
    uint8_t* bottom = Bitmap.ScanLine(Bitmap.Height() - 1);
    for (int x = 0; x < Bitmap.Width(); ++x) {
        BlurLine(kernel, bottom + x * 3, Bitmap.Height(), stride, scratch);
    }
    Bitmap.Canvas().Changed();
}

void FastBlur(TBitmap& Bitmap, double Radius, int Downscale, bool HighQualityScale) {
    if (Bitmap.Empty()) {
        return;
    }
    const int factor = std::max(Downscale, 1);
    TBitmap small(std::max(Bitmap.Width() / factor, 4), std::max(Bitmap.Height() / factor, 4), TPixelFormat::pf24bit);
    const RECT smallRect{0, 0, small.Width(), small.Height()};
    if (HighQualityScale) {
        DrawBitmapWithOpacity(small.Canvas().Handle(), smallRect, Bitmap, 255, false, true);
    } else {
        small.Canvas().StretchDraw(smallRect, Bitmap);
    }
    GaussianBlur(small, Radius);
    // Mirrored tiling at the edges keeps the stretched border from fading to the background.
    DrawBitmapWithOpacity(Bitmap.Canvas().Handle(), {0, 0, Bitmap.Width(), Bitmap.Height()}, small, 255, false, true);
    Bitmap.Canvas().Changed();
}
