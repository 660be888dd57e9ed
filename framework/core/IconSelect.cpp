/*
 * Keeps one selection for each kind of icon (picture, bitmap, glyph text and image index) beside
 * the current type, and DrawIcon draws only the one that type names. A setter stores its value
 * even when another type is current, and asks the owning control to repaint only when that value
 * is on show. SetEnabled and SetIconType repaint only on a real change. The property table hands
 * out the picture for a stored layout to fill, and makes a new one if FreeUnusedAssets let it go.
 */
#include "framework/core/IconSelect.h"

#include "framework/core/PictureDrawing.h"
#include "framework/core/TextLayout.h"
#include "framework/core/ThemeManager.h"
#include "toolkit/Control.h"

// Both assets exist from the start, so SelectPicture and SelectBitmap are non-null until
// FreeUnusedAssets runs.
FXIconSelect::FXIconSelect(TPersistent* AOwner)
    : TMPersistent(AOwner), FPicture(std::make_unique<TPicture>()), FBitMap(std::make_unique<TBitmap>()) {}

FXIconSelect::~FXIconSelect() = default;

const TPropertyTable& FXIconSelect::StaticProperties() {
    // The table is built once, on the first call. The enum names are listed in FXIconType's
    // declaration order, so each name's position matches its value.
    static const TPropertyTable Table =
        TPropertyTableBuilder<FXIconSelect>(L"FXIconSelect", &TMPersistent::StaticProperties())
            .Bool(L"Enabled", &FXIconSelect::Enabled, &FXIconSelect::SetEnabled)
            .Enum(L"IconType", {L"Image", L"BitMap", L"ImageList", L"SegoeIcon"}, &FXIconSelect::IconType,
                  &FXIconSelect::SetIconType)
            .String(L"SelectSegoe", &FXIconSelect::SelectSegoe, &FXIconSelect::SetSelectSegoe)
            .Integer(L"SelectImageIndex", &FXIconSelect::SelectImageIndex, &FXIconSelect::SetSelectImageIndex)
            .Object(
                L"SelectPicture",
                [](const FXIconSelect& I) {
                    // A stored layout fills the picture in place; one let go is made again for it.
                    auto& icon = const_cast<FXIconSelect&>(I);
                    if (!icon.FPicture) {
                        icon.FPicture = std::make_unique<TPicture>();
                    }
                    return icon.FPicture.get();
                },
                nullptr)
            .Build();
    return Table;
}

void FXIconSelect::Assign(const TPersistent& Source) {
    const auto* from = dynamic_cast<const FXIconSelect*>(&Source);
    if (from == nullptr) {
        TMPersistent::Assign(Source);
        return;
    }
    FEnabled = from->FEnabled;
    FType = from->FType;
    // A source without a picture or bitmap leaves this one's as it is rather than clearing it.
    if (from->FPicture) {
        if (!FPicture) {
            FPicture = std::make_unique<TPicture>();
        }
        FPicture->Assign(*from->FPicture);
    }
    if (from->FBitMap) {
        if (!FBitMap) {
            FBitMap = std::make_unique<TBitmap>();
        }
        // The copy runs from the source's bitmap into this one.
        from->FBitMap->AssignToBitmap(*FBitMap);
    }
    FSegoeText = from->FSegoeText;
    FImageIndex = from->FImageIndex;
}

void FXIconSelect::Changed() {
    // Only an owner that is a TControl repaints; a null owner or any other kind gets no notice.
    if (auto* control = dynamic_cast<TControl*>(Owner())) {
        control->Invalidate();
    }
}

void FXIconSelect::SetEnabled(bool Value) {
    if (Value != FEnabled) {
        FEnabled = Value;
        Changed();
    }
}

void FXIconSelect::SetIconType(FXIconType Value) {
    if (Value != FType) {
        FType = Value;
        Changed();
    }
}

void FXIconSelect::SetSelectPicture(const TPicture& Value) {
    // A picture let go by FreeUnusedAssets is made again here, so setting always succeeds.
    if (!FPicture) {
        FPicture = std::make_unique<TPicture>();
    }
    FPicture->Assign(Value);
    if (FType == FXIconType::Image) {
        Changed();
    }
}

void FXIconSelect::SetSelectBitmap(const TBitmap& Value) {
    if (!FBitMap) {
        FBitMap = std::make_unique<TBitmap>();
    }
    Value.AssignToBitmap(*FBitMap);
    if (FType == FXIconType::BitMap) {
        Changed();
    }
}

void FXIconSelect::SetSelectSegoe(const std::wstring& Value) {
    // Nothing is compared here, so setting the same text still repaints while SegoeIcon is
    // current.
    FSegoeText = Value;
    if (FType == FXIconType::SegoeIcon) {
        Changed();
    }
}

void FXIconSelect::SetSelectImageIndex(int32_t Value) {
    FImageIndex = Value;
    if (FType == FXIconType::ImageList) {
        Changed();
    }
}

void FXIconSelect::DrawIcon(TCanvas& Canvas, const RECT& Rect) const {
    switch (FType) {
    case FXIconType::Image:
        DrawImageInRect(Canvas, Rect, FPicture ? FPicture->Graphic() : nullptr, TDrawMode::CenterFit);
        break;
    case FXIconType::BitMap:
        DrawImageInRect(Canvas, Rect, FBitMap.get(), TDrawMode::CenterFit);
        break;
    case FXIconType::ImageList:
        break; // image lists are stored, never drawn
    case FXIconType::SegoeIcon:
        DrawGlyphs(Canvas, Rect);
        break;
    }
}

void FXIconSelect::DrawGlyphs(TCanvas& Canvas, const RECT& Rect) const {
    if (FSegoeText.empty()) {
        return;
    }
    TFont saved;
    saved.Assign(Canvas.Font());
    Canvas.Font().SetName(ThemeManager().IconFont());
    GetMaxFontHeight(Canvas, FSegoeText.substr(0, 1), Rect.right - Rect.left, Rect.bottom - Rect.top);
    // Each glyph over the ones before: the parts of a multi-part icon.
    const TBrushStyle brush = Canvas.Brush().Style();
    Canvas.Brush().SetStyle(TBrushStyle::Clear);
    for (const wchar_t glyph : FSegoeText) {
        // Each glyph gets a fresh copy of Rect, so every glyph is centred on the same box.
        RECT box = Rect;
        Canvas.TextRect(box, std::wstring_view(&glyph, 1), DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The brush style and the font are restored, so the caller's canvas comes back as it was
    // before the call.
    Canvas.Brush().SetStyle(brush);
    Canvas.Font().Assign(saved);
}

void FXIconSelect::FreeUnusedAssets() {
    // An empty picture or bitmap is kept. Only one with content that the current type does not
    // show is let go, and the matching setter makes it again.
    if (FType != FXIconType::Image && FPicture && FPicture->Graphic() != nullptr) {
        FPicture.reset();
    }
    if (FType != FXIconType::BitMap && FBitMap && !FBitMap->Empty()) {
        FBitMap.reset();
    }
}
