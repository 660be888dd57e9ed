/*
 * Tests FXPadding, four side insets that shrink a rectangle and report their sums. A write to a
 * side re-themes an owner that implements FXControl through UpdateTheme(true), then raises
 * OnChange. Scaling changes the sides without either notification, and an owner being loaded is
 * not re-themed. TThemedOwner records each UpdateTheme argument so the tests can count these
 * notifications and order them against OnChange.
 */
#include "framework/core/Padding.h"
#include "framework/core/FXControl.h"
#include "framework/core/IconSelect.h"
#include "sysutil/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An owner that implements the theme contract and counts its re-themes.
class TThemedOwner : public TComponent, public FXControl {
public:
    TThemedOwner() : TComponent() {}
    bool IsContainer() const override { return false; }
    // Keeps the UpdateChildren flag of each call, so a test sees how many re-themes happened and
    // that each asked for the children too.
    void UpdateTheme(bool UpdateChildren) override { Updates.push_back(UpdateChildren); }
    TColor Background() const override { return 0; }
    std::vector<bool> Updates;
};

bool SameRect(const RECT& A, const RECT& B) {
    return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
}

TEST(Padding, ShrinksARectangleBySide) {
    FXPadding padding(nullptr);
    EXPECT_EQ(padding.PadWidth(), 0);
    padding.SetLeft(5);
    padding.SetTop(4);
    padding.SetRight(3);
    padding.SetBottom(2);
    // ApplyTo moves left and top inward and pulls right and bottom back: {0, 0, 100, 40} becomes
    // {5, 4, 100 − 3, 40 − 2}. PadWidth is then left + right = 8 and PadHeight is top + bottom =
    // 6.
    EXPECT_TRUE(SameRect(padding.ApplyTo({0, 0, 100, 40}), {5, 4, 97, 38}));
    EXPECT_TRUE(SameRect(padding.ApplyTo({10, 20, 30, 40}), {15, 24, 27, 38}));
    EXPECT_EQ(padding.PadWidth(), 8);
    EXPECT_EQ(padding.PadHeight(), 6);
}

TEST(Padding, ScalingRoundsSoThatAChangeAndItsReverseEndWhereTheyBeganAndNotifiesNobody) {
    TThemedOwner owner;
    FXPadding padding(&owner);
    padding.SetLeft(5);
    padding.SetTop(5);
    padding.SetRight(5);
    padding.SetBottom(-5);
    int changes = 0;
    padding.SetOnChange([&](TPersistent*) { ++changes; });
    // The setters above already re-themed the owner, so its log is cleared to measure the scaling
    // alone.
    owner.Updates.clear();

    padding.ScaleChanged(1.5f);
    EXPECT_TRUE(SameRect(padding.ApplyTo({0, 0, 0, 0}), {8, 8, -8, 8})) << "7.5 and -7.5 round away from zero";
    // 8 × 96/144 ≈ 5.33 and −8 × 96/144 ≈ −5.33 round back to 5 and −5, so the two scalings
    // restore the original sides.
    padding.ScaleChanged(96.0f / 144.0f);
    EXPECT_TRUE(SameRect(padding.ApplyTo({0, 0, 0, 0}), {5, 5, -5, 5}));
    EXPECT_TRUE(owner.Updates.empty());
    EXPECT_EQ(changes, 0);
}

TEST(Padding, EveryWriteReThemesTheOwnerThenRaisesOnChange) {
    TThemedOwner owner;
    FXPadding padding(&owner);
    std::vector<std::wstring> events;
    padding.SetOnChange([&](TPersistent* Sender) {
        EXPECT_EQ(Sender, &padding);
        // The update count read inside OnChange shows that each re-theme happened before the
        // event.
        events.push_back(L"change after " + std::to_wstring(owner.Updates.size()) + L" updates");
    });
    padding.SetLeft(3);
    padding.SetLeft(3); // the same value notifies again
    EXPECT_EQ(owner.Updates, (std::vector<bool>{true, true}));
    EXPECT_EQ(events, (std::vector<std::wstring>{L"change after 1 updates", L"change after 2 updates"}));
}

TEST(Padding, AnOwnerBeingLoadedIsNotReThemed) {
    TThemedOwner owner;
    FXPadding padding(&owner);
    int changes = 0;
    padding.SetOnChange([&](TPersistent*) { ++changes; });
    // No re-theme happens during loading, and EndLoading does not make one up afterwards, while
    // OnChange still fires once.
    owner.BeginLoading();
    padding.SetProperty(L"Top", TPropertyValue::Integer(6));
    owner.EndLoading();
    EXPECT_TRUE(owner.Updates.empty());
    EXPECT_EQ(changes, 1) << "OnChange is raised regardless";
    EXPECT_EQ(padding.Top(), 6);

    // An owner outside the theme contract only gets OnChange.
    TComponent plain;
    FXPadding plainPadding(&plain);
    // A plain TComponent owner receives no re-theme call, yet the write still takes effect.
    plainPadding.SetRight(1);
    EXPECT_EQ(plainPadding.Right(), 1);
}

TEST(Padding, AssignCopiesTheSidesThroughTheSetters) {
    FXPadding source(nullptr);
    source.SetLeft(1);
    source.SetTop(2);
    source.SetRight(3);
    source.SetBottom(4);
    int sourceChanges = 0;
    source.SetOnChange([&](TPersistent*) { ++sourceChanges; });

    TThemedOwner owner;
    FXPadding target(&owner);
    // Assign writes each side through its setter, which is why the owner sees four re-themes. An
    // empty rectangle becoming {1, 2, −3, −4} shows all four sides arrived.
    target.Assign(source);
    EXPECT_TRUE(SameRect(target.ApplyTo({0, 0, 0, 0}), {1, 2, -3, -4}));
    EXPECT_EQ(owner.Updates.size(), 4u) << "one re-theme per side";
    EXPECT_FALSE(target.OnChange()) << "the event is not copied";
    EXPECT_EQ(sourceChanges, 0);

    FXIconSelect unrelated(nullptr);
    // Like FXIconSelect, the padding accepts Assign only from its own class.
    EXPECT_THROW(target.Assign(unrelated), EConvertError);
}

} // namespace
