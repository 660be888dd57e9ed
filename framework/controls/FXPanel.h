// Themed panels: FXPanelBase is the toolkit panel under the framework's theme contract, and
// FXPanel fills itself with the theme's background (or its interior shade), writes its caption
// (when shown) in the theme's foreground and can draw an accent bar along its left edge, which
// scales with the panel. A re-theme reaches the framework controls on the panel.
#pragma once

#include "framework/core/ColorSet.h"
#include "framework/core/FXControl.h"
#include "toolkit/Panel.h"

#include <cstdint>

enum class FXBackgroundColor : uint8_t { Background, Content };

// Fills Colors from Custom when it is enabled, else from the theme, for the current theme; gives
// the fill colour of a surface that shows Kind.
TColor LoadSurfaceColors(FXCompleteColorSet& Colors, const FXCompleteColorSets& Custom, FXBackgroundColor Kind);

class FXPanelBase : public TPanel, public FXControl {
public:
    using TPanel::TPanel;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    bool IsContainer() const override { return true; }
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() const override { return Color(); }

protected:
    // Re-reads the colours; UpdateTheme repaints and forwards afterwards.
    virtual void UpdateColors() {}
    // Themes the panel once its stored layout was read.
    void Loaded() override;
};

class FXPanel : public FXPanelBase {
public:
    explicit FXPanel(TOwnerArg AOwner = {});

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    FXCompleteColorSets& CustomColors() noexcept { return FCustomColors; }
    // The colours the panel paints with, for the current theme.
    const FXCompleteColorSet& DrawColors() const noexcept { return FDrawColors; }
    FXBackgroundColor BackgroundColor() const noexcept { return FBackgroundColor; }
    void SetBackgroundColor(FXBackgroundColor Value);
    bool AccentLine() const noexcept { return FAccentLine; }
    void SetAccentLine(bool Value);
    int AccentLineWidth() const noexcept { return FAccentLineWidth; }
    void SetAccentLineWidth(int Value);
    // Where the accent bar goes: 10 pixels (at 96 DPI) in from the top, left and bottom edges.
    RECT AccentLineRect() const;

    void Paint(TCanvas& Canvas) override;
    // The bar's width, inset and corner grow with the panel.
    void ChangeScale(int M, int D) override;

protected:
    void UpdateColors() override;

private:
    FXCompleteColorSets FCustomColors;
    FXCompleteColorSet FDrawColors;
    FXBackgroundColor FBackgroundColor = FXBackgroundColor::Background;
    bool FAccentLine = false;
    int FAccentLineWidth = 8;
    float FScale = 1.0f;
};
