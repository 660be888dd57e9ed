/*
 * Supplies the framework's default palettes for both themes and the property tables through which
 * stored layouts set each colour. FXColorSets and FXCompleteColorSets keep their colours in named
 * fields, and every setter shown ends in ColorsChanged. The two state palettes keep theirs in the
 * state colour table, as a light block followed by a dark block. Both state palettes share the
 * grey shades below.
 */
#include "framework/core/ColorSets.h"

namespace {

// The same accent that FXColorSet starts with, so an unloaded set and a default palette agree.
constexpr TColor DefaultAccent = 0xD47800;

// The grey shades shared by the two state palettes.
constexpr TColor GreyLight[3] = {0x8B8B8B, 0x9F9F9F, 0x757575};
// Each grey array is ordered none, hover, press, which is the order the state tables use inside
// each theme block.
constexpr TColor GreyDark[3] = {0xA29F9D, 0xB7B5B3, 0x8D8987};

} // namespace

// FXColorSets

FXColorSets::FXColorSets(TPersistent* AOwner, bool FocusControl)
    : FXPersistentColor(AOwner), FAccent(DefaultAccent), FLightBackGround(FocusControl ? 0xFBFBFB : 0xF3F3F3),
      FLightForeground(0x1B1B1A), FDarkBackGround(FocusControl ? 0x2B2B2B : 0x202020), FDarkForeground(0xFFFFFF) {}

// Adds Enabled and the five colours to FXPersistentColor's table, each through the accessor pair
// that notifies.
const TPropertyTable& FXColorSets::StaticProperties() {
    using T = FXColorSets;
    static const TPropertyTable Table = TPropertyTableBuilder<T>(L"FXColorSets", &FXPersistentColor::StaticProperties())
                                            .Bool(L"Enabled", &T::Enabled, &T::SetEnabled)
                                            .Color(L"Accent", &T::Accent, &T::SetAccent)
                                            .Color(L"LightBackGround", &T::LightBackGround, &T::SetLightBackGround)
                                            .Color(L"LightForeGround", &T::LightForeGround, &T::SetLightForeGround)
                                            .Color(L"DarkBackGround", &T::DarkBackGround, &T::SetDarkBackGround)
                                            .Color(L"DarkForeGround", &T::DarkForeGround, &T::SetDarkForeGround)
                                            .Build();
    return Table;
}

void FXColorSets::SetColor(int Index, TColor Value) {
    // Index 0 is the accent, 1 and 2 the light pair, 3 and 4 the dark pair. Any other index stores
    // nothing.
    switch (Index) {
    case 0:
        FAccent = Value;
        break;
    case 1:
        FLightBackGround = Value;
        break;
    case 2:
        FLightForeground = Value;
        break;
    case 3:
        FDarkBackGround = Value;
        break;
    case 4:
        FDarkForeground = Value;
        break;
    default:
        break;
    }
    // There is one notification per call, whichever field was stored.
    ColorsChanged();
}

// FXCompleteColorSets

FXCompleteColorSets::FXCompleteColorSets(TPersistent* AOwner)
    : FXColorSets(AOwner, false), FLightBackGroundInterior(0xFBFBFB), FDarkBackGroundInterior(0x2B2B2B) {}

const TPropertyTable& FXCompleteColorSets::StaticProperties() {
    using T = FXCompleteColorSets;
    // Adds the two interior shades after the five colours inherited from FXColorSets.
    static const TPropertyTable Table =
        TPropertyTableBuilder<T>(L"FXCompleteColorSets", &FXColorSets::StaticProperties())
            .Color(L"LightBackGroundInterior", &T::LightBackGroundInterior, &T::SetLightBackGroundInterior)
            .Color(L"DarkBackGroundInterior", &T::DarkBackGroundInterior, &T::SetDarkBackGroundInterior)
            .Build();
    return Table;
}

// Like the inherited setters, each interior setter notifies, so editing either shade re-themes the
// owner.
void FXCompleteColorSets::SetLightBackGroundInterior(TColor Value) {
    FLightBackGroundInterior = Value;
    ColorsChanged();
}

void FXCompleteColorSets::SetDarkBackGroundInterior(TColor Value) {
    FDarkBackGroundInterior = Value;
    ColorsChanged();
}

// FXColorStateSets

FXColorStateSets::FXColorStateSets()
    : FXStateColorTable(nullptr, DefaultAccent,
                        {GreyLight[0], GreyLight[1], GreyLight[2], 0x1B1B1B, 0x1B1B1B, 0x878787, GreyDark[0],
                         GreyDark[1], GreyDark[2], 0xFFFFFF, 0xFFFFFF, 0xCECECE}) {}

const TPropertyTable& FXColorStateSets::StaticProperties() {
    // The names are the keys of stored layouts, spelled as those store them.
    static const TPropertyTable Table = MakeProperties<FXColorStateSets>(
        L"FXColorStateSets",
        {L"LightBackgroundNone", L"LightBackgroundHover", L"LightBackgroundPress", L"LightForeGroundNone",
         L"LightForeGroundHover", L"LightForeGroundPress", L"DarkBackGroundNone", L"DarkBackGroundHover",
         L"DarkBackGroundPress", L"DarkForeGroundNone", L"DarkForeGroundHover", L"DarkForeGroundPress"});
    return Table;
}

// FXSingleColorStateSets

FXSingleColorStateSets::FXSingleColorStateSets()
    : FXStateColorTable(nullptr, DefaultAccent,
                        {GreyLight[0], GreyLight[1], GreyLight[2], GreyDark[0], GreyDark[1], GreyDark[2]}) {}

const TPropertyTable& FXSingleColorStateSets::StaticProperties() {
    // Light block first, then dark, in the same order the default constructor fills them.
    static const TPropertyTable Table =
        MakeProperties<FXSingleColorStateSets>(L"FXSingleColorStateSets", {L"LightNone", L"LightHover", L"LightPress",
                                                                           L"DarkNone", L"DarkHover", L"DarkPress"});
    return Table;
}
