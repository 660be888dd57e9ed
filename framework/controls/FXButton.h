// The framework's push button in six kinds: plain, accent (call to action), toggle, drop-down,
// hyperlink and flat. It draws a rounded shape with an optional icon beside the caption into its
// buffer, blends between the colours of its interaction states with a short animation, can show
// a second "state" caption and icon for a while, and can repeat its click while held.
//
// The colour update resolves the control colours and the per-state button colours; the layout
// update places the content. Both are plain methods whose results a caller can read back.
#pragma once

#include "framework/controls/ControlLayouts.h"
#include "framework/core/ColorSet.h"
#include "framework/core/FXControl.h"
#include "framework/core/FXWindowsControl.h"
#include "framework/core/IconSelect.h"
#include "framework/core/TextLayout.h"
#include "toolkit/Timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

enum class FXButtonKind : uint8_t { Normal, Accent, Toggle, Dropdown, Link, Flat };

using FXBeforeModalResultEvent = std::function<void(TPersistent* Sender, bool& SendModal)>;

class FXButton : public FXWindowsControl, public FXControl {
public:
    explicit FXButton(TOwnerArg AOwner = {});
    ~FXButton() override;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    // FXControl
    bool IsContainer() const override { return false; }
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() const override { return FDrawColors.BackGround(); }

    FXCompleteColorSets& CustomColors() noexcept { return FCustomColors; }
    FXColorStateSets& CustomButtonColors() noexcept { return FCustomButtonColors; }
    bool Checked() const noexcept { return FChecked; }
    void SetChecked(bool Value);
    bool ShowText() const noexcept { return FShowText; }
    void SetShowText(bool Value);
    const std::wstring& Text() const noexcept { return FText; }
    void SetText(const std::wstring& Value);
    bool WordWrap() const noexcept { return FWordWrap; }
    void SetWordWrap(bool Value);
    FXIconSelect& Image() noexcept { return *FImage; }
    // Takes the selection over; the old one is freed.
    void SetImage(std::unique_ptr<FXIconSelect> Value);
    float ImageScale() const noexcept { return FImageScale; }
    void SetImageScale(float Value);
    FXDrawLayout ImageLayout() const noexcept { return FImageLayout; }
    void SetImageLayout(FXDrawLayout Value);
    FXLayout LayoutHorizontal() const noexcept { return FLayoutHorizontal; }
    void SetLayoutHorizontal(FXLayout Value);
    FXLayout LayoutVertical() const noexcept { return FLayoutVertical; }
    void SetLayoutVertical(FXLayout Value);
    FXButtonKind ButtonKind() const noexcept { return FButtonKind; }
    void SetButtonKind(FXButtonKind Value);
    bool AutomaticCursorPointer() const noexcept { return FAutomaticCursorPointer; }
    void SetAutomaticCursorPointer(bool Value) { FAutomaticCursorPointer = Value; }
    int Roundness() const noexcept { return FRoundness; }
    void SetRoundness(int Value);
    const std::wstring& HyperLinkURL() const noexcept { return FHyperLinkURL; }
    void SetHyperLinkURL(const std::wstring& Value) { FHyperLinkURL = Value; }
    // The menu a Dropdown button opens; not owned.
    // Null again once a menu that is a component is freed.
    FXPopup* DropDown() const noexcept { return FDropDown.Get(); }
    void SetDropDown(FXPopup* Value) { FDropDown.Set(Value); }
    int Margin() const noexcept { return FMargin; }
    void SetMargin(int Value);
    bool RepeatWhenPressed() const noexcept { return FRepeatWhenPressed; }
    void SetRepeatWhenPressed(bool Value) { FRepeatWhenPressed = Value; }
    bool Animation() const noexcept { return FAnimation; }
    void SetAnimation(bool Value) { FAnimation = Value; }
    FXDetailType Detail() const noexcept { return FDetail; }
    void SetDetail(FXDetailType Value);
    float LineWidth() const noexcept { return FLineWidth; }
    void SetLineWidth(float Value);
    const std::wstring& StateText() const noexcept { return FStateText; }
    void SetStateText(const std::wstring& Value);
    FXIconSelect& StateImage() noexcept { return *FStateImage; }
    void SetStateImage(std::unique_ptr<FXIconSelect> Value);
    bool StateEnabled() const noexcept { return FStateEnabled; }
    void SetStateEnabled(bool Value);
    uint32_t StateDuration() const noexcept { return FStateDuration; }
    void SetStateDuration(uint32_t Value);
    bool AutoStateToggle() const noexcept { return FAutoStateToggle; }
    void SetAutoStateToggle(bool Value) { FAutoStateToggle = Value; }
    bool Default() const noexcept { return FDefault; }
    void SetDefault(bool Value) { FDefault = Value; }
    bool Cancel() const noexcept { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    int ModalResult() const noexcept { return FModalResult; }
    void SetModalResult(int Value) { FModalResult = Value; }

    const TNotifyEvent& OnCheck() const noexcept { return FOnCheck; }
    void SetOnCheck(TNotifyEvent Value) { FOnCheck = std::move(Value); }
    const TNotifyEvent& OnOpenLink() const noexcept { return FOnOpenLink; }
    void SetOnOpenLink(TNotifyEvent Value) { FOnOpenLink = std::move(Value); }
    const TNotifyEvent& OnDropDown() const noexcept { return FOnDropDown; }
    void SetOnDropDown(TNotifyEvent Value) { FOnDropDown = std::move(Value); }
    const FXBeforeModalResultEvent& OnBeforeModalResult() const noexcept { return FOnBeforeModalResult; }
    void SetOnBeforeModalResult(FXBeforeModalResultEvent Value) { FOnBeforeModalResult = std::move(Value); }

    // The Tag of the first checked button among the siblings, else the own Tag.
    int64_t GetCheckedTag() const;

    // What the colour and layout updates resolved.
    const FXCompleteColorSet& DrawColors() const noexcept { return FDrawColors; }
    const FXColorStateSet& ButtonColors() const noexcept { return FButtonColors; }
    float BorderWidth() const noexcept { return FBorderWidth; }
    RECT DrawRect() const noexcept { return FDrawRect; }
    RECT CaptionRect() const noexcept { return FCaptionRect; }
    RECT IndicatorRect() const noexcept { return FIndicatorRect; }
    RECT ImageRect() const noexcept { return FImageRect; }
    RECT TextRect() const noexcept { return FTextRect; }
    FXTextFlags TextFlags() const noexcept { return FTextFlags; }
    // The caption and icon shown now: the state's while the state is on.
    const std::wstring& DisplayedText() const noexcept { return FStateEnabled ? FStateText : FText; }
    const FXIconSelect& DisplayedImage() const noexcept { return FStateEnabled ? *FStateImage : *FImage; }
    bool Animating() const noexcept { return FAnimating; }
    const TTimer& StateTimer() const noexcept { return FStateTimer; }
    const TTimer& RepeatTimer() const noexcept { return FRepeatTimer; }

    void Click() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    std::wstring AccName() const override { return DisplayedText(); }
    long AccRole() const override;
    long AccState() const override;
    std::wstring AccDefaultAction() const override;
    bool AccDoDefaultAction() override;

protected:
    void PaintBuffer() override;
    void ApplyScaling(float Scaling) override;
    void InteractionStateChanged(FXControlState AState) override;
    void Resized() override;
    void KeyDown(WORD Key, TShiftState Shift) override;
    void KeyPress(wchar_t Char) override;
    LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override;

private:
    void UpdateColors();
    void ComputeButtonColors();
    void GreyOut();
    void UpdateLayout();
    void PlaceSideBySide(int IconSize, int TextWidth);
    void PlaceStacked(int IconSize, int TextWidth, int LineHeight);
    void ChangeLayout();
    void ChangeLook();
    void DrawShape(TCanvas& Canvas, TColor Fill);
    void DrawChevron(TCanvas& Canvas, TColor TextColor);
    TColor StateColor(bool Foreground) const;
    void StartBlend();
    void BlendStep(double Percent);
    void RepeatTick();
    void KeepModalResult();

    FXCompleteColorSets FCustomColors;
    FXColorStateSets FCustomButtonColors;
    FXCompleteColorSet FDrawColors;
    FXColorStateSet FButtonColors;
    std::unique_ptr<FXIconSelect> FImage;
    std::unique_ptr<FXIconSelect> FStateImage;
    bool FChecked = false;
    bool FShowText = true;
    std::wstring FText = L"Button";
    bool FWordWrap = true;
    float FImageScale = 1.25f;
    FXDrawLayout FImageLayout = FXDrawLayout::Left;
    FXLayout FLayoutHorizontal = FXLayout::Center;
    FXLayout FLayoutVertical = FXLayout::Center;
    FXButtonKind FButtonKind = FXButtonKind::Normal;
    bool FAutomaticCursorPointer = true;
    int FRoundness = 10;
    std::wstring FHyperLinkURL;
    TComponentRef<FXPopup> FDropDown{*this};
    int FMargin = 0;
    bool FRepeatWhenPressed = false;
    bool FAnimation = true;
    FXDetailType FDetail = FXDetailType::None;
    float FLineWidth = 3.0f;
    std::wstring FStateText;
    bool FStateEnabled = false;
    uint32_t FStateDuration = 1000;
    bool FAutoStateToggle = false;
    bool FDefault = false;
    bool FCancel = false;
    int FModalResult = 0;
    TNotifyEvent FOnCheck;
    TNotifyEvent FOnOpenLink;
    TNotifyEvent FOnDropDown;
    FXBeforeModalResultEvent FOnBeforeModalResult;

    RECT FDrawRect{};
    RECT FCaptionRect{};
    RECT FIndicatorRect{};
    RECT FImageRect{};
    RECT FTextRect{};
    FXTextFlags FTextFlags;
    float FBorderWidth = 1.0f;
    // The product of every scaling applied.
    float FScale = 1.0f;
    float FLineHeight = 0;
    bool FAnimating = false;
    uint8_t FAnimationPosition = 0;
    int FArrowOffset = 0;
    TTimer FStateTimer;
    TTimer FRepeatTimer;
    // The blend's callbacks reach the button through this; it is cleared when the button goes,
    // so an animation still running then finds nobody to call.
    std::shared_ptr<FXButton*> FSelf;
};
