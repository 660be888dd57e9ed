/*
 * A single-line text box: FXCustomEdit keeps the text, a caret index FPosition, a selection of
 * FSelLength characters starting there, and a stack of earlier texts for undo, while FXEdit only
 * publishes the properties. Typing, deleting, cutting and pasting each build a new string and hand
 * it to ApplyEdit, which records history, fires the change events, scrolls the caret into view and
 * repaints. Caret moves go through SetPosition or PlaceSelection, which end in SelectionChanged.
 * UpdateRects and ScrollIntoView turn the text, margins and FCutPosition (the pixels scrolled off
 * the left) into the rectangles and caret x that PaintBuffer and PaintText draw.
 */
#include "framework/controls/FXEdit.h"

#include "framework/core/GdiShapes.h"
#include "framework/core/IconGlyphs.h"
#include "framework/core/PictureDrawing.h"
#include "framework/core/ThemeManager.h"
#include "framework/core/TimerReset.h"
#include "sysutil/ColorUtils.h"
#include "toolkit/Clipboard.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Pixel width of the caret bar; DrawCaret centres it on the character boundary with CaretWidth /
// 2.
constexpr int CaretWidth = 1;

// Only ASCII letters and digits count, so an underscore, punctuation or any non-ASCII letter ends
// a word for Ctrl+arrow, Ctrl+Backspace and double-click.
bool IsWordChar(wchar_t Char) {
    return (Char >= L'0' && Char <= L'9') || (Char >= L'A' && Char <= L'Z') || (Char >= L'a' && Char <= L'z');
}

// False on an empty text; a sign is not a digit, so "-5" fails here even though ParseInt64 accepts
// it.
bool AllDigits(std::wstring_view Text) {
    return !Text.empty() && std::all_of(Text.begin(), Text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// Text as a 64-bit decimal integer with an optional sign; false for anything else.
bool ParseInt64(std::wstring_view Text, int64_t& Result) {
    // from_chars reads narrow characters, so the text is narrowed first, and any character above
    // 0x7F rejects the whole text at once.
    std::string narrow;
    for (wchar_t c : Text) {
        if (c > 0x7F) {
            return false;
        }
        narrow.push_back(static_cast<char>(c));
    }
    const char* end = narrow.data() + narrow.size();
    // The whole narrowed string must be consumed and no error reported, so "12a", " 12" and a
    // number beyond the int64 range all give false.
    const auto [stop, error] = std::from_chars(narrow.data(), end, Result);
    return !narrow.empty() && error == std::errc() && stop == end;
}

// A path with a line break or a tab must never reach whoever reads a one-line box.
std::wstring OneLine(std::wstring Text) {
    std::erase_if(Text, [](wchar_t c) { return c == L'\r' || c == L'\n' || c == L'\t'; });
    return Text;
}

} // namespace

// The caret blinks only while focused: the timer starts disabled and FocusChanged switches it.
FXCustomEdit::FXCustomEdit(TOwnerArg AOwner) : FXWindowsControl(AOwner), FCustomColors(this), FCustomEditColors(this) {
    SetCursor(TCursor::IBeam);
    // A blink period of INFINITE means the user asked for a steady caret.
    const UINT blink = GetCaretBlinkTime();
    FBlinkTimer.SetEnabled(false);
    // With the steady-caret setting the interval becomes 0.
    FBlinkTimer.SetInterval(blink == INFINITE ? 0 : blink);
    FBlinkTimer.SetOnTimer([this](TPersistent*) {
        FCaretVisible = !FCaretVisible;
        Invalidate();
    });
    // Default size 150 by 35; with AutoSize on, ApplyAutoHeight then replaces the height, and the
    // rectangles are worked out only after that so they match the final client area.
    SetBounds(Left(), Top(), 150, 35);
    ApplyAutoHeight();
    UpdateRects();
    UpdateColors();
}

const TPropertyTable& FXCustomEdit::StaticProperties() {
    using T = FXCustomEdit;
    // Built once on first call and chained to the base table; the two colour objects are exposed
    // by getter only, with no setter.
    static const TPropertyTable Table =
        TPropertyTableBuilder<T>(L"FXCustomEdit", &FXWindowsControl::StaticProperties())
            .Object(
                L"CustomColors", [](const T& C) { return const_cast<FXCompleteColorSets*>(&C.FCustomColors); }, nullptr)
            .Object(
                L"CustomEditColors",
                [](const T& C) { return const_cast<FXSingleColorStateSets*>(&C.FCustomEditColors); }, nullptr)
            .Bool(L"HandleUpDown", &T::HandleUpDown, &T::SetHandleUpDown)
            .Event(L"OnChange", &T::OnChange, &T::SetOnChange)
            .Event(L"OnChangeValue", &T::OnChangeValue, &T::SetOnChangeValue)
            .Build();
    return Table;
}

const TPropertyTable& FXEdit::StaticProperties() {
    using T = FXEdit;
    // The character is exposed as a string: its first character is used on write, an empty string
    // means 0 (no masking), and a 0 character reads back as empty.
    static const TPropertyTable Table =
        TPropertyTableBuilder<T>(L"FXEdit", &FXCustomEdit::StaticProperties())
            .String(L"Text", &T::Text, &T::SetText)
            .String(
                L"PasswordChar",
                [](const T& C) { return C.PasswordChar() != 0 ? std::wstring(1, C.PasswordChar()) : std::wstring(); },
                [](T& C, const std::wstring& Value) { C.SetPasswordChar(Value.empty() ? 0 : Value.front()); })
            .Integer(L"Value", &T::Value, &T::SetValue)
            .Integer(L"Position", &T::Position, &T::SetPosition)
            .Integer(L"SelectionLength", &T::SelectionLength, &T::SetSelectionLength)
            .Enum(L"Layout", {L"Beginning", L"Center", L"Ending"}, &T::Layout, &T::SetLayout)
            .Enum(L"LayoutHorizontal", {L"Beginning", L"Center", L"Ending"}, &T::LayoutHorizontal,
                  &T::SetLayoutHorizontal)
            .String(L"TextHint", &T::TextHint, &T::SetTextHint)
            .Bool(L"ClearSelectionOnExit", &T::ClearSelectionOnExit, &T::SetClearSelectionOnExit)
            .Bool(L"CanUndo", &T::CanUndo, &T::SetCanUndo)
            .Enum(L"CharCase", {L"Both", L"Uppercase", L"Lowercase"}, &T::CharCase, &T::SetCharCase)
            .Bool(L"NumbersOnly", &T::NumbersOnly, &T::SetNumbersOnly)
            .Bool(L"EnableSelection", &T::EnableSelection, &T::SetEnableSelection)
            .Bool(L"ReadOnly", &T::ReadOnly, &T::SetReadOnly)
            .Bool(L"AutoSize", &T::AutoSize, &T::SetAutoSize)
            .Integer(L"LineSize", &T::LineSize, &T::SetLineSize)
            .Integer(L"Roundness", &T::Roundness, &T::SetRoundness)
            .Integer(L"TextMarginX", &T::TextMarginX, &T::SetTextMarginX)
            .Integer(L"TextMarginY", &T::TextMarginY, &T::SetTextMarginY)
            .Enum(L"Detail", {L"None", L"Underline", L"Outline"}, &T::Detail, &T::SetDetail)
            .Build();
    return Table;
}

// The argument is not used; a theme change recolours, re-measures and repaints this control alone.
void FXCustomEdit::UpdateTheme(bool) {
    UpdateColors();
    UpdateRects();
    Invalidate();
}

// The text

std::wstring FXCustomEdit::DisplayedText() const {
    // A masked text has the same length as FText, so caret indices, widths and hit tests use one
    // index space for both.
    return FPasswordChar != 0 ? std::wstring(FText.size(), FPasswordChar) : FText;
}

std::wstring FXCustomEdit::Selection() const {
    // Taken from the displayed text, so with a password character the selection is mask characters
    // only.
    return DisplayedText().substr(static_cast<size_t>(FPosition), static_cast<size_t>(FSelLength));
}

void FXCustomEdit::SetText(const std::wstring& Value) {
    FText = Value;
    // A text set from code starts a fresh undo history; Undo cannot return past it.
    FHistory.clear();
    ApplyCharCase();
    KeepCaretInText();
    // Only OnChangeValue fires here, not OnChange, and neither fires while the form is loading.
    if (!Loading() && FOnChangeValue) {
        FOnChangeValue(this);
    }
    UpdateRects();
    Invalidate();
    NotifyAccessibility(EVENT_OBJECT_VALUECHANGE);
}

int64_t FXCustomEdit::Value() const {
    // Any text that is not a 64-bit integer reads as 0, e.g. "abc" or "" give 0 and "-5" gives -5.
    int64_t value = 0;
    return ParseInt64(FText, value) ? value : 0;
}

void FXCustomEdit::SetValue(int64_t Value) {
    // Ignored while loading, so a stored Text is not overwritten by a stored Value.
    if (!Loading()) {
        SetText(std::to_wstring(Value));
    }
}

// The common end of every user edit; callers set FPosition and FSelLength for the new text before
// calling, because the scroll below uses the new caret.
void FXCustomEdit::ApplyEdit(std::wstring NewText) {
    if (FCanUndo) {
        FHistory.push_back(FText);
    }
    FText = std::move(NewText);
    ApplyCharCase();
    if (FOnChange) {
        FOnChange(this);
    }
    if (FOnChangeValue) {
        FOnChangeValue(this);
    }
    // Scrolls so the caret's pixel offset within the text box, DisplayedWidth(FPosition) minus the
    // scroll, stays visible.
    ScrollIntoView(DisplayedWidth(FPosition) - FCutPosition);
    UpdateRects();
    RestartBlink();
    Invalidate();
    NotifyAccessibility(EVENT_OBJECT_VALUECHANGE);
}

void FXCustomEdit::ApplyCharCase() {
    if (FCharCase == FXCharCase::Both || FText.empty()) {
        return;
    }
    // The case is converted in place across the whole buffer.
    const auto length = static_cast<DWORD>(FText.size());
    if (FCharCase == FXCharCase::Uppercase) {
        CharUpperBuffW(FText.data(), length);
    } else {
        CharLowerBuffW(FText.data(), length);
    }
}

// A text that became shorter (a new Text, an undo) leaves no caret or selection beyond its end.
void FXCustomEdit::KeepCaretInText() {
    // Example: length 3, position 5, selection 2 gives position 3 and selection clamp(2, 0, 0) =
    // 0.
    FPosition = std::min(FPosition, TextLength());
    FSelLength = std::clamp(FSelLength, 0, TextLength() - FPosition);
}

// Caret and selection

void FXCustomEdit::SetPosition(int Value) {
    // An unchanged or out-of-range index is ignored without any notification; a valid one also
    // collapses the selection.
    if (Value == FPosition || Value < 0 || Value > TextLength()) {
        return;
    }
    FPosition = Value;
    FSelLength = 0;
    SelectionChanged();
}

void FXCustomEdit::SetSelectionLength(int Value) {
    if (Value == FSelLength) {
        return;
    }
    // Example: text of 10, position 7, request 5 gives 3, the characters left after the caret.
    FSelLength = std::clamp(Value, 0, std::max(TextLength() - FPosition, 0));
    SelectionChanged();
}

void FXCustomEdit::PlaceSelection(int APosition, int ALength, bool GoesLeft) {
    // Stores the values unchecked; callers must pass a start and length inside the text.
    FPosition = APosition;
    FSelLength = ALength;
    FSelGoesLeft = GoesLeft;
    SelectionChanged();
}

void FXCustomEdit::SelectRange(int A, int B) {
    if (FEnableSelection) {
        // Ignored while selection is off. Example: SelectRange(2, 7) gives start 2, length 5, and
        // marks the moving end as the left one because the first argument is the smaller.
        PlaceSelection(std::min(A, B), std::abs(A - B), A < B);
    }
}

void FXCustomEdit::SelectionChanged() {
    UpdateRects();
    RestartBlink();
    Invalidate();
    NotifyAccessibility(EVENT_OBJECT_TEXTSELECTIONCHANGED);
}

void FXCustomEdit::SelectAll() {
    // SetPosition may return early when the caret is already at 0; SetSelectionLength still covers
    // the whole text.
    SetPosition(0);
    SetSelectionLength(TextLength());
}

void FXCustomEdit::DeleteSelection() {
    if (!HasSelection()) {
        return;
    }
    std::wstring text = FText;
    text.erase(static_cast<size_t>(FPosition), static_cast<size_t>(FSelLength));
    // The selection length is cleared before ApplyEdit, so the caret stays at the former start,
    // where the removed text began.
    FSelLength = 0;
    ApplyEdit(std::move(text));
    NotifyAccessibility(EVENT_OBJECT_TEXTSELECTIONCHANGED);
}

int FXCustomEdit::WordBoundaryBackward(int From) const {
    // A masked text has no visible words, so the boundary is the start of the text.
    if (FPasswordChar != 0) {
        return 0;
    }
    // Trace on "foo bar": from 7, i starts at 6 and steps back over "ba" to 4; from 4, i starts at
    // 3 and steps back over "foo" to 0. From 0 the result is clamped to 0.
    int i = std::min(From, TextLength()) - 1;
    while (i > 0 && IsWordChar(FText[static_cast<size_t>(i - 1)])) {
        --i;
    }
    return std::max(i, 0);
}

int FXCustomEdit::WordBoundaryForward(int From) const {
    if (FPasswordChar != 0) {
        return TextLength();
    }
    // Returns the index of the first non-word character at or after From. On "foo bar", From 1
    // gives 3, From 4 gives 7, the text's end.
    for (int i = From + 1; i <= TextLength(); ++i) {
        if (!IsWordChar(FText[static_cast<size_t>(i - 1)])) {
            return i - 1;
        }
    }
    return TextLength();
}

// Clipboard and undo

void FXCustomEdit::CopyToClipBoard() {
    // A password never leaves the box.
    if (FPasswordChar == 0 && HasSelection()) {
        SetClipboardText(Selection());
    }
}

void FXCustomEdit::CutToClipBoard() {
    // Password and read-only texts are never cut; the copy comes first so the clipboard holds the
    // text before it is removed.
    if (FPasswordChar == 0 && !FReadOnly && HasSelection()) {
        CopyToClipBoard();
        DeleteSelection();
    }
}

void FXCustomEdit::PasteFromClipBoard() {
    if (FReadOnly) {
        return;
    }
    // Tabs and line breaks are stripped first; in a numbers-only box the paste must be all digits
    // and fit in 64 bits, so a sign or a 20-digit number is refused whole.
    const std::wstring pasted = OneLine(ClipboardText());
    int64_t number = 0;
    if (pasted.empty() || (FNumbersOnly && !(AllDigits(pasted) && ParseInt64(pasted, number)))) {
        return;
    }
    const auto position = static_cast<size_t>(FPosition);
    // The paste replaces the selection. Example: "abcd", position 1, selection 2, paste "XY" gives
    // "aXYd" with the caret at 3.
    std::wstring text = FText.substr(0, position) + pasted + FText.substr(position + static_cast<size_t>(FSelLength));
    FSelLength = 0;
    FPosition += static_cast<int>(pasted.size());
    ApplyEdit(std::move(text));
    NotifyAccessibility(EVENT_OBJECT_TEXTSELECTIONCHANGED);
}

void FXCustomEdit::Undo() {
    if (!FCanUndo || FHistory.empty() || FReadOnly) {
        return;
    }
    // Restores the text only; the caret keeps its index and is clamped into the restored text, and
    // no change event fires.
    FText = std::move(FHistory.back());
    FHistory.pop_back();
    KeepCaretInText();
    UpdateRects();
    Invalidate();
    NotifyAccessibility(EVENT_OBJECT_VALUECHANGE);
}

std::vector<FXEditMenuItem> FXCustomEdit::MenuItems() const {
    const bool canCopy = HasSelection() && FPasswordChar == 0;
    // The clipboard is read on each call, so the menu reflects its contents at the moment it is
    // built.
    const bool canPaste = !FReadOnly && !ClipboardText().empty();
    return {
        {FXEditAction::Cut, L"Cut", IconGlyph::Cut[0], L"Ctrl+X", canCopy && !FReadOnly},
        {FXEditAction::Copy, L"Copy", IconGlyph::Copy[0], L"Ctrl+C", canCopy},
        {FXEditAction::Paste, L"Paste", IconGlyph::Paste[0], L"Ctrl+V", canPaste},
        {FXEditAction::Undo, L"Undo", IconGlyph::Undo[0], L"Ctrl+Z", !FHistory.empty() && FCanUndo && !FReadOnly},
        {FXEditAction::SelectAll, L"Select All", IconGlyph::SelectAll[0], L"Ctrl+A", true},
    };
}

void FXCustomEdit::Perform(FXEditAction Action) {
    // Every action repeats its own checks, so performing an item that the menu shows disabled
    // changes nothing.
    switch (Action) {
    case FXEditAction::Cut:
        CutToClipBoard();
        break;
    case FXEditAction::Copy:
        CopyToClipBoard();
        break;
    case FXEditAction::Paste:
        PasteFromClipBoard();
        break;
    case FXEditAction::Undo:
        Undo();
        break;
    case FXEditAction::SelectAll:
        SelectAll();
        break;
    }
}

// Keys

void FXCustomEdit::HandleKeyDown(bool& CanHandle, WORD Key, TShiftState Shift) const {
    // The base decides first; left and right, and up and down when HandleUpDown is set, are then
    // claimed for the caret.
    FXWindowsControl::HandleKeyDown(CanHandle, Key, Shift);
    // The caret's keys: the arrow navigation between controls must not take them.
    if (Key == VK_LEFT || Key == VK_RIGHT || (FHandleUpDown && (Key == VK_UP || Key == VK_DOWN))) {
        CanHandle = false;
    }
}

void FXCustomEdit::KeyDown(WORD Key, TShiftState Shift) {
    // With HandleUpDown the vertical arrows act as left and right, selection with Shift included.
    if (FHandleUpDown && (Key == VK_UP || Key == VK_DOWN)) {
        Key = Key == VK_UP ? VK_LEFT : VK_RIGHT;
    }
    const bool ctrl = (Shift & ssCtrl) != 0;
    switch (Key) {
    case VK_BACK:
        DeleteBackward(ctrl);
        break;
    case VK_DELETE:
        DeleteForward();
        break;
    case VK_LEFT:
        if (ctrl) {
            MoveTo(WordBoundaryBackward(SelectionEnd()), Shift);
        } else {
            MoveLeft(Shift);
        }
        break;
    case VK_RIGHT:
        if (ctrl) {
            // Starting one past the selection end lets a caret already at a word's end move on to
            // the next word's end: on "foo bar", caret 0 goes to 3, and caret 3 goes to 7.
            MoveTo(WordBoundaryForward(SelectionEnd() + 1), Shift);
        } else {
            MoveRight(Shift);
        }
        break;
    case VK_HOME:
        MoveTo(0, Shift);
        break;
    case VK_END:
        MoveTo(TextLength(), Shift);
        break;
    default:
        // Unhandled keys, and Ctrl combinations that are not shortcuts, go to the base.
        if (!ctrl || !ShortCut(Key)) {
            FXWindowsControl::KeyDown(Key, Shift);
        }
    }
}

bool FXCustomEdit::ShortCut(WORD Key) {
    switch (Key) {
    // Virtual-key codes for letters equal their uppercase ASCII codes; true means handled even
    // when the action itself did nothing.
    case 'A':
        SelectAll();
        return true;
    case 'C':
        CopyToClipBoard();
        return true;
    case 'V':
        PasteFromClipBoard();
        return true;
    case 'X':
        CutToClipBoard();
        return true;
    case 'Z':
        Undo();
        return true;
    default:
        return false;
    }
}

void FXCustomEdit::MoveLeft(TShiftState Shift) {
    // With no selection the next Shift+Left grows it leftward.
    if (!HasSelection()) {
        FSelGoesLeft = true;
    }
    if ((Shift & ssShift) == 0 || !FEnableSelection) {
        if (HasSelection()) {
            ClearSelection();
        } else {
            // At position 0 this asks for -1, which SetPosition ignores.
            SetPosition(FPosition - 1);
        }
    } else if (FSelGoesLeft) {
        if (FPosition > 0) {
            PlaceSelection(FPosition - 1, FSelLength + 1, true);
        }
    } else {
        // The selection was grown rightward, so Shift+Left shrinks it from the right: position 2
        // with length 3 becomes length 2.
        PlaceSelection(FPosition, FSelLength - 1, false);
    }
}

void FXCustomEdit::MoveRight(TShiftState Shift) {
    if (!HasSelection()) {
        FSelGoesLeft = false;
    }
    if ((Shift & ssShift) == 0 || !FEnableSelection) {
        if (HasSelection()) {
            // Without Shift an existing selection collapses to its right end.
            const int right = FPosition + FSelLength;
            ClearSelection();
            SetPosition(right);
        } else {
            SetPosition(FPosition + 1);
        }
    } else if (FSelGoesLeft) {
        // The selection was grown leftward, so Shift+Right shrinks it from the left: position 2
        // with length 3 becomes position 3 with length 2.
        PlaceSelection(FPosition + 1, FSelLength - 1, true);
    } else if (FPosition + FSelLength < TextLength()) {
        PlaceSelection(FPosition, FSelLength + 1, false);
    }
}

// To Target, extending the selection from its anchor with Shift.
void FXCustomEdit::MoveTo(int Target, TShiftState Shift) {
    if ((Shift & ssShift) != 0 && FEnableSelection) {
        // The range runs from Target to SelectionStart(), with the moving end on the side of
        // Target.
        SelectRange(Target, SelectionStart());
        return;
    }
    ClearSelection();
    SetPosition(Target);
}

void FXCustomEdit::DeleteBackward(bool WholeWord) {
    if (FReadOnly) {
        return;
    }
    if (HasSelection()) {
        DeleteSelection();
    } else if (WholeWord) {
        // The word before the caret is selected and then deleted; with selection disabled
        // SelectRange places nothing, so no text is deleted.
        SelectRange(WordBoundaryBackward(SelectionEnd()), SelectionStart());
        DeleteSelection();
    } else if (FPosition > 0) {
        std::wstring text = FText;
        text.erase(static_cast<size_t>(FPosition - 1), 1);
        // The caret moves back before ApplyEdit so the scroll follows where it now stands.
        --FPosition;
        ApplyEdit(std::move(text));
        NotifyAccessibility(EVENT_OBJECT_TEXTSELECTIONCHANGED);
    }
}

void FXCustomEdit::DeleteForward() {
    if (FReadOnly) {
        return;
    }
    if (HasSelection()) {
        DeleteSelection();
        return;
    }
    // At the end nothing goes, but the key still counts as an edit.
    std::wstring text = FText;
    if (FPosition < TextLength()) {
        text.erase(static_cast<size_t>(FPosition), 1);
    }
    ApplyEdit(std::move(text));
}

void FXCustomEdit::KeyPress(wchar_t Char) {
    FXWindowsControl::KeyPress(Char);
    // Control characters (Backspace, Enter, Escape, Tab and the Ctrl combinations) are keys, not text.
    if (FReadOnly || Char < L' ' || Char == 0x7F || (FNumbersOnly && (Char < L'0' || Char > L'9'))) {
        return;
    }
    InsertChar(Char);
}

void FXCustomEdit::InsertChar(wchar_t Char) {
    // A selection is replaced by the character; replacing one pushes two history entries, so the
    // first Undo gives the text with only the selection removed.
    DeleteSelection();
    std::wstring text = FText;
    text.insert(static_cast<size_t>(FPosition), 1, Char);
    ApplyEdit(std::move(text));
    // Moving the caret after the edit also raises the selection-change notice for the new
    // position.
    SetPosition(FPosition + 1);
}

// Mouse

void FXCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == TMouseButton::Left) {
        ClearSelection();
        // -1 marks a press left of the text box, which MouseMove then does not turn into a
        // selection.
        FMouseDownStart = -1;
        if (X >= FTxtRect.left) {
            // Converts a control x to an x within the whole text: with the text box at 10 and 30
            // pixels scrolled, a click at 50 is 70 pixels into the text.
            const int position = HitPosition(X + FCutPosition - FTxtRect.left);
            FMouseDownStart = position;
            SetPosition(position);
        }
    }
    FXWindowsControl::MouseDown(Button, Shift, X, Y);
}

void FXCustomEdit::MouseMove(TShiftState Shift, int X, int Y) {
    FXWindowsControl::MouseMove(Shift, X, Y);
    // Drag-selecting needs the left button held, a press that began in the text, and selection
    // enabled.
    if (InteractionState() != FXControlState::Press || FMouseDownStart == -1 || !FEnableSelection) {
        return;
    }
    // Negative offsets are clamped to 0; scrolling first lets a drag past either edge scroll the
    // text.
    const int end = HitPosition(std::max<int>(0, X + FCutPosition - FTxtRect.left));
    ScrollIntoView(DisplayedWidth(end) - FCutPosition);
    // The press point stays the anchor; the selection grows leftward when the mouse is left of it.
    PlaceSelection(std::min(end, FMouseDownStart), std::abs(FMouseDownStart - end), end < FMouseDownStart);
}

LRESULT FXCustomEdit::WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) {
    const LRESULT result = FXWindowsControl::WindowProc(Message, WParam, LParam);
    // The base runs first, so the first click has already placed the caret that the word selection
    // starts from.
    if (Message == WM_LBUTTONDBLCLK) {
        DoubleClick();
    }
    return result;
}

void FXCustomEdit::DoubleClick() {
    // Example on "foo bar" with the caret at 1: the boundaries 0 and 3 select "foo". With a
    // password character the whole text is selected.
    SelectRange(WordBoundaryBackward(FPosition), WordBoundaryForward(FPosition));
}

int FXCustomEdit::HitPosition(int X) {
    const std::wstring shown = DisplayedText();
    const int length = static_cast<int>(shown.size());
    // Anything at or past the text's width maps to the end.
    if (X >= DisplayedWidth(length)) {
        return length;
    }
    // DisplayedWidth, called just above, has already given the buffer canvas the control's font,
    // so the widths below are measured with it.
    TCanvas& canvas = BufferCanvas();
    for (int i = 1; i <= length; ++i) {
        const int charWidth = canvas.TextWidth(std::wstring_view(shown).substr(static_cast<size_t>(i - 1), 1));
        // Returns the boundary nearest X, each character split at its middle. With 10-pixel
        // characters, X 14 gives 1 because 20 - 5 = 15 >= 14, and X 16 gives 2.
        if (DisplayedWidth(i) - charWidth / 2 >= X) {
            return i - 1;
        }
    }
    return length;
}

int FXCustomEdit::DisplayedWidth(int Count) {
    const std::wstring shown = DisplayedText();
    TCanvas& canvas = BufferCanvas();
    canvas.Font().Assign(Font());
    // Count is clamped to 0..TextLength, so any index gives a width, masked characters included.
    return canvas.TextWidth(
        std::wstring_view(shown).substr(0, static_cast<size_t>(std::clamp(Count, 0, TextLength()))));
}

bool FXCustomEdit::ExtendsBounds() {
    // True when the whole displayed text is wider than the text box, i.e. it has to scroll.
    return DisplayedWidth(TextLength()) > FTxtRect.right - FTxtRect.left;
}

// Focus and the caret's blink

void FXCustomEdit::FocusChanged(bool Gained) {
    FXWindowsControl::FocusChanged(Gained);
    if (!Gained) {
        // On leaving, an empty numbers-only box becomes "0" through SetText, which fires
        // OnChangeValue and clears the history.
        if (FNumbersOnly && FText.empty()) {
            SetText(L"0");
        }
        if (FClearSelectionOnExit && HasSelection()) {
            ClearSelection();
        }
    }
    // The caret blinks only while focused, and is set visible in either case so it shows at once
    // when focus returns.
    FBlinkTimer.SetEnabled(Gained);
    FCaretVisible = true;
    UpdateLineColor();
}

// The caret shows at once wherever it goes, and blinks from there.
void FXCustomEdit::RestartBlink() {
    FCaretVisible = true;
    if (FBlinkTimer.Enabled()) {
        ResetTimer(FBlinkTimer);
    }
}

// Properties

void FXCustomEdit::SetPasswordChar(wchar_t Value) {
    if (Value != FPasswordChar) {
        FPasswordChar = Value;
        // The mask character's width differs from the text's, so the caret and scroll are
        // recomputed.
        UpdateRects();
        Invalidate();
        NotifyAccessibility(EVENT_OBJECT_STATECHANGE);
    }
}

void FXCustomEdit::SetLayout(FXLayout Value) {
    FLayout = Value;
    UpdateRects();
    Invalidate();
}

void FXCustomEdit::SetLayoutHorizontal(FXLayout Value) {
    FLayoutHorizontal = Value;
    UpdateRects();
    Invalidate();
}

void FXCustomEdit::SetTextHint(const std::wstring& Value) {
    if (Value != FTextHint) {
        FTextHint = Value;
        Invalidate();
        NotifyAccessibility(EVENT_OBJECT_NAMECHANGE);
    }
}

void FXCustomEdit::SetCanUndo(bool Value) {
    FCanUndo = Value;
    // Switching undo off discards the recorded history.
    if (!Value) {
        FHistory.clear();
    }
}

void FXCustomEdit::SetCharCase(FXCharCase Value) {
    FCharCase = Value;
    // Converts the current text at once, without history or change events; switching back to Both
    // does not restore the old case.
    ApplyCharCase();
    Invalidate();
}

void FXCustomEdit::SetNumbersOnly(bool Value) {
    if (Value == FNumbersOnly) {
        return;
    }
    FNumbersOnly = Value;
    int64_t number = 0;
    // A text that is not a 64-bit integer, e.g. "" or "12a", is replaced by "0".
    if (!ParseInt64(FText, number)) {
        SetText(L"0");
    }
    Invalidate();
}

void FXCustomEdit::SetEnableSelection(bool Value) {
    FEnableSelection = Value;
    // Turning selection off also drops the current selection.
    if (!Value) {
        ClearSelection();
    }
}

void FXCustomEdit::SetReadOnly(bool Value) {
    if (Value != FReadOnly) {
        FReadOnly = Value;
        NotifyAccessibility(EVENT_OBJECT_STATECHANGE);
    }
}

void FXCustomEdit::SetAutoSize(bool Value) {
    FAutoSize = Value;
    // Turning AutoSize on fits the height now; turning it off leaves the current height.
    ApplyAutoHeight();
}

void FXCustomEdit::SetLineSize(int Value) {
    FLineSize = Value;
    UpdateRects();
    Invalidate();
}

void FXCustomEdit::SetRoundness(int Value) {
    FRoundness = Value;
    Invalidate();
}

void FXCustomEdit::SetTextMarginX(int Value) {
    FTextMarginX = Value;
    UpdateRects();
    Invalidate();
}

void FXCustomEdit::SetTextMarginY(int Value) {
    FTextMarginY = Value;
    UpdateRects();
    Invalidate();
}

void FXCustomEdit::SetDetail(FXDetailType Value) {
    FDetail = Value;
    UpdateRects();
    Invalidate();
}

// Colours, rectangles and scrolling

void FXCustomEdit::UpdateColors() {
    // The system colours are the base; custom colours replace them, otherwise the accent, the
    // parent's background and an interior shifted with the theme are used.
    const bool dark = ThemeManager().DarkTheme();
    const FXCompleteColorSet& system = ThemeManager().SystemColor();
    FDrawColors.Assign(system);
    if (FCustomColors.Enabled()) {
        FDrawColors.LoadFrom(FCustomColors, dark);
    } else {
        FDrawColors.SetAccent(ThemeManager().AccentColor());
        FDrawColors.SetBackGround(GetParentBackgroundColor(system.BackGround()));
        // The interior is made 40 lighter on a dark theme and 40 darker on a light one.
        FDrawColors.SetBackGroundInterior(ChangeColorLight(system.BackGroundInterior(), dark ? 40 : -40));
    }
    if (!Enabled()) {
        // Without it a disabled box would look like one waiting for input.
        FDrawColors.SetForeGround(FXDisabledColor);
    }
    if (FCustomEditColors.Enabled()) {
        FEditColors.LoadColors(FCustomEditColors, dark);
    } else {
        // Default field fills are derived from the interior colour 10 lighter, then 10 lighter
        // again, plus the background.
        const TColor none = ChangeColorLight(system.BackGroundInterior(), 10);
        FEditColors.LoadColors(none, ChangeColorLight(none, 10), system.BackGround());
    }
    // The control font takes the resolved foreground, which PaintText uses and blends for the
    // hint.
    Font().SetColor(FDrawColors.ForeGround());
    UpdateLineColor();
}

void FXCustomEdit::UpdateLineColor() {
    // The accent marks the focused box in the underline or outline.
    FLineColor = Focused() ? FDrawColors.Accent() : FDrawColors.BackGroundInterior();
    Invalidate();
}

void FXCustomEdit::UpdateRects() {
    // Example: 150 by 35, margins 5 and 3, line size 2, Underline: the text box is 5..145 by
    // 3..28. With Outline the box becomes 7..143 by 5..28.
    FDrawRect = ClientRect();
    FLineRect = FDrawRect;
    FLineRect.top = Height() - FLineSize;
    FTxtRect = FDrawRect;
    InflateRect(&FTxtRect, -FTextMarginX, -FTextMarginY);
    switch (FDetail) {
    case FXDetailType::None:
        FTxtRect.bottom -= FLineSize;
        break;
    case FXDetailType::Underline:
        FTxtRect.bottom -= 2 * FLineSize;
        break;
    case FXDetailType::Outline:
        FTxtRect.bottom -= FLineSize;
        InflateRect(&FTxtRect, -FLineSize, -FLineSize);
        break;
    }
    // The caret's x within the text box, after subtracting the pixels scrolled off.
    FCaretDrawPosition = DisplayedWidth(FPosition) - FCutPosition;
    // A present selection keeps its view; only a lone caret is scrolled to.
    if (!HasSelection()) {
        ScrollIntoView(FCaretDrawPosition);
    }
}

// Caret is an x within the text box; one outside 0..room scrolls by its overshoot plus twice the
// line size as a margin.
void FXCustomEdit::ScrollIntoView(int Caret) {
    const int room = FTxtRect.right - FTxtRect.left;
    if (Caret < 0) {
        FCutPosition += Caret - 2 * FLineSize;
    } else if (Caret > room) {
        // Example: room 100, caret 110, line size 2: the scroll grows by 110 + 4 - 100 = 14.
        FCutPosition += Caret + 2 * FLineSize - room;
    }
    const int width = DisplayedWidth(TextLength());
    if (width <= room) {
        // While everything fits, the layout alone places the text.
        switch (FLayoutHorizontal) {
        case FXLayout::Beginning:
            FCutPosition = 0;
            break;
        case FXLayout::Center:
            // A negative scroll shifts the text right: width 60 in room 100 gives -20, so it
            // starts 20 pixels in.
            FCutPosition = (width - room) / 2;
            break;
        case FXLayout::Ending:
            FCutPosition = width - room;
            break;
        }
    } else {
        // Scrolling back to the start never leaves a gap before the text.
        FCutPosition = std::max(FCutPosition, 0);
    }
    FCaretDrawPosition = DisplayedWidth(FPosition) - FCutPosition;
}

void FXCustomEdit::ApplyAutoHeight() {
    if (!FAutoSize) {
        return;
    }
    TCanvas& canvas = BufferCanvas();
    canvas.Font().Assign(Font());
    // The height of "|" serves as the line height. Example: 16 pixels, line size 2, vertical
    // margin 3 gives 16 + 2 + 6 = 24. A zero height leaves the size unchanged.
    const int height = canvas.TextHeight(L"|");
    if (height > 0) {
        SetHeight(height + FLineSize + 2 * FTextMarginY);
    }
}

// Painting

void FXCustomEdit::PaintBuffer() {
    // Nothing is painted until the window exists.
    if (!Created()) {
        return;
    }
    SetColor(FDrawColors.BackGround());
    TBitmap& background = FXWindowsControl::Background();
    DrawBackground(background);
    TCanvas& canvas = BufferCanvas();
    canvas.Draw(0, 0, background);

    // A focused box uses the pressed fill whatever the mouse does; otherwise the fill follows
    // hover and press.
    const TColor fill = Focused() ? FEditColors.Press() : FEditColors.GetColor(InteractionState());
    const TGdipBrush brush = GdipSolidBrush(ColorToARGB(fill));
    GDIRoundRect(canvas, TRoundRect::Make(FDrawRect, FRoundness), brush.get(), nullptr);

    const bool outline = FDetail == FXDetailType::Outline;
    // Outline draws the border in the line colour at FLineSize; the other styles draw a 1-pixel
    // border in the background colour, both lightened by 15.
    const int penWidth = outline ? FLineSize : 1;
    const TGdipPen pen =
        GdipSolidPen(ColorToARGB(ChangeColorLight(outline ? FLineColor : FDrawColors.BackGround(), 15)),
                     static_cast<float>(penWidth));
    RECT border = FDrawRect;
    InflateRect(&border, -penWidth, -penWidth);
    // The border is inset by its pen width and the corner radius reduced by it, never below 1, so
    // it sits inside the filled shape.
    GDIRoundRect(canvas, TRoundRect::Make(border, std::max(FRoundness - penWidth, 1)), nullptr, pen.get());
    if (FDetail == FXDetailType::Underline) {
        const TGdipBrush line = GdipSolidBrush(ColorToARGB(FLineColor));
        GDIRoundRect(canvas, TRoundRect::Make(FLineRect, FLineSize), line.get(), nullptr);
    }
    // Text goes over the fill and border, so the selection band and caret are not covered.
    PaintText(canvas, fill);
    FXWindowsControl::PaintBuffer();
}

void FXCustomEdit::PaintText(TCanvas& Canvas, TColor Fill) {
    Canvas.Font().Assign(Font());
    std::wstring shown = DisplayedText();
    // The hint shows only while the box is empty, in the font colour blended towards the fill.
    if (shown.empty() && !FTextHint.empty()) {
        shown = FTextHint;
        Canvas.Font().SetColor(ColorBlend(Font().Color(), Fill, 100));
    }
    const int textHeight = Canvas.TextHeight(L"|");
    const int room = FTxtRect.bottom - FTxtRect.top;
    // Layout places the text at the top, middle or bottom of the text box.
    const int top = FLayout == FXLayout::Beginning ? 0
                    : FLayout == FXLayout::Center  ? (room - textHeight) / 2
                                                   : room - textHeight;
    // The selection band is always centred vertically, whatever Layout is, and starts at the
    // caret's x, which is the selection start.
    const int selectionTop = FTxtRect.top + (room - textHeight) / 2;
    const int selectionLeft = FTxtRect.left + FCaretDrawPosition;
    if (HasSelection()) {
        const int selectionWidth = Canvas.TextWidth(Selection());
        const TGdipBrush brush = GdipSolidBrush(ColorToARGB(FDrawColors.Accent()));
        GDIRectangle(Canvas, {selectionLeft, selectionTop, selectionLeft + selectionWidth, selectionTop + textHeight},
                     brush.get(), nullptr);
    }
    const HDC dc = Canvas.Handle();
    // The text is clipped to the text box so scrolled-off parts stay hidden; the saved state is
    // restored so the caret is not clipped.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, FTxtRect.left, FTxtRect.top, FTxtRect.right, FTxtRect.bottom);
    // A clear brush lets the fill and the selection band show behind the glyphs.
    Canvas.Brush().SetStyle(TBrushStyle::Clear);
    Canvas.TextOut(FTxtRect.left - FCutPosition, FTxtRect.top + top, shown);
    Canvas.Brush().SetStyle(TBrushStyle::Solid);
    RestoreDC(dc, saved);
    if (CaretShown()) {
        DrawCaret(Canvas, textHeight);
    }
}

// The caret inverts what lies under it, so it shows on the text, the field and the selection.
void FXCustomEdit::DrawCaret(TCanvas& Canvas, int TextHeight) {
    // The caret is centred on the character boundary, vertically in the whole control rather than
    // the text box.
    const int x = FTxtRect.left + FCaretDrawPosition - CaretWidth / 2;
    const int top = (Height() - TextHeight) / 2;
    TBitmap white(CaretWidth, TextHeight);
    white.Canvas().Brush().SetColor(clWhite);
    white.Canvas().FillRect({0, 0, CaretWidth, TextHeight});
    CopyInverted(white, Canvas, {x, top, x + CaretWidth, top + TextHeight});
}

// Hooks

void FXCustomEdit::Loaded() {
    // The base re-themes; the text and the size were held back while the layout was read.
    FXWindowsControl::Loaded();
    // A text set while loading may have left the caret beyond its end.
    KeepCaretInText();
    ApplyAutoHeight();
    UpdateRects();
    Invalidate();
}

void FXCustomEdit::ComponentCreated() {
    // The rectangles and scroll depend on text widths, which the buffer canvas supplies once the
    // control exists.
    UpdateRects();
    Invalidate();
}

void FXCustomEdit::Resized() {
    // The rectangles follow the new size before the base reacts to it.
    UpdateRects();
    FXWindowsControl::Resized();
}

void FXCustomEdit::FontUpdate() {
    // While loading the height is left alone; Loaded fits it once the layout has been read.
    if (!Loading()) {
        ApplyAutoHeight();
    }
    UpdateRects();
    Invalidate();
}

void FXCustomEdit::ApplyScaling(float Scaling) {
    // The insets first, so that the height fitted to the scaled font includes their growth.
    const auto scaled = [Scaling](int Value) { return static_cast<int>(std::lround(Value * Scaling)); };
    // Rounded to nearest: line size 2 at 1.5 gives 3, and margin 5 gives 7.5, which becomes 8.
    FLineSize = scaled(FLineSize);
    FTextMarginX = scaled(FTextMarginX);
    FTextMarginY = scaled(FTextMarginY);
    FRoundness = scaled(FRoundness);
    FXWindowsControl::ApplyScaling(Scaling);
    ApplyAutoHeight();
    UpdateRects();
}

// Screen readers

long FXCustomEdit::AccState() const {
    long state = FXWindowsControl::AccState();
    if (FPasswordChar != 0) {
        // Screen readers are told a masked box is protected, and a read-only one read-only.
        state |= STATE_SYSTEM_PROTECTED;
    }
    if (FReadOnly) {
        state |= STATE_SYSTEM_READONLY;
    }
    return state;
}

std::wstring FXCustomEdit::AccValue() const {
    // A masked text's value is reported as empty.
    return FPasswordChar != 0 ? std::wstring() : FText;
}
