// The base of the framework controls that place their content (a caption, an icon) in the client
// area by a horizontal and a vertical layout, in the theme's colours or their own custom ones.
// A layout change or a re-theme places the content again and repaints.
#pragma once

#include "framework/controls/ControlLayouts.h"
#include "framework/core/ColorSet.h"
#include "framework/core/FXControl.h"
#include "framework/core/FXWindowsControl.h"

class FXLayoutControl : public FXWindowsControl, public FXControl {
public:
    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    FXColorSets& CustomColors() noexcept { return FCustomColors; }
    const FXCompleteColorSet& DrawColors() const noexcept { return FDrawColors; }
    FXLayout LayoutHorizontal() const noexcept { return FLayoutHorizontal; }
    void SetLayoutHorizontal(FXLayout Value);
    FXLayout LayoutVertical() const noexcept { return FLayoutVertical; }
    void SetLayoutVertical(FXLayout Value);

    bool IsContainer() const override { return false; }
    // The colours, then the content's place, then the face.
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() const override { return FDrawColors.BackGround(); }

protected:
    FXLayoutControl(TOwnerArg AOwner, FXLayout Horizontal, FXLayout Vertical);

    // Resolves the colours in force from the theme or the custom colours.
    virtual void UpdateColors() = 0;
    // Places the content in the client area by the two layouts.
    virtual void UpdateRects() = 0;

    void ApplyScaling(float Scaling) override;

    FXCompleteColorSet& ResolvedColors() noexcept { return FDrawColors; }
    // The theme's colours for the current theme, or the custom ones while they are enabled.
    void LoadThemeColors();

private:
    void SetLayout(FXLayout& Field, FXLayout Value);

    FXColorSets FCustomColors;
    FXCompleteColorSet FDrawColors;
    FXLayout FLayoutHorizontal;
    FXLayout FLayoutVertical;
};
