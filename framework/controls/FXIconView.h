// The icon view: one icon (usually an icon-font glyph) in a square placed inside the padded
// client area by two layouts and sized by Scale, in the theme's foreground colour, grey while
// disabled. Screen readers read it as a graphic named by its hint.
#pragma once

#include "framework/controls/FXLayoutControl.h"
#include "framework/core/IconSelect.h"

#include <memory>

class FXIconView : public FXLayoutControl {
public:
    // 60 × 60, the icon-font glyph centred at full size.
    explicit FXIconView(TOwnerArg AOwner = {});
    ~FXIconView() override;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    FXIconSelect& Image() noexcept { return *FImage; }
    // Replaces the held icon with a copy of Value and repaints.
    void SetImage(const FXIconSelect& Value);
    double Scale() const noexcept { return FScale; }
    void SetScale(double Value);

    RECT DrawRect() const noexcept { return FDrawRect; }
    // The square the icon is drawn in.
    RECT IconRect() const noexcept { return FIconRect; }

    std::wstring AccName() const override { return Hint(); }
    long AccRole() const override { return ROLE_SYSTEM_GRAPHIC; }
    long AccState() const override { return FXWindowsControl::AccState() | STATE_SYSTEM_READONLY; }

protected:
    void PaintBuffer() override;
    void Resized() override;

    void UpdateColors() override;
    void UpdateRects() override;

private:
    std::unique_ptr<FXIconSelect> FImage;
    double FScale = 1.0;
    RECT FDrawRect{};
    RECT FIconRect{};
};
