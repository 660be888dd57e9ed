// The framework's radio button: checking one unchecks every other radio button of the same
// parent, which is what makes a group. The arrow keys walk the group as in any dialog: Up and
// Left to the previous button, Down and Right to the next, wrapping, checking it and moving the
// focus there.
#pragma once

#include "framework/controls/FXChoiceControl.h"

#include <cstdint>
#include <vector>

class FXRadioButton : public FXChoiceControl {
public:
    explicit FXRadioButton(TOwnerArg AOwner = {});

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    bool Checked() const noexcept { return FChecked; }
    void SetChecked(bool Value);
    const TNotifyEvent& OnCheck() const noexcept { return FOnCheck; }
    void SetOnCheck(TNotifyEvent Value) { FOnCheck = std::move(Value); }

    // The Tag of the first checked radio button among the parent's controls, else the own Tag.
    int64_t GetCheckedTag() const;

    void Click() override;

    long AccRole() const override { return ROLE_SYSTEM_RADIOBUTTON; }
    long AccState() const override;
    std::wstring AccDefaultAction() const override { return L"Check"; }

protected:
    void DrawGlyphs(TCanvas& Canvas) override;
    void HandleKeyDown(bool& CanHandle, WORD Key, TShiftState Shift) const override;
    void KeyDown(WORD Key, TShiftState Shift) override;

private:
    // The group's buttons an arrow can reach (shown and enabled, this one always), in tab order.
    std::vector<FXRadioButton*> ArrowStops() const;

    bool FChecked = false;
    TNotifyEvent FOnCheck;
};
