/*
 * Exercises the framework's windowed and windowless control bases on a borderless form. It covers
 * interaction states from mouse messages, popup menus, keyboard focus and the focus line,
 * see-through painting over siblings, opacity, hit testing, scaling and accessibility. The test
 * controls paint a one-colour face into the control's buffer and log states, keys, face paints and
 * default actions so the tests can check what happened. The fixture posts messages to a control's
 * window and pumps the application queue after each one, so every check sees the message already
 * handled. The accessibility tests add COM initialisation on top of the fixture and free the form
 * before uninitialising COM.
 */
#include "framework/core/FXWindowsControl.h"
#include "framework/core/FXBufferGraphicControl.h"
#include "framework/core/ThemeManager.h"
#include "support/AccessibleProbe.h"
#include "support/PixelProbe.h"
#include "support/TestForms.h"
#include "support/TestMessagePump.h"
#include "sysutil/Handles.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <string>
#include <vector>

namespace {

constexpr TColor Red = 0x0000FF;
constexpr TColor Lime = 0x00FF00;
constexpr TColor Blue = 0xFF0000;
constexpr TColor Yellow = 0x00FFFF;
constexpr TColor Gray = 0x808080;
// A face of nothing but the background.
constexpr TColor NoFace = 0x7F000000;

// A windowed framework control with a one-colour face, keeping a log of what happened to it.
class TFaceControl : public FXWindowsControl {
public:
    // The face defaults to red; passing NoFace leaves only the background.
    explicit TFaceControl(TOwnerArg AOwner, TColor Face = Red) : FXWindowsControl(AOwner), FFace(Face) {}

    // Every interaction state the control entered, in order, logged before the base class handles
    // it.
    std::vector<FXControlState> States;
    std::vector<WORD> Keys;
    // Counts PaintBuffer calls, which lets tests tell a redraw of the face from a screen paint
    // that only copies the buffer.
    int FacesDrawn = 0;
    int DefaultActions = 0;

    // The see-through background, then the face in the middle third.
    void PaintBuffer() override {
        ++FacesDrawn;
        DrawBackground(Background());
        // The background goes onto the buffer first, so everything outside the face shows what
        // lies behind. The face then covers Width/3 to 2*Width/3, for example columns 33 to 66 on
        // a 100-wide control.
        BufferCanvas().Draw(0, 0, Background());
        if (FFace != NoFace) {
            BufferCanvas().Brush().SetColor(FFace);
            BufferCanvas().FillRect({Width() / 3, 0, 2 * Width() / 3, Height()});
        }
        FXWindowsControl::PaintBuffer();
    }
    // Fixed accessible name, role and default action, which the screen reader test reads back.
    std::wstring AccName() const override { return L"Install"; }
    long AccRole() const override { return ROLE_SYSTEM_PUSHBUTTON; }
    std::wstring AccDefaultAction() const override { return L"Press"; }
    bool AccDoDefaultAction() override {
        ++DefaultActions;
        return true;
    }
    using FXWindowsControl::Background;

protected:
    // Logs the new state and then passes it on, so the base class's own handling still runs.
    void InteractionStateChanged(FXControlState AState) override {
        States.push_back(AState);
        FXWindowsControl::InteractionStateChanged(AState);
    }
    // Records only keys that reach the control; keys used for navigation never arrive here.
    void KeyDown(WORD Key, TShiftState) override { Keys.push_back(Key); }

private:
    TColor FFace;
};

// A windowless framework control filled with one colour.
class TWindowlessFace : public FXBufferGraphicControl {
public:
    explicit TWindowlessFace(TOwnerArg AOwner) : FXBufferGraphicControl(AOwner) {}

protected:
    // Fills the whole control, so any part of a see-through control above it shows lime.
    void PaintBuffer() override {
        BufferCanvas().Brush().SetColor(Lime);
        BufferCanvas().FillRect({0, 0, Width(), Height()});
        FXBufferGraphicControl::PaintBuffer();
    }
};

// A popup that records the screen points it was asked to open at, without showing anything.
struct TPopupLog : FXPopup {
    std::vector<POINT> Opened;
    void Popup(int X, int Y) override { Opened.push_back({X, Y}); }
};

// A popup menu that is a component, as the framework's own is.
class TPopupComponent : public TComponent, public FXPopup {
public:
    explicit TPopupComponent(TOwnerArg AOwner) : TComponent(AOwner) {}
    // Opening does nothing; the test only needs the menu's lifetime as a component.
    void Popup(int, int) override {}
};

class FXWindowsControlTest : public testing::Test {
protected:
    void SetUp() override {
        // Away from where other tests open their windows, so no stray mouse message reaches it.
        FForm = MakeBorderlessForm(700, 500, 300, 200);
        // A white form colour, distinct from every face colour used below.
        FForm->SetColor(clWhite);
    }
    // Creates the control owned by the form, sets its bounds from the rectangle's corners, then
    // parents it to the form. For example, {10, 10, 110, 50} gives a 100 by 40 control at (10,
    // 10).
    template <typename T, typename... Args> T& Add(RECT Bounds, Args&&... Arguments) {
        T& control = FForm->Create<T>(std::forward<Args>(Arguments)...);
        control.SetBounds(Bounds.left, Bounds.top, Bounds.right - Bounds.left, Bounds.bottom - Bounds.top);
        control.SetParent(FForm.get());
        return control;
    }
    // Packs the client point into lParam, defaulting to (10, 10), then pumps the queue so the
    // message is handled before returning.
    void Post(TWinControl& Control, UINT Message, WPARAM WParam = 0, int X = 10, int Y = 10) {
        PostMessageW(Control.Handle(), Message, WParam, MAKELPARAM(X, Y));
        Application().ProcessMessages();
    }
    void PressKey(WORD Key, bool Shift = false) {
        // The key pre-processing reads the modifier keys from the keyboard state.
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        // 0x80 is the high bit that marks a key as down in the keyboard state array.
        keys[VK_SHIFT] = Shift ? 0x80 : 0;
        SetKeyboardState(keys);
        // The key goes to whichever window has the focus, as a real key press would.
        PostMessageW(GetFocus(), WM_KEYDOWN, Key, 1);
        Application().ProcessMessages();
        // Shift is cleared afterwards so it does not carry into later key presses.
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }
    // The real pointer rests over the control, so the system's leave tracking stays quiet.
    void PointerOver(TWinControl& Control) {
        // Moves the cursor to client point (10, 10), converted to screen coordinates.
        const POINT point = Control.ClientToScreen({10, 10});
        SetCursorPos(point.x, point.y);
        Application().ProcessMessages();
    }

    // Owns every control created through Add.
    TComponentPtr<TForm> FForm;
};

// Both the windowed and the windowless base must drop their popup reference once the menu
// component is freed.
TEST_F(FXWindowsControlTest, APopupMenuFreedBeforeItsControlReadsNull) {
    auto& windowed = Add<TFaceControl>({10, 10, 110, 50});
    auto& windowless = FForm->Create<TWindowlessFace>();
    windowless.SetBounds(10, 60, 100, 40);
    windowless.SetParent(FForm.get());
    auto& menu = FForm->Create<TPopupComponent>();
    windowed.SetPopupMenu(&menu);
    windowless.SetPopupMenu(&menu);
    menu.Free();
    EXPECT_EQ(windowed.PopupMenu(), nullptr);
    EXPECT_EQ(windowless.PopupMenu(), nullptr);
}

TEST_F(FXWindowsControlTest, OnlyTheLeftButtonPressesAndAReleaseAfterLeavingGivesHover) {
    auto& control = Add<TFaceControl>({10, 10, 110, 50});
    TPopupLog popup;
    control.SetPopupMenu(&popup);
    FForm->Show();
    // The real cursor is moved over the control first, so the system's leave tracking does not
    // reset the state.
    PointerOver(control);
    Post(control, WM_MOUSEMOVE);
    ASSERT_EQ(control.InteractionState(), FXControlState::Hover);
    // Only the states logged after the hover are checked below.
    control.States.clear();

    Post(control, WM_RBUTTONDOWN, MK_RBUTTON, 20, 15);
    EXPECT_EQ(control.InteractionState(), FXControlState::Hover) << "the right button does not press";
    Post(control, WM_RBUTTONUP, 0, 20, 15);
    ASSERT_EQ(popup.Opened.size(), 1u);
    const POINT expected = control.ClientToScreen({20, 15});
    EXPECT_EQ(popup.Opened[0].x, expected.x);
    EXPECT_EQ(popup.Opened[0].y, expected.y);

    Post(control, WM_LBUTTONDOWN, MK_LBUTTON);
    EXPECT_EQ(control.InteractionState(), FXControlState::Press);
    EXPECT_TRUE(control.Focused()) << "a press takes the focus";
    Post(control, WM_MOUSELEAVE);
    // This release at x 200 lies outside the 100-wide control, yet the state ends in Hover, with
    // None as the previous state.
    Post(control, WM_LBUTTONUP, 0, 200, 10);
    EXPECT_EQ(control.States,
              (std::vector<FXControlState>{FXControlState::Press, FXControlState::None, FXControlState::Hover}));
    EXPECT_EQ(control.PreviousInteractionState(), FXControlState::None);
}

// The windowless control has no window of its own, so messages go to the form at (20, 20), which
// lies inside the control placed at (10, 10).
TEST_F(FXWindowsControlTest, TheWindowlessBaseFollowsTheSameStates) {
    auto& control = Add<TWindowlessFace>({10, 10, 110, 50});
    FForm->Show();
    PointerOver(*FForm);
    Post(*FForm, WM_MOUSEMOVE, 0, 20, 20);
    Post(*FForm, WM_RBUTTONDOWN, MK_RBUTTON, 20, 20);
    EXPECT_EQ(control.InteractionState(), FXControlState::Hover);
    Post(*FForm, WM_RBUTTONUP, 0, 20, 20);
    Post(*FForm, WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
    EXPECT_EQ(control.InteractionState(), FXControlState::Press);
    Post(*FForm, WM_LBUTTONUP, 0, 20, 20);
    EXPECT_EQ(control.InteractionState(), FXControlState::Hover);
    EXPECT_EQ(control.PreviousInteractionState(), FXControlState::Press);
}

// Tab and Shift+Tab move in creation order. The focus line is due only on a control that turned it
// on, and only after the focus arrived by keyboard.
TEST_F(FXWindowsControlTest, TabMovesThroughTheTabStopsAndTheFocusLineShowsOnlyAfterKeyboardEntry) {
    auto& first = Add<TFaceControl>({10, 10, 60, 40});
    auto& second = Add<TFaceControl>({70, 10, 120, 40});
    auto& third = Add<TFaceControl>({130, 10, 180, 40});
    second.SetAutoFocusLine(true);
    FForm->Show();
    PointerOver(second);
    first.SetFocus();
    EXPECT_FALSE(first.FocusLineDue()) << "the line is for controls that ask for it";

    PressKey(VK_TAB);
    ASSERT_TRUE(second.Focused());
    EXPECT_TRUE(second.FocusLineDue());
    PressKey(VK_TAB);
    EXPECT_TRUE(third.Focused());
    PressKey(VK_TAB, true);
    ASSERT_TRUE(second.Focused());
    EXPECT_TRUE(second.FocusLineDue());

    Post(second, WM_MOUSEMOVE);
    Post(second, WM_LBUTTONDOWN, MK_LBUTTON);
    Post(second, WM_LBUTTONUP);
    EXPECT_FALSE(second.FocusLineDue()) << "a click ends the keyboard entry";

    // Focus moves away first, so the click below gives second the focus by mouse.
    third.SetFocus();
    Post(second, WM_LBUTTONDOWN, MK_LBUTTON);
    Post(second, WM_LBUTTONUP);
    EXPECT_TRUE(second.Focused());
    EXPECT_FALSE(second.FocusLineDue()) << "focus taken by a click draws no line";
    // Shift+Tab leaves to first and Tab comes back; that keyboard entry makes the line due again.
    PressKey(VK_TAB, true);
    PressKey(VK_TAB);
    EXPECT_TRUE(second.FocusLineDue());

    // The line is drawn: the theme's text colour on the rounded outline along the edge.
    TBitmap screen(second.Width(), second.Height());
    second.Paint(screen.Canvas());
    const TColor line = ThemeManager().SystemColor().ForeGround();
    // The top edge at mid-width carries the line, but the control's centre does not, within a
    // tolerance of 40.
    EXPECT_TRUE(ColorNear(PixelAt(screen, second.Width() / 2, 0), line, 40))
        << ColorText(PixelAt(screen, second.Width() / 2, 0));
    EXPECT_FALSE(ColorNear(PixelAt(screen, second.Width() / 2, second.Height() / 2), line, 40));
}

// Left and right, caught by the flags, reach KeyDown and keep the focus. Up, down and tab still
// move the focus to the other control and are never logged.
TEST_F(FXWindowsControlTest, FocusFlagsKeepTheirKeysFromTheNavigation) {
    auto& keeper = Add<TFaceControl>({10, 10, 60, 40});
    auto& other = Add<TFaceControl>({70, 10, 120, 40});
    keeper.SetFocusFlags({FXFocusFlag::CatchLeft, FXFocusFlag::CatchRight});
    FForm->Show();
    keeper.SetFocus();
    PressKey(VK_LEFT);
    PressKey(VK_RIGHT);
    EXPECT_EQ(keeper.Keys, (std::vector<WORD>{VK_LEFT, VK_RIGHT}));
    EXPECT_TRUE(keeper.Focused());
    for (const WORD key : {VK_UP, VK_DOWN, VK_TAB}) {
        // The focus is put back each round because the previous key moved it away.
        keeper.SetFocus();
        PressKey(key);
        EXPECT_TRUE(other.Focused()) << "key " << key << " still navigates";
    }
    EXPECT_EQ(keeper.Keys.size(), 2u);
}

// In form coordinates, the plain panel spans x 0..100 and lower spans x 100..200, both over y
// 0..100. The windowless strip covers y 100..150, and upper runs from (50, 50) to (250, 120) with
// no face.
TEST_F(FXWindowsControlTest, ASeeThroughControlShowsFrameworkSiblingsBeneathAndItsOwnColourElsewhere) {
    auto& plain = Add<TWinControl>({0, 0, 100, 100});
    plain.SetColor(Yellow);
    auto& lower = Add<TFaceControl>({100, 0, 200, 100}, Red);
    lower.SetColor(Blue);
    Add<TWindowlessFace>({0, 100, 300, 150});
    auto& upper = Add<TFaceControl>({50, 50, 250, 120}, NoFace);
    upper.SetColor(Gray);
    FForm->Show();
    // Invalidate repaints the buffer, so the probes below see the current composition.
    upper.Invalidate();

    const TBitmap& face = upper.Buffer();
    // Over the plain panel: the control's own colour; over the lower control: its face (its
    // blue background left of the red middle third, at x 100..133 of the form).
    EXPECT_EQ(PixelAt(face, 20, 20), Gray);
    // Buffer x 60 is form x 110, inside lower's blue left third. Buffer x 100 is form x 150,
    // inside its red middle third, which spans form x 133..166.
    EXPECT_EQ(PixelAt(face, 60, 20), Blue);
    EXPECT_EQ(PixelAt(face, 100, 20), Red);
    // Buffer y 60 is form y 110, on the windowless strip.
    EXPECT_EQ(PixelAt(face, 20, 60), Lime) << "a windowless framework control beneath shows too";
    // Buffer x 199 is form x 249, beyond every sibling.
    EXPECT_EQ(PixelAt(face, 199, 20), Gray) << "right of every sibling";

    // With transparency off, the control shows its own colour in place of what lies beneath.
    upper.SetTransparent(false);
    EXPECT_EQ(PixelAt(upper.Buffer(), 100, 20), Gray);
}

TEST_F(FXWindowsControlTest, SiblingsOfDifferentOwnersAreBeneathOrAboveByTheirPlaceOnTheParent) {
    // The upper control is first among its own owner's components, the lower one is not.
    auto otherOwner = MakeComponent<TComponent>();
    // Created first, this small control puts lower second among the form's components.
    Add<TFaceControl>({300, 300, 310, 310});
    auto& lower = Add<TFaceControl>({0, 0, 90, 30}, Red);
    lower.SetColor(Blue);
    auto& upper = otherOwner->Create<TFaceControl>(NoFace);
    upper.SetBounds(0, 0, 90, 30);
    upper.SetColor(Gray);
    upper.SetParent(FForm.get());
    FForm->Show();
    // Waits until the window has no pending update region, so the first paints are finished before
    // counting.
    ASSERT_TRUE(PumpUntil([&] { return GetUpdateRect(upper.Handle(), nullptr, FALSE) == FALSE; }));

    upper.Invalidate();
    EXPECT_EQ(PixelAt(upper.Buffer(), 45, 15), Red) << "the lower face shows through";
    const int upperFaces = upper.FacesDrawn;
    const int lowerFaces = lower.FacesDrawn;
    // Screen paints: each copies its buffer and refreshes what lies above.
    InvalidateRect(lower.Handle(), nullptr, FALSE);
    UpdateWindow(lower.Handle());
    EXPECT_EQ(upper.FacesDrawn, upperFaces + 1) << "the paint beneath refreshes the control above";
    InvalidateRect(upper.Handle(), nullptr, FALSE);
    UpdateWindow(upper.Handle());
    EXPECT_EQ(lower.FacesDrawn, lowerFaces) << "and never the reverse";
    // upper is owned by otherOwner, which is freed at the end of the test body, so it is taken off
    // the form first.
    upper.SetParent(nullptr);
}

TEST_F(FXWindowsControlTest, PaintingTheLowerControlRefreshesTheUpperOneNeverTheReverse) {
    auto& lower = Add<TFaceControl>({0, 0, 100, 100});
    auto& upper = Add<TFaceControl>({50, 50, 150, 150});
    auto& apart = Add<TFaceControl>({200, 0, 250, 50});
    FForm->Show();
    ASSERT_TRUE(PumpUntil([&] { return GetUpdateRect(upper.Handle(), nullptr, FALSE) == FALSE; }));
    const int lowerFaces = lower.FacesDrawn;
    const int upperFaces = upper.FacesDrawn;
    const int apartFaces = apart.FacesDrawn;

    // A screen paint copies the buffer: the face is not drawn again.
    InvalidateRect(lower.Handle(), nullptr, FALSE);
    UpdateWindow(lower.Handle());
    EXPECT_EQ(lower.FacesDrawn, lowerFaces);
    EXPECT_EQ(upper.FacesDrawn, upperFaces + 1) << "the paint beneath refreshes the control above";

    // Painting the upper control must not redraw the lower face, and the control apart from both
    // is never touched.
    InvalidateRect(upper.Handle(), nullptr, FALSE);
    UpdateWindow(upper.Handle());
    EXPECT_EQ(lower.FacesDrawn, lowerFaces);
    EXPECT_EQ(apart.FacesDrawn, apartFaces);

    // Unlike a screen paint, Invalidate redraws the face.
    lower.Invalidate();
    EXPECT_EQ(lower.FacesDrawn, lowerFaces + 1);
}

// A white face at opacity 128 blends to about 128 per channel, within 3. Column 10 lies left of
// the 30..60 face and shows the black colour.
TEST_F(FXWindowsControlTest, OpacityBlendsTheFaceOverWhatLiesBehind) {
    auto& control = Add<TFaceControl>({0, 0, 90, 30}, clWhite);
    control.SetColor(clBlack);
    control.SetTransparent(false);
    control.SetOpacity(128);
    TBitmap screen(90, 30);
    control.Paint(screen.Canvas());
    EXPECT_TRUE(ColorNear(PixelAt(screen, 45, 15), MakeColor(128, 128, 128), 3)) << ColorText(PixelAt(screen, 45, 15));
    EXPECT_EQ(PixelAt(screen, 10, 15), clBlack);
}

// Answers HTCLIENT normally and HTTRANSPARENT with hit testing off, so the mouse passes to what
// lies beneath; the form then finds no control at (5, 5).
TEST_F(FXWindowsControlTest, WithoutHitTestTheMouseFallsThrough) {
    auto& control = Add<TFaceControl>({0, 0, 90, 30});
    FForm->Show();
    const POINT inside = control.ClientToScreen({5, 5});
    const LPARAM at = MAKELPARAM(inside.x, inside.y);
    EXPECT_EQ(SendMessageW(control.Handle(), WM_NCHITTEST, 0, at), HTCLIENT);
    control.SetHitTestEnabled(false);
    EXPECT_EQ(SendMessageW(control.Handle(), WM_NCHITTEST, 0, at), HTTRANSPARENT);
    EXPECT_EQ(FForm->ControlAtPos({5, 5}), nullptr);
}

// Padding shrinks the client rect: left becomes 5, and bottom becomes 40 - 4 = 36. ChangeScale(3,
// 2) multiplies by 1.5, so left 5 becomes 7.5, rounded to 8, bottom 4 becomes 6, and the 100-wide
// buffer becomes 150.
TEST_F(FXWindowsControlTest, ScalingScalesTheFontAndThePadding) {
    auto& control = Add<TFaceControl>({0, 0, 100, 40});
    control.PaddingFill().SetLeft(5);
    control.PaddingFill().SetBottom(4);
    EXPECT_EQ(control.ClientRect().left, 5);
    EXPECT_EQ(control.ClientRect().bottom, 36);
    control.ChangeScale(3, 2);
    EXPECT_EQ(control.Font().Height(), 33);
    EXPECT_EQ(control.PaddingFill().Left(), 8) << "7.5 rounds";
    EXPECT_EQ(control.PaddingFill().Bottom(), 6);
    EXPECT_EQ(control.Buffer().Width(), 150) << "the buffer follows the size";
}

// Adds single-threaded apartment COM for the accessibility calls.
class FXAccessibilityTest : public FXWindowsControlTest {
protected:
    void SetUp() override {
        FXWindowsControlTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    }
    void TearDown() override {
        // Frees the form and its controls while COM is still initialised.
        FForm.reset();
        CoUninitialize();
    }
};

TEST_F(FXAccessibilityTest, ScreenReadersReadTheControlBackAndItsDefaultActionRuns) {
    auto& control = Add<TFaceControl>({10, 10, 110, 50});
    FForm->Show();
    TComPtr<IAccessible> object;
    ASSERT_EQ(AccessibleObjectFromWindow(control.Handle(), OBJID_CLIENT, __uuidof(IAccessible), object.put_void()),
              S_OK);
    EXPECT_EQ(NameOf(*object.get()), L"Install");

    const VARIANT self = ChildVariant();
    VARIANT role{};
    ASSERT_EQ(object->get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON);
    BSTR action = nullptr;
    ASSERT_EQ(object->get_accDefaultAction(self, &action), S_OK);
    EXPECT_EQ(std::wstring(action), L"Press");
    SysFreeString(action);
    BSTR value = nullptr;
    EXPECT_EQ(object->get_accValue(self, &value), S_FALSE) << "no value";
    EXPECT_EQ(object->accDoDefaultAction(self), S_OK);
    EXPECT_EQ(control.DefaultActions, 1);

    // A live, enabled control is focusable and not unavailable.
    EXPECT_EQ(StateOf(*object.get()) & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_UNAVAILABLE), STATE_SYSTEM_FOCUSABLE);
    control.SetFocus();
    EXPECT_NE(StateOf(*object.get()) & STATE_SYSTEM_FOCUSED, 0);
    control.SetState(FXControlState::Hover);
    EXPECT_NE(StateOf(*object.get()) & STATE_SYSTEM_HOTTRACKED, 0);
    control.SetEnabled(false);
    EXPECT_NE(StateOf(*object.get()) & STATE_SYSTEM_UNAVAILABLE, 0);

    VARIANT other{};
    other.vt = VT_I4;
    other.lVal = 3;
    EXPECT_EQ(object->get_accRole(other, &role), E_INVALIDARG) << "the control has no children";

    // A reader may hold the object longer than the control lives.
    control.Free();
    // After the control is freed, the object still answers, but reports CO_E_OBJNOTCONNECTED and
    // reads no name.
    EXPECT_EQ(object->get_accRole(self, &role), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(NameOf(*object.get()), L"(none)");
}

// The second SetState(Hover) changes nothing and raises no event, so focus, hover and disabling
// give exactly three events.
TEST_F(FXAccessibilityTest, FocusAndStateChangesRaiseWinEvents) {
    auto& control = Add<TFaceControl>({10, 10, 110, 50});
    FForm->Show();
    TWinEventRecorder recorder(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE);
    ASSERT_TRUE(recorder.Hooked());
    control.SetFocus();
    control.SetState(FXControlState::Hover);
    control.SetState(FXControlState::Hover);
    control.SetEnabled(false);
    const HWND window = control.Handle();
    // The events arrive asynchronously, so the queue is pumped until three are seen or the time
    // limit passes.
    PumpUntil([&] { return recorder.ClientEventsOf(window).size() >= 3; }, 3000);
    EXPECT_EQ(recorder.ClientEventsOf(window),
              (std::vector<DWORD>{EVENT_OBJECT_FOCUS, EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE}));
}

} // namespace
