/*
 * Exercises the check box and radio button controls through clicks, keys, setters, radio grouping
 * by parent, theme and custom colours, glyph, picture and caption layout, DPI rescaling, the hand
 * cursor, painted pixels, reading from a stored layout, and the accessibility interface with its
 * win events. Every test builds its controls on the borderless white form made in SetUp. It drives
 * them by posting window messages and pumping the queue, then reads back properties, rectangles or
 * pixels of the control's buffer. Layout and drawing expectations come from Measure, PictureSize
 * and GlyphPixels, which measure with the control's own fonts instead of fixed numbers. The
 * accessibility fixture wraps the same form in COM initialisation.
 */
#include "framework/controls/FXCheckBox.h"
#include "framework/controls/FXRadioButton.h"

#include "framework/core/ThemeManager.h"
#include "support/AccessibleProbe.h"
#include "support/PixelProbe.h"
#include "support/TestMessagePump.h"
#include "sysutil/ColorUtils.h"
#include "toolkit/Form.h"
#include "toolkit/LayoutReader.h"
#include "toolkit/Panel.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// Check boxes and radio buttons on a plain form in the light theme, the pointer kept away.
class FXChoiceTest : public testing::Test {
protected:
    // The light theme keeps the colour expectations fixed. The form spans x 700 to 1100 and y 500
    // to 800, so a cursor at 0,0 lies outside it and no control starts in a hover state.
    void SetUp() override {
        ThemeManager().SetDarkTheme(false);
        SetCursorPos(0, 0);
        FForm = MakeComponent<TForm>();
        FForm->SetBorderStyle(TFormBorderStyle::None);
        FForm->SetBounds(700, 500, 400, 300);
        FForm->SetColor(clWhite);
    }
    // Releasing the form here means the next test builds a fresh one.
    void TearDown() override { FForm.reset(); }

    // Bounds is given as left, top, right and bottom, but SetBounds takes a width and height, so
    // the default {10,10,190,40} gives a 180 by 30 control at 10,10. A panel as Parent puts a
    // radio button into that panel's group instead of the form's.
    template <typename T> T& Add(RECT Bounds = {10, 10, 190, 40}, TWinControl* Parent = nullptr) {
        auto& control = FForm->Create<T>();
        control.SetBounds(Bounds.left, Bounds.top, Bounds.right - Bounds.left, Bounds.bottom - Bounds.top);
        control.SetParent(Parent != nullptr ? Parent : FForm.get());
        return control;
    }
    TPanel& AddPanel(RECT Bounds) {
        auto& panel = FForm->Create<TPanel>();
        panel.SetBounds(Bounds.left, Bounds.top, Bounds.right - Bounds.left, Bounds.bottom - Bounds.top);
        panel.SetParent(FForm.get());
        return panel;
    }
    // Posting instead of sending makes the message go through the queue as real input does, and
    // ProcessMessages delivers it before returning. The default point 10,10 lies on the glyph
    // column in the default layout, which TheHandAppearsOverTheGlyphOnly relies on.
    static void Post(TWinControl& Control, UINT Message, WPARAM WParam = 0, LPARAM LParam = MAKELPARAM(10, 10)) {
        PostMessageW(Control.Handle(), Message, WParam, LParam);
        Application().ProcessMessages();
    }
    static void ClickOn(TWinControl& Control) {
        // Down and up are pumped one at a time, so the control sees a complete press and release
        // at 10,10.
        Post(Control, WM_LBUTTONDOWN, MK_LBUTTON);
        Post(Control, WM_LBUTTONUP);
    }
    // A key pressed on the focused control, as the keyboard delivers it.
    static void PressKey(WORD Key) {
        // The target is read from GetFocus each time, so after an arrow key has moved focus, the
        // next key goes to the newly focused control.
        const HWND focused = GetFocus();
        // An lParam of 1 is a repeat count of one. On the key-up, 0xC0000001 also sets the
        // previous-state and transition bits that a real release carries.
        PostMessageW(focused, WM_KEYDOWN, Key, 1);
        PostMessageW(focused, WM_KEYUP, Key, 0xC0000001);
        Application().ProcessMessages();
    }

    TComponentPtr<TForm> FForm;
};

// Check states

TEST_F(FXChoiceTest, ThreeClicksWalkTheCheckBoxThroughItsStates) {
    // After is the State seen by OnChange after each of the three clicks. With grayed allowed, the
    // box cycles Unchecked, Checked, Grayed and back to Unchecked; without it, Checked and
    // Unchecked alternate.
    struct Case {
        bool AllowGrayed;
        std::vector<FXCheckBoxState> After;
    };
    using S = FXCheckBoxState;
    const Case cases[] = {{true, {S::Checked, S::Grayed, S::Unchecked}},
                          {false, {S::Checked, S::Unchecked, S::Checked}}};
    FForm->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.AllowGrayed ? "grayed allowed" : "two states");
        // Each case gets a new box, freed at the end, so both cases start from Unchecked.
        FXCheckBox& box = Add<FXCheckBox>();
        box.SetAllowGrayed(c.AllowGrayed);
        std::vector<S> changes;
        // The handler records State at the moment OnChange fires, so the comparison also proves
        // exactly one change per click.
        box.SetOnChange([&](TPersistent*) { changes.push_back(box.State()); });
        for (int i = 0; i < 3; ++i) {
            ClickOn(box);
            // Checked has to be true for Grayed as well as for Checked.
            EXPECT_EQ(box.Checked(), box.State() != S::Unchecked) << "grayed reads as checked";
        }
        EXPECT_EQ(changes, c.After);
        box.Free();
    }
}

TEST_F(FXChoiceTest, SpaceAndEnterToggleTheFocusedCheckBox) {
    FXCheckBox& box = Add<FXCheckBox>();
    FForm->Show();
    box.SetFocus();
    // Space and then Return each toggle the box once, so the box goes to Checked and back to
    // Unchecked.
    PressKey(VK_SPACE);
    EXPECT_EQ(box.State(), FXCheckBoxState::Checked);
    PressKey(VK_RETURN);
    EXPECT_EQ(box.State(), FXCheckBoxState::Unchecked);
    box.SetEnabled(false);
    // Click on a disabled box must leave the state as it was.
    box.Click();
    EXPECT_EQ(box.State(), FXCheckBoxState::Unchecked) << "a disabled box stays";
}

TEST_F(FXChoiceTest, OnlyCheckingAnUncheckedBoxGrowsTheMarkIn) {
    FXCheckBox& box = Add<FXCheckBox>();
    box.SetAllowGrayed(true);
    // Going from Unchecked to Checked starts the mark at status 0 with the timer running.
    // PumpUntil keeps pumping until the timer stops, and by then the status must be 100.
    box.SetChecked(true);
    EXPECT_EQ(box.AnimationStatus(), 0);
    EXPECT_TRUE(box.AnimationTimer().Enabled());
    ASSERT_TRUE(PumpUntil([&] { return !box.AnimationTimer().Enabled(); }));
    EXPECT_EQ(box.AnimationStatus(), 100);

    // Going from Grayed to Checked must skip the animation entirely.
    box.SetState(FXCheckBoxState::Grayed);
    box.SetState(FXCheckBoxState::Checked);
    EXPECT_EQ(box.AnimationStatus(), 100) << "from grayed the mark is there at once";
    EXPECT_FALSE(box.AnimationTimer().Enabled());

    box.SetChecked(false);
    // With the animation off, even Unchecked to Checked jumps straight to 100.
    box.SetAnimationEnabled(false);
    box.SetChecked(true);
    EXPECT_EQ(box.AnimationStatus(), 100) << "without the animation";
    EXPECT_FALSE(box.AnimationTimer().Enabled());
}

TEST_F(FXChoiceTest, TakingGrayedAwayUnchecksAGrayedBoxQuietly) {
    FXCheckBox& box = Add<FXCheckBox>();
    box.SetAllowGrayed(true);
    box.SetState(FXCheckBoxState::Grayed);
    int changes = 0;
    // The handler is attached after the first Grayed, so only the later steps are counted. Setting
    // Grayed again and then taking AllowGrayed away must both stay silent, although the second
    // step moves the state to Unchecked.
    box.SetOnChange([&changes](TPersistent*) { ++changes; });
    box.SetState(FXCheckBoxState::Grayed);
    box.SetAllowGrayed(false);
    EXPECT_EQ(box.State(), FXCheckBoxState::Unchecked);
    EXPECT_EQ(changes, 0);
}

// Radio groups

TEST_F(FXChoiceTest, CheckingARadioButtonUnchecksOnlyItsSiblings) {
    // The two panels give two parents and therefore two separate radio groups.
    TPanel& first = AddPanel({0, 0, 200, 150});
    TPanel& second = AddPanel({200, 0, 400, 150});
    std::vector<FXRadioButton*> group;
    // checks[i] counts the OnCheck calls of the i-th button in the first group.
    std::vector<int> checks(3);
    for (int i = 0; i < 3; ++i) {
        FXRadioButton& radio = Add<FXRadioButton>({0, i * 40, 180, i * 40 + 30}, &first);
        radio.SetTag(i + 1);
        radio.SetOnCheck([&checks, i](TPersistent*) { ++checks[i]; });
        group.push_back(&radio);
    }
    FXRadioButton& other = Add<FXRadioButton>({0, 0, 180, 30}, &second);
    FXRadioButton& otherToo = Add<FXRadioButton>({0, 40, 180, 70}, &second);
    other.SetTag(7);
    otherToo.SetTag(8);
    // With nothing in the group checked, GetCheckedTag falls back to the caller's own tag.
    EXPECT_EQ(group[1]->GetCheckedTag(), 2) << "none checked: the own tag";
    // Checking a button on the second panel must leave the first panel's group untouched.
    other.SetChecked(true);
    FForm->Show();

    ClickOn(*group[0]);
    // A programmatic check unchecks the sibling that the click just checked.
    group[1]->SetChecked(true);
    EXPECT_FALSE(group[0]->Checked());
    EXPECT_TRUE(group[1]->Checked());
    EXPECT_FALSE(group[2]->Checked());
    EXPECT_TRUE(other.Checked()) << "another parent, another group";
    // Any sibling reports the tag of the checked button, here group[1]'s tag 2, and otherToo
    // reports other's tag 7.
    EXPECT_EQ(group[2]->GetCheckedTag(), 2);
    EXPECT_EQ(otherToo.GetCheckedTag(), 7);

    ClickOn(*group[1]);
    EXPECT_TRUE(group[1]->Checked()) << "a checked button stays checked";
    // group[0] counts its click and group[1] counts its SetChecked. The second click on the
    // already checked group[1] adds nothing.
    EXPECT_EQ(checks, (std::vector<int>{1, 1, 0})) << "and says nothing again";

    // A button with no parent is its own group, so when checked it reports its own tag.
    FXRadioButton orphan;
    orphan.SetTag(9);
    orphan.SetChecked(true);
    EXPECT_EQ(orphan.GetCheckedTag(), 9);
}

TEST_F(FXChoiceTest, ArrowKeysWalkTheRadioGroupCheckingAndFocusingWithWrapping) {
    TPanel& panel = AddPanel({0, 0, 400, 300});
    std::vector<FXRadioButton*> group;
    for (int i = 0; i < 4; ++i) {
        group.push_back(&Add<FXRadioButton>({0, i * 40, 180, i * 40 + 30}, &panel));
    }
    FXCheckBox& box = Add<FXCheckBox>({200, 0, 380, 30}, &panel);
    // The disabled third button must be skipped. Starting from button 0: Down goes to 1, Right
    // skips 2 and goes to 3, Down wraps to 0, Up wraps back to 3, and Left skips 2 and goes to 1.
    group[2]->SetEnabled(false);
    FForm->Show();
    group[0]->SetFocus();
    struct Step {
        WORD Key;
        size_t Then;
    };
    const Step steps[] = {{VK_DOWN, 1}, {VK_RIGHT, 3}, {VK_DOWN, 0}, {VK_UP, 3}, {VK_LEFT, 1}};
    for (const Step& step : steps) {
        // The key code in the trace names the step that failed.
        SCOPED_TRACE(step.Key);
        PressKey(step.Key);
        for (size_t i = 0; i < group.size(); ++i) {
            EXPECT_EQ(group[i]->Checked(), i == step.Then) << i;
        }
        // The arrow must move focus along with the check.
        EXPECT_TRUE(group[step.Then]->Focused());
    }
    EXPECT_FALSE(box.Focused()) << "the check box is no stop of the group";
}

// Colours

TEST_F(FXChoiceTest, TheGlyphTakesTheAccentAndADisabledControlTurnsGrey) {
    // 0x808080 is the colour this test expects a disabled control to show.
    const TColor grey = 0x808080;
    const FXCompleteColorSet& theme = ThemeManager().SystemColor();
    FXCheckBox& box = Add<FXCheckBox>();
    FXRadioButton& radio = Add<FXRadioButton>({10, 50, 190, 80});
    // Both controls share FXChoiceControl's colour interface, so one loop checks each of them.
    for (FXChoiceControl* control : std::initializer_list<FXChoiceControl*>{&box, &radio}) {
        const TColor accent = ThemeManager().AccentColor();
        EXPECT_EQ(control->AccentColors().None(), accent);
        // Hover is the accent lightened by 25 and press is the accent darkened by 25, both through
        // ChangeColorLight.
        EXPECT_EQ(control->AccentColors().Hover(), ChangeColorLight(accent, 25));
        EXPECT_EQ(control->AccentColors().Press(), ChangeColorLight(accent, -25));
        EXPECT_EQ(control->DrawColors().ForeGround(), theme.ForeGround());

        control->CustomColors().SetAccent(0x0000C0);
        control->CustomColors().SetLightBackGround(0x203040);
        control->CustomColors().SetLightForeGround(0x00FFFF);
        // The custom set is switched on after its values are filled in, and from then on accent,
        // background and foreground come from it.
        control->CustomColors().SetEnabled(true);
        EXPECT_EQ(control->AccentColors().None(), 0x0000C0u);
        EXPECT_EQ(control->DrawColors().BackGround(), 0x203040u);
        EXPECT_EQ(control->DrawColors().ForeGround(), 0x00FFFFu);

        // Disabling overrides the custom accent with grey and puts the theme's background back,
        // even with the custom set still on.
        control->SetEnabled(false);
        EXPECT_EQ(control->AccentColors().None(), grey);
        EXPECT_EQ(control->AccentColors().Hover(), ChangeColorLight(grey, 25));
        EXPECT_EQ(control->DrawColors().BackGround(), theme.BackGround()) << "the system's, not the own";
    }
    // Both controls are disabled once the loop ends, and only the check box greys its caption.
    EXPECT_EQ(box.DrawColors().ForeGround(), grey) << "a disabled check box greys its caption";
    EXPECT_EQ(radio.DrawColors().ForeGround(), theme.ForeGround()) << "a disabled radio button keeps it";
}

// Layout

int Width(const RECT& Rect) {
    return Rect.right - Rect.left;
}
int Height(const RECT& Rect) {
    return Rect.bottom - Rect.top;
}
// IntersectRect reports an empty result for rectangles that only share an edge, so touching
// rectangles do not count as overlapping.
bool Overlap(const RECT& A, const RECT& B) {
    RECT common{};
    return IntersectRect(&common, &A, &B) != FALSE;
}

// The glyph column's width and the picture's size as the control measures them.
struct TMeasure {
    // Glyph is the width of the glyph string in the icon font; Picture is the picture's side
    // length.
    int Glyph;
    int Picture;
};

// A picture ImageScale caption lines high.
int PictureSize(FXChoiceControl& Control, float ImageScale) {
    // The caption font's text height is multiplied by ImageScale and rounded; for example, a
    // height of 16 at scale 1.5 gives 24.
    TBitmap scratch(10, 10);
    scratch.Canvas().Font().Assign(Control.Font());
    return static_cast<int>(std::lround(scratch.Canvas().TextHeight(L"ABC...") * ImageScale));
}

TMeasure Measure(FXChoiceControl& Control) {
    TBitmap scratch(10, 10);
    // The glyph width is measured with IconFont, and the picture size uses the control's current
    // ImageScale.
    scratch.Canvas().Font().Assign(Control.IconFont());
    return {scratch.Canvas().TextWidth(L"\xE003"), PictureSize(Control, Control.ImageScale())};
}

TEST_F(FXChoiceTest, TheGlyphPictureAndCaptionShareTheControlWithoutOverlapInEveryLayout) {
    struct Case {
        const char* Name;
        FXDrawLayout Layout;
        bool Picture;
        // Expected from the client rectangle D, the glyph width g, the spacing s and picture size p.
        RECT (*Icon)(RECT D, int g, int s);
        RECT (*Text)(RECT D, int g, int s, int p);
        RECT (*Image)(RECT D, int g, int s, int p);
        FXLayout TextLayout;
    };
    // For Left, the glyph column is the glyph width plus one spacing on each side, over the full
    // height. For Right, the column holds the glyph plus one spacing. For Top and Bottom, the
    // glyph gets a square of its own width, centred across the control.
    const auto leftIcon = [](RECT D, int g, int s) { return RECT{D.left, D.top, D.left + g + 2 * s, D.bottom}; };
    const auto rightIcon = [](RECT D, int g, int s) { return RECT{D.right - g - s, D.top, D.right, D.bottom}; };
    const auto topIcon = [](RECT D, int g, int) {
        const int left = D.left + (Width(D) - g) / 2;
        return RECT{left, D.top, left + g, D.top + g};
    };
    const auto bottomIcon = [](RECT D, int g, int) {
        const int left = D.left + (Width(D) - g) / 2;
        return RECT{left, D.bottom - g, left + g, D.bottom};
    };
    const auto none = [](RECT, int, int, int) { return RECT{}; };
    const Case cases[] = {
        {"left", FXDrawLayout::Left, false, leftIcon,
         [](RECT D, int g, int s, int) {
             // The caption starts one spacing past the glyph column. With D.left 3, g 20 and s 4,
             // the column runs from 3 to 31 and the text starts at 35.
             return RECT{D.left + g + 3 * s, D.top, D.right, D.bottom};
         },
         none, FXLayout::Beginning},
        {"left with a picture", FXDrawLayout::Left, true, leftIcon,
         [](RECT D, int g, int s, int p) {
             // The picture takes the place where the caption would start, and the caption follows
             // one spacing after it. With the numbers above and p 24, the picture spans 35 to 59
             // and the text starts at 63.
             return RECT{D.left + g + 4 * s + p, D.top, D.right, D.bottom};
         },
         [](RECT D, int g, int s, int p) {
             return RECT{D.left + g + 3 * s, D.top, D.left + g + 3 * s + p, D.bottom};
         },
         FXLayout::Beginning},
        {"right", FXDrawLayout::Right, false, rightIcon,
         [](RECT D, int g, int s, int) {
             return RECT{D.left, D.top, D.right - g - 3 * s, D.bottom};
         },
         none, FXLayout::Beginning},
        {"right with a picture", FXDrawLayout::Right, true, rightIcon,
         [](RECT D, int g, int s, int p) {
             // On the right layout, the picture sits at the left edge of the draw rectangle and
             // the caption starts one spacing after it.
             return RECT{D.left + p + s, D.top, D.right - g - 3 * s, D.bottom};
         },
         [](RECT D, int, int, int p) {
             return RECT{D.left, D.top, D.left + p, D.bottom};
         },
         FXLayout::Beginning},
        {"top", FXDrawLayout::Top, false, topIcon,
         [](RECT D, int g, int s, int) {
             return RECT{D.left, D.top + g + 3 * s, D.right, D.bottom};
         },
         none, FXLayout::Center},
        {"top with a picture", FXDrawLayout::Top, true, topIcon,
         [](RECT D, int g, int s, int p) {
             return RECT{D.left, D.top + g + 4 * s + p, D.right, D.bottom};
         },
         [](RECT D, int g, int s, int p) {
             return RECT{D.left, D.top + g + 3 * s, D.right, D.top + g + 3 * s + p};
         },
         FXLayout::Center},
        {"bottom", FXDrawLayout::Bottom, false, bottomIcon,
         [](RECT D, int g, int s, int) {
             return RECT{D.left, D.top, D.right, D.bottom - g - 3 * s};
         },
         none, FXLayout::Center},
        {"bottom with a picture", FXDrawLayout::Bottom, true, bottomIcon,
         [](RECT D, int g, int s, int p) {
             return RECT{D.left, D.top + p + s, D.right, D.bottom - g - 3 * s};
         },
         [](RECT D, int, int, int p) {
             return RECT{D.left, D.top, D.right, D.top + p};
         },
         FXLayout::Center},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case gets a fresh 240 by 140 box. Its uneven padding of 3, 4, 5 and 6 lets the
        // assertion confirm that DrawRect is the box inset by that padding.
        FXCheckBox& box = Add<FXCheckBox>({0, 0, 240, 140});
        box.PaddingFill().SetLeft(3);
        box.PaddingFill().SetTop(4);
        box.PaddingFill().SetRight(5);
        box.PaddingFill().SetBottom(6);
        box.SetLayout(c.Layout);
        box.Image().SetEnabled(c.Picture);
        // Switching the picture on reaches the control as a repaint; the repaint places it.
        box.Invalidate();
        // All expected rectangles are built from this padded draw rectangle.
        const RECT d = box.DrawRect();
        ASSERT_EQ(d.left, 3);
        const TMeasure m = Measure(box);
        const int s = box.TextSpacing();
        // RECT has no equality operator, so same compares the four coordinates directly.
        const auto same = [](const RECT& A, const RECT& B) {
            return std::vector<LONG>{A.left, A.top, A.right, A.bottom} ==
                   std::vector<LONG>{B.left, B.top, B.right, B.bottom};
        };
        EXPECT_TRUE(same(box.IconRect(), c.Icon(d, m.Glyph, s)));
        EXPECT_TRUE(same(box.TextRect(), c.Text(d, m.Glyph, s, m.Picture)));
        EXPECT_TRUE(same(box.ImageRect(), c.Image(d, m.Glyph, s, m.Picture)));
        // Side layouts align the caption to the beginning, while top and bottom layouts centre it.
        EXPECT_EQ(box.TextLayout(), c.TextLayout);
        RECT glyph = box.IconRect();
        // The side columns are wider than the glyph itself, so the overlap checks narrow them to
        // the glyph's centred width. Top and bottom icon rectangles already have the glyph's exact
        // width.
        if (c.Layout == FXDrawLayout::Left || c.Layout == FXDrawLayout::Right) {
            // The glyph is drawn centred in its column.
            glyph.left += (Width(glyph) - m.Glyph) / 2;
            glyph.right = glyph.left + m.Glyph;
        }
        EXPECT_FALSE(Overlap(glyph, box.TextRect()));
        EXPECT_FALSE(Overlap(box.ImageRect(), box.TextRect()));
        EXPECT_FALSE(Overlap(box.ImageRect(), glyph));
        box.Free();
    }
}

TEST_F(FXChoiceTest, ADpiChangeThereAndBackLeavesEverySizeWhereItBegan) {
    // Two font sizes give different roundings, which a trip to one DPI and back must not let
    // drift.
    for (const int size : {9, 11}) {
        SCOPED_TRACE(size);
        FXRadioButton& radio = Add<FXRadioButton>({0, 0, 240, 60});
        radio.Font().SetSize(size);
        radio.Image().SetEnabled(true);
        radio.Invalidate();
        const RECT picture = radio.ImageRect();
        const RECT glyph = radio.IconRect();
        const int spacing = radio.TextSpacing();
        const int iconHeight = radio.IconFont().Height();

        // Scaling from 96 to 144 is a factor of 1.5.
        radio.ChangeScale(144, 96);
        // The expected width is the rescaled caption's height taken 1.5 times, and ImageScale
        // itself must read 1.5.
        EXPECT_EQ(Width(radio.ImageRect()), PictureSize(radio, 1.5f)) << "the picture grows with the caption, once";
        EXPECT_FLOAT_EQ(radio.ImageScale(), 1.5f) << "it counts in caption lines";
        // Spacing is scaled and rounded; for example, 5 becomes 7.5 and rounds to 8.
        EXPECT_EQ(radio.TextSpacing(), std::lround(spacing * 1.5));

        // Scaling back must restore exactly the sizes captured before the change.
        radio.ChangeScale(96, 144);
        EXPECT_EQ(Width(radio.ImageRect()), Width(picture));
        EXPECT_EQ(Height(radio.ImageRect()), Height(picture));
        EXPECT_EQ(Width(radio.IconRect()), Width(glyph));
        EXPECT_EQ(radio.TextSpacing(), spacing);
        EXPECT_EQ(radio.IconFont().Height(), iconHeight);
        radio.Free();
    }
}

TEST_F(FXChoiceTest, TheHandAppearsOverTheGlyphOnly) {
    FXCheckBox& box = Add<FXCheckBox>();
    FForm->Show();
    Post(box, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    // AutomaticCursorPointer starts off, so the cursor stays Default even over the glyph.
    EXPECT_EQ(box.Cursor(), TCursor::Default) << "off by default";
    box.SetAutomaticCursorPointer(true);
    Post(box, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(box.Cursor(), TCursor::Hand);
    // At 120,10 the pointer is over the caption of the 180-pixel-wide box, where the cursor
    // returns to Default.
    Post(box, WM_MOUSEMOVE, 0, MAKELPARAM(120, 10));
    EXPECT_EQ(box.Cursor(), TCursor::Default);
}

// Drawing

struct TGlyphPixels {
    // Counts of glyph-column pixels within 40 of the accent colour and within 40 of the foreground
    // colour. A pixel near both colours counts in both.
    int Accent = 0;
    int Foreground = 0;
    // Rows of the glyph's middle that show the background colour.
    std::set<int> BackgroundRows;
};

// What the glyph looks like: the whole glyph column, and the middle half of the glyph's box.
TGlyphPixels GlyphPixels(FXChoiceControl& Control) {
    // The repaint brings the buffer up to the current state before it is sampled.
    Control.Invalidate();
    const TBitmap& face = Control.Buffer();
    const RECT icon = Control.IconRect();
    TGlyphPixels pixels;
    for (int y = icon.top; y < icon.bottom; ++y) {
        for (int x = icon.left; x < icon.right; ++x) {
            const TColor color = PixelAt(face, x, y);
            pixels.Accent += ColorNear(color, Control.AccentColors().None(), 40) ? 1 : 0;
            pixels.Foreground += ColorNear(color, Control.DrawColors().ForeGround(), 40) ? 1 : 0;
        }
    }
    // The second scan covers a square of side glyph/2 plus one around the icon rectangle's centre.
    // For a glyph 20 wide, quarter is 5 and rows -5 to 5 are scanned.
    const int quarter = Measure(Control).Glyph / 4;
    const POINT centre{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
    for (int y = centre.y - quarter; y <= centre.y + quarter; ++y) {
        for (int x = centre.x - quarter; x <= centre.x + quarter; ++x) {
            if (ColorNear(PixelAt(face, x, y), Control.DrawColors().BackGround(), 40)) {
                // Rows are stored as offsets from the centre, so 0 is the middle row.
                pixels.BackgroundRows.insert(y - centre.y);
            }
        }
    }
    return pixels;
}

TEST_F(FXChoiceTest, TheCheckBoxShowsAnEmptyBoxAMarkOrADash) {
    using S = FXCheckBoxState;
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "stroked" : "glyphs only");
        FXCheckBox& box = Add<FXCheckBox>();
        box.SetAllowGrayed(true);
        // Both drawing modes must show the same three states.
        box.SetAnimationEnabled(animated);
        const TGlyphPixels empty = GlyphPixels(box);
        EXPECT_EQ(empty.Accent, 0);
        // An empty box shows no accent, only its foreground outline.
        EXPECT_GT(empty.Foreground, 40) << "the box's outline";

        box.SetState(S::Checked);
        if (animated) {
            // Right after SetState the animation is at status 0, so the filled middle shows no
            // background yet.
            EXPECT_TRUE(GlyphPixels(box).BackgroundRows.empty()) << "the mark has not begun";
            ASSERT_TRUE(PumpUntil([&] { return box.AnimationStatus() == 100; }));
        }
        const TGlyphPixels checked = GlyphPixels(box);
        EXPECT_GT(checked.Accent, 200) << "a filled box";
        ASSERT_FALSE(checked.BackgroundRows.empty()) << "the mark";
        // A span of at least 5 rows shows a mark that rises and falls, not a flat line.
        EXPECT_GE(*checked.BackgroundRows.rbegin() - *checked.BackgroundRows.begin(), 5) << "a mark rises and falls";

        box.SetState(S::Grayed);
        const TGlyphPixels grayed = GlyphPixels(box);
        EXPECT_GT(grayed.Accent, 150);
        // The dash must cross the centre row or the row just above it.
        EXPECT_TRUE(grayed.BackgroundRows.count(0) == 1 || grayed.BackgroundRows.count(-1) == 1) << "the dash";
        if (animated) {
            // With strokes, the dash covers no more than three rows.
            EXPECT_LE(*grayed.BackgroundRows.rbegin() - *grayed.BackgroundRows.begin(), 2) << "a thin stroke";
        }
        box.Free();
    }
}

TEST_F(FXChoiceTest, ACheckedRadioButtonShowsADotInAnAccentDisc) {
    FXRadioButton& radio = Add<FXRadioButton>();
    const TGlyphPixels off = GlyphPixels(radio);
    // The unchecked ring shows no accent, only foreground.
    EXPECT_EQ(off.Accent, 0);
    EXPECT_GT(off.Foreground, 10) << "the ring";

    radio.SetChecked(true);
    const TGlyphPixels on = GlyphPixels(radio);
    EXPECT_GT(on.Accent, 150);
    EXPECT_EQ(on.BackgroundRows.count(0), 1u) << "the dot";
    // The empty ring's middle shows background on more rows than the dot, so a small count tells a
    // dot from an unfilled ring.
    EXPECT_LT(on.BackgroundRows.size(), off.BackgroundRows.size()) << "a dot, not a hole";
}

// Stored layouts

TEST_F(FXChoiceTest, AStoredLayoutSetsTheChoicesWithoutAnimatingOrAnnouncing) {
    int checks = 0;
    TEventHandlers handlers;
    // Handler names in the layout are resolved through this table, so "OnCheck": "Checked" binds
    // the counter.
    handlers.Add(L"Checked", TNotifyEvent([&checks](TPersistent*) { ++checks; }));
    ReadLayout(*FForm, R"({ "class": "TForm", "components": [
        { "class": "FXCheckBox", "name": "Shortcut", "properties": { "Checked": true, "Text": "Desktop shortcut",
          "Layout": "Top", "TextSpacing": 4, "ImageScale": 2, "IconFont": { "Size": 20 },
          "Image": { "Enabled": true } } },
        { "class": "FXCheckBox", "name": "Mixed", "properties": { "AllowGrayed": true, "State": "Grayed" } },
        { "class": "FXRadioButton", "name": "Accept", "properties": { "Checked": true, "OnCheck": "Checked" } } ] })",
               L"Choices", handlers);
    // dynamic_cast returns null for a missing or wrongly typed component, and the assertion stops
    // the test before any of them is dereferenced.
    auto* shortcut = dynamic_cast<FXCheckBox*>(FForm->FindComponent(L"Shortcut"));
    auto* mixed = dynamic_cast<FXCheckBox*>(FForm->FindComponent(L"Mixed"));
    auto* accept = dynamic_cast<FXRadioButton*>(FForm->FindComponent(L"Accept"));
    ASSERT_TRUE(shortcut != nullptr && mixed != nullptr && accept != nullptr);
    EXPECT_EQ(shortcut->State(), FXCheckBoxState::Checked);
    // A checked box read from a layout is already fully drawn, with no animation pending.
    EXPECT_EQ(shortcut->AnimationStatus(), 100);
    EXPECT_FALSE(shortcut->AnimationTimer().Enabled());
    EXPECT_EQ(shortcut->Text(), L"Desktop shortcut");
    EXPECT_EQ(shortcut->Layout(), FXDrawLayout::Top);
    EXPECT_EQ(shortcut->TextSpacing(), 4);
    EXPECT_FLOAT_EQ(shortcut->ImageScale(), 2.0f);
    EXPECT_EQ(shortcut->IconFont().Size(), 20);
    // In the Top layout the glyph gets a square of its own width, and the picture height uses the
    // stored ImageScale of 2.
    EXPECT_EQ(Height(shortcut->IconRect()), Measure(*shortcut).Glyph) << "laid out once the layout was read";
    EXPECT_EQ(Height(shortcut->ImageRect()), Measure(*shortcut).Picture);
    EXPECT_EQ(mixed->State(), FXCheckBoxState::Grayed);
    EXPECT_TRUE(accept->Checked());
    // Checked is set from the layout, yet OnCheck must not fire.
    EXPECT_EQ(checks, 0) << "OnCheck waits for the user";
}

// Accessibility

class FXChoiceAccessibilityTest : public FXChoiceTest {
protected:
    void SetUp() override {
        FXChoiceTest::SetUp();
        // COM is initialised apartment-threaded for the accessible objects, and a failing
        // assertion here stops the test before it runs.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    }
    void TearDown() override {
        // Teardown runs in the reverse order of SetUp: the form goes first, then COM.
        FXChoiceTest::TearDown();
        CoUninitialize();
    }
};

TEST_F(FXChoiceAccessibilityTest, ACheckBoxIsReadCheckedOrMixedAndItsDefaultActionToggles) {
    FXCheckBox& box = Add<FXCheckBox>();
    box.SetText(L"Create a desktop shortcut");
    box.SetAllowGrayed(true);
    FForm->Show();
    const TComPtr<IAccessible> object = ClientObjectOf(box.Handle());
    ASSERT_TRUE(object);
    EXPECT_EQ(NameOf(*object.get()), L"Create a desktop shortcut");
    EXPECT_EQ(RoleOf(*object.get()), ROLE_SYSTEM_CHECKBUTTON);
    // Only the checked and mixed bits are compared, so other state bits cannot disturb the walk.
    const long marks = STATE_SYSTEM_CHECKED | STATE_SYSTEM_MIXED;
    const struct {
        long Marks;
        const wchar_t* Action;
    } walk[] = {{0, L"Check"}, {STATE_SYSTEM_CHECKED, L"Set mixed"}, {STATE_SYSTEM_MIXED, L"Uncheck"}, {0, L"Check"}};
    for (const auto& step : walk) {
        EXPECT_EQ(StateOf(*object.get()) & marks, step.Marks);
        EXPECT_EQ(DefaultActionOf(*object.get()), step.Action);
        EXPECT_EQ(object->accDoDefaultAction(ChildVariant()), S_OK);
    }
    box.SetEnabled(false);
    // Once the box is disabled, the default action must fail.
    EXPECT_NE(object->accDoDefaultAction(ChildVariant()), S_OK);
}

TEST_F(FXChoiceAccessibilityTest, ARadioButtonIsReadCheckedAndItsDefaultActionChecksIt) {
    FXRadioButton& accept = Add<FXRadioButton>();
    FXRadioButton& decline = Add<FXRadioButton>({10, 50, 190, 80});
    accept.SetText(L"I accept");
    decline.SetChecked(true);
    FForm->Show();
    const TComPtr<IAccessible> object = ClientObjectOf(accept.Handle());
    ASSERT_TRUE(object);
    EXPECT_EQ(NameOf(*object.get()), L"I accept");
    EXPECT_EQ(RoleOf(*object.get()), ROLE_SYSTEM_RADIOBUTTON);
    EXPECT_EQ(StateOf(*object.get()) & STATE_SYSTEM_CHECKED, 0);
    EXPECT_EQ(DefaultActionOf(*object.get()), L"Check");
    // Doing accept's default action checks it, and, as a member of the same group, decline loses
    // its check.
    EXPECT_EQ(object->accDoDefaultAction(ChildVariant()), S_OK);
    EXPECT_NE(StateOf(*object.get()) & STATE_SYSTEM_CHECKED, 0);
    EXPECT_EQ(ReadAccessible(decline.Handle()).State & STATE_SYSTEM_CHECKED, 0);
}

TEST_F(FXChoiceAccessibilityTest, StateAndNameChangesRaiseWinEvents) {
    FXCheckBox& box = Add<FXCheckBox>();
    FXRadioButton& first = Add<FXRadioButton>({10, 50, 190, 80});
    FXRadioButton& second = Add<FXRadioButton>({10, 90, 190, 120});
    first.SetChecked(true);
    box.SetAllowGrayed(true);
    box.SetState(FXCheckBoxState::Grayed);
    FForm->Show();
    // The recorder starts after Show, so only the events caused by the steps below are caught.
    TWinEventRecorder recorder(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_NAMECHANGE);
    ASSERT_TRUE(recorder.Hooked());
    // Taking grayed away turns the grayed box unchecked, which raises a state change. The new text
    // raises a name change. Checking second raises a state change on second and on first.
    box.SetAllowGrayed(false);
    box.SetText(L"Start menu shortcut");
    second.SetChecked(true);
    // Win events arrive asynchronously, so the pump waits up to 3000 for at least four. Its result
    // is not asserted, because the lists of events per window below decide the test.
    PumpUntil([&] { return recorder.Events.size() >= 4; }, 3000);
    using V = std::vector<DWORD>;
    EXPECT_EQ(recorder.ClientEventsOf(box.Handle()), (V{EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_NAMECHANGE}));
    EXPECT_EQ(recorder.ClientEventsOf(first.Handle()), V{EVENT_OBJECT_STATECHANGE}) << "unchecked";
    EXPECT_EQ(recorder.ClientEventsOf(second.Handle()), V{EVENT_OBJECT_STATECHANGE}) << "checked";
}

} // namespace
