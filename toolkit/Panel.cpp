/*
 * Implements the panel's caption, caption switch and font; each setter repaints only when the
 * value really changes. The caption reaches the window at creation through CreateParams and is
 * kept in step afterwards by SetCaption. Paint draws it centred over whatever is behind it, and
 * ChangeScale keeps the font in proportion with the control.
 */
#include "toolkit/Panel.h"

#include "toolkit/Canvas.h"

TPanel::TPanel(TOwnerArg AOwner) : TWinControl(AOwner) {
    SetParentColor(true);
    // Paint copies FFont into the canvas on every call, so repainting is enough to show a font
    // change.
    FFont.OnChange = [this] { Invalidate(); };
}

const TPropertyTable& TPanel::StaticProperties() {
    static const TPropertyTable Table =
        TPropertyTableBuilder<TPanel>(L"TPanel", &TWinControl::StaticProperties())
            .String(L"Caption", &TPanel::Caption, &TPanel::SetCaption)
            .Bool(L"ShowCaption", &TPanel::ShowCaption, &TPanel::SetShowCaption)
            .Object(
                L"Font", [](const TPanel& P) { return const_cast<TFont*>(&P.FFont); }, nullptr)
            .Build();
    return Table;
}

void TPanel::SetCaption(const std::wstring& Value) {
    if (Value != FCaption) {
        FCaption = Value;
        // The window's text is what screen readers read as the panel's name.
        if (HandleAllocated()) {
            SetWindowTextW(Handle(), FCaption.c_str());
        }
        Invalidate();
    }
}

void TPanel::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.Caption = FCaption;
}

void TPanel::SetShowCaption(bool Value) {
    if (Value != FShowCaption) {
        FShowCaption = Value;
        Invalidate();
    }
}

void TPanel::Paint(TCanvas& Canvas) {
    if (!FShowCaption || FCaption.empty()) {
        return;
    }
    Canvas.Font().Assign(FFont);
    // A clear brush draws the text without filling its background; the solid brush is put back
    // afterwards for later drawing on this canvas.
    Canvas.Brush().SetStyle(TBrushStyle::Clear);
    RECT area = ClientRect();
    // One line only, cut off with an ellipsis when too long, and an ampersand shows as itself
    // instead of marking a shortcut key.
    Canvas.TextRect(area, FCaption, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    Canvas.Brush().SetStyle(TBrushStyle::Solid);
}

void TPanel::ChangeScale(int M, int D) {
    TWinControl::ChangeScale(M, D);
    FFont.ScaleBy(M, D);
}
