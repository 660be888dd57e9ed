/*
 * Tests the text box on a borderless 200 by 150 form. It covers auto-sizing to the text plus
 * padding, padding that rounds at 150 % and comes back exact, wrapping within a maximum width,
 * skipping a repaint for an unchanged caption, where text is drawn for each horizontal layout, and
 * the accessible name, role and state. Extent measures text in the box's font on a separate bitmap
 * to give the expected sizes.
 */
#include "framework/controls/FXTextBox.h"

#include "framework/core/ThemeManager.h"
#include "support/AccessibleProbe.h"
#include "support/PixelProbe.h"
#include "support/TestForms.h"

#include <gtest/gtest.h>

namespace {

class FXTextBoxTest : public testing::Test {
protected:
    void SetUp() override {
        FForm = MakeBorderlessForm(100, 100, 200, 150);
        FBox = &PlaceControl<FXTextBox>(*FForm);
    }
    // The text's extent in the text box's font, measured apart from the control.
    SIZE Extent(const std::wstring& Text) {
        // A 1 by 1 bitmap supplies a canvas, and the copied font makes the measurement match the
        // box's own.
        TBitmap measure(1, 1);
        measure.Canvas().Font().Assign(FBox->Font());
        return measure.Canvas().TextExtent(Text);
    }

    TComponentPtr<TForm> FForm;
    FXTextBox* FBox = nullptr;
};

TEST_F(FXTextBoxTest, AutoSizeWithoutWrappingTakesTheTextAndPaddingEvenBeyondTheParent) {
    FBox->PaddingFill().SetLeft(4);
    FBox->PaddingFill().SetRight(6);
    FBox->PaddingFill().SetTop(2);
    FBox->PaddingFill().SetBottom(3);
    const std::wstring text = L"A caption that is a good deal wider than the form it sits on";
    FBox->SetCaption(text);
    const SIZE extent = Extent(text);
    // Padding 4 + 6 adds 10 to the width and 2 + 3 adds 5 to the height.
    EXPECT_EQ(FBox->Width(), extent.cx + 10);
    EXPECT_EQ(FBox->Height(), extent.cy + 5);
    EXPECT_GT(FBox->Width(), FForm->Width());

    FBox->SetCaption(L"");
    const SIZE empty = Extent(L"");
    EXPECT_EQ(FBox->Width(), empty.cx + 10) << "an empty caption leaves the padding";
    EXPECT_EQ(FBox->Height(), empty.cy + 5);
}

TEST_F(FXTextBoxTest, AnAutoSizedBoxKeepsTextAndPaddingThroughDpiChangesAndEndsWhereItBegan) {
    FXPadding& padding = FBox->PaddingFill();
    padding.SetLeft(3);
    padding.SetRight(5);
    padding.SetTop(1);
    padding.SetBottom(3);
    const std::wstring text = L"Choose where to install";
    FBox->SetCaption(text);
    const RECT before = FBox->BoundsRect();
    const int fontHeight = FBox->Font().Height();

    FForm->ScaleBy(144, 96);
    const SIZE extent = Extent(text);
    // At 1.5, left 3 and right 5 become 4.5 and 7.5, rounded to 5 and 8; top 1 and bottom 3 become
    // 1.5 and 4.5, rounded to 2 and 5.
    EXPECT_EQ(padding.PadWidth(), 5 + 8) << "4.5 and 7.5 round";
    EXPECT_EQ(padding.PadHeight(), 2 + 5);
    EXPECT_EQ(FBox->Width(), extent.cx + padding.PadWidth()) << "the text is not clipped";
    EXPECT_EQ(FBox->Height(), extent.cy + padding.PadHeight());

    // Scaling back restores 3 + 5 = 8 and 1 + 3 = 4 exactly rather than rounding again from the
    // scaled values.
    FForm->ScaleBy(96, 144);
    EXPECT_EQ(FBox->Font().Height(), fontHeight);
    EXPECT_EQ(padding.PadWidth(), 8);
    EXPECT_EQ(padding.PadHeight(), 4);
    const RECT after = FBox->BoundsRect();
    EXPECT_TRUE(EqualRect(&before, &after) != FALSE) << "no drift";
}

TEST_F(FXTextBoxTest, WrappedTextKeepsToTheMaximumWidthAndGrowsInHeight) {
    FBox->Constraints().SetMaxWidth(120);
    FBox->SetWordWrap(true);
    FBox->SetCaption(L"Install for every user of this computer or only for yourself");
    const int lineHeight = Extent(L"I").cy;
    EXPECT_LE(FBox->Width(), 120);
    EXPECT_GT(FBox->Width(), 60) << "the lines fill most of the width";
    EXPECT_GE(FBox->Height(), 3 * lineHeight);
    // Height is measured in whole lines of the height of "I".
    EXPECT_EQ(FBox->Height() % lineHeight, 0) << "whole lines";

    FBox->SetWordWrap(false);
    EXPECT_EQ(FBox->Height(), lineHeight) << "one line again";
    EXPECT_LE(FBox->Width(), 120) << "the constraint still holds";
}

TEST_F(FXTextBoxTest, TheSameCaptionAgainNeitherMeasuresNorRepaints) {
    FBox->SetCaption(L"Ready");
    int painted = 0;
    FBox->SetOnPaintBuffer([&](TPersistent*) { ++painted; });
    FBox->SetAutoSize(false);
    FBox->SetBounds(FBox->Left(), FBox->Top(), 300, 80);
    // Reset after the resize so that only the caption calls are counted.
    painted = 0;
    FBox->SetCaption(L"Ready");
    EXPECT_EQ(painted, 0);
    EXPECT_EQ(FBox->Width(), 300);
    FBox->SetCaption(L"Done");
    EXPECT_GT(painted, 0);
}

TEST_F(FXTextBoxTest, TextIsDrawnInTheForegroundColourWhereTheLayoutPutsIt) {
    FBox->SetAutoSize(false);
    FBox->SetBounds(0, 0, 200, 40);
    FBox->SetCaption(L"WWW");
    const TColor foreground = FBox->DrawColors().ForeGround();
    const TColor background = FBox->DrawColors().BackGround();
    ASSERT_NE(foreground, background);
    struct Case {
        FXLayout Horizontal;
        int InkLeft; // the text lies in [InkLeft, InkLeft + 70)
    };
    // Beginning expects the ink in the first 70 columns; Ending expects it in columns 130 to 200
    // of the 200-wide box.
    for (const Case& c : {Case{FXLayout::Beginning, 0}, Case{FXLayout::Ending, 130}}) {
        FBox->SetLayoutHorizontal(c.Horizontal);
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 200; ++x) {
                // A pixel within 40 of the foreground counts as ink, which allows for smoothed
                // text edges.
                if (!ColorNear(PixelAt(FBox->Buffer(), x, y), foreground, 40)) {
                    continue;
                }
                (x >= c.InkLeft && x < c.InkLeft + 70 ? inside : outside) += 1;
            }
        }
        EXPECT_GT(inside, 20) << static_cast<int>(c.Horizontal);
        EXPECT_EQ(outside, 0) << static_cast<int>(c.Horizontal);
    }
    // After the Ending case, the top middle pixel lies outside the text and shows the background.
    EXPECT_EQ(PixelAt(FBox->Buffer(), 100, 2), background);
}

TEST_F(FXTextBoxTest, ScreenReadersReadTheCaptionAsStaticText) {
    // COM is initialised for the probe, and the form is shown so the box has a window to query.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    FBox->SetCaption(L"Choose a folder");
    FForm->Show();
    TAccessibleRead read = ReadAccessible(FBox->Handle());
    ASSERT_TRUE(read.Found);
    EXPECT_EQ(read.Name, L"Choose a folder");
    EXPECT_EQ(read.Role, ROLE_SYSTEM_STATICTEXT);
    EXPECT_NE(read.State & STATE_SYSTEM_READONLY, 0);
    EXPECT_EQ(read.State & STATE_SYSTEM_FOCUSABLE, 0) << "a text box is no tab stop";
    FBox->SetCaption(L"Choose another folder");
    EXPECT_EQ(ReadAccessible(FBox->Handle()).Name, L"Choose another folder");
    CoUninitialize();
}

} // namespace
