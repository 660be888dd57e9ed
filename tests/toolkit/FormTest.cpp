/*
 * Drives a shown TForm through real window messages: keyboard focus moves, mouse enter and leave,
 * hit testing, DPI changes, modal showing and closing, size limits, layered styles, loading from a
 * stored layout, and hint windows. The FormTest fixture makes a fresh borderless 300×200 form for
 * each test and adds controls made through that form. PressKey and MoveMouse post a message and
 * then run Application().ProcessMessages, so the form has handled it before the next check. Some
 * tests also move the real pointer with SetCursorPos.
 */
#include "support/TestForms.h"
#include "support/TestMessagePump.h"
#include "toolkit/Application.h"
#include "toolkit/HintWindow.h"
#include "toolkit/LayoutReader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// A windowed control that can keep some keys and takes Enter as a default button would.
class TKeyControl : public TWinControl {
public:
    // Tab stop is turned on so that every TKeyControl joins the form's tab list.
    explicit TKeyControl(TOwnerArg AOwner) : TWinControl(AOwner) { SetTabStop(true); }
    std::vector<WORD> Kept;
    std::vector<WORD> Received;
    bool TakesEnter = false;
    int Entered = 0;

    // Keys listed in Kept are claimed as ordinary input, so the form hands them to KeyDown instead
    // of using them to move the focus.
    bool WantKey(WORD Key, TShiftState) const override {
        return std::find(Kept.begin(), Kept.end(), Key) != Kept.end();
    }
    // Returning true marks Enter as handled. The form offers it here even while another control
    // has the focus, as the Enter check below shows.
    bool DialogKey(WORD Key, TShiftState) override {
        if (TakesEnter && Key == VK_RETURN) {
            ++Entered;
            return true;
        }
        return false;
    }

protected:
    // Records only the keys that reached the control as input, so an empty Received shows that a
    // key was used for navigation.
    void KeyDown(WORD Key, TShiftState) override { Received.push_back(Key); }
};

// Logs enter and leave of the controls it watches.
struct TEnterLeaveLog {
    std::vector<std::wstring> Lines;
    // The handlers keep a pointer to this log, so it must stay in place for as long as the watched
    // controls can fire them. Sender is cast to TComponent to read its name.
    void Watch(TControl& Control) {
        Control.SetOnMouseEnter(
            [this](TPersistent* Sender) { Lines.push_back(static_cast<TComponent*>(Sender)->Name() + L" enter"); });
        Control.SetOnMouseLeave(
            [this](TPersistent* Sender) { Lines.push_back(static_cast<TComponent*>(Sender)->Name() + L" leave"); });
    }
};

class FormTest : public testing::Test {
protected:
    void SetUp() override {
        FForm = MakeBorderlessForm(0, 0, 300, 200);
        FForm->SetName(L"Form");
    }
    TForm& Form() { return *FForm; }
    // The RECT is turned into left, top, width and height. Every control is made through the form,
    // whatever Parent it is given.
    template <typename T> T& Add(const wchar_t* Name, RECT Bounds, TWinControl* Parent = nullptr) {
        T& control = FForm->Create<T>();
        control.SetName(Name);
        control.SetBounds(Bounds.left, Bounds.top, Bounds.right - Bounds.left, Bounds.bottom - Bounds.top);
        control.SetParent(Parent != nullptr ? Parent : FForm.get());
        return control;
    }
    void PressKey(WORD Key) {
        // lParam 1 is a repeat count of one. The key goes to the focused window, and
        // ProcessMessages lets the form handle it before the test looks at the focus.
        PostMessageW(GetFocus(), WM_KEYDOWN, Key, 1);
        Application().ProcessMessages();
    }
    void MoveMouse(TWinControl& Over, int X, int Y) {
        // X and Y are in Over's client coordinates, packed the way WM_MOUSEMOVE expects.
        PostMessageW(Over.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(X, Y));
        Application().ProcessMessages();
    }

    TComponentPtr<TForm> FForm;
};

TEST_F(FormTest, TabAndArrowsMoveTheFocusUnlessTheControlKeepsTheKey) {
    auto& first = Add<TKeyControl>(L"First", {10, 10, 60, 30});
    auto& group = Add<TWinControl>(L"Group", {10, 40, 200, 120});
    auto& optionA = Add<TKeyControl>(L"OptionA", {5, 5, 50, 25}, &group);
    auto& optionB = Add<TKeyControl>(L"OptionB", {5, 30, 50, 50}, &group);
    auto& last = Add<TKeyControl>(L"Last", {10, 150, 60, 170});
    auto& hidden = Add<TKeyControl>(L"Hidden", {100, 150, 160, 170});
    hidden.SetVisible(false);
    // With First moved to 1, Group takes 0, so Group's two options come first, in their own order.
    // Group itself is not in the list, and Hidden drops out because it is not visible.
    first.SetTabOrder(1); // after the group: First comes after OptionB in tab order
    Form().Show();
    ASSERT_TRUE(Form().HandleAllocated());

    EXPECT_EQ(Form().TabList(), (std::vector<TWinControl*>{&optionA, &optionB, &first, &last}));
    optionA.SetFocus();
    ASSERT_TRUE(optionA.Focused());
    PressKey(VK_TAB);
    EXPECT_TRUE(optionB.Focused());
    PressKey(VK_TAB);
    EXPECT_TRUE(first.Focused());
    // From First, one Tab reaches Last, and the next wraps past Hidden back to OptionA.
    PressKey(VK_TAB);
    PressKey(VK_TAB);
    EXPECT_TRUE(optionA.Focused()) << "Tab wraps around and skips the hidden control";
    // PreProcessKey is called directly to deliver Shift+Tab; from the first entry it wraps to the
    // last.
    EXPECT_TRUE(Form().PreProcessKey(optionA, VK_TAB, ssShift));
    EXPECT_TRUE(last.Focused()) << "Shift+Tab goes back";

    // Arrows walk among the siblings only.
    optionB.SetFocus();
    // Down from OptionB, the last of Group's two children, wraps to OptionA, and Up goes back.
    PressKey(VK_DOWN);
    EXPECT_TRUE(optionA.Focused());
    PressKey(VK_UP);
    EXPECT_TRUE(optionB.Focused());
    EXPECT_TRUE(optionA.Received.empty() && optionB.Received.empty()) << "navigation keys are used up";

    // A control that keeps Left and Tab gets them as ordinary keys; Up still navigates.
    optionB.Kept = {VK_LEFT, VK_TAB};
    // OptionB now keeps Left and Tab, so both reach its KeyDown and the focus stays put. Up is not
    // kept, so it still moves the focus to OptionA.
    PressKey(VK_LEFT);
    PressKey(VK_TAB);
    EXPECT_TRUE(optionB.Focused());
    EXPECT_EQ(optionB.Received, (std::vector<WORD>{VK_LEFT, VK_TAB}));
    PressKey(VK_UP);
    EXPECT_TRUE(optionA.Focused());

    // Enter goes to the control that takes it, wherever the focus is; Escape nobody wants.
    last.TakesEnter = true;
    // The focus is on OptionA, yet Last's DialogKey takes the Enter and counts it, so OptionA
    // never receives it. The Escape that follows is the only key OptionA's KeyDown records.
    PressKey(VK_RETURN);
    EXPECT_EQ(last.Entered, 1);
    PressKey(VK_ESCAPE);
    EXPECT_EQ(optionA.Received, (std::vector<WORD>{VK_ESCAPE}));
}

TEST_F(FormTest, MouseEnterAndLeaveFollowThePointerOverWindowlessAndWindowedControls) {
    auto& left = Add<TControl>(L"Left", {0, 0, 100, 100});
    auto& right = Add<TControl>(L"Right", {100, 0, 200, 100});
    auto& panel = Add<TWinControl>(L"Panel", {200, 0, 300, 100});
    TEnterLeaveLog log;
    // The casts give the initializer list a single element type.
    for (TControl* control : {static_cast<TControl*>(&left), &right, static_cast<TControl*>(&panel)}) {
        log.Watch(*control);
    }
    // The real pointer starts where a fresh screen has it, wherever an earlier test left it:
    // the moves posted below must be the only ones the form sees.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
    Form().Show();
    // In form coordinates, 50,50 and 60,50 both lie in Left, so only one enter is logged. 150,50
    // leaves Left for Right, and 150,150 lies below every control, which ends Right's turn.
    MoveMouse(Form(), 50, 50);
    MoveMouse(Form(), 60, 50);
    MoveMouse(Form(), 150, 50);
    EXPECT_TRUE(right.MouseInControl());
    MoveMouse(Form(), 150, 150);
    EXPECT_EQ(log.Lines, (std::vector<std::wstring>{L"Left enter", L"Left leave", L"Right enter", L"Right leave"}));

    // The real pointer: into the windowed panel, then out of the form; leaving comes from the
    // system's mouse tracking.
    log.Lines.clear();
    const POINT inPanel = panel.ClientToScreen({50, 50});
    SetCursorPos(inPanel.x, inPanel.y);
    MoveMouse(panel, 50, 50);
    ASSERT_EQ(log.Lines, (std::vector<std::wstring>{L"Panel enter"}));
    // 800,700 on the screen lies outside the form. The leave arrives later through the message
    // loop, so the test pumps until two lines are logged or the 5000 limit passes.
    SetCursorPos(800, 700);
    EXPECT_TRUE(PumpUntil([&] { return log.Lines.size() == 2; }, 5000));
    EXPECT_EQ(log.Lines, (std::vector<std::wstring>{L"Panel enter", L"Panel leave"}));
    EXPECT_FALSE(panel.MouseInControl());
}

TEST_F(FormTest, ATransparentHitTestPassesTheMouseToTheWindowBeneath) {
    // Turning down every hit test makes the system look past this window.
    struct TGlass : TWinControl {
        using TWinControl::TWinControl;
        bool HitTest(int, int) const override { return false; }
    };
    auto& beneath = Add<TWinControl>(L"Beneath", {10, 10, 110, 110});
    auto& glass = Add<TGlass>(L"Glass", {10, 10, 110, 110});
    auto& solid = Add<TWinControl>(L"Solid", {150, 10, 250, 110});
    Form().Show();
    const POINT overGlass = glass.ClientToScreen({50, 50});
    // Glass covers Beneath exactly and was added later, yet the point finds Beneath, while the
    // ordinary Solid window finds itself.
    EXPECT_EQ(WindowFromPoint(overGlass), beneath.Handle());
    EXPECT_EQ(WindowFromPoint(solid.ClientToScreen({50, 50})), solid.Handle());
}

TEST_F(FormTest, ADpiChangeRescalesTheFormAndItsControls) {
    auto& top = Add<TControl>(L"Top", {0, 0, 10, 20});
    top.SetAlign(TAlign::Top);
    top.Margins().SetAll(4, 4, 4, 4);
    auto& free = Add<TWinControl>(L"Free", {20, 40, 120, 80});
    Form().Show();
    ASSERT_EQ(Form().PixelsPerInch(), 96) << "the test prefix runs at 100 %";
    const RECT suggested{50, 60, 500, 360};
    // WM_DPICHANGED carries the new DPI for both axes in wParam and a suggested window rectangle
    // in lParam. 144/96 gives a scale of 1.5.
    SendMessageW(Form().Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(Form().PixelsPerInch(), 144);
    EXPECT_EQ(Form().Left(), 50) << "the window takes the suggested rectangle";
    EXPECT_EQ(Form().Width(), suggested.right - suggested.left);
    // At 1.5 the margins of 4 become 6 and Top's height of 20 becomes 30. Free at 20,40 with size
    // 100×40 becomes 30,60 with size 150×60, that is {30,60,180,120}.
    EXPECT_EQ(top.Margins().Left(), 6);
    EXPECT_EQ(top.Height(), 30);
    const RECT freeBounds = free.BoundsRect();
    EXPECT_EQ((std::vector<LONG>{freeBounds.left, freeBounds.top, freeBounds.right, freeBounds.bottom}),
              (std::vector<LONG>{30, 60, 180, 120}));
    // The child's system window is read as well, not only its stored bounds.
    RECT window{};
    GetWindowRect(free.Handle(), &window);
    EXPECT_EQ(window.right - window.left, 150) << "the child window moved with it";
}

TEST_F(FormTest, ModalShowingReturnsTheModalResultAndClosingCancels) {
    // WM_CLOSE during the modal loop ends it with mrCancel and hides the form.
    Form().SetOnShow([](TPersistent* Sender) { PostMessageW(static_cast<TForm*>(Sender)->Handle(), WM_CLOSE, 0, 0); });
    EXPECT_EQ(Form().ShowModal(), mrCancel);
    EXPECT_FALSE(Form().Visible());

    // Setting ModalResult while the form is shown ends the modal loop with that result.
    Form().SetOnShow([](TPersistent* Sender) { static_cast<TForm*>(Sender)->SetModalResult(mrYes); });
    EXPECT_EQ(Form().ShowModal(), mrYes);

    bool asked = false;
    // OnShow is cleared so that the mrYes handler does not run on the plain Show below.
    Form().SetOnShow(nullptr);
    Form().SetOnCloseQuery([&](TPersistent*, bool& CanClose) {
        asked = true;
        CanClose = false;
    });
    Form().Show();
    Form().Close();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Form().Visible()) << "a refused close leaves the form open";
}

TEST_F(FormTest, TrackingLimitsComeFromTheConstraints) {
    Form().Constraints().SetMinWidth(200);
    Form().Constraints().SetMaxHeight(500);
    Form().Show();
    MINMAXINFO info{};
    // The form fills MINMAXINFO from its constraints: MinWidth 200 becomes the minimum tracking
    // width, and MaxHeight 500 the maximum tracking height.
    SendMessageW(Form().Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 200);
    EXPECT_EQ(info.ptMaxTrackSize.y, 500);
}

TEST_F(FormTest, AlphaAndColourKeyMakeTheWindowLayered) {
    Form().Show();
    EXPECT_EQ(GetWindowLongW(Form().Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    // Each value is set before its switch. Once both switches are on, the window has
    // WS_EX_LAYERED, and its attributes carry both the alpha and the colour key.
    Form().SetAlphaBlendValue(128);
    Form().SetAlphaBlend(true);
    Form().SetTransparentColorValue(0x00FF00);
    Form().SetTransparentColor(true);
    EXPECT_NE(GetWindowLongW(Form().Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    BYTE alpha = 0;
    COLORREF key = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(Form().Handle(), &key, &alpha, &flags));
    EXPECT_EQ(alpha, 128);
    EXPECT_EQ(key, 0x00FF00u);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA | LWA_COLORKEY));
}

TEST_F(FormTest, AStoredLayoutGivesTheClientSizeFontAndBorderIcons) {
    auto form = MakeComponent<TForm>();
    // The layout is named Framed and offers no handlers, since it binds no events.
    ReadLayout(*form, R"({ "class": "TForm", "properties": {
                             "BorderStyle": "Single", "ClientWidth": 500, "ClientHeight": 380,
                             "Font": { "Name": "Selawik", "Size": 11 }, "BorderIcons": ["biSystemMenu", "biHelp"] } })",
               L"Framed", {});
    EXPECT_EQ(form->ClientWidth(), 500);
    EXPECT_EQ(form->ClientHeight(), 380);
    // ClientWidth and ClientHeight size the inside, so the outer height also takes the caption and
    // frame of the Single border.
    EXPECT_GT(form->Height(), 380) << "the caption comes on top";
    EXPECT_EQ(form->Font().Name(), L"Selawik");
    EXPECT_EQ(form->Font().Size(), 11);
    EXPECT_EQ(form->BorderIcons(), biSystemMenu | biHelp);
    // Through the property system the icon set reads back as an integer mask of the same members.
    EXPECT_EQ(form->GetProperty(L"BorderIcons"), TPropertyValue::Integer(biSystemMenu | biHelp));

    form->HandleNeeded();
    RECT client{};
    GetClientRect(form->Handle(), &client);
    EXPECT_EQ(client.right, 500);
    EXPECT_EQ(client.bottom, 380);
    const auto style = static_cast<DWORD>(GetWindowLongW(form->Handle(), GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(form->Handle(), GWL_EXSTYLE));
    // System menu and help with no boxes give WS_SYSMENU alone among these bits, plus the context
    // help button.
    EXPECT_EQ(style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), static_cast<DWORD>(WS_SYSMENU));
    EXPECT_NE(exStyle & WS_EX_CONTEXTHELP, 0u);

    // Boxes only with the system menu; the help button only without boxes.
    form->SetBorderIcons(biMinimize | biMaximize | biHelp);
    // Without biSystemMenu neither box appears, and the help button is gone too.
    EXPECT_EQ(GetWindowLongW(form->Handle(), GWL_STYLE) & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
    EXPECT_EQ(GetWindowLongW(form->Handle(), GWL_EXSTYLE) & WS_EX_CONTEXTHELP, 0);
    form->SetBorderIcons(biSystemMenu | biMaximize | biHelp);
    // With the system menu back only the maximize box shows, and help is dropped while a box is
    // present.
    EXPECT_EQ(GetWindowLongW(form->Handle(), GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), WS_MAXIMIZEBOX);
    EXPECT_EQ(GetWindowLongW(form->Handle(), GWL_EXSTYLE) & WS_EX_CONTEXTHELP, 0);
    // An integer the set does not accept is refused by SetProperty with ERangeError.
    EXPECT_THROW(form->SetProperty(L"BorderIcons", TPropertyValue::Integer(16)), ERangeError);
}

TEST_F(FormTest, AHintShowsInAWindowOfTheChosenClass) {
    struct TMarkedHint : THintWindow {
        using THintWindow::THintWindow;
    };
    // The hint class and pause belong to the shared Application, which is why the test restores
    // them at its end. A pause of 10 keeps the wait short.
    Application().SetHintWindowClass<TMarkedHint>();
    Application().SetHintPause(10);
    auto& panel = Add<TWinControl>(L"Hinted", {0, 0, 100, 100});
    panel.SetHint(L"Shows the installation folder");
    Form().Show();
    const POINT inside = panel.ClientToScreen({20, 20});
    SetCursorPos(inside.x, inside.y);
    MoveMouse(panel, 20, 20);
    // The hint appears through the message loop after the pause, so the test pumps until
    // Application holds a hint window or the 5000 limit passes.
    ASSERT_TRUE(PumpUntil([] { return Application().HintWindow() != nullptr; }, 5000));
    EXPECT_NE(dynamic_cast<TMarkedHint*>(Application().HintWindow()), nullptr);
    EXPECT_EQ(Application().HintWindow()->Caption(), L"Shows the installation folder");
    EXPECT_TRUE(IsWindowVisible(Application().HintWindow()->Handle()));
    // Freeing the form frees Hinted along with it.
    FForm.reset();
    EXPECT_EQ(Application().HintWindow(), nullptr) << "the hint goes with its control";
    Application().SetHintWindowClass<THintWindow>();
    Application().SetHintPause(500);
}

} // namespace
