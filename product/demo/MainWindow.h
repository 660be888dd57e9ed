// The demo product's only window: the product's name and version, drawn with GDI.
#pragma once

#include "sysutil/Handles.h"
#include "toolkit/WindowBase.h"

#include <windows.h>

class TMainWindow : public TWindowBase {
public:
    // Creates the visible window; throws EOSError when it cannot.
    void Create(int ShowCommand);

protected:
    LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override;

private:
    void OnCreate();
    LRESULT OnEraseBackground(HDC DC);
    void OnPaint();
    void OnDpiChanged(UINT Dpi, const RECT& Suggested);
    void CreateFonts();
    int Scale(int Value) const { return MulDiv(Value, static_cast<int>(FDpi), USER_DEFAULT_SCREEN_DPI); }

    UINT FDpi = USER_DEFAULT_SCREEN_DPI;
    TUniqueFont FTitleFont;
    TUniqueFont FTextFont;
    TUniqueIcon FLogo;
};
