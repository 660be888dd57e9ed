// The framework's hint windows: a flat box in the theme's tooltip colours with a rounded border,
// word-wrapped "Segoe UI" 8 pt text and an optional drop shadow. The form switches the
// application's hint-window class between the light and the dark variant on every theme update,
// so the next hint shown takes the current theme.
#pragma once

#include "toolkit/Font.h"
#include "toolkit/HintWindow.h"

#include <cstdint>

class FXCustomTooltip : public THintWindow {
public:
    explicit FXCustomTooltip(TOwnerArg AOwner = {});

    bool ShowShadow() const noexcept { return FShowShadow; }
    void SetShowShadow(bool Value) { FShowShadow = Value; }
    uint8_t BorderThickness() const noexcept { return FBorderThickness; }
    void SetBorderThickness(uint8_t Value) { FBorderThickness = Value; }
    TColor BorderColor() const noexcept { return FBorderColor; }
    void SetBorderColor(TColor Value) { FBorderColor = Value; }
    TColor BackColor() const noexcept { return FBackColor; }
    void SetBackColor(TColor Value) { FBackColor = Value; }
    TFont& Font() noexcept { return FFont; }

    // The text measured at most MaxWidth wide, plus the margins (7 and 5 pixels, each plus the
    // border) on every side.
    RECT CalcHintRect(int MaxWidth, const std::wstring& Hint) override;
    void Paint(TCanvas& Canvas) override;

protected:
    // Sets BackColor and BorderColor from the theme manager's tooltip palette.
    virtual void ApplyColor() = 0;
    void CreateParams(TCreateParams& Params) override;
    LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override;

private:
    RECT TextBox() const;

    bool FShowShadow = true;
    uint8_t FBorderThickness = 2;
    TColor FBorderColor = 0;
    TColor FBackColor = 0;
    TFont FFont;
};

class FXLightTooltip : public FXCustomTooltip {
public:
    explicit FXLightTooltip(TOwnerArg AOwner = {});

protected:
    void ApplyColor() override;
};

class FXDarkTooltip : public FXCustomTooltip {
public:
    explicit FXDarkTooltip(TOwnerArg AOwner = {});

protected:
    void ApplyColor() override;
};
