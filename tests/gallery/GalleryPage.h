// A page of the gallery: a borderless form in the theme's background with the gallery's title
// bar, labels in the theme's foreground, and controls placed in 96-DPI units below the title bar.
#pragma once

#include "GalleryTitleBar.h"

#include "toolkit/Form.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

class TGalleryPage : public TForm {
public:
    // Height is that of the page's content, below the title bar.
    TGalleryPage(TOwnerArg AOwner, const std::wstring& Caption, int Height);

    void Paint(TCanvas& Canvas) override;

protected:
    int Scaled(int Value) const { return MulDiv(Value, PixelsPerInch(), USER_DEFAULT_SCREEN_DPI); }

    // On the page below the title bar, or inside another control.
    template <typename T> T& Place(int Left, int Top, int Width, int Height, TWinControl* On = nullptr) {
        auto& control = Create<T>();
        control.SetBounds(Left, On != nullptr ? Top : Top + GalleryTitleBarHeight, Width, Height);
        control.SetParent(On != nullptr ? On : this);
        return control;
    }

    // Labels at points below the title bar, painted on the page.
    std::vector<std::pair<POINT, std::wstring>> FLabels;
};
