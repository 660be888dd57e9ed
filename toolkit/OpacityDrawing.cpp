/*
 * Turns graphics into bitmaps and draws them with an opacity. PNGs with transparency and 8-bit
 * samples are converted here, pixel by pixel, into 32-bit bitmaps with alpha; other graphics
 * convert themselves. DrawBitmapWithOpacity wraps a bitmap's pixels as a GDI+ image and draws it,
 * scaling alpha through a colour matrix. DrawGraphicBlended instead uses the bitmap's
 * DrawTransparent. Both graphic-level functions call Canvas.Changed after drawing.
 */
#include "toolkit/OpacityDrawing.h"

#include "sysutil/GdiPlus.h"
#include "toolkit/PngImage.h"

namespace {

// The alpha of each pixel of a PNG row of 8-bit samples, its colour bytes into Pixel (B, G, R).
uint8_t PngPixel(const TPngImage& Png, const uint8_t* Row, int X, uint8_t* Pixel) {
    // The PNG transparency data: per-index alpha for a palette, one level for grey, one sample
    // triple for true colour.
    const std::vector<uint16_t>& key = Png.Transparency();
    switch (Png.ColorType()) {
    case TPngColorType::TrueColorAlpha:
        // PNG samples are R, G, B, A, while the bitmap wants B, G, R.
        Pixel[0] = Row[X * 4 + 2];
        Pixel[1] = Row[X * 4 + 1];
        Pixel[2] = Row[X * 4];
        return Row[X * 4 + 3];
    case TPngColorType::GreyAlpha:
        Pixel[0] = Pixel[1] = Pixel[2] = Row[X * 2];
        return Row[X * 2 + 1];
    case TPngColorType::Palette: {
        const uint8_t index = Row[X];
        const auto& palette = Png.Palette();
        // An index past the palette gives black instead of reading outside it.
        const TPngPaletteEntry entry = index < palette.size() ? palette[index] : TPngPaletteEntry{0, 0, 0};
        Pixel[0] = entry.Blue;
        Pixel[1] = entry.Green;
        Pixel[2] = entry.Red;
        // Indexes past the alpha list are opaque.
        return index < key.size() ? static_cast<uint8_t>(key[index]) : 255;
    }
    case TPngColorType::Grey:
        // A see-through grey level: that level is transparent, the rest opaque.
        Pixel[0] = Pixel[1] = Pixel[2] = Row[X];
        return key.size() == 1 && key[0] == Row[X] ? 0 : 255;
    case TPngColorType::TrueColor:
        Pixel[0] = Row[X * 3 + 2];
        Pixel[1] = Row[X * 3 + 1];
        Pixel[2] = Row[X * 3];
        // Only a pixel whose three samples all equal the keyed colour is transparent.
        return key.size() == 3 && key[0] == Row[X * 3] && key[1] == Row[X * 3 + 1] && key[2] == Row[X * 3 + 2] ? 0
                                                                                                               : 255;
    }
    // Any colour type not handled above is opaque.
    return 255;
}

void PngToAlphaBitmap(TBitmap& Target, const TPngImage& Png, bool Premultiply) {
    Target.SetSize(0, 0);
    Target.SetPixelFormat(TPixelFormat::pf32bit);
    Target.SetAlphaFormat(Premultiply ? TAlphaFormat::afPremultiplied : TAlphaFormat::afDefined);
    Target.SetSize(Png.Width(), Png.Height());
    for (int y = 0; y < Png.Height(); ++y) {
        const uint8_t* row = Png.Row(y);
        uint8_t* pixel = Target.ScanLine(y);
        for (int x = 0; x < Png.Width(); ++x, pixel += 4) {
            const uint8_t alpha = PngPixel(Png, row, x, pixel);
            if (Premultiply) {
                for (int c = 0; c < 3; ++c) {
                    // Integer premultiplying: a value of 200 at alpha 128 becomes 200 × 128 / 255
                    // = 100.
                    pixel[c] = static_cast<uint8_t>(pixel[c] * alpha / 255);
                }
            }
            pixel[3] = alpha;
        }
    }
}

// The GDI+ pixel format that reads the bitmap's bytes as they are meant.
int GdipFormat(const TBitmap& Bitmap) {
    // A 24-bit bitmap has no alpha, whatever its AlphaFormat says.
    if (Bitmap.PixelFormat() == TPixelFormat::pf24bit) {
        return Gdip::PixelFormat24bppRGB;
    }
    switch (Bitmap.AlphaFormat()) {
    case TAlphaFormat::afPremultiplied:
        return Gdip::PixelFormat32bppPARGB;
    case TAlphaFormat::afDefined:
        return Gdip::PixelFormat32bppARGB;
    case TAlphaFormat::afIgnored:
        break;
    }
    // With afIgnored, the fourth byte is not read as alpha.
    return Gdip::PixelFormat32bppRGB;
}

} // namespace

void GraphicToBitmap(TBitmap& Target, const TGraphic& Graphic, bool Premultiply) {
    const auto* png = dynamic_cast<const TPngImage*>(&Graphic);
    if (png != nullptr && png->Empty()) {
        Target.SetSize(0, 0);
    } else if (png != nullptr && png->Transparent() && png->BitDepth() == 8) {
        PngToAlphaBitmap(Target, *png, Premultiply);
    } else {
        Graphic.AssignToBitmap(Target);
    }
}

void DrawBitmapWithOpacity(HDC DC, const RECT& Dest, const TBitmap& Bitmap, uint8_t Opacity, bool HighQuality,
                           bool TileFill) {
    if (Bitmap.Empty()) {
        return;
    }
    const TGdiPlusApi& gdip = GdiPlus();
    const TGdipGraphics graphics = GdipGraphicsFromDC(DC);
    gdip.SetSmoothingMode(graphics.get(), Gdip::SmoothingModeDefault);
    gdip.SetPixelOffsetMode(graphics.get(), Gdip::PixelOffsetModeHalf);
    gdip.SetInterpolationMode(graphics.get(), HighQuality ? Gdip::InterpolationModeHighQuality
                                                          : Gdip::InterpolationModeHighQualityBilinear);
    // Wraps the pixels without copying them: the top row first, so the stride is negative.
    TGdipImage image;
    // The image shares Bitmap's pixels rather than copying them, so it is used and released within
    // this call.
    GdipCheck(gdip.CreateBitmapFromScan0(Bitmap.Width(), Bitmap.Height(), -Bitmap.RowBytes(), GdipFormat(Bitmap),
                                         const_cast<uint8_t*>(Bitmap.ScanLine(0)), image.put()),
              L"GdipCreateBitmapFromScan0");
    const int width = Dest.right - Dest.left;
    const int height = Dest.bottom - Dest.top;
    // At full opacity without tiling, the image is drawn with no attributes.
    if (Opacity == 255 && !TileFill) {
        GdipCheck(gdip.DrawImageRectI(graphics.get(), image.get(), Dest.left, Dest.top, width, height),
                  L"GdipDrawImageRectI");
        return;
    }
    TGdipImageAttributes attributes;
    GdipCheck(gdip.CreateImageAttributes(attributes.put()), L"GdipCreateImageAttributes");
    // An identity matrix with the alpha factor scaled: Opacity 128 multiplies each pixel's alpha
    // by about 0.502.
    TGpColorMatrix matrix{};
    for (int i = 0; i < 5; ++i) {
        matrix.M[i][i] = 1.0f;
    }
    matrix.M[3][3] = Opacity / 255.0f;
    GdipCheck(gdip.SetImageAttributesColorMatrix(attributes.get(), 0, TRUE, &matrix, nullptr, 0),
              L"GdipSetImageAttributesColorMatrix");
    if (TileFill) {
        // With TileFill, the wrap mode (tile and flip in both directions) governs what GDI+
        // samples past the image's edges.
        GdipCheck(gdip.SetImageAttributesWrapMode(attributes.get(), Gdip::WrapModeTileFlipXY, 0xFF000000, FALSE),
                  L"GdipSetImageAttributesWrapMode");
    }
    GdipCheck(gdip.DrawImageRectRectI(graphics.get(), image.get(), Dest.left, Dest.top, width, height, 0, 0,
                                      Bitmap.Width(), Bitmap.Height(), Gdip::UnitPixel, attributes.get(), nullptr,
                                      nullptr),
              L"GdipDrawImageRectRectI");
}

void DrawGraphicWithOpacity(TCanvas& Canvas, const RECT& Dest, const TGraphic* Graphic, uint8_t Opacity,
                            bool HighQuality) {
    if (Graphic == nullptr) {
        return;
    }
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(Graphic)) {
        // A bitmap is drawn directly; any other graphic is first converted into a premultiplied
        // bitmap.
        DrawBitmapWithOpacity(Canvas.Handle(), Dest, *bitmap, Opacity, HighQuality, false);
    } else {
        TBitmap converted;
        GraphicToBitmap(converted, *Graphic, true);
        DrawBitmapWithOpacity(Canvas.Handle(), Dest, converted, Opacity, HighQuality, false);
    }
    // Drawing went through the raw handle, so the canvas is told afterwards.
    Canvas.Changed();
}

void DrawGraphicBlended(TCanvas& Canvas, const RECT& Dest, const TGraphic* Graphic, uint8_t Opacity) {
    if (Graphic == nullptr) {
        return;
    }
    Canvas.Changing();
    // At full opacity the graphic draws itself; otherwise a bitmap blends through DrawTransparent.
    if (Opacity == 255) {
        Graphic->Draw(Canvas, Dest);
    } else if (const auto* bitmap = dynamic_cast<const TBitmap*>(Graphic)) {
        bitmap->DrawTransparent(Canvas, Dest, Opacity);
    } else {
        TBitmap converted;
        GraphicToBitmap(converted, *Graphic, true);
        converted.DrawTransparent(Canvas, Dest, Opacity);
    }
    Canvas.Changed();
}
