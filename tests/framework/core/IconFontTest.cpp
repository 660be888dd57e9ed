/*
 * Checks the icon font that the program falls back on. A helper gathers the private-use characters
 * that the stored JSON layouts use to name icons. One test registers the font from the running
 * executable's resources, confirms that GDI really selected it, and requires a glyph for every
 * character in IconGlyph::All and in the layouts. Two more tests cover a module without the font
 * resource and the text widths of Segoe UI.
 */
#include "framework/core/IconFont.h"
#include "framework/core/IconGlyphs.h"

#include "sysutil/Utf8.h"
#include "toolkit/Bitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

// Private-use characters in the stored layouts, which name icons by character.
std::set<wchar_t> LayoutIcons() {
    std::set<wchar_t> icons;
    const std::filesystem::path folder = FETCHORA_SOURCE_DIR L"\\installer\\resources";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != L".json") {
            continue;
        }
        // Binary mode keeps the bytes as stored, so the UTF-8 text reaches Utf8ToWide unaltered.
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        for (wchar_t c : Utf8ToWide(text)) {
            // Only the private-use range U+E000 to U+F8FF counts; letters and punctuation in the
            // layouts are ignored.
            if (c >= 0xE000 && c <= 0xF8FF) {
                icons.insert(c);
            }
        }
    }
    return icons;
}

TEST(IconFont, FallbackHasAGlyphForEveryIconInUse) {
    const TUniqueFontResource font = RegisterPrivateFont(GetModuleHandleW(nullptr), FallbackIconFontResource);
    ASSERT_TRUE(font);
    TBitmap bitmap(40, 40);
    bitmap.Canvas().Font().SetName(FallbackIconFont);
    // A negative height asks GDI for a character height of 32 pixels rather than a cell height, so
    // the glyph nearly fills the 40 by 40 bitmap.
    bitmap.Canvas().Font().SetHeight(-32);
    const HDC dc = bitmap.Canvas().Handle();
    wchar_t face[LF_FACESIZE] = {};
    // GDI quietly substitutes another face when the named one is unavailable. Reading the face
    // back makes the test fail here rather than check glyphs in the wrong font.
    GetTextFaceW(dc, LF_FACESIZE, face);
    ASSERT_EQ(std::wstring(FallbackIconFont), face);

    std::set<wchar_t> icons(IconGlyph::All.begin(), IconGlyph::All.end());
    const std::set<wchar_t> layouts = LayoutIcons();
    icons.insert(layouts.begin(), layouts.end());
    icons.insert(0xE000); // not in the font: shows that a missing glyph is noticed
    for (wchar_t icon : icons) {
        WORD index = 0;
        // With GGI_MARK_NONEXISTING_GLYPHS a missing character yields index 0xFFFF instead of the
        // default glyph's index. This lets the expectation separate present from absent
        // characters: every one except 0xE000 must be present.
        GetGlyphIndicesW(dc, &icon, 1, &index, GGI_MARK_NONEXISTING_GLYPHS);
        EXPECT_EQ(icon != 0xE000, index != 0xFFFF) << std::hex << static_cast<int>(icon);
    }

    // And it draws: the filled check box covers the middle of its square.
    bitmap.Canvas().Brush().SetColor(clWhite);
    bitmap.Canvas().FillRect({0, 0, 40, 40});
    // A clear brush stops TextOut from painting a background box, so only the glyph's own pixels
    // can darken the centre.
    bitmap.Canvas().Brush().SetStyle(TBrushStyle::Clear);
    bitmap.Canvas().TextOut(4, 4, IconGlyph::FilledBox);
    EXPECT_EQ(clBlack, static_cast<TColor>(GetPixel(dc, 20, 20)));
}

TEST(IconFont, WithoutTheFontResourceTheSystemNameStays) {
    // kernel32.dll carries no icon font resource, so ChooseIconFont has nothing to register from
    // it.
    const TIconFontChoice choice = ChooseIconFont(GetModuleHandleW(L"kernel32.dll"));
    EXPECT_FALSE(choice.Registration);
    EXPECT_NE(std::wstring(FallbackIconFont), choice.Family);
}

TEST(TextFont, SegoeUIMeasuresAsSelawik) {
    TBitmap bitmap(10, 10);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font().SetHeight(-15);
    canvas.Font().SetName(L"Selawik");
    const SIZE selawik = canvas.TextExtent(L"Quorvane Media Fetcher 1.0");
    canvas.Font().SetName(L"Segoe UI");
    const SIZE segoe = canvas.TextExtent(L"Quorvane Media Fetcher 1.0");
    canvas.Font().SetName(L"Tahoma");
    const SIZE tahoma = canvas.TextExtent(L"Quorvane Media Fetcher 1.0");
    EXPECT_EQ(selawik.cx, segoe.cx);
    // Tahoma must differ, which shows that the equal widths above do not come from every name
    // falling back to one face.
    EXPECT_NE(tahoma.cx, segoe.cx);
}

} // namespace
