// Colour sets for both themes: a light and a dark variant of each colour. Controls keep their
// custom colours in one (stored with the form) and the theme manager keeps the framework's
// palette in them. Every setter tells the owner (UpdateTheme), unless the owner is being read
// from a stored layout, so editing custom colours re-themes the control at once.
#pragma once

#include "framework/core/PersistentColor.h"
#include "framework/core/StateColorTable.h"

class FXColorSets : public FXPersistentColor {
public:
    // A focus control (one that takes input) gets the lighter background shade of each theme.
    explicit FXColorSets(TPersistent* AOwner = nullptr, bool FocusControl = false);

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    TColor Accent() const noexcept { return FAccent; }
    TColor LightBackGround() const noexcept { return FLightBackGround; }
    TColor LightForeGround() const noexcept { return FLightForeground; }
    TColor DarkBackGround() const noexcept { return FDarkBackGround; }
    TColor DarkForeGround() const noexcept { return FDarkForeground; }

    // 0 Accent, 1 LightBackGround, 2 LightForeGround, 3 DarkBackGround, 4 DarkForeGround. Stores
    // and notifies, also when nothing changed or the index is out of range.
    void SetColor(int Index, TColor Value);
    void SetAccent(TColor Value) { SetColor(0, Value); }
    void SetLightBackGround(TColor Value) { SetColor(1, Value); }
    void SetLightForeGround(TColor Value) { SetColor(2, Value); }
    void SetDarkBackGround(TColor Value) { SetColor(3, Value); }
    void SetDarkForeGround(TColor Value) { SetColor(4, Value); }

private:
    TColor FAccent;
    TColor FLightBackGround;
    TColor FLightForeground;
    TColor FDarkBackGround;
    TColor FDarkForeground;
};

// With an interior shade per theme, for surfaces inside a surface.
class FXCompleteColorSets : public FXColorSets {
public:
    explicit FXCompleteColorSets(TPersistent* AOwner = nullptr);

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    TColor LightBackGroundInterior() const noexcept { return FLightBackGroundInterior; }
    TColor DarkBackGroundInterior() const noexcept { return FDarkBackGroundInterior; }
    void SetLightBackGroundInterior(TColor Value);
    void SetDarkBackGroundInterior(TColor Value);

private:
    TColor FLightBackGroundInterior;
    TColor FDarkBackGroundInterior;
};

// Background and foreground per interaction state and theme. Indexes 0 to 11: light background
// none, hover, press; light foreground none, hover, press; then the same for dark.
class FXColorStateSets : public FXStateColorTable<4, true> {
public:
    // The framework's grey button palette.
    FXColorStateSets();
    // Every colour 0: an owner's stored layout supplies them.
    explicit FXColorStateSets(TPersistent* AOwner) : FXStateColorTable(AOwner) {}

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    // The colour at (DarkTheme ? 6 : 0) + (Foreground ? 3 : 0) + State; 0 for an unknown state.
    TColor GetColor(bool DarkTheme, bool Foreground, FXControlState State) const {
        return StateColor((DarkTheme ? 2 : 0) + (Foreground ? 1 : 0), State);
    }

    TColor LightBackGroundNone() const noexcept { return ColorAt(0); }
    TColor LightBackGroundHover() const noexcept { return ColorAt(1); }
    TColor LightBackGroundPress() const noexcept { return ColorAt(2); }
    TColor LightForeGroundNone() const noexcept { return ColorAt(3); }
    TColor LightForeGroundHover() const noexcept { return ColorAt(4); }
    TColor LightForeGroundPress() const noexcept { return ColorAt(5); }
    TColor DarkBackGroundNone() const noexcept { return ColorAt(6); }
    TColor DarkBackGroundHover() const noexcept { return ColorAt(7); }
    TColor DarkBackGroundPress() const noexcept { return ColorAt(8); }
    TColor DarkForeGroundNone() const noexcept { return ColorAt(9); }
    TColor DarkForeGroundHover() const noexcept { return ColorAt(10); }
    TColor DarkForeGroundPress() const noexcept { return ColorAt(11); }
};

// One colour per interaction state and theme. Indexes 0 to 5: light none, hover, press, then
// dark none, hover, press.
class FXSingleColorStateSets : public FXStateColorTable<2, true> {
public:
    // The framework's grey control palette.
    FXSingleColorStateSets();
    // Every colour 0: an owner's stored layout supplies them.
    explicit FXSingleColorStateSets(TPersistent* AOwner) : FXStateColorTable(AOwner) {}

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    // The colour at (DarkTheme ? 3 : 0) + State; 0 for an unknown state.
    TColor GetColor(bool DarkTheme, FXControlState State) const { return StateColor(DarkTheme ? 1 : 0, State); }

    TColor LightNone() const noexcept { return ColorAt(0); }
    TColor LightHover() const noexcept { return ColorAt(1); }
    TColor LightPress() const noexcept { return ColorAt(2); }
    TColor DarkNone() const noexcept { return ColorAt(3); }
    TColor DarkHover() const noexcept { return ColorAt(4); }
    TColor DarkPress() const noexcept { return ColorAt(5); }
};
