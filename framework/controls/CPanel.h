// A plain panel whose colour can follow the system accent colour: each invalidation takes the
// cached accent anew, so a changed accent shows at the next repaint.
#pragma once

#include "sysutil/AccentColor.h"
#include "toolkit/Panel.h"

class CPanel : public TPanel {
public:
    explicit CPanel(TOwnerArg AOwner = {});

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    CAccentColor UseAccentColor() const noexcept { return FUseAccentColor; }
    // Any accent ends following the parent's colour.
    void SetUseAccentColor(CAccentColor Value);

    void Invalidate() override;

private:
    CAccentColor FUseAccentColor = CAccentColor::None;
};
