/*
 * Builds the panels page of the gallery as a form whose constructor loads the logo resource into a
 * picture member and then fills five areas, each adding a caption to the label list and placing
 * controls below the title bar. The image area points its picture controls at that member and, for
 * tiling, uses a smaller bitmap drawn from it, so the logo has to be loaded before the areas are
 * added. Text boxes that keep a fixed size go through PlaceText, and controls inside panels and
 * the scroll box use coordinates within them.
 */
#include "PanelsGallery.h"
#include "GalleryPage.h"

#include "framework/controls/CImage.h"
#include "framework/controls/CPanel.h"
#include "framework/controls/FXIconView.h"
#include "framework/controls/FXPanel.h"
#include "framework/controls/FXScrollBox.h"
#include "framework/controls/FXTextBox.h"
#include "framework/core/ThemeManager.h"
#include "toolkit/Canvas.h"
#include "toolkit/OpacityDrawing.h"

#include <memory>

#include <string>
#include <utility>
#include <vector>

namespace {

// Measures are at 96 DPI: the form scales itself and its controls to the screen.
class TPanelsGalleryForm : public TGalleryPage {
public:
    explicit TPanelsGalleryForm(TOwnerArg AOwner) : TGalleryPage(AOwner, L"Panels gallery", 440) {
        FLogo.SetResourceName(L"GALLERY_LOGO");
        AddPanels();
        AddImages();
        AddTextBoxes();
        AddScrollBox();
        AddIconViews();
    }

private:
    void AddPanels() {
        FLabels.push_back({{20, 12}, L"Panels: background with its caption, interior, accent lines"});
        auto& background = Place<FXPanel>(20, 40, 170, 110);
        background.SetAccentLine(true);
        background.SetCaption(L"Caption");
        background.SetShowCaption(true);
        auto& interior = Place<FXPanel>(200, 40, 170, 110);
        interior.SetBackgroundColor(FXBackgroundColor::Content);
        interior.SetAccentLine(true);
        interior.SetAccentLineWidth(4);
        FLabels.push_back({{400, 12}, L"Accent panels: accent, adjusted, custom"});
        const CAccentColor kinds[] = {CAccentColor::Accent, CAccentColor::AccentAdjust, CAccentColor::AccentCustom};
        for (int i = 0; i < 3; ++i) {
            // Three accent panels at 400, 490 and 580, each 80 wide, end at 660, clear of the icon
            // views at 680.
            Place<CPanel>(400 + 90 * i, 40, 80, 110).SetUseAccentColor(kinds[i]);
        }
    }

    void AddImages() {
        FLabels.push_back({{20, 170}, L"Pictures: fit, stretch, fill mirrored, normal, half opacity, tiled small"});
        struct TShown {
            TDrawMode Mode;
            bool FlipX;
            uint8_t Opacity;
        };
        // One entry per frame gives the draw mode, horizontal mirroring and opacity, where 128 is
        // about half of the full 255.
        const TShown shown[] = {
            {TDrawMode::CenterFit, false, 255}, {TDrawMode::Stretch, false, 255},   {TDrawMode::CenterFill, true, 255},
            {TDrawMode::Normal, false, 255},    {TDrawMode::CenterFit, false, 128}, {TDrawMode::Tile, false, 255},
        };
        for (int i = 0; i < 6; ++i) {
            // On an interior-coloured panel of its size, which shows the control's bounds.
            auto& frame = Place<FXPanel>(20 + 130 * i, 198, 120, 90);
            frame.SetBackgroundColor(FXBackgroundColor::Content);
            auto& image = Place<CImage>(0, 0, 120, 90, &frame);
            // FLogo is a member of the form, so the address handed over stays valid while the form
            // exists.
            image.SetPicture(&FLogo);
            image.SetDrawMode(shown[i].Mode);
            if (shown[i].Mode == TDrawMode::Tile) {
                image.Picture().SetGraphic(SmallLogo());
            }
            image.SetFlipX(shown[i].FlipX);
            image.SetOpacity(shown[i].Opacity);
        }
    }

    void AddTextBoxes() {
        FLabels.push_back({{20, 305}, L"Text boxes: wrapped and centred, at the end, sized to the text"});
        auto& wrapped = PlaceText(20, 330, 230, 96);
        wrapped.SetWordWrap(true);
        wrapped.SetLayoutHorizontal(FXLayout::Center);
        wrapped.SetCaption(L"Quorvane Media Fetcher installs for every user of this computer or only for you.");
        auto& ending = PlaceText(260, 330, 220, 30);
        ending.SetLayoutHorizontal(FXLayout::Ending);
        ending.SetCaption(L"Placed at the end");
        // Placed through Place, this box keeps automatic sizing, unlike the two boxes above it.
        Place<FXTextBox>(260, 370, 100, 30).SetCaption(L"Sized to its text");
    }

    void AddIconViews() {
        FLabels.push_back({{680, 12}, L"Icon views"});
        Place<FXIconView>(680, 40, 56, 56);
        auto& small = Place<FXIconView>(740, 40, 56, 56);
        small.SetScale(0.6);
        small.SetLayoutVertical(FXLayout::Ending);
        small.Image().SetSelectSegoe(L"\xE8B3");
        auto& disabled = Place<FXIconView>(680, 100, 116, 50);
        disabled.SetLayoutHorizontal(FXLayout::Ending);
        disabled.Image().SetSelectSegoe(L"\xE73E");
        disabled.SetEnabled(false);
    }

    // A text box of a fixed size: sized to its text, it would shrink to "Hello World" at once.
    FXTextBox& PlaceText(int Left, int Top, int Width, int Height) {
        // Automatic sizing is turned off before the bounds are set, so the given size is kept; the
        // top is moved below the title bar just as Place does.
        auto& text = Create<FXTextBox>();
        text.SetAutoSize(false);
        text.SetBounds(Left, Top + GalleryTitleBarHeight, Width, Height);
        text.SetParent(this);
        return text;
    }

    void AddScrollBox() {
        FLabels.push_back({{500, 305}, L"A scroll box with more than fits"});
        auto& box = Place<FXScrollBox>(500, 330, 300, 100);
        box.SetBackgroundColor(FXBackgroundColor::Content);
        for (int i = 0; i < 6; ++i) {
            // Rows at 8 + 44 * i reach 220 + 36 = 256 at the sixth, well past the box's 100-unit
            // height, so the content exceeds the visible area.
            auto& row = Place<FXPanel>(8, 8 + 44 * i, 260, 36, &box);
            // Even rows carry the accent line and odd rows do not.
            row.SetAccentLine(i % 2 == 0);
            row.SetAccentLineWidth(4);
            // The caption sits inside the row panel, not directly in the scroll box.
            auto& text = Place<FXTextBox>(24, 8, 200, 20, &row);
            text.SetCaption(L"Option group " + std::to_wstring(i + 1));
        }
    }

    // The logo at a quarter of its size, for tiling.
    std::unique_ptr<TBitmap> SmallLogo() const {
        // A 32-bit bitmap whose alpha is set to premultiplied before the logo is drawn into its
        // whole 32 by 32 area at opacity 255.
        auto small = std::make_unique<TBitmap>(32, 32, TPixelFormat::pf32bit);
        small->SetAlphaFormat(TAlphaFormat::afPremultiplied);
        DrawGraphicWithOpacity(small->Canvas(), {0, 0, 32, 32}, FLogo.Graphic(), 255, true);
        return small;
    }

    // Loaded from the GALLERY_LOGO resource in the constructor and shared by the picture controls
    // and SmallLogo.
    TPicture FLogo;
};

} // namespace

TForm& CreatePanelsGallery(TApplication& Application) {
    return Application.Create<TPanelsGalleryForm>();
}
