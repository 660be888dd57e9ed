/*
 * Builds the single-theme colour sets from their two-theme counterparts. Each LoadFrom copies the
 * shared accent and picks the light or dark member of every colour pair by DarkColor. Each
 * constructor that takes a two-theme set first runs the owner-only constructor and then loads.
 * Every property table chains to its base's table, so stored layouts read the inherited colours
 * under the same names. The state sets fill their slots through the state colour table's LoadTheme
 * and name those slots in index order.
 */
#include "framework/core/ColorSet.h"

// FXColorSet

FXColorSet::FXColorSet(TPersistent* AOwner) : FXPersistentColor(AOwner), FAccent(0xD47800) {}

// Delegates with no owner, so the set stands alone.
FXColorSet::FXColorSet(const FXColorSets& Colors, bool DarkColor) : FXColorSet(nullptr, Colors, DarkColor) {}

// The owner-only constructor runs first and sets the default accent, then LoadFrom overwrites it
// with the set's own accent.
FXColorSet::FXColorSet(TPersistent* AOwner, const FXColorSets& Colors, bool DarkColor) : FXColorSet(AOwner) {
    LoadFrom(Colors, DarkColor);
}

const TPropertyTable& FXColorSet::StaticProperties() {
    using T = FXColorSet;
    // Built once, on the first call. It adds the three colours after those of FXPersistentColor's
    // table.
    static const TPropertyTable Table = TPropertyTableBuilder<T>(L"FXColorSet", &FXPersistentColor::StaticProperties())
                                            .Color(L"Accent", &T::Accent, &T::SetAccent)
                                            .Color(L"BackGround", &T::BackGround, &T::SetBackGround)
                                            .Color(L"ForeGround", &T::ForeGround, &T::SetForeGround)
                                            .Build();
    return Table;
}

void FXColorSet::LoadFrom(const FXColorSets& Colors, bool DarkColor) {
    // The accent is the same for both themes, so only background and foreground depend on
    // DarkColor.
    FAccent = Colors.Accent();
    FBackGround = DarkColor ? Colors.DarkBackGround() : Colors.LightBackGround();
    FForeground = DarkColor ? Colors.DarkForeGround() : Colors.LightForeGround();
}

// FXCompleteColorSet

FXCompleteColorSet::FXCompleteColorSet(const FXCompleteColorSets& Colors, bool DarkColor)
    : FXCompleteColorSet(nullptr, Colors, DarkColor) {}

// This starts from FXColorSet(AOwner) rather than a loading constructor, so the colours are loaded
// once, through the overload below that also fills the interior shade.
FXCompleteColorSet::FXCompleteColorSet(TPersistent* AOwner, const FXCompleteColorSets& Colors, bool DarkColor)
    : FXColorSet(AOwner) {
    LoadFrom(Colors, DarkColor);
}

const TPropertyTable& FXCompleteColorSet::StaticProperties() {
    using T = FXCompleteColorSet;
    static const TPropertyTable Table =
        TPropertyTableBuilder<T>(L"FXCompleteColorSet", &FXColorSet::StaticProperties())
            .Color(L"BackGroundInterior", &T::BackGroundInterior, &T::SetBackGroundInterior)
            .Build();
    return Table;
}

void FXCompleteColorSet::LoadFrom(const FXCompleteColorSets& Colors, bool DarkColor) {
    // Accent, background and foreground first, then the interior shade of the same theme.
    FXColorSet::LoadFrom(Colors, DarkColor);
    FBackGroundInterior = DarkColor ? Colors.DarkBackGroundInterior() : Colors.LightBackGroundInterior();
}

// FXColorStateSet

FXColorStateSet::FXColorStateSet(const FXColorStateSets& AFrom, bool DarkColor) : FXStateColorTable(nullptr) {
    LoadFrom(AFrom, DarkColor);
}

const TPropertyTable& FXColorStateSet::StaticProperties() {
    // The six names label slots 0 to 5 in order, so they must stay in the order of the header's
    // accessors.
    static const TPropertyTable Table = MakeProperties<FXColorStateSet>(
        L"FXColorStateSet", {L"BackgroundNone", L"BackgroundHover", L"BackgroundPress", L"ForeGroundNone",
                             L"ForeGroundHover", L"ForeGroundPress"});
    return Table;
}

void FXColorStateSet::LoadFrom(const FXColorStateSets& AFrom, bool DarkColor) {
    // The accent is set on its own, then LoadTheme fills the six colours of the chosen theme.
    SetAccent(AFrom.Accent());
    LoadTheme(AFrom, DarkColor);
}

// FXSingleColorStateSet

FXSingleColorStateSet::FXSingleColorStateSet(TColor ANone, TColor AHover, TColor APress) : FXStateColorTable(nullptr) {
    // Fills slots 0, 1 and 2 through the setters.
    LoadColors(ANone, AHover, APress);
}

FXSingleColorStateSet::FXSingleColorStateSet(const FXSingleColorStateSets& Colors, bool DarkTheme)
    : FXStateColorTable(nullptr) {
    LoadColors(Colors, DarkTheme);
}

const TPropertyTable& FXSingleColorStateSet::StaticProperties() {
    static const TPropertyTable Table =
        MakeProperties<FXSingleColorStateSet>(L"FXSingleColorStateSet", {L"None", L"Hover", L"Press"});
    return Table;
}

void FXSingleColorStateSet::LoadColors(TColor ANone, TColor AHover, TColor APress) {
    SetNone(ANone);
    SetHover(AHover);
    SetPress(APress);
}

// Unlike the two-theme LoadColors, this also copies the accent.
void FXSingleColorStateSet::CopyFrom(const FXSingleColorStateSet& FromSet) {
    SetAccent(FromSet.Accent());
    LoadColors(FromSet.None(), FromSet.Hover(), FromSet.Press());
}
