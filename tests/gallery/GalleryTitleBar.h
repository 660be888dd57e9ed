// The title bar of the gallery's plain forms, in the theme's colours.
#pragma once

#include "toolkit/Form.h"

// Its height in 96-DPI units: the pages place their content below it.
inline constexpr int GalleryTitleBarHeight = 32;

void AddGalleryTitleBar(TForm& Form);
