/*
 * Tests a themed button. The tests cover the colours each kind takes in light and dark themes and
 * when disabled, and the layout of caption, icon and dropdown column. They also cover what lands
 * in its paint buffer; mouse, keyboard and repeat input; what a click does for each kind; scaling;
 * freeing during a hover blend; and what a screen reader is told. The fixture builds a white
 * borderless form, adds buttons with animation off, then posts messages and pumps the queue so
 * that the button's window procedure handles them as real input. Expected colours come from small
 * functions of the theme's accent, background, foreground and interior.
 */
#include "framework/controls/FXButton.h"

#include "framework/core/ThemeManager.h"
#include "support/AccessibleProbe.h"
#include "support/PixelProbe.h"
#include "support/TestForms.h"
#include "support/TestMessagePump.h"
#include "sysutil/ColorUtils.h"
#include "sysutil/Exceptions.h"
#include "sysutil/Handles.h"
#include "sysutil/Seams.h"
#include "toolkit/LayoutReader.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Buttons on a plain form away from where other tests open windows; each test starts and ends
// in the light theme.
class FXButtonTest : public testing::Test {
protected:
    void SetUp() override {
        // The theme manager is shared across tests, so each test sets light first whatever an
        // earlier one left.
        ThemeManager().SetDarkTheme(false);
        // The pointer stays off the form unless a test moves it there: a form shown under it
        // gets a move, and so a hover, of its own.
        SetCursorPos(0, 0);
        FForm = MakeBorderlessForm(700, 500, 400, 300);
        FForm->SetColor(clWhite);
    }
    void TearDown() override {
        FForm.reset();
        // The theme is set back to light so the next test starts there whatever this one chose.
        ThemeManager().SetDarkTheme(false);
    }
    FXButton& Add(RECT Bounds = {10, 10, 150, 45}) {
        auto& button = FForm->Create<FXButton>();
        button.SetAnimation(false);
        // Bounds come in as edges and are turned into left, top, width and height. With animation
        // off, a state change shows at once instead of being blended over time.
        button.SetBounds(Bounds.left, Bounds.top, Bounds.right - Bounds.left, Bounds.bottom - Bounds.top);
        button.SetParent(FForm.get());
        return button;
    }
    void Post(TWinControl& Control, UINT Message, WPARAM WParam = 0, int X = 10, int Y = 10) {
        // The client point is packed into the LPARAM the way mouse messages carry it, and the
        // queue is pumped before the caller checks anything.
        PostMessageW(Control.Handle(), Message, WParam, MAKELPARAM(X, Y));
        Application().ProcessMessages();
    }
    // The real pointer rests over the control, so the system's leave tracking stays quiet.
    void Hover(FXButton& Button) {
        // Client (10, 10) is turned into screen coordinates for SetCursorPos; the posted move then
        // uses that same client point.
        const POINT point = Button.ClientToScreen({10, 10});
        SetCursorPos(point.x, point.y);
        Application().ProcessMessages();
        Post(Button, WM_MOUSEMOVE);
        ASSERT_EQ(Button.InteractionState(), FXControlState::Hover);
    }

    TComponentPtr<TForm> FForm;
};

// Colours

struct TKindColors {
    const char* Name;
    FXButtonKind Kind;
    bool Checked;
    // The border width the kind is expected to report; link and flat kinds have none.
    float Border;
    // Only the link kind shows the hand cursor.
    TCursor Cursor;
    // From accent, background, foreground, interior and the theme's a and b: none, hover, press
    // backgrounds, then the foreground of none and hover, and of press.
    TColor (*BgNone)(TColor Acc, TColor Bg, TColor Int, int B);
    TColor (*BgHover)(TColor Acc, TColor Bg, TColor None, int A);
    TColor (*BgPress)(TColor Acc, TColor Int, TColor None, int A, int B);
    TColor (*Fg)(TColor Acc, TColor Bg, TColor Fg);
    TColor (*FgPress)(TColor Acc, TColor Bg, TColor Fg, TColor None, int A);
};

// Plain kinds sit on the interior colour shifted by -b, which is +5 in the light theme and -5 in
// the dark one.
TColor GreyNone(TColor, TColor, TColor Int, int B) {
    return ChangeColorLight(Int, -B);
}
TColor AccentNone(TColor Acc, TColor, TColor, int) {
    return Acc;
}
TColor BackgroundNone(TColor, TColor Bg, TColor, int) {
    return Bg;
}
TColor LighterNone(TColor, TColor, TColor None, int A) {
    return ChangeColorLight(None, A);
}
TColor LighterBackground(TColor, TColor Bg, TColor, int A) {
    return ChangeColorLight(Bg, A);
}
// Accent-coloured kinds shift the accent by -a on hover and by -(a + b) on press, so in the dark
// theme hover is -10 and press -15.
TColor DarkerAccent(TColor Acc, TColor, TColor, int A) {
    return ChangeColorLight(Acc, -A);
}
TColor InteriorPress(TColor, TColor Int, TColor, int A, int) {
    return ChangeColorLight(Int, -A);
}
TColor AccentPress(TColor Acc, TColor, TColor, int A, int B) {
    return ChangeColorLight(Acc, -(A + B));
}
TColor LinkPress(TColor, TColor, TColor None, int, int B) {
    return ChangeColorLight(None, -B);
}
TColor Foreground(TColor, TColor, TColor Fg) {
    return Fg;
}
TColor OnAccent(TColor, TColor Bg, TColor) {
    return Bg;
}
TColor AccentText(TColor Acc, TColor, TColor) {
    return Acc;
}
// The pressed caption is the foreground blended with the none background through ColorBlend at
// 100.
TColor FadedForeground(TColor, TColor, TColor Fg, TColor None, int) {
    return ColorBlend(Fg, None, 100);
}
TColor FadedOnAccent(TColor Acc, TColor Bg, TColor, TColor, int) {
    return ColorBlend(Bg, Acc, 100);
}
TColor DarkerLink(TColor Acc, TColor, TColor, TColor, int A) {
    return ChangeColorLight(Acc, -A);
}

// A checked toggle follows the accent rules and an unchecked one the plain grey rules; link and
// flat kinds have no border and sit on the background.
const TKindColors KindColors[] = {
    {"Normal", FXButtonKind::Normal, false, 1.0f, TCursor::Arrow, GreyNone, LighterNone, InteriorPress, Foreground,
     FadedForeground},
    {"Dropdown", FXButtonKind::Dropdown, false, 1.0f, TCursor::Arrow, GreyNone, LighterNone, InteriorPress, Foreground,
     FadedForeground},
    {"unchecked Toggle", FXButtonKind::Toggle, false, 1.0f, TCursor::Arrow, GreyNone, LighterNone, InteriorPress,
     Foreground, FadedForeground},
    {"Accent", FXButtonKind::Accent, false, 1.0f, TCursor::Arrow, AccentNone, DarkerAccent, AccentPress, OnAccent,
     FadedOnAccent},
    {"checked Toggle", FXButtonKind::Toggle, true, 1.0f, TCursor::Arrow, AccentNone, DarkerAccent, AccentPress,
     OnAccent, FadedOnAccent},
    {"Link", FXButtonKind::Link, false, 0.0f, TCursor::Hand, BackgroundNone, LighterBackground, LinkPress, AccentText,
     DarkerLink},
    {"Flat", FXButtonKind::Flat, false, 0.0f, TCursor::Arrow, BackgroundNone, LighterBackground, InteriorPress,
     Foreground, FadedForeground},
};

TEST_F(FXButtonTest, EveryEffectiveKindTakesItsColoursInBothThemes) {
    for (const bool dark : {false, true}) {
        ThemeManager().SetDarkTheme(dark);
        // a and b change sign with the theme: 10 and 5 in dark, -10 and -5 in light.
        const int a = dark ? 10 : -10;
        const int b = dark ? 5 : -5;
        const FXCompleteColorSet& theme = ThemeManager().SystemColor();
        const TColor acc = theme.Accent();
        const TColor bg = theme.BackGround();
        const TColor fg = theme.ForeGround();
        const TColor interior = theme.BackGroundInterior();
        for (const TKindColors& kind : KindColors) {
            SCOPED_TRACE(std::string(kind.Name) + (dark ? " dark" : " light"));
            FXButton& button = Add();
            button.SetButtonKind(kind.Kind);
            button.SetChecked(kind.Checked);
            const FXColorStateSet& colors = button.ButtonColors();
            const TColor none = kind.BgNone(acc, bg, interior, b);
            EXPECT_EQ(colors.BackGroundNone(), none);
            EXPECT_EQ(colors.BackGroundHover(), kind.BgHover(acc, bg, none, a));
            EXPECT_EQ(colors.BackGroundPress(), kind.BgPress(acc, interior, none, a, b));
            EXPECT_EQ(colors.ForeGroundNone(), kind.Fg(acc, bg, fg));
            // Hover keeps the same caption colour as the resting state.
            EXPECT_EQ(colors.ForeGroundHover(), kind.Fg(acc, bg, fg));
            EXPECT_EQ(colors.ForeGroundPress(), kind.FgPress(acc, bg, fg, none, a));
            EXPECT_EQ(button.BorderWidth(), kind.Border);
            EXPECT_EQ(button.Cursor(), kind.Cursor);

            // Disabled: a grey shape and a caption blended towards it; hover and press keep theirs.
            const TColor enabledText = colors.ForeGroundNone();
            // Disabling also greys the accent in DrawColors, not only the button colours.
            button.SetEnabled(false);
            const TColor grey = ColorToGrayscale(none);
            EXPECT_EQ(button.ButtonColors().BackGroundNone(), grey);
            EXPECT_EQ(button.ButtonColors().ForeGroundNone(), ColorBlend(grey, ColorToGrayscale(enabledText), 100));
            EXPECT_EQ(button.ButtonColors().BackGroundHover(), kind.BgHover(acc, bg, none, a));
            EXPECT_EQ(button.DrawColors().Accent(), ColorToGrayscale(acc));
            button.SetEnabled(true);
            EXPECT_EQ(button.ButtonColors().BackGroundNone(), none) << "enabled again, the colours come back";
            // Freeing the button lets the next kind start on a fresh button rather than one
            // carrying the last kind and check state.
            button.Free();
        }
    }
}

TEST_F(FXButtonTest, CustomButtonColoursReplaceTheComputedOnesForTheTheme) {
    FXButton& button = Add();
    // Slot 0 applies in the light theme and slot 6 in the dark one. The set is used only once it
    // is enabled and UpdateTheme runs, and switching theme needs UpdateTheme again to pick the
    // other slot.
    button.CustomButtonColors().SetColor(0, 0x112233); // light background none
    button.CustomButtonColors().SetColor(6, 0x445566); // dark background none
    button.CustomButtonColors().SetEnabled(true);
    button.UpdateTheme(false);
    EXPECT_EQ(button.ButtonColors().BackGroundNone(), 0x112233u);
    ThemeManager().SetDarkTheme(true);
    button.UpdateTheme(false);
    EXPECT_EQ(button.ButtonColors().BackGroundNone(), 0x445566u);
}

// Layout

// The line height and caption width a button's layout measures.
struct TMeasure {
    int LineHeight;
    int TextWidth;
};

// Measures with the button's font on a scratch bitmap: the line height from a fixed sample and the
// width of the caption actually shown. This way the expectations follow whatever font the system
// supplies.
TMeasure Measure(FXButton& Button) {
    TBitmap scratch(10, 10);
    scratch.Canvas().Font().Assign(Button.Font());
    return {scratch.Canvas().TextHeight(L"ABC..."), scratch.Canvas().TextWidth(Button.DisplayedText())};
}

int Width(const RECT& Rect) {
    return Rect.right - Rect.left;
}
int Height(const RECT& Rect) {
    return Rect.bottom - Rect.top;
}

TEST_F(FXButtonTest, WithoutAnIconTheCaptionWrapsAndIsCentredVerticallyWhateverTheSettings) {
    FXButton& button = Add({0, 0, 200, 60});
    button.SetWordWrap(false);
    // Without an icon, Ending is replaced by vertical centring and word wrap is forced on; only
    // the horizontal choice survives.
    button.SetLayoutVertical(FXLayout::Ending);
    button.SetLayoutHorizontal(FXLayout::Beginning);
    button.SetMargin(2);
    const RECT content = button.CaptionRect();
    EXPECT_EQ(content.left, 2 + 3 + 5) << "margin, line width and 5";
    // The same inset of 2 + 3 + 5 = 10 comes off the bottom as off the left.
    EXPECT_EQ(content.bottom, 60 - 10);
    EXPECT_EQ(button.TextRect().left, content.left);
    EXPECT_EQ(button.TextRect().right, content.right);
    EXPECT_EQ(button.TextFlags().Bits(),
              (FXTextFlags{FXTextFlag::WordWrap, FXTextFlag::VerticalCenter, FXTextFlag::Left}.Bits()));
}

struct TIconLayoutCase {
    const char* Name;
    FXDrawLayout Layout;
    FXLayout Horizontal;
    FXLayout Vertical;
};

TEST_F(FXButtonTest, TheIconSitsBesideOrAboveTheCaptionWithAFivePixelGap) {
    const TIconLayoutCase cases[] = {
        {"left, centred", FXDrawLayout::Left, FXLayout::Center, FXLayout::Center},
        {"right, at the end, top", FXDrawLayout::Right, FXLayout::Ending, FXLayout::Beginning},
        {"left, at the beginning, bottom", FXDrawLayout::Left, FXLayout::Beginning, FXLayout::Ending},
        {"top, centred", FXDrawLayout::Top, FXLayout::Center, FXLayout::Center},
        {"bottom, at the end", FXDrawLayout::Bottom, FXLayout::Ending, FXLayout::Ending},
        {"top, at the beginning", FXDrawLayout::Top, FXLayout::Beginning, FXLayout::Beginning},
    };
    for (const TIconLayoutCase& layout : cases) {
        SCOPED_TRACE(layout.Name);
        FXButton& button = Add({0, 0, 260, 120});
        button.SetText(L"Next");
        button.Image().SetEnabled(true);
        button.SetImageLayout(layout.Layout);
        button.SetLayoutHorizontal(layout.Horizontal);
        button.SetLayoutVertical(layout.Vertical);
        const TMeasure measured = Measure(button);
        // The icon is a square 1.25 line heights wide, rounded; a line height of 16 gives 20.
        const int s = static_cast<int>(std::lround(measured.LineHeight * 1.25));
        const RECT content = button.CaptionRect();
        const RECT icon = button.ImageRect();
        const RECT text = button.TextRect();
        EXPECT_EQ(Width(icon), s);
        EXPECT_EQ(Height(icon), s);
        const bool sideBySide = layout.Layout == FXDrawLayout::Left || layout.Layout == FXDrawLayout::Right;
        if (sideBySide) {
            EXPECT_EQ(Width(text), measured.TextWidth);
            EXPECT_EQ(Height(text), Height(content)) << "the caption keeps the full height";
            const RECT& first = layout.Layout == FXDrawLayout::Left ? icon : text;
            const RECT& second = layout.Layout == FXDrawLayout::Left ? text : icon;
            EXPECT_EQ(second.left, first.right + 5);
            // With a content width of 240, a caption of 40 and an icon of 20, room is 180, Ending
            // starts the pair 180 past the left edge and Center 90 past it.
            const int room = Width(content) - measured.TextWidth - s;
            const int expectedStart = layout.Horizontal == FXLayout::Beginning ? content.left
                                      : layout.Horizontal == FXLayout::Ending
                                          ? content.left + room
                                          : content.left + static_cast<int>(std::lround(room / 2.0));
            EXPECT_EQ(first.left, expectedStart);
            // Only the icon moves vertically; the caption keeps the full content height.
            const int expectedTop = layout.Vertical == FXLayout::Beginning ? content.top
                                    : layout.Vertical == FXLayout::Ending  ? content.bottom - s
                                                                           : content.top + (Height(content) - s) / 2;
            EXPECT_EQ(icon.top, expectedTop);
        } else {
            EXPECT_EQ(Height(text), measured.LineHeight) << "one line";
            EXPECT_EQ(Width(text), Width(content)) << "the caption keeps the full width";
            const RECT& first = layout.Layout == FXDrawLayout::Top ? icon : text;
            const RECT& second = layout.Layout == FXDrawLayout::Top ? text : icon;
            EXPECT_EQ(second.top, first.bottom + 5);
            const int expectedLeft = layout.Horizontal == FXLayout::Beginning ? content.left
                                     : layout.Horizontal == FXLayout::Ending  ? content.right - s
                                                                              : content.left + (Width(content) - s) / 2;
            EXPECT_EQ(icon.left, expectedLeft);
        }
        button.Free();
    }
}

// When caption and icon do not fit, the Ending alignment is dropped: the icon starts at the
// content's left edge, the caption 5 after it, and the caption is given the content width minus
// the icon size.
TEST_F(FXButtonTest, ACaptionTooWideBesideTheIconStartsAtTheLeftEdgeAndGetsWhatIsLeft) {
    FXButton& button = Add({0, 0, 120, 40});
    button.SetText(L"A caption far wider than the button it is written on");
    button.Image().SetEnabled(true);
    button.SetLayoutHorizontal(FXLayout::Ending);
    const int s = static_cast<int>(std::lround(Measure(button).LineHeight * 1.25));
    const RECT content = button.CaptionRect();
    EXPECT_EQ(button.ImageRect().left, content.left);
    EXPECT_EQ(button.TextRect().left, content.left + s + 5);
    EXPECT_EQ(Width(button.TextRect()), Width(content) - s);
}

TEST_F(FXButtonTest, ADropdownReservesAnArrowColumnOfAtLeastThirtyPixels) {
    for (const int fontHeight : {22, 40}) {
        SCOPED_TRACE(fontHeight);
        FXButton& button = Add({0, 0, 240, 80});
        button.Font().SetHeight(fontHeight);
        button.SetButtonKind(FXButtonKind::Dropdown);
        const int h = Measure(button).LineHeight;
        // The arrow column is the line height but never under 30: a line height of 25 gives 30, 45
        // gives 45. The caption stops 5 before the column.
        const int column = h < 31 ? 30 : h;
        if (fontHeight == 40) {
            // Unless the larger font really measures past 30, both rounds would only test the 30
            // floor.
            ASSERT_GE(h, 31) << "the larger font must reach past 30";
        }
        const RECT indicator = button.IndicatorRect();
        EXPECT_EQ(Width(indicator), column);
        EXPECT_EQ(button.CaptionRect().right, indicator.left - 5);
        button.Free();
    }
}

// Drawing

TEST_F(FXButtonTest, TheFillAndTheCaptionAreWhereTheLayoutPutsThem) {
    // For both a grey and an accent fill, the buffer is read straight after Invalidate, and the
    // test expects the caption to be drawn only inside TextRect.
    for (const FXButtonKind kind : {FXButtonKind::Normal, FXButtonKind::Accent}) {
        FXButton& button = Add({10, 10, 170, 50});
        button.SetButtonKind(kind);
        button.SetText(L"Install");
        button.SetLayoutHorizontal(FXLayout::Beginning);
        button.Invalidate();
        const TBitmap& face = button.Buffer();
        const TColor fill = button.ButtonColors().BackGroundNone();
        const TColor text = button.ButtonColors().ForeGroundNone();
        // Right of the caption and inside the border: nothing but the fill.
        EXPECT_TRUE(ColorNear(PixelAt(face, 140, 20), fill, 3)) << ColorText(PixelAt(face, 140, 20));
        int textPixels = 0;
        int strayPixels = 0;
        // Three pixels at each edge are skipped, leaving the border out of the count.
        for (int y = 3; y < face.Height() - 3; ++y) {
            for (int x = 3; x < face.Width() - 3; ++x) {
                // A tolerance of 40 lets softened caption edges count as caption pixels.
                if (!ColorNear(PixelAt(face, x, y), text, 40)) {
                    continue;
                }
                const RECT box = button.TextRect();
                const POINT point{x, y};
                (PtInRect(&box, point) ? textPixels : strayPixels)++;
            }
        }
        EXPECT_GT(textPixels, 20) << "the caption is drawn";
        EXPECT_EQ(strayPixels, 0) << "nothing in the caption's colour outside its box";
        button.Free();
    }
}

// Pixels of Face near Color inside Box.
int PixelsNear(const TBitmap& Face, const RECT& Box, TColor Color) {
    // The box is clipped to the bitmap, so an icon rectangle reaching past the buffer edge reads
    // nothing outside it.
    int count = 0;
    for (int y = std::max<int>(Box.top, 0); y < std::min<int>(Box.bottom, Face.Height()); ++y) {
        for (int x = std::max<int>(Box.left, 0); x < std::min<int>(Box.right, Face.Width()); ++x) {
            count += ColorNear(PixelAt(Face, x, y), Color, 40) ? 1 : 0;
        }
    }
    return count;
}

TEST_F(FXButtonTest, TheStateIconIsDrawnInTheIconBoxInTheCaptionsColour) {
    FXButton& button = Add({10, 10, 170, 50});
    // The state icon is given as a Segoe glyph; with the state on and a zero duration the state
    // stays shown while the buffer is read.
    button.StateImage().SetEnabled(true);
    button.StateImage().SetSelectSegoe(L"\xE73E");
    button.SetStateText(L"Done");
    button.SetStateDuration(0);
    const TColor text = button.ButtonColors().ForeGroundNone();
    button.SetStateEnabled(true);
    button.Invalidate();
    const RECT icon = button.ImageRect();
    EXPECT_GT(PixelsNear(button.Buffer(), icon, text), 10) << "the check mark is drawn";
    button.StateImage().SetEnabled(false);
    button.Invalidate();
    // The same box must hold no caption-coloured pixel once the state icon is off.
    EXPECT_EQ(PixelsNear(button.Buffer(), icon, text), 0) << "a state without an icon leaves its box empty";
}

TEST_F(FXButtonTest, AnUnderlineLeavesAnAccentStripAtTheBottom) {
    FXButton& button = Add({10, 10, 170, 50});
    // The button is 40 high, so row 37 lies in the bottom strip and should show the accent, while
    // row 20 keeps the resting background.
    button.SetDetail(FXDetailType::Underline);
    button.Invalidate();
    const TBitmap& face = button.Buffer();
    EXPECT_TRUE(ColorNear(PixelAt(face, 80, 37), button.DrawColors().Accent(), 3)) << ColorText(PixelAt(face, 80, 37));
    EXPECT_TRUE(ColorNear(PixelAt(face, 80, 20), button.ButtonColors().BackGroundNone(), 3));
}

// Input

TEST_F(FXButtonTest, OnlyTheLeftButtonPressesAndAReleaseAfterLeavingGivesHover) {
    FXButton& button = Add();
    int clicks = 0;
    button.SetOnClick([&clicks](TPersistent*) { ++clicks; });
    FForm->Show();
    Hover(button);
    // The right button leaves the state at Hover and gives no click.
    Post(button, WM_RBUTTONDOWN, MK_RBUTTON);
    EXPECT_EQ(button.InteractionState(), FXControlState::Hover) << "the right button does not press";
    Post(button, WM_RBUTTONUP);
    EXPECT_EQ(clicks, 0);

    Post(button, WM_LBUTTONDOWN, MK_LBUTTON);
    EXPECT_EQ(button.InteractionState(), FXControlState::Press);
    // A left press followed by leaving drops the state to None.
    Post(button, WM_MOUSELEAVE);
    EXPECT_EQ(button.InteractionState(), FXControlState::None);
    // The release at x 400 lies outside the 140-wide button, so it returns Hover without a click.
    Post(button, WM_LBUTTONUP, 0, 400, 10);
    EXPECT_EQ(button.InteractionState(), FXControlState::Hover);
    EXPECT_EQ(clicks, 0) << "released outside: no click";
}

TEST_F(FXButtonTest, EnterAndSpacePressTheFocusedButtonOnce) {
    FXButton& button = Add();
    int clicks = 0;
    button.SetOnClick([&clicks](TPersistent*) { ++clicks; });
    FForm->Show();
    button.SetFocus();
    for (const WORD key : {WORD{VK_SPACE}, WORD{VK_RETURN}}) {
        SCOPED_TRACE(key);
        clicks = 0;
        // An lParam of 1 is a first key-down with a repeat count of 1; 0xC0000001 on the key-up
        // sets the previous-state and transition bits, as the system does for a release.
        PostMessageW(button.Handle(), WM_KEYDOWN, key, 1);
        Application().ProcessMessages();
        EXPECT_EQ(button.InteractionState(), FXControlState::Press);
        PostMessageW(button.Handle(), WM_KEYUP, key, 0xC0000001);
        Application().ProcessMessages();
        EXPECT_EQ(button.InteractionState(), FXControlState::None);
        EXPECT_EQ(clicks, 1);
    }
}

TEST_F(FXButtonTest, HoldingARepeatingButtonClicksAgainUntilReleased) {
    FXButton& button = Add();
    button.SetRepeatWhenPressed(true);
    int clicks = 0;
    button.SetOnClick([&clicks](TPersistent*) { ++clicks; });
    FForm->Show();
    Hover(button);
    Post(button, WM_LBUTTONDOWN, MK_LBUTTON);
    // The press starts the repeat timer at 500 ms; once repeating, it runs at 50 ms.
    EXPECT_TRUE(button.RepeatTimer().Enabled());
    EXPECT_EQ(button.RepeatTimer().Interval(), 500u) << "the first repeat waits longer";
    ASSERT_TRUE(PumpUntil([&] { return clicks >= 3; }));
    EXPECT_EQ(button.RepeatTimer().Interval(), 50u);
    const int held = clicks;
    // The release stops the timer and, being inside the button, adds one final click.
    Post(button, WM_LBUTTONUP);
    EXPECT_FALSE(button.RepeatTimer().Enabled());
    EXPECT_EQ(clicks, held + 1) << "the release inside is one more click";
}

// Clicks

TEST_F(FXButtonTest, AToggleFlipsAndTakesTheAccentColoursWhenChecked) {
    FXButton& button = Add();
    button.SetButtonKind(FXButtonKind::Toggle);
    int checks = 0;
    button.SetOnCheck([&checks](TPersistent*) { ++checks; });
    // Each click flips Checked and raises OnCheck; while checked, the resting background is the
    // accent.
    button.Click();
    EXPECT_TRUE(button.Checked());
    EXPECT_EQ(button.ButtonColors().BackGroundNone(), button.DrawColors().Accent());
    button.Click();
    EXPECT_FALSE(button.Checked());
    EXPECT_EQ(checks, 2);
}

// Records where Popup was asked to open, instead of showing a menu.
struct TPopupLog : FXPopup {
    std::vector<POINT> Opened;
    void Popup(int X, int Y) override { Opened.push_back({X, Y}); }
};

TEST_F(FXButtonTest, ADropdownOpensItsMenuBelowAndALinkOpensItsAddress) {
    FXButton& dropdown = Add({10, 10, 150, 45});
    dropdown.SetButtonKind(FXButtonKind::Dropdown);
    TPopupLog menu;
    int dropped = 0;
    dropdown.SetOnDropDown([&dropped](TPersistent*) { ++dropped; });
    FForm->Show();
    // OnDropDown is raised even when no menu is attached.
    dropdown.Click();
    EXPECT_EQ(dropped, 1) << "raised without a menu too";
    dropdown.SetDropDown(&menu);
    dropdown.Click();
    ASSERT_EQ(menu.Opened.size(), 1u);
    // The menu opens at client (0, 40) in screen coordinates: the button's height of 35 plus a gap
    // of 5.
    const POINT below = dropdown.ClientToScreen({0, 35 + 5});
    EXPECT_EQ(menu.Opened[0].x, below.x);
    EXPECT_EQ(menu.Opened[0].y, below.y);

    std::vector<TProgramStart> started;
    // Program starts are captured instead of run, and an empty TProgramRun is returned, so the
    // link click is recorded without opening anything.
    TStartOverride record([&started](const TProgramStart& Start) {
        started.push_back(Start);
        return TProgramRun{};
    });
    FXButton& link = Add({10, 60, 150, 95});
    link.SetButtonKind(FXButtonKind::Link);
    int opened = 0;
    link.SetOnOpenLink([&opened](TPersistent*) { ++opened; });
    link.Click();
    EXPECT_TRUE(started.empty()) << "no address, nothing opened";
    link.SetHyperLinkURL(L"https://example.org/help");
    link.Click();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].Verb, L"open");
    EXPECT_EQ(started[0].FileName, L"https://example.org/help");
    EXPECT_EQ(started[0].ShowCommand, SW_SHOWNORMAL);
    // OnOpenLink fired on both clicks, including the one without an address that started nothing.
    EXPECT_EQ(opened, 2);
}

// A menu that is a component, named by a stored layout.
class TMenuComponent : public TComponent, public FXPopup {
public:
    // Both a component, so a layout can create and name it, and a popup, so it can serve as a
    // button's DropDown.
    explicit TMenuComponent(TOwnerArg AOwner) : TComponent(AOwner) {}
    void Popup(int, int) override {}
};

TEST_F(FXButtonTest, AStoredDropDownMenuFreedBeforeItsButtonIsLetGo) {
    // Registering both class names lets ReadLayout build them from the layout's class fields.
    TComponentClasses::Register<FXButton>(L"FXButton");
    TComponentClasses::Register<TMenuComponent>(L"TMenuComponent");
    ReadLayout(*FForm, R"({ "class": "TForm", "components": [
                            { "class": "FXButton", "name": "Choose",
                              "properties": { "ButtonKind": "Dropdown", "DropDown": "Choices", "PopupMenu": "Choices" } },
                            { "class": "TMenuComponent", "name": "Choices" } ] })",
               L"Menus", {});
    auto* button = dynamic_cast<FXButton*>(FForm->FindComponent(L"Choose"));
    TComponent* menu = FForm->FindComponent(L"Choices");
    ASSERT_TRUE(button != nullptr && menu != nullptr);
    EXPECT_EQ(dynamic_cast<TComponent*>(button->DropDown()), menu);
    EXPECT_EQ(button->GetProperty(L"PopupMenu"), TPropertyValue::Object(menu));
    // DropDown and PopupMenu name the same component; freeing it must clear both references on the
    // button.
    menu->Free();
    EXPECT_EQ(button->DropDown(), nullptr);
    EXPECT_EQ(button->PopupMenu(), nullptr);
}

TEST_F(FXButtonTest, AClickHandsItsModalResultToTheFormUnlessTheOwnerVetoes) {
    FXButton& plain = Add();
    // A click copies the button's ModalResult to the owning form.
    plain.SetModalResult(7);
    plain.Click();
    EXPECT_EQ(FForm->ModalResult(), 7);

    // The veto is connected by a stored layout, the way the installer's forms connect it.
    bool veto = true;
    TEventHandlers handlers;
    // The handler is registered as AskFirst so the layout's OnBeforeModalResult can find it by
    // name; it lets the result through only when veto is false.
    handlers.Add(L"AskFirst", FXBeforeModalResultEvent([&veto](TPersistent*, bool& SendModal) { SendModal = !veto; }));
    ReadLayout(*FForm, R"({ "class": "TForm", "components": [ { "class": "FXButton", "name": "Ok",
                            "properties": { "ModalResult": 6, "OnBeforeModalResult": "AskFirst" } } ] })",
               L"Veto", handlers);
    auto* button = dynamic_cast<FXButton*>(FForm->FindComponent(L"Ok"));
    ASSERT_NE(button, nullptr);
    button->Click();
    EXPECT_EQ(FForm->ModalResult(), 7) << "vetoed";
    veto = false;
    button->Click();
    EXPECT_EQ(FForm->ModalResult(), 6);
    // Zero is handed on too, resetting the form's result.
    button->SetModalResult(0);
    button->Click();
    EXPECT_EQ(FForm->ModalResult(), 0) << "0 is passed on too";
}

TEST_F(FXButtonTest, TheCheckedTagIsTheFirstCheckedSiblingsOrTheOwn) {
    FXButton& first = Add({0, 0, 50, 30});
    FXButton& second = Add({60, 0, 110, 30});
    FXButton& third = Add({120, 0, 170, 30});
    first.SetTag(1);
    second.SetTag(2);
    third.SetTag(3);
    EXPECT_EQ(first.GetCheckedTag(), 1);
    // With third and then second checked, first reports 2; with none checked it reported its own
    // tag.
    third.SetChecked(true);
    second.SetChecked(true);
    EXPECT_EQ(first.GetCheckedTag(), 2);
}

// The state caption

TEST_F(FXButtonTest, AutoStateToggleFlipsWithoutADurationAndShowsTheStateAgainWithOne) {
    FXButton& button = Add();
    button.SetText(L"Copy");
    button.SetStateText(L"Copied");
    // AutoStateToggle flips between caption and state text on each click; with a duration of 0 no
    // timer runs, so the state stays until the next click.
    button.SetAutoStateToggle(true);
    button.SetStateDuration(0);
    button.Click();
    EXPECT_EQ(button.DisplayedText(), L"Copied");
    EXPECT_FALSE(button.StateTimer().Enabled()) << "without a duration the state stays";
    button.Click();
    EXPECT_EQ(button.DisplayedText(), L"Copy");

    button.SetStateDuration(60);
    // Two clicks in a row: without a duration the second would flip back to the caption, but with
    // one it shows the state again and restarts the timer.
    button.Click();
    button.Click();
    EXPECT_TRUE(button.StateEnabled()) << "each click shows the state again";
    EXPECT_TRUE(button.StateTimer().Enabled());
    EXPECT_EQ(button.StateTimer().Interval(), 60u);
    // When the timer fires it turns the state off, brings the caption back and stops itself.
    ASSERT_TRUE(PumpUntil([&] { return !button.StateEnabled(); }));
    EXPECT_EQ(button.DisplayedText(), L"Copy");
    EXPECT_FALSE(button.StateTimer().Enabled());
}

TEST_F(FXButtonTest, ScalingWidensTheDecorationAndTheMargin) {
    FXButton& button = Add();
    button.SetMargin(3);
    button.Image().SetEnabled(true);
    // ChangeScale(3, 2) multiplies by 1.5: line width 3 becomes 4.5, border 1 becomes 1.5, and
    // margin 3 becomes 4.5, reported as 5.
    button.ChangeScale(3, 2);
    EXPECT_FLOAT_EQ(button.LineWidth(), 4.5f);
    EXPECT_EQ(Width(button.ImageRect()), std::lround(Measure(button).LineHeight * 1.25))
        << "the icon grows with the font, once";
    EXPECT_FLOAT_EQ(button.BorderWidth(), 1.5f);
    EXPECT_EQ(button.Margin(), 5);
    EXPECT_EQ(button.CaptionRect().left, 5 + 5 + 5) << "the layout follows";
    button.UpdateTheme(false);
    EXPECT_FLOAT_EQ(button.BorderWidth(), 1.5f) << "a theme change keeps the scaled border";
}

// Freeing

// A button that, once its free has begun, runs WhileFreed while it is still whole, and reports
// every repaint asked of it meanwhile.
class TDoomedButton : public FXButton {
public:
    using FXButton::FXButton;
    // Counts only the repaints asked for while WhileFreed runs, then repaints as usual.
    void Invalidate() override {
        if (FInWhileFreed && OnRepaintWhileFreed) {
            OnRepaintWhileFreed();
        }
        FXButton::Invalidate();
    }
    std::function<void()> WhileFreed;
    std::function<void()> OnRepaintWhileFreed;

protected:
    // WhileFreed runs before the base class begins its own teardown, with the flag set so that
    // Invalidate can tell those repaints apart.
    void BeforeDestruction() override {
        if (WhileFreed) {
            FInWhileFreed = true;
            WhileFreed();
            FInWhileFreed = false;
        }
        FXButton::BeforeDestruction();
    }

private:
    bool FInWhileFreed = false;
};

TEST_F(FXButtonTest, FreeingAButtonDuringItsHoverBlendReachesNothingFreed) {
    auto& doomed = FForm->Create<TDoomedButton>();
    doomed.SetBounds(10, 10, 140, 35);
    doomed.SetParent(FForm.get());
    FXButton& witness = Add({10, 60, 150, 95});
    doomed.SetAnimation(true);
    witness.SetAnimation(true);
    int repaintsWhileFreed = 0;
    doomed.OnRepaintWhileFreed = [&] { ++repaintsWhileFreed; };
    // Both blends run equally long; the witness's end shows the other one has run out too, all
    // of its steps served while the button was being freed.
    doomed.WhileFreed = [&] { PumpUntil([&] { return !witness.Animating(); }); };
    FForm->Show();
    // Both blends start together and last equally long, so the witness's end marks the end of the
    // doomed one too.
    doomed.SetState(FXControlState::Hover);
    witness.SetState(FXControlState::Hover);
    ASSERT_TRUE(doomed.Animating());
    // The test expects the free to have detached the doomed button's blend before WhileFreed pumps
    // messages, so no blend step reaches its Invalidate.
    doomed.Free();
    EXPECT_FALSE(witness.Animating());
    EXPECT_EQ(repaintsWhileFreed, 0) << "no step of the blend reached the button";
}

TEST_F(FXButtonTest, ABlendThatFailsToPaintLeavesTheButtonFreeToBlendAgain) {
    std::vector<std::wstring> reports;
    // Messages meant for the user are captured here and answered with IDOK.
    const TMessageOverride messages([&](const std::wstring&, const std::wstring& Text, UINT) {
        reports.push_back(Text);
        return IDOK;
    });
    FXButton& button = Add();
    button.SetAnimation(true);
    bool fail = false;
    button.SetOnPaintBuffer([&](TPersistent*) {
        if (fail) {
            throw EError(L"The button could not be painted.");
        }
    });
    FForm->Show();

    fail = true;
    // A paint that fails on the state change itself propagates out of SetState and leaves no blend
    // running.
    EXPECT_THROW(button.SetState(FXControlState::Hover), EError) << "the repaint of the change itself";
    EXPECT_FALSE(button.Animating());

    fail = false;
    button.SetState(FXControlState::None);
    ASSERT_TRUE(button.Animating());
    fail = true;
    // A failure during a blend step is reported through the message hook instead of being thrown,
    // and the blend stops.
    ASSERT_TRUE(PumpUntil([&] { return !reports.empty(); })) << "a step of the blend";
    EXPECT_EQ(reports.front(), L"The button could not be painted.");
    fail = false;
    EXPECT_FALSE(button.Animating());
    // After a failed blend, the next state change is expected to blend normally again.
    button.SetState(FXControlState::Hover);
    EXPECT_TRUE(button.Animating()) << "the next change blends again";
}

} // namespace

// Accessibility

namespace {

class FXButtonAccessibilityTest : public FXButtonTest {
protected:
    void SetUp() override {
        FXButtonTest::SetUp();
        // COM must be initialised on this thread for the IAccessible calls; it is released only
        // after the base fixture has freed the form.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    }
    void TearDown() override {
        FXButtonTest::TearDown();
        CoUninitialize();
    }
};

TEST_F(FXButtonAccessibilityTest, AReaderHearsTheCaptionRoleAndStateAndItsDefaultActionClicks) {
    FXButton& push = Add({10, 10, 150, 45});
    FXButton& toggle = Add({10, 60, 150, 95});
    push.SetText(L"Install");
    toggle.SetText(L"Start with Windows");
    toggle.SetButtonKind(FXButtonKind::Toggle);
    int clicks = 0;
    push.SetOnClick([&clicks](TPersistent*) { ++clicks; });
    FForm->Show();
    // Each button exposes its accessible object through its own window handle.
    TComPtr<IAccessible> pushed = ClientObjectOf(push.Handle());
    TComPtr<IAccessible> toggled = ClientObjectOf(toggle.Handle());
    ASSERT_TRUE(pushed.get() != nullptr && toggled.get() != nullptr);

    EXPECT_EQ(NameOf(*pushed.get()), L"Install");
    EXPECT_EQ(RoleOf(*pushed.get()), ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(DefaultActionOf(*pushed.get()), L"Press");
    // The push button's default action clicks it, exactly once.
    EXPECT_EQ(pushed->accDoDefaultAction(ChildVariant()), S_OK);
    EXPECT_EQ(clicks, 1);
    push.SetStateText(L"Installed");
    push.SetStateEnabled(true);
    // Setting state text and turning the state on changes the accessible name to that text.
    EXPECT_EQ(NameOf(*pushed.get()), L"Installed") << "the caption shown is the name";

    EXPECT_EQ(RoleOf(*toggled.get()), ROLE_SYSTEM_CHECKBUTTON);
    EXPECT_EQ(StateOf(*toggled.get()) & STATE_SYSTEM_CHECKED, 0);
    EXPECT_EQ(DefaultActionOf(*toggled.get()), L"Check");
    // The toggle's default action checks it, after which the action reads Uncheck.
    EXPECT_EQ(toggled->accDoDefaultAction(ChildVariant()), S_OK);
    EXPECT_TRUE(toggle.Checked());
    EXPECT_NE(StateOf(*toggled.get()) & STATE_SYSTEM_CHECKED, 0);
    EXPECT_EQ(DefaultActionOf(*toggled.get()), L"Uncheck");

    toggle.SetFocus();
    EXPECT_NE(StateOf(*toggled.get()) & STATE_SYSTEM_FOCUSED, 0);
    push.SetEnabled(false);
    EXPECT_NE(StateOf(*pushed.get()) & STATE_SYSTEM_UNAVAILABLE, 0);
    // The default action of a disabled button fails and gives no click.
    EXPECT_NE(pushed->accDoDefaultAction(ChildVariant()), S_OK) << "a disabled button does nothing";
    EXPECT_EQ(clicks, 1);
}

TEST_F(FXButtonAccessibilityTest, EachKindIsReadWithItsRoleStateAndDefaultAction) {
    struct Case {
        FXButtonKind Kind;
        long Role;
        long State; // the kind's own flag, or 0
        const wchar_t* Action;
    };
    const Case cases[] = {
        {FXButtonKind::Normal, ROLE_SYSTEM_PUSHBUTTON, 0, L"Press"},
        {FXButtonKind::Accent, ROLE_SYSTEM_PUSHBUTTON, 0, L"Press"},
        {FXButtonKind::Flat, ROLE_SYSTEM_PUSHBUTTON, 0, L"Press"},
        {FXButtonKind::Toggle, ROLE_SYSTEM_CHECKBUTTON, 0, L"Check"},
        {FXButtonKind::Dropdown, ROLE_SYSTEM_BUTTONMENU, STATE_SYSTEM_HASPOPUP, L"Open"},
        {FXButtonKind::Link, ROLE_SYSTEM_LINK, STATE_SYSTEM_LINKED, L"Jump"},
    };
    FXButton& button = Add();
    FForm->Show();
    const TComPtr<IAccessible> object = ClientObjectOf(button.Handle());
    ASSERT_TRUE(object);
    // Only the flags specific to a kind are compared, so focus and other state bits cannot upset
    // the check.
    const long kindFlags = STATE_SYSTEM_CHECKED | STATE_SYSTEM_HASPOPUP | STATE_SYSTEM_LINKED;
    for (const Case& c : cases) {
        // One button changes kind between cases, so each role, state and action is read after a
        // kind change on the same window.
        button.SetButtonKind(c.Kind);
        const int kind = static_cast<int>(c.Kind);
        EXPECT_EQ(RoleOf(*object.get()), c.Role) << "kind " << kind;
        EXPECT_EQ(StateOf(*object.get()) & kindFlags, c.State) << "kind " << kind;
        EXPECT_EQ(DefaultActionOf(*object.get()), c.Action) << "kind " << kind;
    }
}

TEST_F(FXButtonAccessibilityTest, NameAndCheckChangesRaiseWinEvents) {
    FXButton& toggle = Add();
    toggle.SetButtonKind(FXButtonKind::Toggle);
    FForm->Show();
    // Hooks the range of WinEvents from state change to name change; the test checks the hook is
    // live before relying on it.
    TWinEventRecorder recorder(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_NAMECHANGE);
    ASSERT_TRUE(recorder.Hooked());
    toggle.Click();
    toggle.SetText(L"Dark mode");
    const HWND window = toggle.Handle();
    // Waits with a limit of 3000 for both events; if they fall short, the comparison below shows
    // it.
    PumpUntil([&] { return recorder.ClientEventsOf(window).size() >= 2; }, 3000);
    // Clicking the toggle must raise a state change, and setting its text a name change, in that
    // order, for the button's window.
    EXPECT_EQ(recorder.ClientEventsOf(window), (std::vector<DWORD>{EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_NAMECHANGE}));
}

} // namespace
