/*
 * Tests two TPanel behaviours. The first is ParentColor inheritance: a panel takes its parent's
 * colour and follows later changes through nested panels until it is given its own colour, and
 * inheritance can be switched back on with SetParentColor or by name through SetProperty. The
 * second is the accessible name, where a screen reader reads the panel's caption whether it was
 * set before or after the window exists. That test initialises COM as a single-threaded apartment
 * around the accessibility reads.
 */
#include "toolkit/Panel.h"

#include "support/AccessibleProbe.h"
#include "toolkit/Form.h"

#include <gtest/gtest.h>

namespace {

TEST(Panel, TakesItsParentsColourUntilGivenItsOwn) {
    auto parent = MakeComponent<TWinControl>();
    parent->SetColor(0x102030);
    // Creating a control and giving it a parent are separate steps; the colour checks start only
    // once SetParent has run.
    auto& panel = parent->Create<TPanel>();
    auto& inner = parent->Create<TPanel>();
    auto& plain = parent->Create<TWinControl>();
    EXPECT_TRUE(panel.ParentColor());
    EXPECT_FALSE(plain.ParentColor()) << "only a panel inherits by default";
    panel.SetParent(parent.get());
    inner.SetParent(&panel);
    plain.SetParent(parent.get());
    EXPECT_EQ(panel.Color(), 0x102030u) << "on a new parent";
    EXPECT_EQ(inner.Color(), 0x102030u);

    parent->SetColor(0x405060);
    EXPECT_EQ(panel.Color(), 0x405060u) << "the parent's change, down two levels";
    EXPECT_EQ(inner.Color(), 0x405060u);
    // Plain has ParentColor off by default, so its parent's change does not reach it.
    EXPECT_NE(plain.Color(), 0x405060u);

    panel.SetColor(0x708090);
    EXPECT_FALSE(panel.ParentColor()) << "an own colour ends the inheritance";
    // Inner still inherits, now from the panel's own colour rather than the outer parent's.
    EXPECT_EQ(inner.Color(), 0x708090u) << "the inner panel follows its own parent";
    parent->SetColor(0xA0B0C0);
    EXPECT_EQ(panel.Color(), 0x708090u);

    plain.SetParentColor(true);
    EXPECT_EQ(plain.Color(), 0xA0B0C0u) << "switched on, at once";
    // Setting the property by name must have the same at-once effect as calling the setter.
    panel.SetProperty(L"ParentColor", TPropertyValue::Bool(true));
    EXPECT_EQ(panel.Color(), 0xA0B0C0u) << "as a stored layout sets it";
}

TEST(Panel, ScreenReadersReadItsCaptionAsItsName) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        auto form = MakeComponent<TForm>();
        auto& named = form->Create<TPanel>();
        named.SetCaption(L"Options");
        named.SetParent(form.get());
        auto& renamed = form->Create<TPanel>();
        renamed.SetParent(form.get());
        form->Show();
        // The caption changes after Show has created the windows, so the later name must reach the
        // existing window.
        renamed.SetCaption(L"Install for");
        EXPECT_EQ(ReadAccessible(named.Handle()).Name, L"Options") << "given before the window";
        EXPECT_EQ(ReadAccessible(renamed.Handle()).Name, L"Install for") << "given after it";
    }
    CoUninitialize();
}

} // namespace
