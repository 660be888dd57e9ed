/*
 * Exercises FXIconSelect, a selection of an icon shown one of four ways: picture, bitmap,
 * image-list index or glyph string. The tests cover its defaults, named properties, Assign,
 * drawing and the freeing of unused assets. A selection made with an owner control asks that owner
 * to repaint through Invalidate. TCountingControl counts these requests to show that only changes
 * to what the current type displays cause a repaint. Filled and PixelsOf build one-colour bitmaps
 * and count pixels, so drawing is judged by pixel values.
 */
#include "framework/core/IconSelect.h"
#include "framework/core/Padding.h"
#include "support/PixelProbe.h"
#include "sysutil/Exceptions.h"
#include "toolkit/Control.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(IconSelect, StartsWithTheSettingsGlyphDisabled) {
    FXIconSelect icon(nullptr);
    EXPECT_FALSE(icon.Enabled());
    EXPECT_EQ(icon.IconType(), FXIconType::SegoeIcon);
    EXPECT_EQ(icon.SelectSegoe(), L"\xE734");
    EXPECT_EQ(icon.SelectImageIndex(), 0);
}

TEST(IconSelect, StoredPropertiesAreReachableByName) {
    FXIconSelect icon(nullptr);
    icon.SetProperty(L"Enabled", TPropertyValue::Bool(true));
    // The ordinal is looked up by name through the property metadata rather than cast from
    // FXIconType, so the name ImageList is checked to map to that type.
    icon.SetProperty(L"IconType", TPropertyValue::Enum(icon.Properties().Find(L"IconType")->EnumOrdinal(L"ImageList")));
    icon.SetProperty(L"SelectSegoe", TPropertyValue::String(L"\xEA3A\xE73E"));
    icon.SetProperty(L"SelectImageIndex", TPropertyValue::Integer(-1));
    EXPECT_TRUE(icon.Enabled());
    EXPECT_EQ(icon.IconType(), FXIconType::ImageList);
    EXPECT_EQ(icon.SelectSegoe(), L"\xEA3A\xE73E");
    EXPECT_EQ(icon.SelectImageIndex(), -1);
    // Ordinal 4 lies past the last of the four types, 0 to 3, and is refused with ERangeError
    // instead of being stored.
    EXPECT_THROW(icon.SetProperty(L"IconType", TPropertyValue::Enum(4)), ERangeError);
}

TEST(IconSelect, AssignCopiesEverythingFromAnotherSelectionOnly) {
    FXIconSelect source(nullptr);
    source.SetEnabled(true);
    source.SetIconType(FXIconType::BitMap);
    source.SetSelectSegoe(L"\xF167");
    source.SetSelectImageIndex(3);
    FXIconSelect target(nullptr);
    target.Assign(source);
    EXPECT_TRUE(target.Enabled());
    EXPECT_EQ(target.IconType(), FXIconType::BitMap);
    EXPECT_EQ(target.SelectSegoe(), L"\xF167");
    EXPECT_EQ(target.SelectImageIndex(), 3);

    FXPadding padding(nullptr);
    // Assign accepts only another FXIconSelect; a padding object is refused with EConvertError in
    // both directions.
    EXPECT_THROW(target.Assign(padding), EConvertError);
    EXPECT_THROW(padding.Assign(target), EConvertError);
}

// A control that counts how often it was asked to repaint.
class TCountingControl : public TControl {
public:
    int Invalidated = 0;
    // Replaces the real repaint with a counter, so a test can tell whether a setter asked the
    // owner to redraw.
    void Invalidate() override { ++Invalidated; }
};

// A bitmap of one colour.
std::unique_ptr<TBitmap> Filled(int Width, int Height, TColor Color) {
    auto bitmap = std::make_unique<TBitmap>(Width, Height);
    FillBitmap(*bitmap, Color);
    return bitmap;
}

int PixelsOf(const TBitmap& Bitmap, TColor Color) {
    int count = 0;
    for (int y = 0; y < Bitmap.Height(); ++y) {
        for (int x = 0; x < Bitmap.Width(); ++x) {
            // Counts exact matches only; a pixel that differs slightly from Color is not counted.
            count += PixelAt(Bitmap, x, y) == Color ? 1 : 0;
        }
    }
    return count;
}

TEST(IconSelect, ASetterRepaintsTheControlOnlyWhenItChangesWhatIsShown) {
    TPicture picture;
    picture.SetGraphic(Filled(4, 4, 0x0000FF));
    const auto bitmap = Filled(4, 4, 0xFF0000);
    // -1 cannot be a type ordinal, since types run 0 to 3, so it marks a setter expected to
    // repaint under every type.
    constexpr int AnyType = -1;
    const struct {
        const char* Name;
        // The type whose content the setter changes; AnyType when it repaints under every type.
        int Shows;
        std::function<void(FXIconSelect&)> Set;
    } setters[] = {
        {"picture", static_cast<int>(FXIconType::Image), [&](FXIconSelect& I) { I.SetSelectPicture(picture); }},
        {"bitmap", static_cast<int>(FXIconType::BitMap), [&](FXIconSelect& I) { I.SetSelectBitmap(*bitmap); }},
        {"image index", static_cast<int>(FXIconType::ImageList), [](FXIconSelect& I) { I.SetSelectImageIndex(2); }},
        {"glyphs", static_cast<int>(FXIconType::SegoeIcon), [](FXIconSelect& I) { I.SetSelectSegoe(L"\xE10A"); }},
        {"enabled", AnyType, [](FXIconSelect& I) { I.SetEnabled(true); }},
    };
    // Every setter is tried under each of the four types, with a fresh owner and selection each
    // time, so earlier calls cannot leak into the count.
    for (int type = 0; type < 4; ++type) {
        for (const auto& setter : setters) {
            TCountingControl owner;
            FXIconSelect icon(&owner);
            icon.SetIconType(static_cast<FXIconType>(type));
            // SetIconType may itself repaint, so the counter is reset after it and measures the
            // setter alone. For example, under BitMap the bitmap setter must give 1 and the
            // picture setter 0. The enabled setter also gives 1, because a new selection starts
            // disabled and SetEnabled(true) is a change.
            owner.Invalidated = 0;
            setter.Set(icon);
            EXPECT_EQ(owner.Invalidated, setter.Shows == type || setter.Shows == AnyType ? 1 : 0)
                << "type " << type << ", " << setter.Name;
        }
    }

    // The type and the switch repaint when they change, not when set to what they are.
    TCountingControl owner;
    FXIconSelect icon(&owner);
    // These two calls set the values a new selection already has, the glyph type and disabled, so
    // they must not repaint. The next two change both values and must give exactly two repaints.
    icon.SetIconType(FXIconType::SegoeIcon);
    icon.SetEnabled(false);
    EXPECT_EQ(owner.Invalidated, 0);
    icon.SetIconType(FXIconType::BitMap);
    icon.SetEnabled(true);
    EXPECT_EQ(owner.Invalidated, 2);
}

TEST(IconSelect, DrawIconDrawsEachTypeInTheRectangle) {
    FXIconSelect icon(nullptr);
    TPicture picture;
    picture.SetGraphic(Filled(8, 8, 0x0000FF));
    icon.SetSelectPicture(picture);
    // The bitmap from Filled is a temporary destroyed after this call, yet the BitMap case still
    // draws red, so the selection keeps its own copy.
    icon.SetSelectBitmap(*Filled(8, 4, 0xFF0000));
    const RECT box{10, 10, 30, 30};
    const struct {
        FXIconType Type;
        TColor Centre;
    } cases[] = {{FXIconType::Image, 0x0000FF}, {FXIconType::BitMap, 0xFF0000}, {FXIconType::ImageList, clWhite}};
    for (const auto& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.Type));
        TBitmap target(40, 40);
        FillBitmap(target, clWhite);
        icon.SetIconType(test.Type);
        icon.DrawIcon(target.Canvas(), box);
        // The centre of the 20 by 20 box must take the asset's colour. No image list is ever
        // attached, so the ImageList case draws nothing and the centre stays white.
        EXPECT_EQ(PixelAt(target, 20, 20), test.Centre);
        // Point (5, 5) lies outside the box from 10 to 30, so any colour there means the icon
        // spilled past its rectangle.
        EXPECT_EQ(PixelAt(target, 5, 5), clWhite) << "nothing outside the rectangle";
    }

    // Two glyphs layered: the second adds to the first, and the canvas keeps its font.
    TBitmap one(40, 40);
    TBitmap two(40, 40);
    for (TBitmap* target : {&one, &two}) {
        FillBitmap(*target, clWhite);
        // Both targets draw black text, so glyph pixels can be counted by comparison with clBlack.
        target->Canvas().Font().SetColor(clBlack);
    }
    icon.SetIconType(FXIconType::SegoeIcon);
    icon.SetSelectSegoe(L"\xE10A");
    icon.DrawIcon(one.Canvas(), box);
    icon.SetSelectSegoe(L"\xE10A\xE734");
    icon.DrawIcon(two.Canvas(), box);
    EXPECT_GT(PixelsOf(one, clBlack), 0);
    // The two-glyph string draws both glyphs over each other in the same box, so it must blacken
    // more pixels than the first glyph alone.
    EXPECT_GT(PixelsOf(two, clBlack), PixelsOf(one, clBlack));
    EXPECT_EQ(two.Canvas().Font().Name(), L"Segoe UI");
}

TEST(IconSelect, FreeUnusedAssetsLetsGoOfWhatTheTypeDoesNotShow) {
    TPicture picture;
    picture.SetGraphic(Filled(4, 4, 0x0000FF));
    FXIconSelect icon(nullptr);
    icon.SetSelectPicture(picture);
    icon.SetSelectBitmap(*Filled(4, 4, 0xFF0000));
    icon.SetIconType(FXIconType::Image);
    // Under the Image type only the picture survives: its width stays 4 while the bitmap pointer
    // becomes null.
    icon.FreeUnusedAssets();
    ASSERT_NE(icon.SelectPicture(), nullptr);
    EXPECT_EQ(icon.SelectPicture()->Width(), 4);
    EXPECT_EQ(icon.SelectBitmap(), nullptr);

    icon.SetIconType(FXIconType::SegoeIcon);
    // The glyph type shows neither asset, so the picture is dropped as well.
    icon.FreeUnusedAssets();
    EXPECT_EQ(icon.SelectPicture(), nullptr);
    icon.SetSelectBitmap(*Filled(2, 2, 0xFF0000));
    ASSERT_NE(icon.SelectBitmap(), nullptr) << "a later setter makes it again";
    EXPECT_EQ(icon.SelectBitmap()->Width(), 2);
    FXIconSelect copy(nullptr);
    // Assign carries over the bitmap that the later setter recreated, so the copy's bitmap is
    // non-null with width 2.
    copy.Assign(icon);
    EXPECT_EQ(copy.SelectBitmap()->Width(), 2);
}

} // namespace
