/*
 * Wraps the system's rich-text edit control as a read-only view. Text, font and colours are kept
 * in members until the window exists. HandleCreated then pushes them into the control, and after
 * that each setter sends messages straight to the window. Most input and painting messages go only
 * to the control's own procedure. Size and focus messages reach the toolkit too.
 */
#include "toolkit/RichTextView.h"

#include "sysutil/Exceptions.h"

#include <richedit.h>

#include <utility>

namespace {

// The newest RichEdit the system has; the library stays loaded for the program's life.
const wchar_t* LoadRichEdit() {
    // LOAD_LIBRARY_SEARCH_SYSTEM32 limits the search to the system directory, so a same-named DLL
    // beside the program is not picked up.
    if (LoadLibraryExW(L"msftedit.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32) != nullptr) {
        return L"RICHEDIT50W";
    }
    if (LoadLibraryExW(L"riched20.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32) != nullptr) {
        return L"RichEdit20W";
    }
    return nullptr;
}

} // namespace

TRichTextView::TRichTextView(TOwnerArg AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetCaptureMouse(false);
}

const TPropertyTable& TRichTextView::StaticProperties() {
    static const TPropertyTable Table =
        TPropertyTableBuilder<TRichTextView>(L"TRichTextView", &TWinControl::StaticProperties())
            .String(L"Text", &TRichTextView::Text, &TRichTextView::SetText)
            .Color(L"FontColor", &TRichTextView::FontColor, &TRichTextView::SetFontColor)
            .Build();
    return Table;
}

const wchar_t* TRichTextView::RichEditClass() {
    // The static local runs LoadRichEdit once. A null result is kept too, so every later call
    // throws again without trying to load a second time.
    static const wchar_t* const className = LoadRichEdit();
    if (className == nullptr) {
        throw EOSError(ERROR_MOD_NOT_FOUND, L"(loading the system's rich-text control)");
    }
    return className;
}

void TRichTextView::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.ClassName = RichEditClass();
    // ES_NOHIDESEL keeps the selection visible while the view lacks focus. ES_AUTOVSCROLL together
    // with WS_VSCROLL lets appended lines scroll into view.
    Params.Style |= ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | ES_NOHIDESEL;
}

void TRichTextView::HandleCreated() {
    TWinControl::HandleCreated();
    // An event mask of 0 turns off every notification the control would send to its parent.
    SendMessageW(Handle(), EM_SETEVENTMASK, 0, 0);
    ApplyAll();
    // Formatting comes first so the pending text takes the new font. The exchange empties
    // FPendingText, so from now on Text() reads the window and not a stale copy.
    SetText(std::exchange(FPendingText, std::wstring()));
}

LRESULT TRichTextView::WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) {
    switch (Message) {
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_SETCURSOR:
    case WM_KEYDOWN:
    case WM_CHAR:
        // These go only to the control's own window procedure, so the toolkit neither paints over
        // it nor takes its mouse and keyboard input.
        return DefaultHandler(Message, WParam, LParam);
    case WM_SIZE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The toolkit keeps its bounds and focus state; the control reflows and shows its caret.
        TWinControl::WindowProc(Message, WParam, LParam);
        return DefaultHandler(Message, WParam, LParam);
    }
    return TWinControl::WindowProc(Message, WParam, LParam);
}

void TRichTextView::ApplyAll() {
    SendMessageW(Handle(), EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(Color()));
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    // Plain unless a selection is made bold, whatever the substituted font's own weight is.
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD;
    // At most 31 characters are copied. The value-initialised struct supplies the terminating
    // zero.
    FFaceName.copy(format.szFaceName, LF_FACESIZE - 1);
    // Twips of the character height at the screen's DPI.
    format.yHeight = MulDiv(FFontHeight, 1440, static_cast<int>(WindowDpi(Handle())));
    format.crTextColor = FFontColor;
    // SCF_ALL restyles every character already in the control, not only the selection.
    SendMessageW(Handle(), EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
}

void TRichTextView::SetTextFont(const std::wstring& FaceName, int PixelHeight) {
    FFaceName = FaceName;
    FFontHeight = PixelHeight;
    if (HandleAllocated()) {
        ApplyAll();
    }
}

void TRichTextView::SetColor(TColor Value) {
    TWinControl::SetColor(Value);
    if (HandleAllocated()) {
        SendMessageW(Handle(), EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(Value));
    }
}

std::wstring TRichTextView::Text() const {
    if (!HandleAllocated()) {
        return FPendingText;
    }
    // The extra element leaves room for the terminating zero. The resize then trims to the count
    // GetWindowTextW reports as copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(Handle())) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(Handle(), text.data(), static_cast<int>(text.size()))));
    return text;
}

void TRichTextView::SetText(const std::wstring& Value) {
    if (!HandleAllocated()) {
        FPendingText = Value;
        return;
    }
    SETTEXTEX settings{ST_DEFAULT, 1200}; // UTF-16
    SendMessageW(Handle(), EM_SETTEXTEX, reinterpret_cast<WPARAM>(&settings), reinterpret_cast<LPARAM>(Value.c_str()));
}

int TRichTextView::TextLength() const {
    if (!HandleAllocated()) {
        return static_cast<int>(FPendingText.size());
    }
    // Code page 1200 with GTL_NUMCHARS counts UTF-16 code units. GTL_PRECISE asks for the exact
    // count rather than a quick upper bound.
    GETTEXTLENGTHEX query{GTL_PRECISE | GTL_NUMCHARS, 1200};
    return static_cast<int>(SendMessageW(Handle(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&query), 0));
}

void TRichTextView::AddLine(const std::wstring& Line) {
    // If no handle exists even after HandleNeeded, the line joins the pending text with the same
    // CR LF separator.
    HandleNeeded();
    if (!HandleAllocated()) {
        FPendingText += (FPendingText.empty() ? L"" : L"\r\n") + Line;
        return;
    }
    const int end = TextLength();
    // A zero-length selection at the end puts the caret there, so the replacement appends instead
    // of overwriting.
    Select(end, 0);
    const std::wstring text = (end == 0 ? L"" : L"\r\n") + Line;
    // FALSE keeps the insertion out of the control's undo buffer.
    SendMessageW(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

int TRichTextView::SelStart() const {
    CHARRANGE range{};
    SendMessageW(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range.cpMin;
}

int TRichTextView::SelLength() const {
    CHARRANGE range{};
    SendMessageW(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range.cpMax - range.cpMin;
}

void TRichTextView::Select(int Start, int Length) {
    // Example: Select(5, 3) sets cpMin 5 and cpMax 8, and Select(5, 0) just moves the caret to
    // position 5.
    CHARRANGE range{Start, Start + Length};
    SendMessageW(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

void TRichTextView::ApplyCharFormat(DWORD Mask, DWORD Effects, bool SelectionOnly) {
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    format.dwMask = Mask;
    format.dwEffects = Effects;
    format.crTextColor = FFontColor;
    // SCF_DEFAULT changes the format used for text inserted later, while SCF_SELECTION changes the
    // selected text. crTextColor is always filled in, but the control uses it only when Mask holds
    // CFM_COLOR.
    SendMessageW(Handle(), EM_SETCHARFORMAT, SelectionOnly ? SCF_SELECTION : SCF_DEFAULT,
                 reinterpret_cast<LPARAM>(&format));
}

void TRichTextView::SetSelectionBold(bool Bold) {
    ApplyCharFormat(CFM_BOLD, Bold ? CFE_BOLD : 0, true);
}

bool TRichTextView::SelectionBold() const {
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    SendMessageW(Handle(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    // For a selection mixing bold and plain text the control clears CFM_BOLD from the mask, so
    // this reports false.
    return (format.dwMask & CFM_BOLD) != 0 && (format.dwEffects & CFE_BOLD) != 0;
}

void TRichTextView::SetFontColor(TColor Value) {
    FFontColor = Value;
    if (HandleAllocated()) {
        ApplyCharFormat(CFM_COLOR, 0, true);
        // The second call makes the colour the default, which AddLine's inserted text then uses.
        ApplyCharFormat(CFM_COLOR, 0, false);
    }
}
