// Drawing a picture into a box by a placement mode, and XOR-copying a bitmap onto a surface.
#pragma once

#include "sysutil/DrawMode.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Canvas.h"
#include "toolkit/Graphic.h"

// The picture in each rectangle the mode gives for Rect (a missing picture draws nothing).
void DrawImageInRect(TCanvas& Canvas, const RECT& Rect, const TGraphic* Graphic, TDrawMode Mode);
// Source's pixels from its top-left corner onto Dest at Rect's corner, Rect's size, XORed.
void CopyInverted(TBitmap& Source, TCanvas& Dest, const RECT& Rect);
