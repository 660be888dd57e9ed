// Colour sets resolved for one theme: what a control paints with, filled from a two-theme set
// (its custom colours or the theme manager's palette) whenever the theme changes. Their colour
// setters only store; nothing is notified.
#pragma once

#include "framework/core/ColorSets.h"

class FXColorSet : public FXPersistentColor {
public:
    // Accent 0xD47800, background and foreground 0.
    explicit FXColorSet(TPersistent* AOwner = nullptr);
    FXColorSet(const FXColorSets& Colors, bool DarkColor);
    FXColorSet(TPersistent* AOwner, const FXColorSets& Colors, bool DarkColor);

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    // The accent and the colour pair of one theme.
    void LoadFrom(const FXColorSets& Colors, bool DarkColor);

    TColor Accent() const noexcept { return FAccent; }
    void SetAccent(TColor Value) { FAccent = Value; }
    TColor BackGround() const noexcept { return FBackGround; }
    void SetBackGround(TColor Value) { FBackGround = Value; }
    TColor ForeGround() const noexcept { return FForeground; }
    void SetForeGround(TColor Value) { FForeground = Value; }

private:
    TColor FAccent;
    TColor FBackGround = 0;
    TColor FForeground = 0;
};

class FXCompleteColorSet : public FXColorSet {
public:
    explicit FXCompleteColorSet(TPersistent* AOwner = nullptr) : FXColorSet(AOwner) {}
    FXCompleteColorSet(const FXCompleteColorSets& Colors, bool DarkColor);
    FXCompleteColorSet(TPersistent* AOwner, const FXCompleteColorSets& Colors, bool DarkColor);

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    // From a set without interior shades the interior stays as it is.
    using FXColorSet::LoadFrom;
    void LoadFrom(const FXCompleteColorSets& Colors, bool DarkColor);

    TColor BackGroundInterior() const noexcept { return FBackGroundInterior; }
    void SetBackGroundInterior(TColor Value) { FBackGroundInterior = Value; }

private:
    TColor FBackGroundInterior = 0;
};

// Background and foreground per interaction state, for one theme. Indexes 0 to 5: background
// none, hover, press, then foreground none, hover, press.
class FXColorStateSet : public FXStateColorTable<2, false> {
public:
    // Every colour 0.
    explicit FXColorStateSet(TPersistent* AOwner = nullptr) : FXStateColorTable(AOwner) {}
    FXColorStateSet(const FXColorStateSets& AFrom, bool DarkColor);

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    // The accent and the six state colours of one theme.
    void LoadFrom(const FXColorStateSets& AFrom, bool DarkColor);
    // Over background none, hover, press, foreground none, hover, press; 0 for an unknown state.
    TColor GetColor(bool Foreground, FXControlState State) const { return StateColor(Foreground ? 1 : 0, State); }

    TColor BackGroundNone() const noexcept { return ColorAt(0); }
    void SetBackGroundNone(TColor Value) { SetColor(0, Value); }
    TColor BackGroundHover() const noexcept { return ColorAt(1); }
    void SetBackGroundHover(TColor Value) { SetColor(1, Value); }
    TColor BackGroundPress() const noexcept { return ColorAt(2); }
    void SetBackGroundPress(TColor Value) { SetColor(2, Value); }
    TColor ForeGroundNone() const noexcept { return ColorAt(3); }
    void SetForeGroundNone(TColor Value) { SetColor(3, Value); }
    TColor ForeGroundHover() const noexcept { return ColorAt(4); }
    void SetForeGroundHover(TColor Value) { SetColor(4, Value); }
    TColor ForeGroundPress() const noexcept { return ColorAt(5); }
    void SetForeGroundPress(TColor Value) { SetColor(5, Value); }
};

// One colour per interaction state, for one theme.
class FXSingleColorStateSet : public FXStateColorTable<1, false> {
public:
    // Every colour 0.
    explicit FXSingleColorStateSet(TPersistent* AOwner = nullptr) : FXStateColorTable(AOwner) {}
    // The accent stays 0.
    FXSingleColorStateSet(TColor ANone, TColor AHover, TColor APress);
    FXSingleColorStateSet(const FXSingleColorStateSets& Colors, bool DarkTheme);

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    void LoadColors(TColor ANone, TColor AHover, TColor APress);
    // The three state colours of one theme; the accent is not copied.
    void LoadColors(const FXSingleColorStateSets& Colors, bool DarkTheme) { LoadTheme(Colors, DarkTheme); }
    // The accent and the three state colours.
    void CopyFrom(const FXSingleColorStateSet& FromSet);
    // 0 for an unknown state.
    TColor GetColor(FXControlState AState) const { return StateColor(0, AState); }

    TColor None() const noexcept { return ColorAt(0); }
    void SetNone(TColor Value) { SetColor(0, Value); }
    TColor Hover() const noexcept { return ColorAt(1); }
    void SetHover(TColor Value) { SetColor(1, Value); }
    TColor Press() const noexcept { return ColorAt(2); }
    void SetPress(TColor Value) { SetColor(2, Value); }
};
