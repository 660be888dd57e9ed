// The gallery: one form showing what the toolkit draws, for people to look at in screenshots
// (scripts/screenshots.sh). Shapes and lines with alpha through GDI+, a PNG with partial
// transparency over a colour, a JPEG, a GIF that animates and wrapped text, in the theme
// manager's light colours, or its dark ones with "-dark". It measures in 96-DPI units and
// scales by the form's DPI. With "-first-frame" it ends after its first painted frame and
// prints nothing: the benchmark times that.
#include "framework/core/ThemeManager.h"
#include "sysutil/GdiPlus.h"
#include "toolkit/Application.h"
#include "toolkit/Canvas.h"
#include "toolkit/Form.h"
#include "toolkit/GifImage.h"
#include "toolkit/OpacityDrawing.h"
#include "toolkit/Picture.h"
#include "toolkit/TitleBarPanel.h"

#include <windows.h>

#include <string>

namespace {

TARGB WithAlpha(TColor Color, uint8_t Alpha) {
    return (static_cast<TARGB>(Alpha) << 24) | ((Color & 0xFF) << 16) | (Color & 0xFF00) | ((Color >> 16) & 0xFF);
}

class TGalleryForm : public TForm {
public:
    TGalleryForm(TOwnerArg AOwner, bool FirstFrameOnly) : TForm(AOwner), FFirstFrameOnly(FirstFrameOnly) {
        SetCaption(L"Toolkit gallery");
        SetBorderStyle(TFormBorderStyle::None);
        SetBounds(0, 0, 760, 440);
        SetColor(ThemeManager().SystemColor().BackGround());
        FLogo.SetResourceName(L"GALLERY_LOGO");
        FPhoto.SetResourceName(L"GALLERY_PHOTO");
        FAnimation.SetResourceName(L"GALLERY_ANIMATION");
        FAnimation.OnChange = [this] { Invalidate(); };
        if (auto* gif = dynamic_cast<TGifImage*>(FAnimation.Graphic())) {
            gif->SetAnimate(true);
        }
        // The title bar in the theme's colours, as the framework form sets them.
        auto& bar = Create<TTitleBarPanel>();
        const TColor background = ThemeManager().SystemColor().BackGroundInterior();
        const TColor foreground = ThemeManager().SystemColor().ForeGround();
        for (auto slot : {TTitleBarPanel::TSlot::Background, TTitleBarPanel::TSlot::InactiveBackground,
                          TTitleBarPanel::TSlot::ButtonBackground, TTitleBarPanel::TSlot::ButtonInactiveBackground}) {
            bar.SetSlotColor(slot, background);
        }
        for (auto slot : {TTitleBarPanel::TSlot::Foreground, TTitleBarPanel::TSlot::InactiveForeground,
                          TTitleBarPanel::TSlot::ButtonForeground, TTitleBarPanel::TSlot::ButtonInactiveForeground}) {
            bar.SetSlotColor(slot, foreground);
        }
        bar.SetParent(this);
    }

    void Paint(TCanvas& Canvas) override {
        const TColor foreground = ThemeManager().SystemColor().ForeGround();
        const TColor accent = ThemeManager().AccentColor();
        PaintShapes(Canvas, accent, foreground);
        PaintPictures(Canvas, accent);
        PaintText(Canvas, foreground);
        if (FFirstFrameOnly) {
            Application().Terminate();
        }
    }

private:
    int S(int Value) const { return MulDiv(Value, PixelsPerInch(), USER_DEFAULT_SCREEN_DPI); }
    // Below the title bar.
    RECT R(int Left, int Top, int Width, int Height) const {
        return {S(Left), S(Top + BarHeight), S(Left + Width), S(Top + BarHeight + Height)};
    }
    static constexpr int BarHeight = 32;

    void Caption(TCanvas& Canvas, int Left, int Top, const wchar_t* Text, TColor Color) {
        Canvas.Font().SetName(L"Segoe UI");
        Canvas.Font().SetHeight(-S(13));
        Canvas.Font().SetColor(Color);
        Canvas.Brush().SetStyle(TBrushStyle::Clear);
        RECT box = R(Left, Top, 220, 20);
        Canvas.TextRect(box, Text, DT_SINGLELINE | DT_NOPREFIX);
    }

    void RoundRect(GpGraphics* Graphics, const RECT& Box, int Radius, TARGB Fill) {
        const TGdiPlusApi& api = GdiPlus();
        TGdipPath path;
        GdipCheck(api.CreatePath(0, path.put()), L"GdipCreatePath");
        const int d = 2 * Radius;
        const int w = Box.right - Box.left;
        const int h = Box.bottom - Box.top;
        api.AddPathArcI(path.get(), Box.left, Box.top, d, d, 180, 90);
        api.AddPathArcI(path.get(), Box.left + w - d, Box.top, d, d, 270, 90);
        api.AddPathArcI(path.get(), Box.left + w - d, Box.top + h - d, d, d, 0, 90);
        api.AddPathArcI(path.get(), Box.left, Box.top + h - d, d, d, 90, 90);
        api.ClosePathFigure(path.get());
        const TGdipBrush brush = GdipSolidBrush(Fill);
        GdipCheck(api.FillPath(Graphics, brush.get(), path.get()), L"GdipFillPath");
    }

    void PaintShapes(TCanvas& Canvas, TColor Accent, TColor Foreground) {
        Caption(Canvas, 20, 12, L"Shapes and lines with alpha", Foreground);
        Canvas.Changing();
        const TGdiPlusApi& api = GdiPlus();
        const TGdipGraphics graphics = GdipGraphicsFromDC(Canvas.Handle());
        api.SetSmoothingMode(graphics.get(), 4); // anti-aliased
        RoundRect(graphics.get(), R(20, 40, 150, 90), S(8), WithAlpha(Accent, 255));
        RoundRect(graphics.get(), R(80, 70, 150, 90), S(8), WithAlpha(0x3050E0, 128));
        RoundRect(graphics.get(), R(140, 100, 100, 60), S(16), WithAlpha(Foreground, 64));
        for (int i = 0; i < 5; ++i) {
            const TGdipPen pen =
                GdipSolidPen(WithAlpha(Foreground, static_cast<uint8_t>(255 - 45 * i)), S(2 + i) * 1.0f);
            const RECT line = R(20, 180 + 14 * i, 220, -10);
            api.DrawLineI(graphics.get(), pen.get(), line.left, line.top, line.right, line.bottom);
        }
        Canvas.Changed();
    }

    void PaintPictures(TCanvas& Canvas, TColor Accent) {
        const TColor foreground = ThemeManager().SystemColor().ForeGround();
        Caption(Canvas, 280, 12, L"PNG with alpha over a colour", foreground);
        Canvas.Brush().SetStyle(TBrushStyle::Solid);
        Canvas.Brush().SetColor(Accent);
        Canvas.FillRect(R(280, 40, 120, 120));
        DrawGraphicBlended(Canvas, R(290, 50, 100, 100), FLogo.Graphic(), 255);
        DrawGraphicBlended(Canvas, R(410, 50, 100, 100), FLogo.Graphic(), 128);

        Caption(Canvas, 540, 12, L"JPEG and an animated GIF", foreground);
        Canvas.StretchDraw(R(540, 40, 90, 90), *FPhoto.Graphic());
        Canvas.StretchDraw(R(640, 40, 90, 90), *FAnimation.Graphic());
    }

    void PaintText(TCanvas& Canvas, TColor Foreground) {
        Caption(Canvas, 280, 180, L"Wrapped text", Foreground);
        Canvas.Font().SetHeight(-S(15));
        Canvas.Brush().SetStyle(TBrushStyle::Clear);
        RECT box = R(280, 205, 450, 200);
        Canvas.TextRect(box,
                        L"Quorvane Media Fetcher installs for every user of this computer or only for you. "
                        L"The text wraps at word boundaries inside its box and keeps to the theme's colours, "
                        L"light or dark, at every scaling.",
                        DT_WORDBREAK | DT_NOPREFIX);
    }

    bool FFirstFrameOnly;
    TPicture FLogo;
    TPicture FPhoto;
    TPicture FAnimation;
};

bool HasSwitch(const wchar_t* Switch) {
    return wcsstr(GetCommandLineW(), Switch) != nullptr;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    try {
        // The application object first, the theme manager next, then the forms; freed in reverse.
        TApplication application;
        application.SetTitle(L"Toolkit gallery");
        FXThemeManager themeManager;
        themeManager.SetDarkThemeMode(HasSwitch(L"-dark") ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight);
        auto& form = application.Create<TGalleryForm>(HasSwitch(L"-first-frame"));
        application.SetMainForm(&form);
        form.Show();
        application.Run();
        application.DestroyForms();
    } catch (...) {
        ReportCurrentException();
        return 1;
    }
    return 0;
}
