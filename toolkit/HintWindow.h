// The window that shows a control's hint. The application makes one of its current hint-window
// class when the mouse has rested on a control with a hint, and frees it when the mouse leaves;
// a derived class changes the measuring and the painting.
#pragma once

#include "toolkit/WinControl.h"

class THintWindow : public TWinControl {
public:
    explicit THintWindow(TOwnerArg AOwner = {});

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    const std::wstring& Caption() const noexcept { return FCaption; }
    // The window's size for Hint, at most MaxWidth wide (text wraps), with its origin at 0, 0.
    virtual RECT CalcHintRect(int MaxWidth, const std::wstring& Hint);
    // Shows Hint in Rect (screen coordinates) without taking the focus.
    virtual void ActivateHint(const RECT& Rect, const std::wstring& Hint);
    void Paint(TCanvas& Canvas) override;

protected:
    bool TopLevel() const noexcept override { return true; }
    void CreateParams(TCreateParams& Params) override;
    // Space between the border and the text.
    static constexpr int TextMargin = 4;

private:
    std::wstring FCaption;
};
