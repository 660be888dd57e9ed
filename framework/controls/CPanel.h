// A plain panel whose colour can follow the system accent colour: each invalidation takes the
// cached accent anew, so a changed accent shows at the next repaint.
#pragma once

#include "sysutil/AccentColor.h"
#include "toolkit/WinControl.h"

class CPanel : public TWinControl {
public:
    explicit CPanel(TOwnerArg AOwner = {});

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    CAccentColor UseAccentColor() const noexcept { return FUseAccentColor; }
    void SetUseAccentColor(CAccentColor Value);

    void Invalidate() override;

private:
    CAccentColor FUseAccentColor = CAccentColor::None;
};
