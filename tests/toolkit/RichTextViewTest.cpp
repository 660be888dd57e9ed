/*
 * Checks TRichTextView as a read-only system rich edit whose lines, selection, bold and colour
 * behave as a package sheet uses them. SetUp places the view client-aligned on a fresh 400x300
 * borderless form for each test. FormatAt reads one character's format by selecting that character
 * and asking the control for the selection's format, so each call moves the selection.
 */
#include "toolkit/RichTextView.h"
#include "support/TestForms.h"

#include <richedit.h>

#include <gtest/gtest.h>

#include <cwchar>

namespace {

class RichTextViewTest : public testing::Test {
protected:
    void SetUp() override {
        FForm = MakeBorderlessForm(0, 0, 400, 300);
        FView = &PlaceControl<TRichTextView>(*FForm);
        FView->SetAlign(TAlign::Client);
        FForm->Show();
    }
    CHARFORMAT2W FormatAt(int Position) {
        FView->Select(Position, 1);
        CHARFORMAT2W format{};
        format.cbSize = sizeof(format);
        SendMessageW(FView->Handle(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return format;
    }

    TComponentPtr<TForm> FForm;
    TRichTextView* FView = nullptr;
};

TEST_F(RichTextViewTest, IsTheSystemRichEditReadOnly) {
    wchar_t className[64] = {};
    GetClassNameW(FView->Handle(), className, 64);
    EXPECT_EQ(_wcsicmp(className, TRichTextView::RichEditClass()), 0) << className;
    EXPECT_NE(GetWindowLongW(FView->Handle(), GWL_STYLE) & ES_READONLY, 0);
    EXPECT_EQ(FView->Width(), 400) << "aligned like any control";
}

TEST_F(RichTextViewTest, LinesSelectionBoldAndColourAsThePackageSheetUsesThem) {
    FView->SetFontColor(0x0000FF);
    FView->AddLine(L"\U0001F882 Product");
    FView->AddLine(L"Name: Fetchora");
    EXPECT_EQ(FView->Text(), L"\U0001F882 Product\r\nName: Fetchora");
    // Worked count: the arrow is a surrogate pair (2), then the blank and "Product" add 8 to make
    // 10, the line break adds 1 and "Name: Fetchora" adds 14, giving 25.
    EXPECT_EQ(FView->TextLength(), 25) << "the arrow takes two positions, the line break one";

    // Bold from the title's first letter to the end of the title line.
    EXPECT_EQ(FormatAt(4).dwEffects & CFE_BOLD, 0u) << "text starts plain";
    FView->Select(3, 7);
    FView->SetSelectionBold(true);
    EXPECT_TRUE(FView->SelectionBold());
    // These reads come before the next FormatAt call, which would replace this selection.
    EXPECT_EQ(FView->SelStart(), 3);
    EXPECT_EQ(FView->SelLength(), 7);
    EXPECT_NE(FormatAt(4).dwEffects & CFE_BOLD, 0u);
    EXPECT_EQ(FormatAt(2).dwEffects & CFE_BOLD, 0u) << "the blank after the arrow stays plain";
    EXPECT_EQ(FormatAt(15).dwEffects & CFE_BOLD, 0u) << "the next line stays plain";
    EXPECT_EQ(FormatAt(15).crTextColor, 0x0000FFu);

    FView->Select(0, 0);
    EXPECT_EQ(FView->SelStart(), 0);
    EXPECT_EQ(FView->SelLength(), 0);
    FView->Clear();
    EXPECT_EQ(FView->TextLength(), 0);
}

} // namespace
