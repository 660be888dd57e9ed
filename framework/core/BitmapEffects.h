// Blurs for the blur material and the controls: an exact Gaussian blur of a 24-bit bitmap, and
// a fast one that blurs a reduced copy and stretches it back without fading the edges.
#pragma once

#include "toolkit/Bitmap.h"

// Blurs a 24-bit bitmap in place (rows, then columns); EError for any other bitmap. A radius
// of 0 or less leaves the bitmap as it is.
void GaussianBlur(TBitmap& Bitmap, double Radius);
// Blurs Bitmap through a copy reduced Downscale times (at least 4 × 4 pixels). HighQualityScale
// reduces with GDI+ instead of the plain stretch.
void FastBlur(TBitmap& Bitmap, double Radius, int Downscale, bool HighQualityScale);
