// The framework's own text layout: word wrapping that keeps each line's trailing space, lines
// placed top, centred or at the bottom of a box, and the largest font height that fits a box.
#pragma once

#include "toolkit/Canvas.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class FXTextFlag : uint8_t {
    WordWrap,
    Top,
    VerticalCenter,
    Bottom,
    Left,
    Center,
    Right,
    Auto,
    NoClip,
    HotkeyChars,
    TrimCutoff,
    TrimDots,
    TrimCharacter,
    TrimWord,
    TrimPath
};

// A set of FXTextFlag: bit n is flag n.
class FXTextFlags {
public:
    constexpr FXTextFlags() = default;
    constexpr FXTextFlags(std::initializer_list<FXTextFlag> Flags) {
        for (FXTextFlag flag : Flags) {
            FBits |= Bit(flag);
        }
    }
    constexpr bool Has(FXTextFlag Flag) const noexcept { return (FBits & Bit(Flag)) != 0; }
    constexpr FXTextFlags With(FXTextFlag Flag) const noexcept {
        FXTextFlags result = *this;
        result.FBits |= Bit(Flag);
        return result;
    }
    constexpr uint16_t Bits() const noexcept { return FBits; }

private:
    static constexpr uint16_t Bit(FXTextFlag Flag) { return static_cast<uint16_t>(1u << static_cast<int>(Flag)); }
    uint16_t FBits = 0;
};

// Draws Text in Rect shrunk by Inset: wrapped by WrapTextLines with WordWrap (or with Auto when
// it is wider than the box), else on one line. Top, HotkeyChars and the trim flags do nothing.
void DrawTextRect(TCanvas& Canvas, const RECT& Rect, std::wstring_view Text, FXTextFlags Flags, int Inset);
// The rectangle DrawTextRect fills: for wrapped text, the lines' band across the box; else the
// shrunk box itself.
RECT GetTextRect(TCanvas& Canvas, const RECT& Rect, std::wstring_view Text, FXTextFlags Flags, int Inset);
// Breaks Text at spaces (each line keeps the space it ended with) and at carriage returns, so
// that each line fits Rect's width where a word allows; a word wider than the box gets a line
// of its own.
std::vector<std::wstring> WrapTextLines(TCanvas& Canvas, std::wstring_view Text, const RECT& Rect);
// The text height of Line, or of "|" for a line without height.
int GetLineHeight(TCanvas& Canvas, std::wstring_view Line);
// The most negative font height (a character height in pixels) at which Text still fits
// Width × Height; the canvas's font keeps it. 0 for empty text.
int GetMaxFontHeight(TCanvas& Canvas, std::wstring_view Text, int Width, int Height);
