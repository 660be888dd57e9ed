#include "FormsGallery.h"

#include "framework/controls/FXButton.h"
#include "framework/controls/FXIconView.h"
#include "framework/controls/FXPanel.h"
#include "framework/controls/FXTextBox.h"
#include "framework/core/FXForm.h"
#include "toolkit/Timer.h"

#include <string>

namespace {

// Measures are at 96 DPI: the forms scale themselves and their controls to the screen.
constexpr int BarHeight = 32;

// Owned by the form, which re-themes what it owns.
template <typename T> T& Place(TForm& Form, int Left, int Top, int Width, int Height) {
    auto& control = Form.Create<T>();
    control.SetBounds(Left, Top, Width, Height);
    control.SetParent(&Form);
    return control;
}

FXTextBox& Label(TForm& Form, int Left, int Top, const std::wstring& Text) {
    auto& label = Place<FXTextBox>(Form, Left, Top, 380, 20);
    label.SetCaption(Text);
    return label;
}

// A form a dialog could run over.
class TSampleForm : public FXForm {
public:
    explicit TSampleForm(TOwnerArg AOwner) : FXForm(AOwner) {
        SetCaption(L"Quorvane Media Fetcher Setup");
        SetBorderStyle(TFormBorderStyle::None);
        SetBounds(0, 0, 380, 220);
        Label(*this, 20, BarHeight + 16, L"Ready to install");
        Label(*this, 20, BarHeight + 44, L"Installs for every user of this computer.");
        auto& cancel = Place<FXButton>(*this, 110, 160, 120, 35);
        cancel.SetText(L"Cancel");
        auto& install = Place<FXButton>(*this, 240, 160, 120, 35);
        install.SetText(L"Install");
        install.SetButtonKind(FXButtonKind::Accent);
    }
};

class TFormsGalleryForm : public FXForm {
public:
    explicit TFormsGalleryForm(TOwnerArg AOwner) : FXForm(AOwner) {
        SetCaption(L"Forms gallery");
        SetBorderStyle(TFormBorderStyle::None);
        SetBounds(0, 0, 820, BarHeight + SampleTop + 240);
        Label(*this, 20, BarHeight + 12, L"A tooltip: the pointer rests on the icon");
        FHinted = &Place<FXIconView>(*this, 20, BarHeight + 44, 40, 40);
        FHinted->Image().SetSelectSegoe(L"\xF167");
        FHinted->SetHint(L"Package information: the version, the publisher and the files it installs");
        Label(*this, 70, BarHeight + 54, L"Package information");
        // Interior-coloured frames show where the sample forms lie.
        for (const int left : {10, 410}) {
            Place<FXPanel>(*this, left, BarHeight + SampleTop - 10, 400, 240)
                .SetBackgroundColor(FXBackgroundColor::Content);
        }
        Label(*this, 20, BarHeight + SampleTop - 38, L"A framework form");
        // Wine blends a half-transparent window only under a compositor, which Xvfb lacks.
        Label(*this, 420, BarHeight + SampleTop - 38, L"Under its smoke overlay (opaque in Wine)");
        // Shown hints stay up for the screenshot.
        Application().SetHintHidePause(600000);
        // Once this form is on the screen: the sample forms go on top of it, and the pointer
        // comes to rest on the icon, which brings up its hint.
        auto& arrange = Create<TTimer>();
        arrange.SetInterval(400);
        arrange.SetOnTimer([this](TPersistent* Sender) {
            static_cast<TTimer*>(Sender)->SetEnabled(false);
            ShowSample(20);
            ShowSample(420).SetSmokeEffect(true);
            PointAtHinted();
        });
    }

private:
    int Scaled(int Value) const { return MulDiv(Value, PixelsPerInch(), USER_DEFAULT_SCREEN_DPI); }

    // Where the sample forms start below the title bar.
    static constexpr int SampleTop = 180;

    FXForm& ShowSample(int Left) {
        auto& sample = Application().Create<TSampleForm>();
        const POINT at = ClientToScreen({Scaled(Left), Scaled(BarHeight + SampleTop)});
        sample.SetBounds(at.x, at.y, sample.Width(), sample.Height());
        sample.Show();
        return sample;
    }

    void PointAtHinted() {
        const POINT centre = FHinted->ClientToScreen({FHinted->Width() / 2, FHinted->Height() / 2});
        SetCursorPos(centre.x, centre.y);
    }

    FXIconView* FHinted = nullptr;
};

} // namespace

TForm& CreateFormsGallery(TApplication& Application) {
    return Application.Create<TFormsGalleryForm>();
}
