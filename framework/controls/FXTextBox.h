// The framework's label: one string in the theme's foreground colour, optionally wrapped,
// placed by two layouts inside the padded client area, and by default sized to its text. It
// takes no focus; screen readers read it as static text named by its caption.
#pragma once

#include "framework/controls/FXLayoutControl.h"
#include "framework/core/TextLayout.h"

#include <string>

class FXTextBox : public FXLayoutControl {
public:
    // 180 × 30, "Hello World", sized to its text.
    explicit FXTextBox(TOwnerArg AOwner = {});
    ~FXTextBox() override;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    // Caption and Text are two names for the same string.
    const std::wstring& Caption() const noexcept { return FCaption; }
    void SetCaption(const std::wstring& Value);
    const std::wstring& Text() const noexcept { return FCaption; }
    void SetText(const std::wstring& Value) { SetCaption(Value); }
    bool AutoSize() const noexcept { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool WordWrap() const noexcept { return FWordWrap; }
    void SetWordWrap(bool Value);
    // Kept for stored layouts; the text is never trimmed.
    bool Elipsis() const noexcept { return FElipsis; }
    void SetElipsis(bool Value);
    // Passed to the text drawing as its inset; setting it neither measures nor repaints.
    int InnerMargin() const noexcept { return FInnerMargin; }
    void SetInnerMargin(int Value) { FInnerMargin = Value; }

    // The padded client area the text is placed in.
    RECT TextRect() const noexcept { return FTextRect; }
    FXTextFlags DrawFlags() const;
    // Sizes the control to its text (while AutoSize is on).
    void ApplyAutoSize();

    std::wstring AccName() const override { return FCaption; }
    long AccRole() const override { return ROLE_SYSTEM_STATICTEXT; }
    long AccState() const override { return FXWindowsControl::AccState() | STATE_SYSTEM_READONLY; }

protected:
    void PaintBuffer() override;
    void FontUpdate() override;
    void ComponentCreated() override;
    void Resized() override;

    void UpdateColors() override;
    void UpdateRects() override;

private:
    std::wstring FCaption = L"Hello World";
    bool FAutoSize = true;
    bool FWordWrap = false;
    bool FElipsis = false;
    int FInnerMargin = 0;
    RECT FTextRect{};
    // Sizing changes the bounds, which would ask for sizing again.
    bool FSizing = false;
};
