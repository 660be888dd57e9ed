// A plain container: its colour follows its parent's unless set, and it can show a caption
// centred on it in its font. The caption is also its window's text, which screen readers read as
// its name.
#pragma once

#include "toolkit/Font.h"
#include "toolkit/WinControl.h"

#include <string>

class TPanel : public TWinControl {
public:
    explicit TPanel(TOwnerArg AOwner = {});

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    const std::wstring& Caption() const noexcept { return FCaption; }
    void SetCaption(const std::wstring& Value);
    bool ShowCaption() const noexcept { return FShowCaption; }
    void SetShowCaption(bool Value);
    TFont& Font() noexcept { return FFont; }

    void Paint(TCanvas& Canvas) override;
    void ChangeScale(int M, int D) override;

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    std::wstring FCaption;
    bool FShowCaption = true;
    TFont FFont;
};
