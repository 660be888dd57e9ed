// Windowless controls read back as screen readers read them: as children of their window's
// object, beside the child windows, in every kind of container.
#include "framework/controls/CImage.h"
#include "framework/controls/CPanel.h"
#include "framework/controls/FXButton.h"
#include "framework/controls/FXPanel.h"
#include "framework/controls/FXScrollBox.h"
#include "framework/core/FXBufferGraphicControl.h"
#include "support/AccessibleProbe.h"
#include "support/TestForms.h"
#include "support/TestMessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The four containers each parameterised case runs in.
enum class TContainerKind { Form, Panel, ThemedPanel, ScrollBox };

// The value is used as an index, so the names must follow the enum's order.
std::string KindName(const testing::TestParamInfo<TContainerKind>& Info) {
    const char* const names[] = {"Form", "Panel", "ThemedPanel", "ScrollBox"};
    return names[static_cast<int>(Info.param)];
}

// IAccessible calls take a child id as a VT_I4 variant.
VARIANT ChildVariant(long Child) {
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = Child;
    return child;
}

// The IAccessible behind a VT_DISPATCH result; empty for anything else.
TComPtr<IAccessible> ObjectIn(VARIANT& Result) {
    TComPtr<IAccessible> object;
    // Only a non-null VT_DISPATCH yields an object; the variant is cleared in every case,
    // releasing its reference.
    if (Result.vt == VT_DISPATCH && Result.pdispVal != nullptr) {
        Result.pdispVal->QueryInterface(__uuidof(IAccessible), object.put_void());
    }
    VariantClear(&Result);
    return object;
}

HWND WindowOf(IAccessible* Object) {
    HWND window = nullptr;
    // Null when there is no object or the lookup does not return S_OK.
    return Object != nullptr && WindowFromAccessibleObject(Object, &window) == S_OK ? window : nullptr;
}

long ChildWindows(HWND Window) {
    long count = 0;
    // Counts only direct children, walking from the first child window through each next sibling.
    for (HWND child = GetWindow(Window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        ++count;
    }
    return count;
}

class TComApartment : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override {
        // The form is freed before CoUninitialize so its controls go while COM is still
        // initialised.
        FForm.reset();
        CoUninitialize();
    }
    void MakeForm() { FForm = MakeBorderlessForm(100, 100, 400, 300); }
    CImage& AddImage(TWinControl& Parent) {
        auto& image = FForm->Create<CImage>();
        image.SetParent(&Parent);
        image.SetBounds(150, 60, 80, 40);
        image.SetHint(L"Product logo");
        return image;
    }
    TComPtr<IAccessible> ClientObject(HWND Window) {
        // A missing object records a failure without stopping, and the empty pointer is returned
        // for the caller's own assertion.
        TComPtr<IAccessible> object = ClientObjectOf(Window);
        EXPECT_TRUE(object) << "the window gives no client object";
        return object;
    }

    TComponentPtr<TForm> FForm;
};

// A container with a framework button and, beside it, an image.
class WindowlessAccessibilityTest : public TComApartment, public testing::WithParamInterface<TContainerKind> {
protected:
    void SetUp() override {
        TComApartment::SetUp();
        MakeForm();
        FContainer = MakeContainer();
        FButton = &FForm->Create<FXButton>();
        FButton->SetParent(FContainer);
        FButton->SetBounds(10, 10, 100, 32);
        FButton->SetText(L"Install");
        FImage = &AddImage(*FContainer);
        // Shown before the client object is requested, so the container has its window.
        FForm->Show();
        FObject = ClientObject(FContainer->Handle());
    }

    TWinControl* MakeContainer() {
        TWinControl* container = nullptr;
        switch (GetParam()) {
        case TContainerKind::Form:
            return FForm.get();
        case TContainerKind::Panel:
            container = &FForm->Create<CPanel>();
            break;
        case TContainerKind::ThemedPanel:
            container = &FForm->Create<FXPanel>();
            break;
        case TContainerKind::ScrollBox:
            container = &FForm->Create<FXScrollBox>();
            break;
        }
        // For the Form kind the early return skips this step, so the form keeps its own parent and
        // bounds.
        container->SetParent(FForm.get());
        container->SetBounds(20, 20, 360, 260);
        return container;
    }
    // A point of the container's client area on the screen.
    POINT OnScreen(int X, int Y) const {
        POINT point{X, Y};
        ClientToScreen(FContainer->Handle(), &point);
        return point;
    }
    TComPtr<IAccessible> HitTest(POINT Point, VARIANT& Result) {
        // Only a VT_DISPATCH answer becomes an object; any other answer stays in Result for the
        // caller, as with VT_I4 for the container itself.
        VariantInit(&Result);
        EXPECT_EQ(FObject->accHitTest(Point.x, Point.y, &Result), S_OK);
        return Result.vt == VT_DISPATCH ? ObjectIn(Result) : TComPtr<IAccessible>();
    }

    TWinControl* FContainer = nullptr;
    FXButton* FButton = nullptr;
    CImage* FImage = nullptr;
    TComPtr<IAccessible> FObject;
};

TEST_P(WindowlessAccessibilityTest, TheImageIsAChildAfterTheChildWindows) {
    ASSERT_TRUE(FObject);
    const long windows = ChildWindows(FContainer->Handle());
    ASSERT_GE(windows, 1);
    long count = 0;
    ASSERT_EQ(FObject->get_accChildCount(&count), S_OK);
    // The image is the only windowless child, so it adds exactly one to the child windows.
    ASSERT_EQ(count, windows + 1);

    std::vector<VARIANT> children(static_cast<size_t>(count));
    long obtained = 0;
    ASSERT_EQ(AccessibleChildren(FObject.get(), 0, count, children.data(), &obtained), S_OK);
    ASSERT_EQ(obtained, count);
    bool buttonFound = false;
    // Every child except the last is a window, and the button's must be among them.
    for (long i = 0; i + 1 < count; ++i) {
        buttonFound = buttonFound || WindowOf(ObjectIn(children[static_cast<size_t>(i)]).get()) == FButton->Handle();
    }
    EXPECT_TRUE(buttonFound) << "the button's window is still a child";
    const TComPtr<IAccessible> image = ObjectIn(children.back());
    ASSERT_TRUE(image);
    const TAccessibleRead read = ReadAccessible(*image.get());
    EXPECT_EQ(read.Name, L"Product logo");
    EXPECT_EQ(read.Role, ROLE_SYSTEM_GRAPHIC);
    EXPECT_EQ(read.State & (STATE_SYSTEM_READONLY | STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE),
              STATE_SYSTEM_READONLY);
    // Child ids count from 1, so id count is the last child, the image, read through the
    // container.
    EXPECT_EQ(ReadAccessible(*FObject.get(), count).Name, L"Product logo") << "asked through the parent";

    // Navigation: the last child is the image, a window comes before it, nothing after it.
    VARIANT end{};
    ASSERT_EQ(FObject->accNavigate(NAVDIR_LASTCHILD, ChildVariant(CHILDID_SELF), &end), S_OK);
    EXPECT_EQ(ReadAccessible(*ObjectIn(end).get()).Name, L"Product logo");
    ASSERT_EQ(image->accNavigate(NAVDIR_PREVIOUS, ChildVariant(CHILDID_SELF), &end), S_OK);
    EXPECT_NE(WindowOf(ObjectIn(end).get()), nullptr);
    // S_FALSE means there is nothing after the image.
    EXPECT_EQ(image->accNavigate(NAVDIR_NEXT, ChildVariant(CHILDID_SELF), &end), S_FALSE);

    TComPtr<IDispatch> parent;
    ASSERT_EQ(image->get_accParent(parent.put()), S_OK);
    TComPtr<IAccessible> parentObject;
    ASSERT_EQ(parent->QueryInterface(__uuidof(IAccessible), parentObject.put_void()), S_OK);
    EXPECT_EQ(WindowOf(parentObject.get()), FContainer->Handle());
}

TEST_P(WindowlessAccessibilityTest, TheImageIsFoundWhereItIsAndHidesFromTheReader) {
    ASSERT_TRUE(FObject);
    // The image's centre: 150 + 80/2 across and 60 + 40/2 down.
    const POINT centre = OnScreen(190, 80);
    VARIANT result{};
    const TComPtr<IAccessible> image = HitTest(centre, result);
    ASSERT_TRUE(image) << "the image's centre hits the image";
    EXPECT_EQ(ReadAccessible(*image.get()).Name, L"Product logo");

    long left = 0;
    long top = 0;
    long width = 0;
    long height = 0;
    ASSERT_EQ(image->accLocation(&left, &top, &width, &height, ChildVariant(CHILDID_SELF)), S_OK);
    const POINT origin = OnScreen(150, 60);
    EXPECT_EQ(std::make_tuple(left, top, width, height), std::make_tuple(origin.x, origin.y, 80L, 40L));

    // 60, 26 falls inside the button's 10 to 110 across and 10 to 42 down.
    EXPECT_EQ(WindowOf(HitTest(OnScreen(60, 26), result).get()), FButton->Handle()) << "the button's window";
    EXPECT_FALSE(HitTest(OnScreen(300, 200), result));
    EXPECT_EQ(result.vt, VT_I4) << "the container itself";

    EXPECT_EQ(ReadAccessible(*image.get()).State & STATE_SYSTEM_OFFSCREEN, 0);
    // Left 400 moves the image past the container's visible area; it is put back before the next
    // check.
    FImage->SetLeft(400);
    EXPECT_NE(ReadAccessible(*image.get()).State & STATE_SYSTEM_OFFSCREEN, 0) << "beyond the container's view";
    FImage->SetLeft(150);

    FImage->SetVisible(false);
    EXPECT_NE(ReadAccessible(*image.get()).State & STATE_SYSTEM_INVISIBLE, 0);
    EXPECT_FALSE(HitTest(centre, result)) << "a hidden image is not hit";
}

TEST_P(WindowlessAccessibilityTest, AHeldObjectOfAFreedImageAnswersNotConnected) {
    ASSERT_TRUE(FObject);
    // The id is taken before the free so the old id can be tried afterwards.
    const long id = FImage->AccessibleChildId();
    TComPtr<IDispatch> dispatch;
    ASSERT_EQ(FObject->get_accChild(ChildVariant(id), dispatch.put()), S_OK);
    TComPtr<IAccessible> image;
    ASSERT_EQ(dispatch->QueryInterface(__uuidof(IAccessible), image.put_void()), S_OK);

    // The object obtained earlier is still held after the image is freed, and every call on it
    // must report it is disconnected.
    FImage->Free();
    VARIANT role{};
    EXPECT_EQ(image->get_accRole(ChildVariant(CHILDID_SELF), &role), CO_E_OBJNOTCONNECTED);
    BSTR name = nullptr;
    EXPECT_EQ(image->get_accName(ChildVariant(CHILDID_SELF), &name), CO_E_OBJNOTCONNECTED);
    long left = 0;
    EXPECT_EQ(image->accLocation(&left, &left, &left, &left, ChildVariant(CHILDID_SELF)), CO_E_OBJNOTCONNECTED);
    VARIANT end{};
    EXPECT_EQ(image->accNavigate(NAVDIR_PREVIOUS, ChildVariant(CHILDID_SELF), &end), CO_E_OBJNOTCONNECTED);

    TComPtr<IDispatch> gone;
    // The old id no longer names a child, and the count falls back to the child windows alone.
    EXPECT_EQ(FObject->get_accChild(ChildVariant(id), gone.put()), E_INVALIDARG);
    long count = 0;
    ASSERT_EQ(FObject->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, ChildWindows(FContainer->Handle()));
}

// Runs each parameterised case once per container kind, named by KindName.
INSTANTIATE_TEST_SUITE_P(Containers, WindowlessAccessibilityTest,
                         testing::Values(TContainerKind::Form, TContainerKind::Panel, TContainerKind::ThemedPanel,
                                         TContainerKind::ScrollBox),
                         KindName);

using WindowlessAccessibilityEvents = TComApartment;

TEST_F(WindowlessAccessibilityEvents, ShowingHidingRenamingDisablingAndMovingAreRaisedWithTheParentAndTheChildId) {
    MakeForm();
    CImage& image = AddImage(*FForm);
    FForm->Show();
    const HWND form = FForm->Handle();
    const long id = image.AccessibleChildId();
    // The range from CREATE to NAMECHANGE covers all six kinds expected below.
    TWinEventRecorder recorder(EVENT_OBJECT_CREATE, EVENT_OBJECT_NAMECHANGE);
    ASSERT_TRUE(recorder.Hooked());
    // Only what is raised about windowless parts: windows have their own events from the system.
    const auto aboutParts = [&recorder] {
        std::vector<TRaisedEvent> events;
        std::copy_if(recorder.Events.begin(), recorder.Events.end(), std::back_inserter(events),
                     [](const TRaisedEvent& Raised) { return Raised.Child != CHILDID_SELF; });
        return events;
    };
    // Eight calls, but the repeated hint and the repeated left change nothing, so six events are
    // expected: hide, show, name, state, location and destroy, in that order.
    image.SetVisible(false);
    image.SetVisible(true);
    image.SetHint(L"Company logo");
    image.SetHint(L"Company logo");
    image.SetEnabled(false);
    image.SetLeft(10);
    image.SetLeft(10);
    image.Free();
    // Waits up to 3000 ms for the six events before comparing.
    PumpUntil([&] { return aboutParts().size() >= 6; }, 3000);
    const std::vector<TRaisedEvent> expected{
        {EVENT_OBJECT_HIDE, form, OBJID_CLIENT, id},           {EVENT_OBJECT_SHOW, form, OBJID_CLIENT, id},
        {EVENT_OBJECT_NAMECHANGE, form, OBJID_CLIENT, id},     {EVENT_OBJECT_STATECHANGE, form, OBJID_CLIENT, id},
        {EVENT_OBJECT_LOCATIONCHANGE, form, OBJID_CLIENT, id}, {EVENT_OBJECT_DESTROY, form, OBJID_CLIENT, id},
    };
    EXPECT_EQ(aboutParts(), expected);
}

TEST_F(WindowlessAccessibilityEvents, AnEventsChildIdLeadsToTheImage) {
    MakeForm();
    CImage& image = AddImage(*FForm);
    FForm->Show();
    TComPtr<IAccessible> object;
    VARIANT child{};
    // The call returns the parent's object with the child id in the variant, which leads back to
    // the image.
    ASSERT_EQ(AccessibleObjectFromEvent(FForm->Handle(), OBJID_CLIENT, image.AccessibleChildId(), object.put(), &child),
              S_OK);
    EXPECT_EQ(ReadAccessible(*object.get(), child.lVal).Name, L"Product logo");
}

// A windowless framework control that says nothing.
class TDecoration : public FXBufferGraphicControl {
public:
    using FXBufferGraphicControl::FXBufferGraphicControl;
};

// The same control, once it says what it is.
class TBadge : public FXBufferGraphicControl {
public:
    using FXBufferGraphicControl::FXBufferGraphicControl;
    // The override of AccRole is the only thing that sets the badge apart from the decoration.
    long AccRole() const override { return ROLE_SYSTEM_INDICATOR; }
};

TEST_F(WindowlessAccessibilityEvents, AWindowWithNothingToSayIsLeftToTheSystem) {
    MakeForm();
    auto& panel = FForm->Create<CPanel>();
    panel.SetParent(FForm.get());
    FForm->Create<TDecoration>().SetParent(&panel);
    FForm->Show();
    // With only the decoration inside, the panel answers 0.
    EXPECT_EQ(SendMessageW(panel.Handle(), WM_GETOBJECT, 0, OBJID_CLIENT), 0) << "the system's own object";

    auto& badge = FForm->Create<TBadge>();
    badge.SetParent(&panel);
    badge.SetBounds(0, 0, 20, 20);
    // Once the badge is added, the panel answers with its own object, which ObjectFromLresult
    // unpacks.
    const LRESULT answer = SendMessageW(panel.Handle(), WM_GETOBJECT, 0, OBJID_CLIENT);
    ASSERT_NE(answer, 0);
    TComPtr<IAccessible> object;
    ASSERT_EQ(ObjectFromLresult(answer, __uuidof(IAccessible), 0, object.put_void()), S_OK);
    long count = 0;
    ASSERT_EQ(object->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 1) << "the badge, not the decoration";
    // Entering the badge must mark it hot-tracked in its accessible state.
    badge.MouseEnter();
    EXPECT_EQ(ReadAccessible(*object.get(), badge.AccessibleChildId()).State & STATE_SYSTEM_HOTTRACKED,
              STATE_SYSTEM_HOTTRACKED);
}

} // namespace
