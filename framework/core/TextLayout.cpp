/*
 * Lays out and draws text with its own wrapping. Pieces split after spaces and at carriage returns
 * are packed into lines by measured width, and each line is drawn in its own rectangle, starting
 * at an offset the vertical flags choose. Text that does not wrap goes to a single DT_SINGLELINE
 * TextRect call. GetTextRect repeats the same measurements to return the band DrawTextRect fills.
 * GetMaxFontHeight leaves the canvas's font changed by its search.
 */
#include "framework/core/TextLayout.h"

#include <cmath>

namespace {

RECT Shrunk(const RECT& Rect, int Inset) {
    return {Rect.left + Inset, Rect.top + Inset, Rect.right - Inset, Rect.bottom - Inset};
}

// WordWrap always wraps, even text that fits. Auto wraps only text whose unwrapped width exceeds
// the box.
bool Wraps(TCanvas& Canvas, const RECT& Box, std::wstring_view Text, FXTextFlags Flags) {
    return Flags.Has(FXTextFlag::WordWrap) ||
           (Flags.Has(FXTextFlag::Auto) && Canvas.TextWidth(Text) > Box.right - Box.left);
}

// The offset of the first line below the box's top.
int FirstLineOffset(TCanvas& Canvas, const RECT& Box, const std::vector<std::wstring>& Lines, FXTextFlags Flags) {
    int total = 0;
    for (const std::wstring& line : Lines) {
        total += Canvas.TextHeight(line);
    }
    const int height = Box.bottom - Box.top;
    // Example: a 50-pixel box with 15 pixels of lines gives 25 - 7.5 = 17.5, rounded to 18; with
    // 17 pixels, 16.5 rounds to 16.
    if (Flags.Has(FXTextFlag::VerticalCenter)) {
        // Half-way values round to even.
        return static_cast<int>(std::nearbyint(height / 2.0 - total / 2.0));
    }
    // Bottom puts the last line at the box's bottom; text taller than the box gives a negative
    // offset, so the lines start above the top.
    return Flags.Has(FXTextFlag::Bottom) ? height - total : 0;
}

std::vector<std::wstring> SplitPieces(std::wstring_view Text) {
    std::vector<std::wstring> pieces;
    size_t start = 0;
    // Each piece keeps the space that ends it, so joining the pieces gives back Text: "ab cd"
    // gives "ab " and "cd".
    for (size_t space = Text.find(L' '); space != std::wstring_view::npos; space = Text.find(L' ', start)) {
        pieces.emplace_back(Text.substr(start, space + 1 - start));
        start = space + 1;
    }
    pieces.emplace_back(Text.substr(start));
    // A carriage return becomes a piece of its own, followed by the text after it.
    for (size_t i = 0; i < pieces.size(); ++i) {
        const size_t k = pieces[i].find(L'\r');
        // A piece that is "\r" alone is already split. The loop runs over the growing vector, so a
        // remainder inserted after i is checked again for further carriage returns.
        if (k == std::wstring::npos || pieces[i].size() == 1) {
            continue;
        }
        // Example: "ab\rcd " becomes "ab" and "\rcd ", and the next pass splits the latter into
        // "\r" and "cd ".
        const size_t cut = k == 0 ? 1 : k;
        pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(i) + 1, pieces[i].substr(cut));
        pieces[i].resize(cut);
    }
    return pieces;
}

} // namespace

std::vector<std::wstring> WrapTextLines(TCanvas& Canvas, std::wstring_view Text, const RECT& Rect) {
    const int boxWidth = Rect.right - Rect.left;
    std::vector<std::wstring> lines(1);
    int lineWidth = 0;
    for (const std::wstring& piece : SplitPieces(Text)) {
        // A carriage return starts a new line and is not itself added to any line.
        if (piece == L"\r") {
            lines.emplace_back();
            lineWidth = 0;
            continue;
        }
        const int width = Canvas.TextWidth(piece);
        // A piece moves to a new line when it would push the current line past the box width. In a
        // 100-pixel box, pieces of 40, 40 and 30 pixels give lines of 80 and 30 pixels. A piece
        // wider than the box is still added whole.
        if (boxWidth < lineWidth + width) {
            lines.emplace_back();
            lineWidth = 0;
        }
        lines.back() += piece;
        lineWidth += width;
    }
    return lines;
}

int GetLineHeight(TCanvas& Canvas, std::wstring_view Line) {
    const int height = Canvas.TextHeight(Line);
    return height != 0 ? height : Canvas.TextHeight(L"|");
}

void DrawTextRect(TCanvas& Canvas, const RECT& Rect, std::wstring_view Text, FXTextFlags Flags, int Inset) {
    RECT box = Shrunk(Rect, Inset);
    // Empty text draws nothing.
    if (Text.empty()) {
        return;
    }
    UINT horizontal = 0;
    if (Flags.Has(FXTextFlag::Center)) {
        horizontal = DT_CENTER;
    } else if (Flags.Has(FXTextFlag::Right)) {
        horizontal = DT_RIGHT;
    }
    const UINT noClip = Flags.Has(FXTextFlag::NoClip) ? DT_NOCLIP : 0;
    if (!Wraps(Canvas, box, Text, Flags)) {
        UINT vertical = 0;
        if (Flags.Has(FXTextFlag::VerticalCenter)) {
            vertical = DT_VCENTER;
        } else if (Flags.Has(FXTextFlag::Bottom)) {
            vertical = DT_BOTTOM;
        }
        // Unwrapped text leaves the vertical placement to the system's single-line flags.
        Canvas.TextRect(box, Text, DT_SINGLELINE | horizontal | vertical | noClip);
        return;
    }
    const std::vector<std::wstring> lines = WrapTextLines(Canvas, Text, box);
    int y = box.top + FirstLineOffset(Canvas, box, lines, Flags);
    for (const std::wstring& line : lines) {
        const int height = GetLineHeight(Canvas, line);
        // Each line gets a rectangle of its own height, and only the horizontal alignment and
        // NoClip are passed for it.
        RECT lineRect{box.left, y, box.right, y + height};
        Canvas.TextRect(lineRect, line, horizontal | noClip);
        y += height;
    }
}

RECT GetTextRect(TCanvas& Canvas, const RECT& Rect, std::wstring_view Text, FXTextFlags Flags, int Inset) {
    const RECT box = Shrunk(Rect, Inset);
    // Empty or unwrapped text reports the whole shrunk box.
    if (Text.empty() || !Wraps(Canvas, box, Text, Flags)) {
        return box;
    }
    const std::vector<std::wstring> lines = WrapTextLines(Canvas, Text, box);
    const int top = box.top + FirstLineOffset(Canvas, box, lines, Flags);
    int height = 0;
    for (const std::wstring& line : lines) {
        height += GetLineHeight(Canvas, line);
    }
    return {box.left, top, box.right, top + height};
}

int GetMaxFontHeight(TCanvas& Canvas, std::wstring_view Text, int Width, int Height) {
    if (Text.empty()) {
        return 0;
    }
    // A box no text fills (a huge one) stops growing here rather than never.
    constexpr int LargestHeight = -4096;
    // Font heights here are negative, so lowering the height enlarges the characters. The search
    // starts one step past -10.
    TFont& font = Canvas.Font();
    font.SetHeight(-10);
    SIZE size{};
    do {
        font.SetHeight(font.Height() - 1);
        size = Canvas.TextExtent(Text);
    } while (size.cx < Width && size.cy < Height && font.Height() > LargestHeight);
    // The height the growing stopped at may fit exactly (extent equal to the box): it is
    // tried before a smaller one.
    while (!(size.cx <= Width && size.cy <= Height) && font.Height() != 1) {
        // Example: if -15 gives exactly the box's extent, growing stops there and -15 is returned;
        // if growing stopped at -16 with an extent past the box, one step back gives -15.
        font.SetHeight(font.Height() + 1);
        size = Canvas.TextExtent(Text);
    }
    return font.Height();
}
