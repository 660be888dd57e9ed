/*
 * Implements TFont. Each setter stores its value and calls Changed, which marks the GDI font stale
 * and fires OnChange. The next Handle call then builds a LOGFONT from the fields. Size is not
 * stored: it is converted to and from Height through FPixelsPerInch, so changing the DPI changes
 * what Size reads while Height stays the same. StaticProperties exposes the fields for streaming,
 * with each style bit shown as its own boolean.
 */
#include "toolkit/Font.h"

#include "sysutil/Exceptions.h"

#include <cmath>

TFont::TFont() = default;

const TPropertyTable& TFont::StaticProperties() {
    // Built once, on the first call. The Quality names are listed in the same order as
    // TFontQuality.
    static const TPropertyTable Table =
        TPropertyTableBuilder<TFont>(L"TFont", &TPersistent::StaticProperties())
            .String(L"Name", &TFont::Name, &TFont::SetName)
            .Integer(L"Height", &TFont::Height, &TFont::SetHeight)
            .Integer(L"Size", &TFont::Size, &TFont::SetSize)
            .Color(L"Color", &TFont::Color, &TFont::SetColor)
            .Bool(
                L"Bold", [](const TFont& F) { return F.HasStyle(TFontStyle::Bold); },
                [](TFont& F, bool On) { F.SetStyleFlag(TFontStyle::Bold, On); })
            .Bool(
                L"Italic", [](const TFont& F) { return F.HasStyle(TFontStyle::Italic); },
                [](TFont& F, bool On) { F.SetStyleFlag(TFontStyle::Italic, On); })
            .Bool(
                L"Underline", [](const TFont& F) { return F.HasStyle(TFontStyle::Underline); },
                [](TFont& F, bool On) { F.SetStyleFlag(TFontStyle::Underline, On); })
            .Bool(
                L"StrikeOut", [](const TFont& F) { return F.HasStyle(TFontStyle::StrikeOut); },
                [](TFont& F, bool On) { F.SetStyleFlag(TFontStyle::StrikeOut, On); })
            .Enum(
                L"Quality",
                {L"Default", L"Draft", L"Proof", L"NonAntialiased", L"Antialiased", L"ClearType", L"ClearTypeNatural"},
                &TFont::Quality, &TFont::SetQuality)
            .Build();
    return Table;
}

void TFont::SetName(const std::wstring& Value) {
    // LF_FACESIZE counts the terminating null, so at most LF_FACESIZE - 1 characters fit. For
    // example, a 32-character name is refused. This matches the copy in Handle.
    if (Value.empty() || Value.size() >= LF_FACESIZE) {
        throw ERangeError(L"A font name has 1 to " + std::to_wstring(LF_FACESIZE - 1) + L" characters.");
    }
    FName = Value;
    Changed();
}

void TFont::SetHeight(int Value) {
    FHeight = Value;
    Changed();
}

int TFont::Size() const {
    // Points = -Height * 72 / PixelsPerInch. For example, -12 at 96 gives 9. A positive (cell)
    // height gives a negative size.
    return static_cast<int>(std::lround(-FHeight * 72.0 / FPixelsPerInch));
}

void TFont::ScaleBy(int M, int D) {
    // Example: Height -12 scaled by 144 / 96 gives -18. lround rounds halves away from zero, so
    // the sign is kept.
    SetHeight(static_cast<int>(std::lround(static_cast<double>(FHeight) * M / D)));
}

void TFont::SetSize(int Value) {
    // MulDiv rounds. For example, 9 points at 96 gives -12, and 9 at 120 gives -15.
    SetHeight(-MulDiv(Value, FPixelsPerInch, 72));
}

// Changed is not called: the GDI font is built from Height alone, so the handle stays valid.
void TFont::SetPixelsPerInch(int Value) {
    if (Value <= 0) {
        throw ERangeError(L"Pixels per inch must be positive.");
    }
    FPixelsPerInch = Value;
}

void TFont::SetColor(TColor Value) {
    FColor = Value;
    Changed();
}

void TFont::SetStyle(TFontStyles Value) {
    FStyle = Value;
    Changed();
}

void TFont::SetStyleFlag(TFontStyle Flag, bool On) {
    // Sets or clears just that bit, then goes through SetStyle so the handle is marked stale and
    // OnChange fires.
    SetStyle(On ? (FStyle | static_cast<uint8_t>(Flag)) : (FStyle & ~static_cast<uint8_t>(Flag)));
}

void TFont::SetQuality(TFontQuality Value) {
    FQuality = Value;
    Changed();
}

void TFont::Changed() {
    // The handle is only marked: a canvas may still have it selected until OnChange returns.
    FStale = true;
    if (OnChange) {
        OnChange();
    }
}

HFONT TFont::Handle() const {
    if (FStale || !FHandle) {
        LOGFONTW font{};
        font.lfHeight = FHeight;
        // Only two weights are used; Bold picks between them.
        font.lfWeight = HasStyle(TFontStyle::Bold) ? FW_BOLD : FW_NORMAL;
        font.lfItalic = HasStyle(TFontStyle::Italic);
        font.lfUnderline = HasStyle(TFontStyle::Underline);
        font.lfStrikeOut = HasStyle(TFontStyle::StrikeOut);
        font.lfCharSet = DEFAULT_CHARSET;
        font.lfOutPrecision = OUT_DEFAULT_PRECIS;
        font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        // The cast works only because the TFontQuality values are the LOGFONT quality constants,
        // in the same order.
        font.lfQuality = static_cast<BYTE>(FQuality);
        // copy adds no terminator. The zero-initialised lfFaceName keeps one because SetName
        // allows at most LF_FACESIZE - 1 characters.
        FName.copy(font.lfFaceName, LF_FACESIZE - 1);
        // reset deletes the old font. Changed has already given the canvas its chance to deselect
        // it through OnChange.
        FHandle.reset(CreateFontIndirectW(&font));
        // On failure FStale stays true and FHandle is empty, so the next call tries again.
        if (!FHandle) {
            throw EOSError(GetLastError(), L"font " + FName);
        }
        FStale = false;
    }
    return FHandle.get();
}

void TFont::AssignTo(TPersistent& Dest) const {
    auto* font = dynamic_cast<TFont*>(&Dest);
    if (font == nullptr) {
        // Anything other than a font goes to the base class.
        TPersistent::AssignTo(Dest);
        return;
    }
    // The fields are copied directly, without the setters' checks, so that Changed and OnChange
    // run once for the whole copy.
    font->FName = FName;
    font->FHeight = FHeight;
    font->FPixelsPerInch = FPixelsPerInch;
    font->FColor = FColor;
    font->FStyle = FStyle;
    font->FQuality = FQuality;
    font->Changed();
}
