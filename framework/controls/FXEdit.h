// The framework's one-line edit box. FXCustomEdit does all of its own text handling: the text,
// the caret and the selection, typed characters, deletion, word-wise moves, selection by
// keyboard and mouse, the clipboard (plain text), an undo history, a password mask, a
// numbers-only mode, forced upper or lower case, horizontal scrolling that keeps the caret in
// view, a grey hint while empty, and a read-only mode that still lets text be selected and
// copied. It draws a rounded field with an accent underline while focused, the selection, the
// text and an inverted, blinking caret. FXEdit only adds the properties a stored layout sets.
//
// Positions run from 0 (before the first character) to the length. Every measurement is made on
// the displayed text: the text itself, or the mask repeated once per character.
#pragma once

#include "framework/controls/ControlLayouts.h"
#include "framework/core/ColorSet.h"
#include "framework/core/FXControl.h"
#include "framework/core/FXWindowsControl.h"
#include "toolkit/Timer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class FXCharCase : uint8_t { Both, Uppercase, Lowercase };

// What an item of the edit box's context menu does.
enum class FXEditAction : uint8_t { Cut, Copy, Paste, Undo, SelectAll };

// One item of the default context menu, as the popup menu shows it.
struct FXEditMenuItem {
    FXEditAction Action;
    std::wstring Caption;
    // A character of the icon font.
    wchar_t Glyph;
    std::wstring ShortCut;
    // Decided from the box's state when the list is made, just before the menu opens.
    bool Visible;
};

class FXCustomEdit : public FXWindowsControl, public FXControl {
public:
    // 150 wide, sized to its font, "Hello World!", the text-beam cursor.
    explicit FXCustomEdit(TOwnerArg AOwner = {});

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    // FXControl
    bool IsContainer() const override { return false; }
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() const override { return FDrawColors.BackGround(); }

    FXCompleteColorSets& CustomColors() noexcept { return FCustomColors; }
    FXSingleColorStateSets& CustomEditColors() noexcept { return FCustomEditColors; }
    // Up acts as Left and Down as Right.
    bool HandleUpDown() const noexcept { return FHandleUpDown; }
    void SetHandleUpDown(bool Value) { FHandleUpDown = Value; }
    // After every edit (typing, deleting, pasting, cutting), before OnChangeValue.
    const TNotifyEvent& OnChange() const noexcept { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    // After every edit and every new Text, except one read from a stored layout.
    const TNotifyEvent& OnChangeValue() const noexcept { return FOnChangeValue; }
    void SetOnChangeValue(TNotifyEvent Value) { FOnChangeValue = std::move(Value); }

    const std::wstring& Text() const noexcept { return FText; }
    // Clears the undo history; the caret stays unless the text became shorter.
    void SetText(const std::wstring& Value);
    // 0 for none.
    wchar_t PasswordChar() const noexcept { return FPasswordChar; }
    void SetPasswordChar(wchar_t Value);
    // The text as a decimal integer; 0 when it is empty or no number.
    int64_t Value() const;
    void SetValue(int64_t Value);
    int Position() const noexcept { return FPosition; }
    // Ignored outside 0 to the length; clears the selection.
    void SetPosition(int Value);
    int SelectionLength() const noexcept { return FSelLength; }
    // Kept within the text.
    void SetSelectionLength(int Value);
    FXLayout Layout() const noexcept { return FLayout; }
    void SetLayout(FXLayout Value);
    // Where the text sits while all of it fits.
    FXLayout LayoutHorizontal() const noexcept { return FLayoutHorizontal; }
    void SetLayoutHorizontal(FXLayout Value);
    const std::wstring& TextHint() const noexcept { return FTextHint; }
    void SetTextHint(const std::wstring& Value);
    bool ClearSelectionOnExit() const noexcept { return FClearSelectionOnExit; }
    void SetClearSelectionOnExit(bool Value) { FClearSelectionOnExit = Value; }
    // Turning it off forgets the history.
    bool CanUndo() const noexcept { return FCanUndo; }
    void SetCanUndo(bool Value);
    FXCharCase CharCase() const noexcept { return FCharCase; }
    void SetCharCase(FXCharCase Value);
    // Only the digits can be typed or pasted; a change of the mode turns a text that is no
    // number into "0".
    bool NumbersOnly() const noexcept { return FNumbersOnly; }
    void SetNumbersOnly(bool Value);
    bool EnableSelection() const noexcept { return FEnableSelection; }
    void SetEnableSelection(bool Value);
    // The text can be selected and copied, not changed by the user.
    bool ReadOnly() const noexcept { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool AutoSize() const noexcept { return FAutoSize; }
    void SetAutoSize(bool Value);
    // The underline's height and the outline's width, in pixels.
    int LineSize() const noexcept { return FLineSize; }
    void SetLineSize(int Value);
    int Roundness() const noexcept { return FRoundness; }
    void SetRoundness(int Value);
    int TextMarginX() const noexcept { return FTextMarginX; }
    void SetTextMarginX(int Value);
    int TextMarginY() const noexcept { return FTextMarginY; }
    void SetTextMarginY(int Value);
    FXDetailType Detail() const noexcept { return FDetail; }
    void SetDetail(FXDetailType Value);

    int TextLength() const noexcept { return static_cast<int>(FText.size()); }
    bool HasSelection() const noexcept { return FSelLength > 0; }
    // The selected part of the displayed text.
    std::wstring Selection() const;
    // The anchor and the moving end of the selection.
    int SelectionStart() const noexcept { return FSelGoesLeft ? FPosition + FSelLength : FPosition; }
    int SelectionEnd() const noexcept { return FSelGoesLeft ? FPosition : FPosition + FSelLength; }
    void SelectAll();
    void ClearSelection() { SetSelectionLength(0); }
    void DeleteSelection();
    void Clear() { SetText(L""); }
    void CutToClipBoard();
    void CopyToClipBoard();
    // Tabs and line breaks in the clipboard's text are dropped; a numbers-only box quietly
    // refuses text that is not a number.
    void PasteFromClipBoard();
    void Undo();
    // Whether the displayed text is wider than the text rectangle.
    bool ExtendsBounds();

    // The default context menu's items, in their order, with what is shown now.
    std::vector<FXEditMenuItem> MenuItems() const;
    void Perform(FXEditAction Action);

    // What the updates resolved.
    std::wstring DisplayedText() const;
    size_t UndoCount() const noexcept { return FHistory.size(); }
    const FXCompleteColorSet& DrawColors() const noexcept { return FDrawColors; }
    const FXSingleColorStateSet& EditColors() const noexcept { return FEditColors; }
    TColor LineColor() const noexcept { return FLineColor; }
    RECT DrawRect() const noexcept { return FDrawRect; }
    RECT LineRect() const noexcept { return FLineRect; }
    RECT TxtRect() const noexcept { return FTxtRect; }
    // How far the text is scrolled to the left, in pixels.
    int CutPosition() const noexcept { return FCutPosition; }
    // The caret's distance from the text rectangle's left edge, in pixels.
    int CaretDrawPosition() const noexcept { return FCaretDrawPosition; }
    // Whether the caret is drawn now: focused, and in the visible half of its blink.
    bool CaretShown() const { return Focused() && FCaretVisible; }
    const TTimer& BlinkTimer() const noexcept { return FBlinkTimer; }

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;

    std::wstring AccName() const override { return FTextHint; }
    long AccRole() const override { return ROLE_SYSTEM_TEXT; }
    long AccState() const override;
    // Nothing for a password box.
    std::wstring AccValue() const override;

protected:
    void PaintBuffer() override;
    void ApplyScaling(float Scaling) override;
    void FontUpdate() override;
    void Resized() override;
    void Loaded() override;
    void ComponentCreated() override;
    void FocusChanged(bool Gained) override;
    void HandleKeyDown(bool& CanHandle, WORD Key, TShiftState Shift) const override;
    void KeyDown(WORD Key, TShiftState Shift) override;
    void KeyPress(wchar_t Char) override;
    LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override;

private:
    // Every change by the user: history, text, case, events, scrolling, repaint.
    void ApplyEdit(std::wstring NewText);
    // Moving end A, anchor B.
    void SelectRange(int A, int B);
    // Position and selection length as they are, then the caret follows.
    void PlaceSelection(int APosition, int ALength, bool GoesLeft);
    void SelectionChanged();
    void KeepCaretInText();
    void MoveLeft(TShiftState Shift);
    void MoveRight(TShiftState Shift);
    void MoveTo(int Target, TShiftState Shift);
    void DeleteBackward(bool WholeWord);
    void DeleteForward();
    void InsertChar(wchar_t Char);
    bool ShortCut(WORD Key);
    void DoubleClick();
    int WordBoundaryBackward(int From) const;
    int WordBoundaryForward(int From) const;

    void UpdateColors();
    void UpdateLineColor();
    void UpdateRects();
    void ApplyAutoHeight();
    void ScrollIntoView(int Caret);
    // The width of the first Count displayed characters, in the control's font.
    int DisplayedWidth(int Count);
    int HitPosition(int X);
    void ApplyCharCase();
    void RestartBlink();
    void PaintText(TCanvas& Canvas, TColor Fill);
    void DrawCaret(TCanvas& Canvas, int TextHeight);

    FXCompleteColorSets FCustomColors;
    FXSingleColorStateSets FCustomEditColors;
    bool FHandleUpDown = true;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnChangeValue;
    std::wstring FText = L"Hello World!";
    wchar_t FPasswordChar = 0;
    int FPosition = 0;
    int FSelLength = 0;
    FXLayout FLayout = FXLayout::Center;
    FXLayout FLayoutHorizontal = FXLayout::Beginning;
    std::wstring FTextHint;
    bool FClearSelectionOnExit = true;
    bool FCanUndo = true;
    FXCharCase FCharCase = FXCharCase::Both;
    bool FNumbersOnly = false;
    bool FEnableSelection = true;
    bool FReadOnly = false;
    bool FAutoSize = true;
    int FLineSize = 2;
    int FRoundness = 10;
    int FTextMarginX = 5;
    int FTextMarginY = 5;
    FXDetailType FDetail = FXDetailType::Underline;

    FXCompleteColorSet FDrawColors;
    FXSingleColorStateSet FEditColors;
    TColor FLineColor = 0;
    RECT FDrawRect{};
    RECT FLineRect{};
    RECT FTxtRect{};
    int FCutPosition = 0;
    int FCaretDrawPosition = 0;
    // True when the moving end of the selection is its left end.
    bool FSelGoesLeft = false;
    // Where a left-button drag started, -1 when none.
    int FMouseDownStart = -1;
    // Earlier texts, oldest first.
    std::vector<std::wstring> FHistory;
    bool FCaretVisible = true;
    TTimer FBlinkTimer;
};

class FXEdit : public FXCustomEdit {
public:
    explicit FXEdit(TOwnerArg AOwner = {}) : FXCustomEdit(AOwner) {}

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }
};
