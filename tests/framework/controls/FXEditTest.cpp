/*
 * Exercises FXEdit through real window messages: the fixture builds a borderless white form and
 * adds shown, focused boxes to it. Tests drive those boxes by posting key, character and mouse
 * messages and then pumping the application queue, so each check sees the box after the toolkit
 * has handled the input. The checks cover the text model and undo, caret and selection keys, the
 * clipboard, numeric, case and read-only modes, mouse placement, scrolling, pixels painted into
 * the box's buffer, theme colours, scaling, the context menu's data and accessibility. SetUp
 * resets the theme and the clipboard before each test, and TearDown frees the form and moves the
 * pointer away.
 */
#include "framework/controls/FXEdit.h"

#include "framework/core/ThemeManager.h"
#include "support/AccessibleProbe.h"
#include "support/PixelProbe.h"
#include "support/TestMessagePump.h"
#include "sysutil/ColorUtils.h"
#include "sysutil/Seams.h"
#include "toolkit/Application.h"
#include "toolkit/Clipboard.h"
#include "toolkit/Form.h"
#include "toolkit/LayoutReader.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A key as the keyboard delivers it, with the modifiers held.
struct TKey {
    // Virtual key code, posted as the wParam of the key messages.
    WORD Key;
    // Only the ssShift and ssCtrl bits are turned into keyboard state by Press; any other bit is
    // ignored.
    TShiftState Shift = 0;
};

// Edit boxes on a plain white form in the light theme, the real pointer resting over the form
// so the system's leave tracking stays quiet while a test drags.
class FXEditTest : public testing::Test {
protected:
    // Every test starts in the light theme with an empty clipboard, so clipboard checks never see
    // text left by an earlier test.
    void SetUp() override {
        ThemeManager().SetDarkTheme(false);
        SetClipboardText(L"");
        FForm = MakeComponent<TForm>();
        FForm->SetBorderStyle(TFormBorderStyle::None);
        FForm->SetBounds(700, 500, 400, 200);
        FForm->SetColor(clWhite);
        // Twenty pixels inside the form's top-left corner at 700,500, so the pointer rests over
        // the form's client area.
        SetCursorPos(720, 520);
    }
    void TearDown() override {
        // Freeing the form frees every box created on it, so references returned by Add must not
        // outlive the test.
        FForm.reset();
        SetCursorPos(0, 0);
    }

    // A shown and focused box holding Text.
    FXEdit& Add(const std::wstring& Text = L"", RECT Bounds = {10, 10, 210, 45}) {
        // The form owns the box; the returned reference stays valid until the form is reset or the
        // box is freed.
        auto& edit = FForm->Create<FXEdit>();
        // Bounds is given as a RECT and converted to left, top, width, height; the default
        // {10,10,210,45} gives a 200 × 35 box at 10,10.
        edit.SetBounds(Bounds.left, Bounds.top, Bounds.right - Bounds.left, Bounds.bottom - Bounds.top);
        edit.SetParent(FForm.get());
        edit.SetText(Text);
        FForm->Show();
        edit.SetFocus();
        // Pumping here lets the show, focus and paint messages run before the test inspects the
        // box.
        Application().ProcessMessages();
        return edit;
    }
    static void Press(TKey Key) {
        // The toolkit reads the modifiers from the keyboard state.
        BYTE keys[256] = {};
        // Starts from the current state so that only Shift and Control are overwritten; 0x80 below
        // marks a key as down.
        GetKeyboardState(keys);
        keys[VK_SHIFT] = (Key.Shift & ssShift) != 0 ? 0x80 : 0;
        keys[VK_CONTROL] = (Key.Shift & ssCtrl) != 0 ? 0x80 : 0;
        SetKeyboardState(keys);
        const HWND focused = GetFocus();
        // lParam 1 is a repeat count of one; 0xC0000001 on the key-up sets the previous-state and
        // transition bits that mark a release.
        PostMessageW(focused, WM_KEYDOWN, Key.Key, 1);
        PostMessageW(focused, WM_KEYUP, Key.Key, 0xC0000001);
        Application().ProcessMessages();
        // Clearing the modifiers afterwards keeps later Type or mouse calls from seeing Shift or
        // Ctrl still held.
        keys[VK_SHIFT] = 0;
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }
    static void Type(const std::wstring& Text) {
        for (wchar_t c : Text) {
            // WM_CHAR is posted without key messages, so control characters such as '\b' arrive as
            // characters, which the control-character check relies on.
            PostMessageW(GetFocus(), WM_CHAR, c, 1);
        }
        Application().ProcessMessages();
    }
    static void Post(FXEdit& Edit, UINT Message, WPARAM WParam, int X) {
        // The y coordinate is fixed at half the box's height; X is in client coordinates.
        PostMessageW(Edit.Handle(), Message, WParam, MAKELPARAM(X, Edit.Height() / 2));
        Application().ProcessMessages();
    }
    // The client x of caret position Position, measured in the box's font.
    static int XOf(FXEdit& Edit, int Position) {
        // The 1 × 1 bitmap only provides a canvas to measure text in the box's font.
        TBitmap measure(1, 1);
        measure.Canvas().Font().Assign(Edit.Font());
        // The text rectangle's left edge, shifted left by the scroll offset, plus the width of the
        // first Position displayed characters; measuring DisplayedText makes a password mask
        // measure as drawn. Position 0 gives TxtRect().left - CutPosition().
        return Edit.TxtRect().left - Edit.CutPosition() +
               measure.Canvas().TextWidth(Edit.DisplayedText().substr(0, static_cast<size_t>(Position)));
    }

    TComponentPtr<TForm> FForm;
};

constexpr TShiftState Shift = ssShift;
constexpr TShiftState Ctrl = ssCtrl;

// The text model

TEST_F(FXEditTest, ANewBoxHasThePartsDefaultsAndAStoredLayoutSetsItsProperties) {
    // A box with no parent, built only to read its defaults.
    FXEdit fresh;
    EXPECT_EQ(fresh.Text(), L"Hello World!");
    EXPECT_EQ(fresh.Width(), 150);
    EXPECT_EQ(fresh.Cursor(), TCursor::IBeam);
    EXPECT_TRUE(fresh.TabStop());
    EXPECT_EQ(fresh.Layout(), FXLayout::Center);
    EXPECT_EQ(fresh.Detail(), FXDetailType::Underline);
    EXPECT_EQ(fresh.LineSize(), 2);
    EXPECT_EQ(fresh.TextMarginY(), 5);
    EXPECT_TRUE(fresh.HandleUpDown());
    EXPECT_TRUE(fresh.ClearSelectionOnExit());
    TBitmap measure(1, 1);
    measure.Canvas().Font().Assign(fresh.Font());
    // The default height is the font's height of "|" plus the line size 2 plus a margin of 5 above
    // and below.
    EXPECT_EQ(fresh.Height(), measure.Canvas().TextHeight(L"|") + 2 + 2 * 5) << "sized to its font";

    int changes = 0;
    TEventHandlers handlers;
    handlers.Add<TNotifyEvent>(L"Changed", [&changes](TPersistent*) { ++changes; });
    // Reads a stored layout into the form; the handlers map binds the event name "Changed" in the
    // layout to the counting lambda.
    ReadLayout(*FForm, R"({ "class": "TForm", "components": [ { "class": "FXEdit", "name": "Folder",
                            "properties": { "Text": "C:\\Apps", "TextHint": "Folder", "PasswordChar": "*",
                                            "CharCase": "Uppercase", "Detail": "Outline", "LineSize": 3,
                                            "ReadOnly": true, "HandleUpDown": false, "OnChangeValue": "Changed",
                                            "CustomEditColors": { "Enabled": true, "LightNone": 255 } } } ] })",
               L"Folder", handlers);
    auto* edit = dynamic_cast<FXEdit*>(FForm->FindComponent(L"Folder"));
    ASSERT_NE(edit, nullptr);
    // CharCase Uppercase is applied to the stored text as well.
    EXPECT_EQ(edit->Text(), L"C:\\APPS");
    // Each of the seven characters of "C:\APPS" is shown as the mask '*'.
    EXPECT_EQ(edit->DisplayedText(), L"*******");
    EXPECT_EQ(edit->TextHint(), L"Folder");
    EXPECT_EQ(edit->Detail(), FXDetailType::Outline);
    EXPECT_EQ(edit->LineSize(), 3);
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_FALSE(edit->HandleUpDown());
    EXPECT_EQ(edit->EditColors().None(), 255u) << "custom colours applied once the layout was read";
    // Setting the stored Text must not fire OnChangeValue.
    EXPECT_EQ(changes, 0) << "a text read from a layout is no change";
}

TEST_F(FXEditTest, TypingOverASelectionIsTwoEditsAndTheCaretFollows) {
    FXEdit& edit = Add(L"abcd");
    int changes = 0;
    int values = 0;
    edit.SetOnChange([&](TPersistent*) { ++changes; });
    edit.SetOnChangeValue([&](TPersistent*) { ++values; });
    edit.SetPosition(1);
    // Selects "bc" so the typed "x" replaces it.
    edit.SetSelectionLength(2);
    Type(L"x");
    EXPECT_EQ(edit.Text(), L"axd");
    EXPECT_EQ(edit.Position(), 2);
    EXPECT_EQ(edit.SelectionLength(), 0);
    // Replacing a selection counts as a deletion and an insertion: two undo steps, each firing
    // both OnChange and OnChangeValue.
    EXPECT_EQ(edit.UndoCount(), 2u);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(values, 2);

    // Backspace, carriage return, escape, tab and delete as characters; none may reach the text.
    Type(L"\b\r\x1B\t\x7F");
    EXPECT_EQ(edit.Text(), L"axd") << "control characters are keys, not text";

    Press({'Z', Ctrl});
    EXPECT_EQ(edit.Text(), L"ad") << "undo restores the text before the second edit";
    Press({'Z', Ctrl});
    EXPECT_EQ(edit.Text(), L"abcd") << "then the one before the first";
    EXPECT_EQ(changes, 2) << "undo fires no change event";
    // A third undo with the history used up leaves the text as it is.
    Press({'Z', Ctrl});
    EXPECT_EQ(edit.Text(), L"abcd");

    // With undo switched off the history is emptied and a new edit is not recorded.
    edit.SetCanUndo(false);
    Type(L"y");
    EXPECT_EQ(edit.UndoCount(), 0u);
}

TEST_F(FXEditTest, KeysMoveTheCaretSelectAndDelete) {
    struct TCase {
        const char* Name;
        const wchar_t* Text;
        int Position, Length;
        std::vector<TKey> Keys;
        const wchar_t* After;
        int AfterPosition, AfterLength;
    };
    // Each case sets a caret position and selection length, presses its keys in order, then gives
    // the expected text, position and selection length. Position is the left edge of the
    // selection: Ctrl+Shift+Left from 7 in "foo bar" gives position 4 with length 3. Ctrl+Right
    // stops at a word's end (0 to 3) while Ctrl+Left stops at a word's start (7 to 4).
    const TCase cases[] = {
        {"Ctrl+Right by words", L"foo bar", 0, 0, {{VK_RIGHT, Ctrl}}, L"foo bar", 3, 0},
        {"Ctrl+Right twice", L"foo bar", 0, 0, {{VK_RIGHT, Ctrl}, {VK_RIGHT, Ctrl}}, L"foo bar", 7, 0},
        {"Ctrl+Left by words", L"foo bar", 7, 0, {{VK_LEFT, Ctrl}}, L"foo bar", 4, 0},
        {"Ctrl+Left twice", L"foo bar", 7, 0, {{VK_LEFT, Ctrl}, {VK_LEFT, Ctrl}}, L"foo bar", 0, 0},
        {"Ctrl+Shift+Left selects a word", L"foo bar", 7, 0, {{VK_LEFT, Ctrl | Shift}}, L"foo bar", 4, 3},
        {"Ctrl+Backspace", L"foo bar", 7, 0, {{VK_BACK, Ctrl}}, L"foo ", 4, 0},
        {"Shift+Left twice", L"abcde", 3, 0, {{VK_LEFT, Shift}, {VK_LEFT, Shift}}, L"abcde", 1, 2},
        {"Shift+Left at the start", L"abcde", 0, 0, {{VK_LEFT, Shift}}, L"abcde", 0, 0},
        {"Shift+Right then back",
         L"abcde",
         1,
         0,
         {{VK_RIGHT, Shift}, {VK_RIGHT, Shift}, {VK_LEFT, Shift}},
         L"abcde",
         1,
         1},
        {"Shift+Right at the end", L"abc", 3, 0, {{VK_RIGHT, Shift}}, L"abc", 3, 0},
        {"Left ends a selection at its left", L"abcde", 1, 3, {{VK_LEFT}}, L"abcde", 1, 0},
        {"Right ends a selection at its right", L"abcde", 1, 3, {{VK_RIGHT}}, L"abcde", 4, 0},
        {"Left and Right step", L"abc", 1, 0, {{VK_RIGHT}, {VK_RIGHT}, {VK_RIGHT}, {VK_LEFT}}, L"abc", 2, 0},
        {"Up and Down act as Left and Right", L"abc", 1, 0, {{VK_DOWN}, {VK_DOWN}, {VK_UP}}, L"abc", 2, 0},
        {"Home and End", L"abc", 1, 0, {{VK_END}}, L"abc", 3, 0},
        {"Home", L"abc", 2, 0, {{VK_HOME}}, L"abc", 0, 0},
        {"Shift+Home selects to the start", L"abcd", 3, 0, {{VK_HOME, Shift}}, L"abcd", 0, 3},
        {"Shift+End selects to the end", L"abcd", 1, 0, {{VK_END, Shift}}, L"abcd", 1, 3},
        {"Backspace", L"abc", 2, 0, {{VK_BACK}}, L"ac", 1, 0},
        {"Backspace at the start", L"abc", 0, 0, {{VK_BACK}}, L"abc", 0, 0},
        {"Backspace deletes a selection", L"abcd", 1, 2, {{VK_BACK}}, L"ad", 1, 0},
        {"Delete", L"abc", 1, 0, {{VK_DELETE}}, L"ac", 1, 0},
        {"Delete deletes a selection", L"abcd", 0, 3, {{VK_DELETE}}, L"d", 0, 0},
        {"Ctrl+A", L"abcd", 2, 0, {{'A', Ctrl}}, L"abcd", 0, 4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a fresh box, so undo history and selection never carry over between
        // cases.
        FXEdit& edit = Add(c.Text);
        edit.SetPosition(c.Position);
        edit.SetSelectionLength(c.Length);
        for (const TKey& key : c.Keys) {
            Press(key);
        }
        EXPECT_EQ(edit.Text(), c.After);
        EXPECT_EQ(edit.Position(), c.AfterPosition);
        EXPECT_EQ(edit.SelectionLength(), c.AfterLength);
        EXPECT_TRUE(edit.Focused()) << "no key moved the focus away";
        // Freeing the box keeps the next case's box the only one on the form and the focused one.
        edit.Free();
    }
}

TEST_F(FXEditTest, DeleteAtTheEndStillCountsAsAnEdit) {
    FXEdit& edit = Add(L"abc");
    edit.SetPosition(3);
    Press({VK_DELETE});
    EXPECT_EQ(edit.Text(), L"abc");
    // Delete at the end changes nothing, yet one undo step is recorded.
    EXPECT_EQ(edit.UndoCount(), 1u);
}

TEST_F(FXEditTest, TheArrowsStayInTheBoxWhileUpAndDownCanBeLeftToTheDialog) {
    FXEdit& first = Add(L"abc");
    // Add focuses the box it creates, so the first box is refocused below.
    FXEdit& second = Add(L"def", {10, 60, 210, 95});
    first.SetFocus();
    first.SetPosition(1);
    Press({VK_RIGHT});
    EXPECT_TRUE(first.Focused());
    EXPECT_EQ(first.Position(), 2);
    Press({VK_LEFT});
    EXPECT_TRUE(first.Focused());
    EXPECT_EQ(first.Position(), 1);

    // With HandleUpDown off, Down must leave the caret where it was and move focus to the next
    // control.
    first.SetHandleUpDown(false);
    Press({VK_DOWN});
    EXPECT_TRUE(second.Focused()) << "without HandleUpDown the arrow walks to the next control";
    EXPECT_EQ(first.Position(), 1);
}

// Clipboard

TEST_F(FXEditTest, CopyCutAndPasteGoThroughTheSystemClipboard) {
    FXEdit& edit = Add(L"hello world");
    edit.SetPosition(6);
    // Selects "world", characters 6 to 10.
    edit.SetSelectionLength(5);
    Press({'C', Ctrl});
    EXPECT_EQ(ClipboardText(), L"world");
    EXPECT_EQ(edit.Text(), L"hello world");

    edit.SetPosition(0);
    edit.SetSelectionLength(6);
    Press({'X', Ctrl});
    EXPECT_EQ(ClipboardText(), L"hello ");
    EXPECT_EQ(edit.Text(), L"world");

    edit.SetPosition(5);
    Press({'V', Ctrl});
    EXPECT_EQ(edit.Text(), L"worldhello ");
    // Pasting the six characters of "hello " at 5 leaves the caret after them, at 11.
    EXPECT_EQ(edit.Position(), 11);

    SetClipboardText(L"X");
    edit.SetPosition(0);
    edit.SetSelectionLength(5);
    Press({'V', Ctrl});
    EXPECT_EQ(edit.Text(), L"Xhello ") << "a paste replaces the selection";
    EXPECT_EQ(edit.Position(), 1);
    EXPECT_EQ(edit.SelectionLength(), 0);
}

TEST_F(FXEditTest, APastedLineBreakOrTabBecomesNothing) {
    FXEdit& edit = Add(L"C:\\");
    edit.SetPosition(3);
    // Carriage returns, line feeds and tabs are dropped while the space is kept, giving "Program
    // Files"; the caret ends at 3 + 13 = 16.
    SetClipboardText(L"Program\r\n Files\t\n");
    edit.PasteFromClipBoard();
    EXPECT_EQ(edit.Text(), L"C:\\Program Files");
    EXPECT_EQ(edit.Position(), 16);

    SetClipboardText(L"\r\n");
    edit.PasteFromClipBoard();
    EXPECT_EQ(edit.Text(), L"C:\\Program Files");
    // Only the first paste is recorded; the second one leaves nothing to insert.
    EXPECT_EQ(edit.UndoCount(), 1u) << "nothing left to paste is no edit";
}

TEST_F(FXEditTest, APasswordNeverLeavesTheBox) {
    FXEdit& edit = Add(L"secret");
    edit.SetPasswordChar(L'*');
    SetClipboardText(L"before");
    edit.SelectAll();
    // Neither copy nor cut may touch the clipboard or the text while a mask is set.
    Press({'C', Ctrl});
    Press({'X', Ctrl});
    EXPECT_EQ(ClipboardText(), L"before");
    EXPECT_EQ(edit.Text(), L"secret");
    EXPECT_EQ(edit.Selection(), L"******") << "the selection is of the displayed text";

    // Word moves see one word.
    edit.SetPosition(3);
    Press({VK_RIGHT, Ctrl});
    EXPECT_EQ(edit.Position(), 6);
    Press({VK_LEFT, Ctrl});
    EXPECT_EQ(edit.Position(), 0);
}

// Modes

TEST_F(FXEditTest, ANumbersOnlyBoxTakesDigitsAndQuietlyRefusesAnythingElse) {
    FXEdit& edit = Add(L"12");
    edit.SetNumbersOnly(true);
    edit.SetPosition(2);
    // Of "a-3 " only the digit '3' is accepted.
    Type(L"a-3 ");
    EXPECT_EQ(edit.Text(), L"123");
    EXPECT_EQ(edit.Value(), 123);

    std::vector<std::wstring> reports;
    // Intercepts message boxes for its lifetime, recording their text and answering IDOK, so a
    // refusal that reported an error would be seen here.
    const TMessageOverride recorder([&reports](const std::wstring&, const std::wstring& Text, UINT) {
        reports.push_back(Text);
        return IDOK;
    });
    // Mixed text, a minus sign, a letter and a twenty-digit number too large to be a value; each
    // is tried by a direct paste and by Ctrl+V.
    for (const wchar_t* refused : {L"4a", L"-5", L"x", L"99999999999999999999"}) {
        SCOPED_TRACE(testing::Message() << refused);
        SetClipboardText(refused);
        EXPECT_NO_THROW(edit.PasteFromClipBoard());
        Press({'V', Ctrl});
        EXPECT_EQ(edit.Text(), L"123");
        EXPECT_EQ(edit.Position(), 3);
    }
    EXPECT_TRUE(reports.empty()) << "a refused paste reaches no error report";
    SetClipboardText(L"45");
    Press({'V', Ctrl});
    EXPECT_EQ(edit.Text(), L"12345");

    edit.Clear();
    FForm->SetFocus();
    Application().ProcessMessages();
    // Leaving an emptied numbers-only box fills it with "0".
    EXPECT_EQ(edit.Text(), L"0") << "leaving an empty box sets 0";
}

TEST_F(FXEditTest, SwitchingNumbersOnlyTurnsATextThatIsNoNumberIntoZero) {
    struct TCase {
        const wchar_t* Text;
        const wchar_t* After;
    };
    // "-42" survives the switch even though typing '-' is refused; text that is no number, or
    // empty text, becomes "0".
    for (const TCase& c : {TCase{L"abc", L"0"}, TCase{L"", L"0"}, TCase{L"-42", L"-42"}, TCase{L"7", L"7"}}) {
        // No window is needed; the conversion happens when NumbersOnly is set.
        FXEdit edit;
        edit.SetText(c.Text);
        edit.SetNumbersOnly(true);
        EXPECT_EQ(edit.Text(), c.After) << c.Text;
    }
}

TEST_F(FXEditTest, CharCaseHoldsForEveryChange) {
    FXEdit& edit = Add(L"MiXed");
    edit.SetCharCase(FXCharCase::Lowercase);
    EXPECT_EQ(edit.Text(), L"mixed");
    edit.SetCharCase(FXCharCase::Uppercase);
    edit.SetPosition(5);
    // Uppercase also applies to non-ASCII letters typed or pasted.
    Type(L"aÄ");
    EXPECT_EQ(edit.Text(), L"MIXEDAÄ");
    SetClipboardText(L"ö");
    edit.PasteFromClipBoard();
    EXPECT_EQ(edit.Text(), L"MIXEDAÄÖ");
    edit.SetText(L"new");
    EXPECT_EQ(edit.Text(), L"NEW");
}

TEST_F(FXEditTest, AReadOnlyBoxRefusesEditsButSelectsAndCopies) {
    FXEdit& edit = Add(L"fixed text");
    edit.SetReadOnly(true);
    edit.SetPosition(6);
    SetClipboardText(L"pasted");
    Type(L"x");
    // After typing "x", Backspace, Delete, Ctrl+Backspace and Ctrl+V are each tried on the
    // read-only box.
    for (TKey key : {TKey{VK_BACK}, TKey{VK_DELETE}, TKey{VK_BACK, Ctrl}, TKey{'V', Ctrl}}) {
        Press(key);
    }
    EXPECT_EQ(edit.Text(), L"fixed text");
    EXPECT_EQ(edit.UndoCount(), 0u);

    // From position 6, Shift+End selects "text"; selection still works while read-only.
    Press({VK_END, Shift});
    EXPECT_EQ(edit.Selection(), L"text");
    Press({'X', Ctrl});
    EXPECT_EQ(edit.Text(), L"fixed text");
    EXPECT_EQ(ClipboardText(), L"pasted") << "nothing is cut";
    Press({'C', Ctrl});
    EXPECT_EQ(ClipboardText(), L"text");
}

TEST_F(FXEditTest, SelectionCanBeSwitchedOff) {
    FXEdit& edit = Add(L"abcd");
    edit.SelectAll();
    edit.SetEnableSelection(false);
    // Switching selection off drops the current selection too.
    EXPECT_EQ(edit.SelectionLength(), 0);
    edit.SetPosition(1);
    Press({VK_RIGHT, Shift});
    EXPECT_EQ(edit.Position(), 2) << "Shift+Right just moves";
    EXPECT_EQ(edit.SelectionLength(), 0);
    Press({VK_BACK, Ctrl});
    EXPECT_EQ(edit.Text(), L"abcd") << "Ctrl+Backspace needs a selection";
}

TEST_F(FXEditTest, LeavingTheBoxDropsTheSelectionUnlessAskedToKeepIt) {
    FXEdit& edit = Add(L"abcd");
    edit.SelectAll();
    // Moving focus to the form takes it from the box.
    FForm->SetFocus();
    Application().ProcessMessages();
    EXPECT_EQ(edit.SelectionLength(), 0);

    edit.SetFocus();
    edit.SetClearSelectionOnExit(false);
    edit.SelectAll();
    FForm->SetFocus();
    Application().ProcessMessages();
    EXPECT_EQ(edit.SelectionLength(), 4);
}

// Mouse

TEST_F(FXEditTest, AClickPlacesTheCaretByTheNearestCharacterEdge) {
    FXEdit& edit = Add(L"hello");
    edit.SetPosition(0);
    // The pointer is moved over the box first, so the clicks below arrive with it already inside.
    Post(edit, WM_MOUSEMOVE, 0, XOf(edit, 2));
    const int lastLeft = XOf(edit, 4);
    const int lastRight = XOf(edit, 5);
    struct TCase {
        int X;
        int Position;
    };
    // Just left of the last character's right edge gives 5, just right of its left edge gives 4,
    // and past the text gives 5. x = 1 lies in the margin left of the text rectangle and expects
    // 2, the position left by the case before it, so the case order matters.
    for (const TCase& c : {TCase{lastRight - 1, 5}, TCase{lastLeft + 1, 4}, TCase{lastRight + 30, 5},
                           TCase{XOf(edit, 2), 2}, TCase{1, 2}}) {
        SCOPED_TRACE(c.X);
        Post(edit, WM_LBUTTONDOWN, MK_LBUTTON, c.X);
        Post(edit, WM_LBUTTONUP, 0, c.X);
        EXPECT_EQ(edit.Position(), c.Position);
    }
}

TEST_F(FXEditTest, DraggingSelectsAndADoubleClickSelectsAWord) {
    FXEdit& edit = Add(L"hello world");
    Post(edit, WM_MOUSEMOVE, 0, XOf(edit, 1));
    // Pressing at 8 and dragging to 3 selects positions 3 to 7: Position 3, length 5, with the
    // moving end at 3.
    Post(edit, WM_LBUTTONDOWN, MK_LBUTTON, XOf(edit, 8));
    Post(edit, WM_MOUSEMOVE, MK_LBUTTON, XOf(edit, 3));
    Post(edit, WM_LBUTTONUP, 0, XOf(edit, 3));
    EXPECT_EQ(edit.Position(), 3);
    EXPECT_EQ(edit.SelectionLength(), 5);
    EXPECT_EQ(edit.SelectionEnd(), 3) << "the moving end is where the pointer went";
    Press({VK_LEFT, Shift});
    // Shift+Left moves the dragged end from 3 to 2, selecting "llo wo" (2 to 7).
    EXPECT_EQ(edit.Selection(), L"llo wo") << "Shift+Left moves the end the pointer moved";

    // One pixel right of the edge before 'r', inside "world" (characters 6 to 10).
    const int insideWorld = XOf(edit, 8) + 1;
    Post(edit, WM_LBUTTONDOWN, MK_LBUTTON, insideWorld);
    Post(edit, WM_LBUTTONUP, 0, insideWorld);
    // A plain click precedes the double click, as in the system's own message order.
    Post(edit, WM_LBUTTONDBLCLK, MK_LBUTTON, insideWorld);
    Post(edit, WM_LBUTTONUP, 0, insideWorld);
    EXPECT_EQ(edit.Position(), 6);
    EXPECT_EQ(edit.SelectionLength(), 5);
    EXPECT_EQ(edit.Selection(), L"world");
}

// Scrolling

TEST_F(FXEditTest, TheCaretStaysInViewOfALongText) {
    const std::wstring text(60, L'W');
    // Sixty W characters in a box only 100 pixels wide, so the text overflows the text rectangle.
    FXEdit& edit = Add(text, {10, 10, 110, 45});
    const int room = edit.TxtRect().right - edit.TxtRect().left;
    ASSERT_TRUE(edit.ExtendsBounds());
    EXPECT_EQ(edit.CutPosition(), 0);

    // One step past the right edge scrolls by the overshoot and two line sizes.
    int position = 0;
    // Finds the last caret position whose next character still ends within the visible room.
    while (XOf(edit, position + 1) - edit.TxtRect().left <= room) {
        ++position;
    }
    edit.SetPosition(position);
    EXPECT_EQ(edit.CutPosition(), 0);
    const int overshoot = XOf(edit, position + 1) - edit.TxtRect().left - room;
    Press({VK_RIGHT});
    // Stepping one character past the edge scrolls by the overshoot plus twice the line size: with
    // LineSize 2 that is overshoot + 4.
    EXPECT_EQ(edit.CutPosition(), overshoot + 2 * edit.LineSize());

    Press({VK_END});
    EXPECT_GT(edit.CutPosition(), 0);
    EXPECT_GE(edit.CaretDrawPosition(), 0);
    EXPECT_LE(edit.CaretDrawPosition(), room);
    Press({VK_HOME});
    EXPECT_EQ(edit.CutPosition(), 0);
    EXPECT_EQ(edit.CaretDrawPosition(), 0);

    edit.SetText(L"W");
    EXPECT_FALSE(edit.ExtendsBounds());
    edit.SetLayoutHorizontal(FXLayout::Ending);
    // With Ending layout a text that fits ends exactly at the text rectangle's right edge.
    EXPECT_EQ(XOf(edit, 1), edit.TxtRect().right) << "a short text sits at the end";
}

// Painting

TEST_F(FXEditTest, TheHintShowsWhileEmptyAndTheCaretInvertsWhatIsBeneath) {
    FXEdit& edit = Add(L"");
    edit.SetTextHint(L"WWW");
    // Focus goes to the form so no caret is drawn while the hint's pixels are counted.
    FForm->SetFocus();
    Application().ProcessMessages();
    const RECT text = edit.TxtRect();
    const auto inkIn = [&edit, &text] {
        int ink = 0;
        // The pixel at the right edge of the text rectangle's middle row is taken as the field
        // colour; pixels more than 8 away from it count as ink.
        const TColor fill = PixelAt(edit.Buffer(), text.right - 1, (text.top + text.bottom) / 2);
        for (int y = text.top; y < text.bottom; ++y) {
            for (int x = text.left; x < text.right; ++x) {
                ink += ColorNear(PixelAt(edit.Buffer(), x, y), fill, 8) ? 0 : 1;
            }
        }
        return ink;
    };
    EXPECT_GT(inkIn(), 0) << "the hint is drawn";
    edit.SetText(L" ");
    // A text of one space draws nothing, yet it hides the hint.
    EXPECT_EQ(inkIn(), 0) << "a text, even a blank one, hides the hint";

    // The caret column at the start of the text, shown and hidden.
    edit.SetFocus();
    edit.SetPosition(0);
    Application().ProcessMessages();
    ASSERT_TRUE(edit.CaretShown());
    // The caret's column in the buffer's coordinates.
    const int caretX = edit.TxtRect().left + edit.CaretDrawPosition();
    const int middle = edit.Height() / 2;
    const TColor withCaret = PixelAt(edit.Buffer(), caretX, middle);
    const TColor field = PixelAt(edit.Buffer(), caretX + 3, middle);
    // The caret inverts what lies beneath, so its pixel should be the bitwise complement of the
    // field pixel 3 columns to the right.
    EXPECT_TRUE(ColorNear(withCaret, 0xFFFFFF ^ field, 4)) << ColorText(withCaret) << " over " << ColorText(field);
    FForm->SetFocus();
    Application().ProcessMessages();
    EXPECT_TRUE(ColorNear(PixelAt(edit.Buffer(), caretX, middle), PixelAt(edit.Buffer(), caretX + 3, middle), 4))
        << "no caret without the focus";
}

TEST_F(FXEditTest, TheTextRectangleLeavesRoomForTheDecoration) {
    struct TCase {
        FXDetailType Detail;
        RECT Text;
    };
    // 200 × 40 with margins 5 and a line of 2.
    for (const TCase& c : {TCase{FXDetailType::None, {5, 5, 195, 33}}, TCase{FXDetailType::Underline, {5, 5, 195, 31}},
                           TCase{FXDetailType::Outline, {7, 7, 193, 31}}}) {
        SCOPED_TRACE(static_cast<int>(c.Detail));
        FXEdit& edit = Add(L"abc");
        // AutoSize is off so the height stays 40 instead of following the font.
        edit.SetAutoSize(false);
        edit.SetBounds(10, 10, 200, 40);
        edit.SetDetail(c.Detail);
        const RECT text = edit.TxtRect();
        EXPECT_EQ((std::vector<LONG>{text.left, text.top, text.right, text.bottom}),
                  (std::vector<LONG>{c.Text.left, c.Text.top, c.Text.right, c.Text.bottom}));
        EXPECT_EQ(edit.LineRect().top, 38);
        edit.Free();
    }
}

TEST_F(FXEditTest, TheColoursFollowTheTheme) {
    FXEdit& edit = Add(L"abc");
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        ThemeManager().SetDarkTheme(dark);
        // Rebuilds the box's colours for the theme just set.
        edit.UpdateTheme(false);
        const FXCompleteColorSet& system = ThemeManager().SystemColor();
        // The idle field colour is the system's interior background lightened by 10; hover is 10
        // lighter again and press is the system background.
        const TColor none = ChangeColorLight(system.BackGroundInterior(), 10);
        EXPECT_EQ(edit.EditColors().None(), none);
        EXPECT_EQ(edit.EditColors().Hover(), ChangeColorLight(none, 10));
        EXPECT_EQ(edit.EditColors().Press(), system.BackGround());
        EXPECT_EQ(edit.DrawColors().BackGroundInterior(),
                  ChangeColorLight(system.BackGroundInterior(), dark ? 40 : -40));
        EXPECT_EQ(edit.DrawColors().Accent(), ThemeManager().AccentColor());
        EXPECT_EQ(edit.Font().Color(), system.ForeGround());
    }
    ThemeManager().SetDarkTheme(false);
}

TEST_F(FXEditTest, ADisabledBoxGreysItsTextInEitherTheme) {
    FXEdit& edit = Add(L"WWWW");
    // Text pixels of the colour, inside the text's rectangle.
    const auto ink = [&edit](TColor Color) {
        const RECT text = edit.TxtRect();
        int count = 0;
        for (int y = text.top; y < text.bottom; ++y) {
            for (int x = text.left; x < text.right; ++x) {
                count += ColorNear(PixelAt(edit.Buffer(), x, y), Color, 24) ? 1 : 0;
            }
        }
        return count;
    };
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        ThemeManager().SetDarkTheme(dark);
        edit.SetEnabled(false);
        EXPECT_EQ(edit.Font().Color(), FXDisabledColor);
        // More than 20 pixels in the disabled colour show the text is drawn greyed, not only that
        // the font's colour changed.
        EXPECT_GT(ink(FXDisabledColor), 20);
        edit.SetEnabled(true);
        const TColor foreground = ThemeManager().SystemColor().ForeGround();
        EXPECT_EQ(edit.Font().Color(), foreground);
        EXPECT_GT(ink(foreground), 20);
    }
    ThemeManager().SetDarkTheme(false);
}

TEST_F(FXEditTest, TheLineTakesTheAccentAndTheFieldItsPressColourWhileFocused) {
    FXEdit& edit = Add(L"");
    const int middle = edit.Width() / 2;
    const int lineY = (edit.LineRect().top + edit.LineRect().bottom) / 2;
    // Inside the border, above the text.
    const int fieldY = edit.TxtRect().top - 2;
    // While focused the line takes the accent colour and the field its press colour.
    EXPECT_EQ(edit.LineColor(), edit.DrawColors().Accent());
    EXPECT_TRUE(ColorNear(PixelAt(edit.Buffer(), middle, lineY), edit.DrawColors().Accent(), 4));
    EXPECT_TRUE(ColorNear(PixelAt(edit.Buffer(), middle, fieldY), edit.EditColors().Press(), 4));

    FForm->SetFocus();
    Application().ProcessMessages();
    EXPECT_EQ(edit.LineColor(), edit.DrawColors().BackGroundInterior());
    EXPECT_TRUE(ColorNear(PixelAt(edit.Buffer(), middle, lineY), edit.DrawColors().BackGroundInterior(), 4));
    EXPECT_TRUE(
        ColorNear(PixelAt(edit.Buffer(), middle, fieldY), edit.EditColors().GetColor(edit.InteractionState()), 4));
}

TEST_F(FXEditTest, TheCaretBlinksWhileFocusedAndShowsAtOnceWhereverItGoes) {
    FXEdit& edit = Add(L"abc");
    EXPECT_TRUE(edit.BlinkTimer().Enabled());
    ASSERT_TRUE(edit.CaretShown());
    // PumpUntil pumps messages until the condition holds; the caret must go dark by itself while
    // focused.
    ASSERT_TRUE(PumpUntil([&edit] { return !edit.CaretShown(); }));
    Press({VK_END});
    EXPECT_TRUE(edit.CaretShown()) << "a move shows the caret at once";
    ASSERT_TRUE(PumpUntil([&edit] { return !edit.CaretShown(); }));
    // After the move the blink continues: the caret hides and shows again.
    ASSERT_TRUE(PumpUntil([&edit] { return edit.CaretShown(); }));

    FForm->SetFocus();
    Application().ProcessMessages();
    EXPECT_FALSE(edit.BlinkTimer().Enabled());
    // Losing focus stops the blink timer and leaves the caret hidden.
    EXPECT_FALSE(edit.CaretShown());
}

TEST_F(FXEditTest, APasswordBoxDrawsTheMask) {
    FXEdit& edit = Add(L"WWWW");
    edit.SetPasswordChar(L'.');
    FForm->SetFocus();
    Application().ProcessMessages();
    const RECT text = edit.TxtRect();
    // The field colour is sampled at the right edge of the text rectangle, past where the dots are
    // drawn.
    const TColor fill = PixelAt(edit.Buffer(), text.right - 1, (text.top + text.bottom) / 2);
    int rightmost = -1;
    for (int y = text.top; y < text.bottom; ++y) {
        for (int x = text.left; x < text.right; ++x) {
            if (!ColorNear(PixelAt(edit.Buffer(), x, y), fill, 8)) {
                rightmost = std::max(rightmost, x);
            }
        }
    }
    ASSERT_GE(rightmost, text.left) << "the mask is drawn";
    EXPECT_LE(rightmost, XOf(edit, 4)) << "as wide as four dots, not four W";
    // Four dots measure under 32 pixels, so the mask is narrower than four W characters.
    EXPECT_LT(XOf(edit, 4) - text.left, 4 * 8);
}

TEST_F(FXEditTest, ScalingRoundTripsAndTheHeightFitsTheScaledFont) {
    FXEdit& edit = Add(L"abc");
    const int height = edit.Height();
    const int line = edit.LineSize();
    // Scaling by 150/100 turns the line size 2 into 3, and the height is recomputed from the
    // scaled font.
    edit.ChangeScale(150, 100);
    TBitmap measure(1, 1);
    measure.Canvas().Font().Assign(edit.Font());
    EXPECT_EQ(edit.LineSize(), 3);
    EXPECT_EQ(edit.Height(), measure.Canvas().TextHeight(L"|") + edit.LineSize() + 2 * edit.TextMarginY());
    // Scaling back by 100/150 restores the line size, the margin of 5 and the original height.
    edit.ChangeScale(100, 150);
    EXPECT_EQ(edit.LineSize(), line);
    EXPECT_EQ(edit.TextMarginX(), 5);
    EXPECT_EQ(edit.Height(), height);
}

// The context menu's data

TEST_F(FXEditTest, TheContextMenuShowsWhatTheBoxCanDoNow) {
    FXEdit& edit = Add(L"abc");
    struct TCase {
        const char* Name;
        bool Select, Password, ReadOnly, Clipboard, Edited;
        // Visibility expected for the five items in menu order.
        std::vector<bool> Visible; // Cut, Copy, Paste, Undo, Select All
    };
    const TCase cases[] = {
        {"nothing selected", false, false, false, false, false, {false, false, false, false, true}},
        {"a selection", true, false, false, false, false, {true, true, false, false, true}},
        {"a password", true, true, false, false, false, {false, false, false, false, true}},
        {"text to paste", false, false, false, true, false, {false, false, true, false, true}},
        {"after an edit", false, false, false, false, true, {false, false, false, true, true}},
        {"read-only", true, false, true, true, true, {false, true, false, false, true}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        edit.SetReadOnly(false);
        // A password character of 0 removes the mask.
        edit.SetPasswordChar(c.Password ? L'*' : 0);
        // Resetting the text before each case; only the edited case types "d" so that an undo step
        // exists.
        edit.SetText(L"abc");
        if (c.Edited) {
            edit.SetPosition(3);
            Type(L"d");
        }
        // Read-only is set after the edit, so the read-only case has undo history and a clipboard
        // text, yet only Copy and Select All show.
        edit.SetReadOnly(c.ReadOnly);
        SetClipboardText(c.Clipboard ? L"x" : L"");
        edit.SetPosition(0);
        edit.SetSelectionLength(c.Select ? 2 : 0);
        const std::vector<FXEditMenuItem> items = edit.MenuItems();
        ASSERT_EQ(items.size(), 5u);
        std::vector<bool> visible;
        for (const FXEditMenuItem& item : items) {
            visible.push_back(item.Visible);
        }
        EXPECT_EQ(visible, c.Visible);
    }
    const std::vector<FXEditMenuItem> items = edit.MenuItems();
    EXPECT_EQ(items[0].Caption, L"Cut");
    EXPECT_EQ(items[0].ShortCut, L"Ctrl+X");
    // Glyph is compared as a character code drawn by the menu.
    EXPECT_EQ(items[0].Glyph, L'\xE8C6');
    EXPECT_EQ(items[4].Caption, L"Select All");
    EXPECT_EQ(items[4].Action, FXEditAction::SelectAll);

    edit.SetReadOnly(false);
    edit.SetPasswordChar(0);
    edit.SetText(L"abc");
    // Perform runs an action as the menu would: cut all, paste twice, then one undo removes only
    // the second paste.
    edit.Perform(FXEditAction::SelectAll);
    edit.Perform(FXEditAction::Cut);
    EXPECT_EQ(edit.Text(), L"");
    edit.Perform(FXEditAction::Paste);
    edit.Perform(FXEditAction::Paste);
    EXPECT_EQ(edit.Text(), L"abcabc");
    edit.Perform(FXEditAction::Undo);
    EXPECT_EQ(edit.Text(), L"abc");
}

// Screen readers

TEST_F(FXEditTest, ScreenReadersReadTheTextButNeverAPassword) {
    FXEdit& edit = Add(L"C:\\Apps");
    edit.SetTextHint(L"Folder");
    TAccessibleRead read = ReadAccessible(edit.Handle());
    ASSERT_TRUE(read.Found);
    EXPECT_EQ(read.Role, ROLE_SYSTEM_TEXT);
    EXPECT_EQ(read.Value, L"C:\\Apps");
    // The accessible name comes from the text hint.
    EXPECT_EQ(read.Name, L"Folder");
    EXPECT_EQ(read.State & (STATE_SYSTEM_READONLY | STATE_SYSTEM_PROTECTED), 0);

    edit.SetReadOnly(true);
    EXPECT_NE(ReadAccessible(edit.Handle()).State & STATE_SYSTEM_READONLY, 0);

    edit.SetPasswordChar(L'*');
    read = ReadAccessible(edit.Handle());
    EXPECT_NE(read.State & STATE_SYSTEM_PROTECTED, 0);
    // With a mask the accessible value is empty: neither the text nor the mask is exposed.
    EXPECT_EQ(read.Value, L"") << "neither the password nor its mask";
}

TEST_F(FXEditTest, ScreenReadersHearOfEveryValueAndSelectionChange) {
    FXEdit& edit = Add(L"ab");
    // Records WinEvents in the range from value change to text selection change; Hooked reports
    // whether the hook was installed.
    TWinEventRecorder recorder(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_TEXTSELECTIONCHANGED);
    ASSERT_TRUE(recorder.Hooked());
    edit.SetPosition(2);
    Application().ProcessMessages();
    // Drops events raised while the test placed the caret.
    recorder.Events.clear();

    Type(L"c");
    Application().ProcessMessages();
    // Only the events raised for this box's window.
    std::vector<DWORD> events = recorder.ClientEventsOf(edit.Handle());
    EXPECT_NE(std::find(events.begin(), events.end(), EVENT_OBJECT_VALUECHANGE), events.end());
    EXPECT_EQ(events.back(), EVENT_OBJECT_TEXTSELECTIONCHANGED) << "the caret moved after the character";

    recorder.Events.clear();
    Press({VK_LEFT, Shift});
    Application().ProcessMessages();
    // Moving the selection raises exactly one selection change and no value change.
    EXPECT_EQ(recorder.ClientEventsOf(edit.Handle()), std::vector<DWORD>{EVENT_OBJECT_TEXTSELECTIONCHANGED});
}

} // namespace
