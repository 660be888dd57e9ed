// The gallery: one form showing what the toolkit and the framework draw, for people to look at
// in screenshots (scripts/screenshots.sh). Shapes and lines with alpha, a PNG with partial
// transparency over a colour, a JPEG, a GIF that animates, blurred pictures, text wrapped by the
// framework and the icon font's glyphs, in the theme manager's light colours, or its dark ones
// with "-dark", and the framework's buttons in every kind and state. "-panels" shows the page of
// the framework's other controls instead, "-forms" the page of the framework form with a
// tooltip and a smoke overlay, "-inputs" the page of check boxes, radio buttons, edit boxes and
// progress bars. It measures in 96-DPI units and scales by the form's
// DPI. With "-first-frame" it writes one line to its standard output after its first painted
// frame and ends: the benchmark times that line.
#include "FormsGallery.h"
#include "GalleryTitleBar.h"
#include "InputsGallery.h"
#include "PanelsGallery.h"
#include "framework/controls/FXButton.h"
#include "framework/controls/FrameworkClasses.h"
#include "framework/core/BitmapEffects.h"
#include "framework/core/GdiShapes.h"
#include "framework/core/IconGlyphs.h"
#include "framework/core/TextLayout.h"
#include "framework/core/ThemeManager.h"
#include "toolkit/Application.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Canvas.h"
#include "toolkit/Form.h"
#include "toolkit/GifImage.h"
#include "toolkit/OpacityDrawing.h"
#include "toolkit/Picture.h"

#include <windows.h>

#include <cstring>
#include <string_view>

namespace {

// Every glyph the program draws from the icon font.
constexpr std::wstring_view IconGlyphs = IconGlyph::All;

void WriteLine(const char* Text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), Text, static_cast<DWORD>(strlen(Text)), &written, nullptr);
}

class TGalleryForm : public TForm {
public:
    TGalleryForm(TOwnerArg AOwner, bool FirstFrameOnly) : TForm(AOwner), FFirstFrameOnly(FirstFrameOnly) {
        SetCaption(L"Toolkit gallery");
        SetBorderStyle(TFormBorderStyle::None);
        SetBounds(0, 0, 820, 640);
        SetColor(ThemeManager().SystemColor().BackGround());
        FLogo.SetResourceName(L"GALLERY_LOGO");
        FPhoto.SetResourceName(L"GALLERY_PHOTO");
        FAnimation.SetResourceName(L"GALLERY_ANIMATION");
        FAnimation.OnChange = [this] { Invalidate(); };
        if (auto* gif = dynamic_cast<TGifImage*>(FAnimation.Graphic())) {
            gif->SetAnimate(true);
        }
        AddGalleryTitleBar(*this);
        AddButtons();
    }

    void Paint(TCanvas& Canvas) override {
        const TColor foreground = ThemeManager().SystemColor().ForeGround();
        const TColor accent = ThemeManager().AccentColor();
        PaintShapes(Canvas, accent, foreground);
        PaintPictures(Canvas, accent, foreground);
        PaintBlurs(Canvas, accent, foreground);
        PaintText(Canvas, foreground);
        PaintIcons(Canvas, foreground);
        Caption(Canvas, 20, 420, L"Buttons: none, hover, press", foreground);
        if (FFirstFrameOnly && !FPainted) {
            WriteLine("first frame\n");
            Application().Terminate();
        }
        FPainted = true;
    }

private:
    // Each kind in each interaction state, a row per state; then toggles, a disabled button, a
    // state caption and icons. In 96-DPI units: the form scales its controls.
    void AddButtons() {
        struct TSample {
            const wchar_t* Text;
            FXButtonKind Kind;
        };
        const TSample kinds[] = {{L"Normal", FXButtonKind::Normal}, {L"Accent", FXButtonKind::Accent},
                                 {L"Toggle", FXButtonKind::Toggle}, {L"Menu", FXButtonKind::Dropdown},
                                 {L"Link", FXButtonKind::Link},     {L"Flat", FXButtonKind::Flat}};
        const FXControlState states[] = {FXControlState::None, FXControlState::Hover, FXControlState::Press};
        auto add = [this](int Column, int Row, const wchar_t* Text, FXButtonKind Kind) -> FXButton& {
            auto& button = Create<FXButton>();
            button.SetAnimation(false);
            button.SetBounds(20 + 130 * Column, 450 + BarHeight + 38 * Row, 120, 32);
            button.SetText(Text);
            button.SetButtonKind(Kind);
            button.SetParent(this);
            return button;
        };
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 6; ++column) {
                add(column, row, kinds[column].Text, kinds[column].Kind).SetState(states[row]);
            }
        }
        add(0, 3, L"Unchecked", FXButtonKind::Toggle);
        add(1, 3, L"Checked", FXButtonKind::Toggle).SetChecked(true);
        add(2, 3, L"Disabled", FXButtonKind::Accent).SetEnabled(false);
        FXButton& state = add(3, 3, L"Install", FXButtonKind::Accent);
        state.SetStateText(L"Success");
        state.StateImage().SetEnabled(true);
        state.StateImage().SetSelectSegoe(L"\xE73E");
        state.SetStateDuration(0);
        state.SetStateEnabled(true);
        FXButton& download = add(4, 3, L"Download", FXButtonKind::Normal);
        download.Image().SetEnabled(true);
        download.Image().SetSelectSegoe(L"\xE118");
        // The selection was changed in place: the button places it on its next layout.
        download.UpdateTheme(false);
        FXButton& outlined = add(5, 3, L"Outline", FXButtonKind::Flat);
        outlined.SetDetail(FXDetailType::Outline);
    }

    int S(int Value) const { return MulDiv(Value, PixelsPerInch(), USER_DEFAULT_SCREEN_DPI); }
    // Below the title bar.
    RECT R(int Left, int Top, int Width, int Height) const {
        return {S(Left), S(Top + BarHeight), S(Left + Width), S(Top + BarHeight + Height)};
    }
    static constexpr int BarHeight = GalleryTitleBarHeight;

    void SetFont(TCanvas& Canvas, const wchar_t* Name, int Height, TColor Color) {
        Canvas.Font().SetName(Name);
        Canvas.Font().SetHeight(-S(Height));
        Canvas.Font().SetColor(Color);
        Canvas.Brush().SetStyle(TBrushStyle::Clear);
    }

    void Caption(TCanvas& Canvas, int Left, int Top, const wchar_t* Text, TColor Color) {
        SetFont(Canvas, L"Segoe UI", 13, Color);
        RECT box = R(Left, Top, 240, 20);
        Canvas.TextRect(box, Text, DT_SINGLELINE | DT_NOPREFIX);
    }

    void PaintShapes(TCanvas& Canvas, TColor Accent, TColor Foreground) {
        Caption(Canvas, 20, 12, L"Shapes and lines with alpha", Foreground);
        const TGdipBrush accent = GdipSolidBrush(ColorToARGB(Accent));
        const TGdipBrush orange = GdipSolidBrush(ColorToARGB(0x3050E0, 128));
        const TGdipBrush shade = GdipSolidBrush(ColorToARGB(Foreground, 64));
        GDIRoundRect(Canvas, TRoundRect::Make(R(20, 40, 150, 90), S(16)), accent.get(), nullptr);
        GDIRoundRect(Canvas, TRoundRect::Make(R(80, 70, 150, 90), S(16)), orange.get(), nullptr);
        GDIRoundRect(Canvas, TRoundRect::Make(R(140, 100, 100, 60), S(32)), shade.get(), nullptr);
        for (int i = 0; i < 5; ++i) {
            const TGdipPen pen =
                GdipSolidPen(ColorToARGB(Foreground, static_cast<uint8_t>(255 - 45 * i)), S(2 + i) * 1.0f);
            const RECT line = R(20, 180 + 14 * i, 220, -10);
            GDILine(Canvas, {{line.left, line.top}, {line.right, line.bottom}}, pen.get());
        }
    }

    void PaintPictures(TCanvas& Canvas, TColor Accent, TColor Foreground) {
        Caption(Canvas, 280, 12, L"PNG with alpha over a colour", Foreground);
        Canvas.Brush().SetStyle(TBrushStyle::Solid);
        Canvas.Brush().SetColor(Accent);
        Canvas.FillRect(R(280, 40, 120, 120));
        // Scaled through GDI+ with smoothing: the plain stretch of the picture's own drawing is jagged.
        DrawGraphicWithOpacity(Canvas, R(290, 50, 100, 100), FLogo.Graphic(), 255, true);
        DrawGraphicWithOpacity(Canvas, R(410, 50, 100, 100), FLogo.Graphic(), 128, true);

        Caption(Canvas, 560, 12, L"JPEG and an animated GIF", Foreground);
        // Both pictures are 4:3.
        Canvas.StretchDraw(R(560, 40, 96, 72), *FPhoto.Graphic());
        Canvas.StretchDraw(R(670, 40, 96, 72), *FAnimation.Graphic());
    }

    // The logo over the accent colour, blurred once per size: the GIF repaints the form often.
    void MakeBlurs(int Size, TColor Accent) {
        if (FBlurSize == Size) {
            return;
        }
        for (TBitmap* bitmap : {&FGaussian, &FFast}) {
            bitmap->SetSize(Size, Size);
            bitmap->Canvas().Brush().SetStyle(TBrushStyle::Solid);
            bitmap->Canvas().Brush().SetColor(Accent);
            bitmap->Canvas().FillRect({0, 0, Size, Size});
            DrawGraphicWithOpacity(bitmap->Canvas(), {0, 0, Size, Size}, FLogo.Graphic(), 255, true);
        }
        // The fast blur's radius counts on its copy reduced four times.
        GaussianBlur(FGaussian, S(8));
        FastBlur(FFast, S(2), 4, true);
        FBlurSize = Size;
    }

    void PaintBlurs(TCanvas& Canvas, TColor Accent, TColor Foreground) {
        Caption(Canvas, 560, 180, L"Gaussian and fast blur", Foreground);
        MakeBlurs(S(90), Accent);
        Canvas.Draw(S(560), S(205 + BarHeight), FGaussian);
        Canvas.Draw(S(670), S(205 + BarHeight), FFast);
    }

    void PaintText(TCanvas& Canvas, TColor Foreground) {
        Caption(Canvas, 280, 180, L"Text wrapped by the framework", Foreground);
        const RECT box = R(280, 205, 250, 130);
        Canvas.Brush().SetStyle(TBrushStyle::Solid);
        Canvas.Brush().SetColor(ThemeManager().SystemColor().BackGroundInterior());
        Canvas.FillRect(box);
        SetFont(Canvas, L"Segoe UI", 15, Foreground);
        DrawTextRect(Canvas, box,
                     L"Quorvane Media Fetcher installs for every user of this computer or only for you. "
                     L"Each line breaks at a space and keeps to the box.",
                     {FXTextFlag::WordWrap, FXTextFlag::Center, FXTextFlag::VerticalCenter}, S(8));
    }

    void PaintIcons(TCanvas& Canvas, TColor Foreground) {
        Caption(Canvas, 20, 345, L"Icon glyphs", Foreground);
        SetFont(Canvas, ThemeManager().IconFont().c_str(), 20, Foreground);
        for (size_t i = 0; i < IconGlyphs.size(); ++i) {
            RECT cell = R(20 + 24 * static_cast<int>(i), 370, 24, 28);
            Canvas.TextRect(cell, IconGlyphs.substr(i, 1), DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        }
    }

    bool FFirstFrameOnly;
    bool FPainted = false;
    TPicture FLogo;
    TPicture FPhoto;
    TPicture FAnimation;
    TBitmap FGaussian;
    TBitmap FFast;
    int FBlurSize = 0;
};

bool HasSwitch(const wchar_t* Switch) {
    return wcsstr(GetCommandLineW(), Switch) != nullptr;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    try {
        // The application object first, the theme manager next, then the forms; freed in reverse.
        TApplication application;
        RegisterFrameworkClasses();
        application.SetTitle(L"Toolkit gallery");
        FXThemeManager themeManager;
        themeManager.SetDarkThemeMode(HasSwitch(L"-dark") ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight);
        TForm& form = HasSwitch(L"-panels")   ? CreatePanelsGallery(application)
                      : HasSwitch(L"-forms")  ? CreateFormsGallery(application)
                      : HasSwitch(L"-inputs") ? CreateInputsGallery(application)
                                              : application.Create<TGalleryForm>(HasSwitch(L"-first-frame"));
        application.SetMainForm(&form);
        // The pointer rests in the screen's corner, clear of every control: over one, it would
        // show that control's hover state.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        form.Show();
        application.Run();
        application.DestroyForms();
    } catch (...) {
        ReportCurrentException();
        return 1;
    }
    return 0;
}
