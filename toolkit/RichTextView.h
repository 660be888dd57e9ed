// A read-only rich-text view over the system's RichEdit control (the newest class the system
// offers: RICHEDIT50W from msftedit.dll, else RichEdit20W). Positions are the control's:
// UTF-16 code units, a line break counting as one. Text() gives line breaks as CR LF.
#pragma once

#include "toolkit/WinControl.h"

#include <string>

class TRichTextView : public TWinControl {
public:
    explicit TRichTextView(TOwnerArg AOwner = {});

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    // The window class in use; EOSError when the system has no RichEdit at all.
    static const wchar_t* RichEditClass();

    std::wstring Text() const;
    void SetText(const std::wstring& Value);
    void Clear() { SetText(L""); }
    // Appends a line at the end (a line break first, unless the view is empty).
    void AddLine(const std::wstring& Line);
    // The number of positions (line breaks counting one each).
    int TextLength() const;

    int SelStart() const;
    int SelLength() const;
    // Selects Length positions from Start; the caret stands at the end of the selection.
    void Select(int Start, int Length);
    // Bold on or off for the selection (or, with nothing selected, for what is typed next).
    void SetSelectionBold(bool Bold);
    bool SelectionBold() const;
    // The colour of the text added from now on and of the current selection.
    void SetFontColor(TColor Value);
    TColor FontColor() const noexcept { return FFontColor; }
    // The font for all the text: face name and character height in pixels.
    void SetTextFont(const std::wstring& FaceName, int PixelHeight);
    void SetColor(TColor Value);

protected:
    void CreateParams(TCreateParams& Params) override;
    void HandleCreated() override;
    // The control paints itself; the toolkit's painting would cover it.
    LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override;

private:
    void ApplyCharFormat(DWORD Mask, DWORD Effects, bool SelectionOnly);
    void ApplyAll();

    TColor FFontColor = 0;
    std::wstring FFaceName = L"Segoe UI";
    int FFontHeight = 17;
    std::wstring FPendingText;
};
