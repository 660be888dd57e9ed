/*
 * Tests the colour set classes that store themed colours. The tests check their published property
 * names and defaults, and when their setters notify a themed owner through UpdateTheme. They also
 * cover how state colours are indexed by theme, layer and state, how resolved one-theme sets load
 * from the two-theme sets, and how Assign copies properties by name. TThemedOwner stands in for
 * the owner and counts notifications, PropertyNames lists an object's sorted property names, and
 * ColorOf reads one colour property by name.
 */
#include "framework/core/ColorSets.h"
#include "framework/core/ColorSet.h"
#include "framework/core/FXControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A themed control that counts how often its colour sets re-theme it.
class TThemedOwner : public TComponent, public FXControl {
public:
    TThemedOwner() : TComponent() {}
    bool IsContainer() const override { return false; }
    // Every notification seen in these tests must ask for children to be updated too.
    void UpdateTheme(bool UpdateChildren) override {
        ++Updates;
        EXPECT_TRUE(UpdateChildren);
    }
    TColor Background() const override { return 0; }

    int Updates = 0;
};

using TNames = std::vector<std::wstring>;

// The names come back in the order Sorted returns them, and the tests compare whole vectors, so
// both order and spelling count.
TNames PropertyNames(const TPersistent& Object) {
    TNames names;
    for (const TPropertyInfo* info : Object.Properties().Sorted()) {
        names.push_back(info->Name);
    }
    return names;
}

TColor ColorOf(const TPersistent& Object, const wchar_t* Name) {
    // The property is looked up by name and read as a colour.
    return Object.GetProperty(Name).AsColor();
}

TEST(ColorSets, PropertyNamesAreTheStoredLayoutKeys) {
    // Compared exactly: lookups ignore case, but stored layouts are written with these names.
    const TNames sets = {L"Accent",  L"DarkBackGround",  L"DarkForeGround",
                         L"Enabled", L"LightBackGround", L"LightForeGround"};
    EXPECT_EQ(PropertyNames(FXColorSets()), sets);
    EXPECT_EQ(PropertyNames(FXCompleteColorSets()),
              (TNames{L"Accent", L"DarkBackGround", L"DarkBackGroundInterior", L"DarkForeGround", L"Enabled",
                      L"LightBackGround", L"LightBackGroundInterior", L"LightForeGround"}));
    EXPECT_EQ(PropertyNames(FXColorStateSets()),
              (TNames{L"Accent", L"DarkBackGroundHover", L"DarkBackGroundNone", L"DarkBackGroundPress",
                      L"DarkForeGroundHover", L"DarkForeGroundNone", L"DarkForeGroundPress", L"Enabled",
                      L"LightBackgroundHover", L"LightBackgroundNone", L"LightBackgroundPress", L"LightForeGroundHover",
                      L"LightForeGroundNone", L"LightForeGroundPress"}));
    EXPECT_EQ(PropertyNames(FXSingleColorStateSets()),
              (TNames{L"Accent", L"DarkHover", L"DarkNone", L"DarkPress", L"Enabled", L"LightHover", L"LightNone",
                      L"LightPress"}));
    EXPECT_EQ(PropertyNames(FXColorSet()), (TNames{L"Accent", L"BackGround", L"ForeGround"}));
    EXPECT_EQ(PropertyNames(FXCompleteColorSet()),
              (TNames{L"Accent", L"BackGround", L"BackGroundInterior", L"ForeGround"}));
    EXPECT_EQ(PropertyNames(FXColorStateSet()),
              (TNames{L"Accent", L"BackgroundHover", L"BackgroundNone", L"BackgroundPress", L"Enabled",
                      L"ForeGroundHover", L"ForeGroundNone", L"ForeGroundPress"}));
    EXPECT_EQ(PropertyNames(FXSingleColorStateSet()), (TNames{L"Accent", L"Enabled", L"Hover", L"None", L"Press"}));
}

// One row of the defaults table: Set labels failures, Make builds a fresh object, and Property and
// Expected give the colour to read and its default.
struct DefaultCase {
    const char* Set;
    std::function<std::unique_ptr<FXPersistentColor>()> Make;
    const wchar_t* Property;
    TColor Expected;
};

TEST(ColorSets, Defaults) {
    TThemedOwner owner;
    // This returns a factory rather than an object, so each table row builds its own instance;
    // Focus switches to the focus background defaults.
    auto sets = [](bool Focus) { return [Focus] { return std::make_unique<FXColorSets>(nullptr, Focus); }; };
    auto complete = [] { return std::make_unique<FXCompleteColorSets>(); };
    auto states = [] { return std::make_unique<FXColorStateSets>(); };
    // Built with an owner, the state sets read 0 for every colour listed below, while the
    // ownerless ones carry the defaults.
    auto ownedStates = [&owner] { return std::make_unique<FXColorStateSets>(&owner); };
    auto single = [] { return std::make_unique<FXSingleColorStateSets>(); };
    auto ownedSingle = [&owner] { return std::make_unique<FXSingleColorStateSets>(&owner); };
    auto set = [] { return std::make_unique<FXColorSet>(); };
    const DefaultCase cases[] = {
        {"sets", sets(false), L"Accent", 0xD47800},
        {"sets", sets(false), L"LightForeGround", 0x1B1B1A},
        {"sets", sets(false), L"DarkForeGround", 0xFFFFFF},
        {"sets", sets(false), L"LightBackGround", 0xF3F3F3},
        {"sets", sets(false), L"DarkBackGround", 0x202020},
        {"focus sets", sets(true), L"LightBackGround", 0xFBFBFB},
        {"focus sets", sets(true), L"DarkBackGround", 0x2B2B2B},
        {"focus sets", sets(true), L"LightForeGround", 0x1B1B1A},
        {"complete", complete, L"Accent", 0xD47800},
        {"complete", complete, L"LightForeGround", 0x1B1B1A},
        {"complete", complete, L"LightBackGround", 0xF3F3F3},
        {"complete", complete, L"LightBackGroundInterior", 0xFBFBFB},
        {"complete", complete, L"DarkForeGround", 0xFFFFFF},
        {"complete", complete, L"DarkBackGround", 0x202020},
        {"complete", complete, L"DarkBackGroundInterior", 0x2B2B2B},
        {"states", states, L"Accent", 0xD47800},
        {"states", states, L"LightBackgroundNone", 0x8B8B8B},
        {"states", states, L"LightBackgroundHover", 0x9F9F9F},
        {"states", states, L"LightBackgroundPress", 0x757575},
        {"states", states, L"LightForeGroundNone", 0x1B1B1B},
        {"states", states, L"LightForeGroundHover", 0x1B1B1B},
        {"states", states, L"LightForeGroundPress", 0x878787},
        {"states", states, L"DarkBackGroundNone", 0xA29F9D},
        {"states", states, L"DarkBackGroundHover", 0xB7B5B3},
        {"states", states, L"DarkBackGroundPress", 0x8D8987},
        {"states", states, L"DarkForeGroundNone", 0xFFFFFF},
        {"states", states, L"DarkForeGroundHover", 0xFFFFFF},
        {"states", states, L"DarkForeGroundPress", 0xCECECE},
        {"owned states", ownedStates, L"Accent", 0},
        {"owned states", ownedStates, L"LightBackgroundNone", 0},
        {"owned states", ownedStates, L"DarkForeGroundPress", 0},
        {"single", single, L"Accent", 0xD47800},
        {"single", single, L"LightNone", 0x8B8B8B},
        {"single", single, L"LightHover", 0x9F9F9F},
        {"single", single, L"LightPress", 0x757575},
        {"single", single, L"DarkNone", 0xA29F9D},
        {"single", single, L"DarkHover", 0xB7B5B3},
        {"single", single, L"DarkPress", 0x8D8987},
        {"owned single", ownedSingle, L"Accent", 0},
        {"owned single", ownedSingle, L"LightHover", 0},
        {"set", set, L"Accent", 0xD47800},
        {"set", set, L"BackGround", 0},
        {"set", set, L"ForeGround", 0},
    };
    for (const DefaultCase& c : cases) {
        // A new object for each row keeps one case's state from leaking into the next. All the
        // types are held through FXPersistentColor.
        const std::unique_ptr<FXPersistentColor> made = c.Make();
        EXPECT_EQ(ColorOf(*made, c.Property), c.Expected) << c.Set << " " << testing::PrintToString(c.Property);
        // Every kind of set starts with Enabled false.
        EXPECT_FALSE(made->Enabled()) << c.Set;
    }
    // Only construction happened, so the counter must still be 0.
    EXPECT_EQ(owner.Updates, 0) << "construction notifies nobody";
}

TEST(ColorSets, SettersOfTwoThemeSetsNotifyTheOwner) {
    TThemedOwner owner;
    FXColorSets sets(&owner);
    const TColor before[] = {sets.Accent(), sets.LightBackGround(), sets.LightForeGround(), sets.DarkBackGround(),
                             sets.DarkForeGround()};

    // Indices 0 to 4 are Accent, LightBackGround, LightForeGround, DarkBackGround and
    // DarkForeGround, as the Assign test shows. Index 7 matches none of them, so no colour
    // changes, yet the owner is still told.
    sets.SetColor(7, 0x123456);
    EXPECT_EQ(owner.Updates, 1) << "an unknown index changes nothing but still notifies";
    const TColor after[] = {sets.Accent(), sets.LightBackGround(), sets.LightForeGround(), sets.DarkBackGround(),
                            sets.DarkForeGround()};
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));

    sets.SetColor(4, sets.DarkForeGround());
    EXPECT_EQ(owner.Updates, 2) << "an unchanged colour notifies too";
    // A set by name goes through the index setter, so it notifies once more, bringing the count to
    // 3.
    sets.SetProperty(L"DarkBackGround", TPropertyValue::Color(0x010203));
    EXPECT_EQ(sets.DarkBackGround(), 0x010203);
    EXPECT_EQ(owner.Updates, 3) << "by name through the index setter";

    // Enabled starts false, so setting it false is no change and no notification; true is a change
    // and makes 4.
    sets.SetEnabled(false);
    EXPECT_EQ(owner.Updates, 3) << "Enabled notifies only a change";
    sets.SetEnabled(true);
    EXPECT_EQ(owner.Updates, 4);

    FXCompleteColorSets complete(&owner);
    // Each interior setter notifies once: 4 + 2 = 6.
    complete.SetLightBackGroundInterior(0x111111);
    complete.SetDarkBackGroundInterior(0x222222);
    EXPECT_EQ(owner.Updates, 6);

    FXColorStateSets states(&owner);
    // State indices run (dark ? 6 : 0) + (foreground ? 3 : 0) + state, so 11 is
    // DarkForeGroundPress. Index 12 is out of range but still notifies, so three calls give 6 + 3
    // = 9.
    states.SetColor(11, 0);
    states.SetColor(12, 5);
    states.SetAccent(0x0000FF);
    EXPECT_EQ(owner.Updates, 9);
    EXPECT_EQ(states.DarkForeGroundPress(), 0);

    FXSingleColorStateSets single(&owner);
    // Single-state indices run (dark ? 3 : 0) + state, so 5 is DarkPress. Index -1 changes nothing
    // but still notifies, giving 11.
    single.SetColor(5, 0x333333);
    single.SetColor(-1, 0x444444);
    EXPECT_EQ(owner.Updates, 11);
    EXPECT_EQ(single.DarkPress(), 0x333333);
}

TEST(ColorSets, NoNotificationWhileTheOwnerIsLoadedOrForResolvedSets) {
    TThemedOwner owner;
    FXColorStateSets states(&owner);
    // Between BeginLoading and EndLoading the values are stored but the owner is not told, even
    // when Enabled changes from false to true.
    owner.BeginLoading();
    states.SetProperty(L"Enabled", TPropertyValue::Bool(true));
    states.SetProperty(L"LightBackgroundHover", TPropertyValue::Color(0x445566));
    owner.EndLoading();
    EXPECT_EQ(owner.Updates, 0);
    EXPECT_EQ(states.LightBackGroundHover(), 0x445566);

    // The resolved one-theme sets never notify, even with a themed owner.
    FXColorSet set(&owner);
    set.SetAccent(1);
    set.SetBackGround(2);
    set.SetForeGround(3);
    FXSingleColorStateSet single(&owner);
    single.SetNone(4);
    single.LoadColors(5, 6, 7);
    EXPECT_EQ(owner.Updates, 0);

    // An owner that is no themed control is simply not told.
    TComponent plain;
    // A plain TComponent owner is not an FXControl, so there is nothing to notify; the value is
    // still stored.
    FXColorSets unthemed(&plain);
    unthemed.SetAccent(0x010101);
    EXPECT_EQ(unthemed.Accent(), 0x010101);
}

TEST(ColorSets, StateColorsAreIndexedByThemeLayerAndState) {
    FXColorStateSets states(nullptr);
    // 12 colours for the state sets (2 themes × 2 layers × 3 states) and 6 for the single sets.
    for (int index = 0; index < 12; ++index) {
        states.SetColor(index, 0x100 + index);
    }
    FXSingleColorStateSets single(nullptr);
    for (int index = 0; index < 6; ++index) {
        single.SetColor(index, 0x200 + index);
    }
    for (const bool dark : {false, true}) {
        for (int state = 0; state < 3; ++state) {
            const auto s = static_cast<FXControlState>(state);
            for (const bool foreground : {false, true}) {
                // For example, dark foreground with state 2 is index 6 + 3 + 2 = 11, so the
                // expected colour is 0x10B.
                EXPECT_EQ(states.GetColor(dark, foreground, s), 0x100 + (dark ? 6 : 0) + (foreground ? 3 : 0) + state);
                // A set resolved for one theme must answer exactly as the two-theme set does for
                // that theme.
                const FXColorStateSet resolved(states, dark);
                EXPECT_EQ(resolved.GetColor(foreground, s), states.GetColor(dark, foreground, s));
            }
            EXPECT_EQ(single.GetColor(dark, s), 0x200 + (dark ? 3 : 0) + state);
            const FXSingleColorStateSet resolved(single, dark);
            EXPECT_EQ(resolved.GetColor(s), single.GetColor(dark, s));
        }
    }
    EXPECT_EQ(states.GetColor(true, true, FXControlState::Press), states.DarkForeGroundPress());
    EXPECT_EQ(states.GetColor(false, false, FXControlState::None), states.LightBackGroundNone());

    // State 3 lies past the three known states, and every lookup answers 0 for it.
    const auto unknown = static_cast<FXControlState>(3);
    EXPECT_EQ(states.GetColor(false, false, unknown), 0);
    EXPECT_EQ(single.GetColor(true, unknown), 0);
    EXPECT_EQ(FXColorStateSet(states, false).GetColor(true, unknown), 0);
    EXPECT_EQ(FXSingleColorStateSet(1, 2, 3).GetColor(unknown), 0);
}

TEST(ColorSets, ResolvedSetsLoadOneTheme) {
    FXCompleteColorSets palette;
    palette.SetAccent(0x0A0B0C);

    // false picks the light theme: the accent is copied, and the light defaults become BackGround,
    // ForeGround and BackGroundInterior.
    const FXCompleteColorSet light(palette, false);
    EXPECT_EQ(light.Accent(), 0x0A0B0C);
    EXPECT_EQ(light.BackGround(), 0xF3F3F3);
    EXPECT_EQ(light.ForeGround(), 0x1B1B1A);
    EXPECT_EQ(light.BackGroundInterior(), 0xFBFBFB);

    FXCompleteColorSet dark(palette, true);
    EXPECT_EQ(dark.BackGround(), 0x202020);
    EXPECT_EQ(dark.ForeGround(), 0xFFFFFF);
    EXPECT_EQ(dark.BackGroundInterior(), 0x2B2B2B);
    // Loading the light side of the focus sets replaces BackGround and Accent. FXColorSets has no
    // interior, so the dark interior stays.
    dark.LoadFrom(FXColorSets(nullptr, true), false);
    EXPECT_EQ(dark.BackGround(), 0xFBFBFB);
    EXPECT_EQ(dark.Accent(), 0xD47800);
    EXPECT_EQ(dark.BackGroundInterior(), 0x2B2B2B) << "a set without interiors leaves the interior";

    FXColorStateSets states;
    states.SetAccent(0x00FF00);
    const FXColorStateSet pressed(states, true);
    EXPECT_EQ(pressed.Accent(), 0x00FF00);
    EXPECT_EQ(pressed.BackGroundNone(), 0xA29F9D);
    EXPECT_EQ(pressed.ForeGroundPress(), 0xCECECE);

    FXSingleColorStateSets grey;
    FXSingleColorStateSet single(0x11, 0x22, 0x33);
    // The three-colour constructor leaves the accent at 0.
    EXPECT_EQ(single.Accent(), 0);
    single.SetAccent(0x44);
    // true loads the dark None, Hover and Press defaults from grey and keeps the accent already
    // set.
    single.LoadColors(grey, true);
    EXPECT_EQ(single.Accent(), 0x44) << "loading the states leaves the accent";
    EXPECT_EQ(single.None(), 0xA29F9D);
    EXPECT_EQ(single.Hover(), 0xB7B5B3);
    EXPECT_EQ(single.Press(), 0x8D8987);

    FXSingleColorStateSet copy;
    // CopyFrom carries over the accent as well as the state colours.
    copy.CopyFrom(single);
    EXPECT_EQ(copy.Accent(), 0x44);
    EXPECT_EQ(copy.GetColor(FXControlState::Hover), 0xB7B5B3);
}

TEST(ColorSets, AssignCopiesTheSharedPropertiesByName) {
    FXCompleteColorSets source;
    source.SetEnabled(true);
    for (int index = 0; index < 5; ++index) {
        // Indices 0 to 4 set the five shared colours to 0x10 to 0x14 in index order.
        source.SetColor(index, 0x10 + index);
    }
    source.SetLightBackGroundInterior(0x77);

    TThemedOwner owner;
    FXColorSets target(&owner);
    // Enabled plus the five colours make six properties, and each one notifies. The interior has
    // no matching name in FXColorSets and is skipped.
    target.Assign(source);
    EXPECT_TRUE(target.Enabled());
    EXPECT_EQ(target.Accent(), 0x10);
    EXPECT_EQ(target.LightBackGround(), 0x11);
    EXPECT_EQ(target.LightForeGround(), 0x12);
    EXPECT_EQ(target.DarkBackGround(), 0x13);
    EXPECT_EQ(target.DarkForeGround(), 0x14);
    EXPECT_EQ(owner.Updates, 6) << "each copied property goes through the target's setter";

    // The other way round the interiors have nothing to come from and stay.
    FXCompleteColorSets back;
    back.Assign(target);
    EXPECT_EQ(back.LightBackGroundInterior(), 0xFBFBFB);
    EXPECT_EQ(back.DarkForeGround(), 0x14);

    FXCompleteColorSet resolved;
    resolved.SetAccent(1);
    resolved.SetBackGround(2);
    resolved.SetForeGround(3);
    resolved.SetBackGroundInterior(4);
    FXColorSet plain;
    // The interior of the resolved complete set has no counterpart in FXColorSet and is dropped.
    plain.Assign(resolved);
    EXPECT_EQ(plain.Accent(), 1);
    EXPECT_EQ(plain.BackGround(), 2);
    EXPECT_EQ(plain.ForeGround(), 3);

    // Unrelated colour sets share only Enabled and Accent.
    FXColorStateSets states;
    // Only Enabled and Accent match by name, so LightBackgroundNone keeps its default.
    states.Assign(source);
    EXPECT_TRUE(states.Enabled());
    EXPECT_EQ(states.Accent(), 0x10);
    EXPECT_EQ(states.LightBackGroundNone(), 0x8B8B8B);
}

TEST(ColorSets, AssignRefusesWhatIsNoColorSet) {
    FXColorSets target;
    const TComponent other;
    // A source that is not a colour set is refused with EConvertError.
    EXPECT_THROW(target.Assign(other), EConvertError);
}

} // namespace
