/*
 * Tests TTitleBarPanel on a borderless 400x300 form at (100, 100) captioned Setup. The bar is a
 * 32-pixel strip across the top. Its caption part answers the form's hit test with HTCAPTION and
 * lets WindowFromPoint reach the form, while the close button keeps its own clicks. Mouse posts
 * mouse messages to the bar in its client coordinates and runs the queue, so the button's hot and
 * down states can be followed. Colour slots are set by property name and checked on painted
 * pixels, with the form first active and then inactive.
 */
#include "toolkit/TitleBarPanel.h"
#include "support/TestForms.h"
#include "support/TestMessagePump.h"
#include "toolkit/Application.h"

#include <gtest/gtest.h>

namespace {

class TitleBarPanelTest : public testing::Test {
protected:
    void SetUp() override {
        FForm = MakeBorderlessForm(100, 100, 400, 300);
        FForm->SetCaption(L"Setup");
        FBar = &PlaceControl<TTitleBarPanel>(*FForm);
        FForm->Show();
    }
    LRESULT FormHitTest(int X, int Y) {
        const POINT screen = FForm->ClientToScreen({X, Y});
        // WM_NCHITTEST carries screen coordinates, hence the conversion from form client
        // coordinates.
        return SendMessageW(FForm->Handle(), WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    }
    void Mouse(UINT Message, int X, int Y) {
        // Only a button-down carries MK_LBUTTON in WParam; moves and the release report no button.
        PostMessageW(FBar->Handle(), Message, Message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(X, Y));
        Application().ProcessMessages();
    }

    TComponentPtr<TForm> FForm;
    TTitleBarPanel* FBar = nullptr;
};

TEST_F(TitleBarPanelTest, TheBarSitsOnTopAndItsCaptionPartMovesTheWindow) {
    EXPECT_EQ((std::vector<int>{FBar->Left(), FBar->Top(), FBar->Width(), FBar->Height()}),
              (std::vector<int>{0, 0, 400, 32}));
    EXPECT_EQ(FormHitTest(50, 10), HTCAPTION) << "the caption part";
    EXPECT_EQ(FormHitTest(50, 100), HTCLIENT) << "below the bar";
    const RECT button = FBar->CloseButtonRect();
    EXPECT_EQ(WindowFromPoint(FForm->ClientToScreen({button.left + 5, 10})), FBar->Handle())
        << "the close button takes its own clicks";
    EXPECT_EQ(WindowFromPoint(FForm->ClientToScreen({50, 10})), FForm->Handle());
}

TEST_F(TitleBarPanelTest, TheCloseButtonClosesOnlyWhenReleasedOverItself) {
    int closed = 0;
    FForm->SetOnClose([&](TPersistent*, TCloseAction& Action) {
        ++closed;
        // Cancelling the close keeps the form alive for the rest of the test while still counting
        // each request.
        Action = TCloseAction::None;
    });
    const RECT button = FBar->CloseButtonRect();
    const int x = (button.left + button.right) / 2;
    Mouse(WM_MOUSEMOVE, x, 10);
    EXPECT_TRUE(FBar->ButtonHot());
    Mouse(WM_LBUTTONDOWN, x, 10);
    EXPECT_TRUE(FBar->ButtonDown());
    Mouse(WM_LBUTTONUP, 20, 10); // dragged off the button
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(FBar->ButtonHot() || FBar->ButtonDown());
    Mouse(WM_LBUTTONDOWN, x, 10);
    Mouse(WM_LBUTTONUP, x, 10);
    ASSERT_TRUE(PumpUntil([&] { return closed == 1; }, 5000));
}

TEST_F(TitleBarPanelTest, ColourSlotsAreSetByNameAndPaintTheBar) {
    FBar->SetProperty(L"BackgroundColor", TPropertyValue::Color(0x203040));
    FBar->SetProperty(L"ButtonHoverBackgroundColor", TPropertyValue::Color(0x506070));
    EXPECT_EQ(FBar->SlotColor(TTitleBarPanel::TSlot::Background), 0x203040u);
    EXPECT_EQ(FBar->GetProperty(L"ButtonHoverBackgroundColor"), TPropertyValue::Color(0x506070));
    SetForegroundWindow(FForm->Handle());
    SetActiveWindow(FForm->Handle());
    RedrawWindow(FBar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const HDC dc = GetDC(FBar->Handle());
    const COLORREF pixel = GetPixel(dc, 20, 3);
    ReleaseDC(FBar->Handle(), dc);
    // Checked after the pixel is read: if the form did not become active, the pixel says nothing
    // about the active slot.
    ASSERT_EQ(GetActiveWindow(), FForm->Handle());
    EXPECT_EQ(pixel, 0x203040u);
    // An inactive form paints the inactive slot.
    FBar->SetProperty(L"InactiveBackgroundColor", TPropertyValue::Color(0x0000FF));
    // A second form, once activated, leaves the tested form inactive.
    auto other = MakeComponent<TForm>();
    other->SetBounds(600, 100, 100, 100);
    other->Show();
    SetActiveWindow(other->Handle());
    RedrawWindow(FBar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const HDC again = GetDC(FBar->Handle());
    EXPECT_EQ(GetPixel(again, 20, 3), 0x0000FFu);
    ReleaseDC(FBar->Handle(), again);
}

} // namespace
