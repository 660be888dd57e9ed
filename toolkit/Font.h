// The font a canvas draws text with: face name, height, style, colour and quality. The GDI font
// is made on first use after a change; OnChange tells the canvas before that happens, so the
// old font is never deleted while it is selected into a device context.
#pragma once

#include "sysutil/ColorValue.h"
#include "sysutil/Handles.h"
#include "toolkit/Persistent.h"

#include <cstdint>
#include <functional>
#include <string>

enum class TFontStyle : uint8_t { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
using TFontStyles = uint8_t;

constexpr TFontStyles operator|(TFontStyle A, TFontStyle B) {
    return static_cast<TFontStyles>(static_cast<uint8_t>(A) | static_cast<uint8_t>(B));
}

// The LOGFONT quality values, in their order.
enum class TFontQuality : uint8_t { Default, Draft, Proof, NonAntialiased, Antialiased, ClearType, ClearTypeNatural };

class TFont : public TPersistent {
public:
    // "Segoe UI", 9 points at 96 dots per inch, black, no style.
    TFont();

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    const std::wstring& Name() const noexcept { return FName; }
    void SetName(const std::wstring& Value);
    // Negative: the character height in pixels; positive: the cell height.
    int Height() const noexcept { return FHeight; }
    void SetHeight(int Value);
    // The height by M / D, rounded: the font's step of a DPI change.
    void ScaleBy(int M, int D);
    // Points at PixelsPerInch, rounded; setting it sets a negative Height.
    int Size() const;
    void SetSize(int Value);
    int PixelsPerInch() const noexcept { return FPixelsPerInch; }
    // Keeps the height in pixels; Size then reads differently.
    void SetPixelsPerInch(int Value);
    TColor Color() const noexcept { return FColor; }
    void SetColor(TColor Value);
    TFontStyles Style() const noexcept { return FStyle; }
    void SetStyle(TFontStyles Value);
    bool HasStyle(TFontStyle Flag) const noexcept { return (FStyle & static_cast<uint8_t>(Flag)) != 0; }
    TFontQuality Quality() const noexcept { return FQuality; }
    void SetQuality(TFontQuality Value);

    // The GDI font for the current settings, owned by this object.
    HFONT Handle() const;

    // Called after every change, before the GDI font is remade.
    std::function<void()> OnChange;

protected:
    void AssignTo(TPersistent& Dest) const override;

private:
    void SetStyleFlag(TFontStyle Flag, bool On);
    void Changed();

    std::wstring FName = L"Segoe UI";
    int FHeight = -12;
    int FPixelsPerInch = 96;
    TColor FColor = clBlack;
    TFontStyles FStyle = 0;
    TFontQuality FQuality = TFontQuality::Default;
    mutable TUniqueFont FHandle;
    mutable bool FStale = true;
};
