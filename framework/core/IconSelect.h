// The icon a control shows: glyphs of the icon font (one or more characters drawn on top of
// each other), an image-list index, or a picture or bitmap. The control owns the selection and
// a stored layout fills it in; changing what the current type shows repaints the control.
#pragma once

#include "framework/core/IconGlyphs.h"
#include "framework/core/MPersistent.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Canvas.h"
#include "toolkit/Picture.h"

#include <cstdint>
#include <memory>
#include <string>

enum class FXIconType : uint8_t { Image, BitMap, ImageList, SegoeIcon };

class FXIconSelect : public TMPersistent {
public:
    // Not enabled, the icon-font glyph U+E734, image index 0, an empty picture and bitmap.
    explicit FXIconSelect(TPersistent* AOwner);
    ~FXIconSelect() override;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    // Both change what the control shows: a change repaints it.
    bool Enabled() const noexcept { return FEnabled; }
    void SetEnabled(bool Value);
    FXIconType IconType() const noexcept { return FType; }
    void SetIconType(FXIconType Value);
    // The picture and the bitmap; null once FreeUnusedAssets let them go, until set again.
    const TPicture* SelectPicture() const noexcept { return FPicture.get(); }
    void SetSelectPicture(const TPicture& Value);
    const TBitmap* SelectBitmap() const noexcept { return FBitMap.get(); }
    void SetSelectBitmap(const TBitmap& Value);
    // Private-use characters of the icon font.
    const std::wstring& SelectSegoe() const noexcept { return FSegoeText; }
    void SetSelectSegoe(const std::wstring& Value);
    int32_t SelectImageIndex() const noexcept { return FImageIndex; }
    void SetSelectImageIndex(int32_t Value);

    // The icon in Rect: a picture or bitmap centred and shrunk to fit, the glyphs as large as
    // the first one fits, in the canvas's font colour, each centred on the others. An
    // image-list icon draws nothing.
    void DrawIcon(TCanvas& Canvas, const RECT& Rect) const;
    // Lets go of a non-empty picture or bitmap that the current type does not show.
    void FreeUnusedAssets();

    // From another icon selection: every field, without notifying anybody. Anything else goes
    // to the generic assignment, which refuses it.
    void Assign(const TPersistent& Source) override;

private:
    // The owning control repaints.
    void Changed();
    void DrawGlyphs(TCanvas& Canvas, const RECT& Rect) const;

    bool FEnabled = false;
    FXIconType FType = FXIconType::SegoeIcon;
    std::unique_ptr<TPicture> FPicture;
    std::unique_ptr<TBitmap> FBitMap;
    std::wstring FSegoeText = IconGlyph::Star;
    int32_t FImageIndex = 0;
};
