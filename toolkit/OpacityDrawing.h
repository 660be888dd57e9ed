// Drawing a picture with an opacity, and turning a picture into a bitmap with an alpha channel.
// A PNG with partial transparency becomes a 32-bit bitmap built from its own colour type,
// palette and transparency table; every other picture becomes a bitmap the toolkit's way.
#pragma once

#include "toolkit/Bitmap.h"
#include "toolkit/Canvas.h"
#include "toolkit/Graphic.h"

#include <cstdint>

// Fills Target from Graphic; Premultiply chooses premultiplied or plain alpha for a PNG.
void GraphicToBitmap(TBitmap& Target, const TGraphic& Graphic, bool Premultiply);

// Draws Bitmap scaled into Dest through GDI+ at Opacity. HighQuality picks high-quality
// interpolation over high-quality bilinear; TileFill mirrors the edge pixels outwards instead
// of fading them, so a stretched picture keeps its edges.
void DrawBitmapWithOpacity(HDC DC, const RECT& Dest, const TBitmap& Bitmap, uint8_t Opacity, bool HighQuality,
                           bool TileFill);

// Any picture through DrawBitmapWithOpacity (no tiling); a missing picture draws nothing.
void DrawGraphicWithOpacity(TCanvas& Canvas, const RECT& Dest, const TGraphic* Graphic, uint8_t Opacity,
                            bool HighQuality);

// Any picture by the toolkit's own drawing, blended at Opacity; a missing picture draws nothing.
void DrawGraphicBlended(TCanvas& Canvas, const RECT& Dest, const TGraphic* Graphic, uint8_t Opacity);
