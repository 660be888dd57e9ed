/*
 * Builds a borderless gallery page 820 units wide and tall enough for its content plus the title
 * bar, then paints every stored label as one clipped line of scaled text below that bar.
 */
#include "GalleryPage.h"

#include "framework/core/ThemeManager.h"
#include "toolkit/Canvas.h"

TGalleryPage::TGalleryPage(TOwnerArg AOwner, const std::wstring& Caption, int Height) : TForm(AOwner) {
    SetCaption(Caption);
    SetBorderStyle(TFormBorderStyle::None);
    SetBounds(0, 0, 820, Height + GalleryTitleBarHeight);
    SetColor(ThemeManager().SystemColor().BackGround());
    AddGalleryTitleBar(*this);
}

void TGalleryPage::Paint(TCanvas& Canvas) {
    Canvas.Font().SetName(L"Segoe UI");
    Canvas.Font().SetHeight(-Scaled(13));
    Canvas.Font().SetColor(ThemeManager().SystemColor().ForeGround());
    Canvas.Brush().SetStyle(TBrushStyle::Clear);
    for (const auto& [at, text] : FLabels) {
        const int top = at.y + GalleryTitleBarHeight;
        // Each box is 780 by 20 at 96 DPI; at 144 DPI a label at (20, 12) has its top moved to 44
        // and gets the box 30, 66, 1200, 96.
        RECT box{Scaled(at.x), Scaled(top), Scaled(at.x + 780), Scaled(top + 20)};
        Canvas.TextRect(box, text, DT_SINGLELINE | DT_NOPREFIX);
    }
}
